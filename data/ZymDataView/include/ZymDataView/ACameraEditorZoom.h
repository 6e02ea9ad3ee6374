// ACameraEditorZoom: the drag-zoom camera editor: vertical left-button drags zoom.
#pragma once

#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// Each pixel of vertical drag is ten wheel steps of the camera operator; horizontal motion zooms by 0. Never
// finishes; the middle-button pan and the wheel zoom of AViewEditor stay.
class ACameraEditorZoom : public AViewEditor
{
public:
    ACameraEditorZoom();
    ~ACameraEditorZoom() override;

    static const AClassId& GetClassId();
    const AClassId& GetRuntimeClassId() const override;

    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;

private:
    void _internal_test_super() override {}
};

} // namespace ZymCore
