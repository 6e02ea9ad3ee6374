// AuView: the wx view of a component document: one 3D view drawn on a GL canvas in an AUI MDI child frame.
#pragma once

#include <ZymVizCore/AWindowRecord.h>

#include <wx/docview.h>

#include <memory>

class wxAuiMDIParentFrame;
class wxGLCanvas;
class wxImage;
class wxPrintout;

namespace ZymCore
{

class AView;
class AuDocument;

// Owns its 3D view from construction. OnCreate opens a child frame in the AUI MDI parent frame (the
// application's top window, else the first such frame) holding the canvas; the 3D view is bound to
// the core document and to the canvas's X window by OnInitialUpdate, which the document runs once it
// was made new or opened. Each time the canvas gets an X window (shown, docked, floated, moved to
// another notebook) the render window is made again on it. Mouse and keys go to the editor manager,
// but Ctrl+Z and Ctrl+Y, which run Undo (57643) and Redo (57644) through the command route; menu and
// update-UI ids to the command route; ids no registered command carries go on to the frame
// and the doc manager. Each activation after the initial update tells the panels hint 101; closing
// tells them hint 100 before the window goes. Print and preview are the doc manager's, over the
// printout this view makes: one page holding the view's frame.
class AuView : public wxView
{
    wxDECLARE_DYNAMIC_CLASS(AuView);

public:
    AuView();
    ~AuView() override;

    AView* GetView() const { return m_pView.get(); }
    // The view's document as the component document (null before it is set or for another kind).
    AuDocument* GetDocument() const;
    // The canvas the 3D view draws into; null before OnCreate and after the window went.
    wxGLCanvas* GetCanvas() const { return m_pCanvas; }

    bool OnCreate(wxDocument* doc, long flags) override;
    // Binds the 3D view to the core document and, once it exists, the canvas's X window; sets the
    // editors' default command (select, 6000) and starts the constrained orbit (6001). Runs once.
    virtual void OnInitialUpdate();
    void OnDraw(wxDC* dc) override;
    // One page showing the frame the view shows now, scaled to the page with its aspect kept;
    // the page is empty when the view has no frame to give. Owned by the caller.
    wxPrintout* OnCreatePrintout() override;
    // The frame the view shows now, drawn once more; an invalid image when there is none.
    wxImage CurrentFrame();
    // Nothing: the document's updates do not repaint the view.
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    bool OnClose(bool deleteWindow) override;

    // Fits the view to the model (Fit All, 6006) when it next paints with a model to show and a size:
    // a document opened from a file shows its model whole, not at the size the default camera gives.
    void FitWhenShown();
    // Fits the view to the model when it next paints, only if the model's box then lies wholly outside
    // what the view shows: a run whose shapes lie far from the last ones is brought into view, and a
    // rerun whose shapes meet the view keeps the view the user set. An empty model changes nothing.
    void FitWhenOutOfView();

    // The frame a new view opens in when none is set: the top window when it is an AUI MDI parent,
    // else the first top-level AUI MDI parent frame.
    static wxAuiMDIParentFrame* FindParentFrame();

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnCanvasCreate(wxWindowCreateEvent& event);
    void OnCanvasDestroy(wxWindowDestroyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCanvasSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // Makes the render window on the canvas's current X window; false when there is none yet or the
    // renderer refused it (logged; the canvas then paints plain).
    bool BindWindow();
    // Binds again when the canvas's X window is not the bound one (GTK makes a new one when the
    // canvas changes parent, and wx does not always say so); true when the render window is usable.
    bool EnsureWindow();
    // Tells the panels, then lets the render window go with the canvas.
    void ReleaseWindow();
    // The fit FitWhenShown asked for, once the canvas has a size and the scene a model.
    void FitIfAsked();

    std::unique_ptr<AView> m_pView;
    wxGLCanvas* m_pCanvas = nullptr;
    // Borrowed by the render window for its whole life.
    AWindowRecord m_WindowRecord;
    bool m_InitialUpdateDone = false;
    bool m_WindowBound = false;
    bool m_Released = false;
    bool m_FitAsked = false;
    bool m_FitIfOutOfView = false;
};

} // namespace ZymCore
