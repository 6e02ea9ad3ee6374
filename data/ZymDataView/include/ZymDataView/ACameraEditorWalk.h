// ACameraEditorWalk: the walk camera editor: keys walk the camera, left-button drags look around.
#pragma once

#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// A left-button drag turns the view in place along the dominant axis of the move (ties turn
// vertically); the walk keys of the camera operator move the camera 10 units, other keys answer
// HandledFlag and draw nothing. Never finishes; the middle-button pan and the wheel zoom of AViewEditor stay.
class ACameraEditorWalk : public AViewEditor
{
public:
    ACameraEditorWalk();
    ~ACameraEditorWalk() override;

    static const AClassId& GetClassId();
    const AClassId& GetRuntimeClassId() const override;

    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
    int OnKeyDown(AContextEvent& event) override;

private:
    void _internal_test_super() override {}
};

} // namespace ZymCore
