// ACameraEditorWalk: the walk camera editor: keys walk the camera, left-button drags look around.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// A left-button drag turns the view in place along the dominant axis of the move (ties turn
// vertically); the walk keys of the camera operator move the camera 10 units, other keys answer
// HandledFlag and draw nothing. Never finishes; the middle-button pan and the wheel zoom of AViewEditor stay.
class ACameraEditorWalk : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACameraEditorWalk, AViewEditor)

public:
    ACameraEditorWalk();
    ~ACameraEditorWalk() override;

    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
    int OnKeyDown(AContextEvent& event) override;
};

} // namespace ZymCore
