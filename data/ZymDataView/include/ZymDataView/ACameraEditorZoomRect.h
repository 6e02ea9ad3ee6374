// ACameraEditorZoomRect: the zoom-window camera editor: a rubber band drawn with the left button is zoomed
// to.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

#include <memory>

namespace ZymCore
{

class ARectangleWidget;

// A left-button press starts the band at the press point; the band follows the cursor in node layer 1
// until the release, which fits the view to it when the release lies more than 5 pixels from the
// press, and removes it in any case. A middle-button pan during a band ends the band state and leaves
// the band where it is until the next band or the editor's removal, which takes it away. Never
// finishes.
class ACameraEditorZoomRect : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACameraEditorZoomRect, AViewEditor)

public:
    ACameraEditorZoomRect();
    ~ACameraEditorZoomRect() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;

    bool IsDragging() const { return m_Dragging; }
    const std::shared_ptr<ARectangleWidget>& GetBand() const { return m_pBand; }

protected:
    // Takes a band still shown out of node layer 1 and asks for a draw (DrawFlag | HandledFlag);
    // HandledFlag when none is shown.
    int OnAbort() override;

private:
    bool m_Dragging;
    std::shared_ptr<ARectangleWidget> m_pBand;
};

} // namespace ZymCore
