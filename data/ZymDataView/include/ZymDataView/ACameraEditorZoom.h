// ACameraEditorZoom: the drag-zoom camera editor: vertical left-button drags zoom.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// Each pixel of vertical drag is ten wheel steps of the camera operator; horizontal motion zooms by 0. Never
// finishes; the middle-button pan and the wheel zoom of AViewEditor stay.
class ACameraEditorZoom : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACameraEditorZoom, AViewEditor)

public:
    ACameraEditorZoom();
    ~ACameraEditorZoom() override;

    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
};

} // namespace ZymCore
