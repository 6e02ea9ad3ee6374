// ACameraEditorRotate: the free-rotation camera editor: left-button drags turn the camera about the origin.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// Left-button drags turn the camera freely about the world origin, over the poles too; a move without
// the left button remembers the point and answers 0. Never finishes; the middle-button pan and the wheel zoom
// of AViewEditor stay.
class ACameraEditorRotate : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACameraEditorRotate, AViewEditor)

public:
    ACameraEditorRotate();
    ~ACameraEditorRotate() override;

    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
};

} // namespace ZymCore
