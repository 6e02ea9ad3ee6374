// ACameraEditorPan: the pan camera editor: the scene follows the cursor while the left button is held.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// Left-button drags pan the camera by whole pixels; a move without the left button only remembers the point.
// Never finishes; the middle-button pan and the wheel zoom of AViewEditor stay.
class ACameraEditorPan : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACameraEditorPan, AViewEditor)

public:
    ACameraEditorPan();
    ~ACameraEditorPan() override;

    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
};

} // namespace ZymCore
