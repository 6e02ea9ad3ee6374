// AuView: the wx view of a component document: one 3D view drawn on a GL canvas in an AUI MDI child frame.
#pragma once

#include <ZymVizCore/AWindowRecord.h>

#include <wx/docview.h>

#include <memory>

class wxGLCanvas;
class wxWindowCreateEvent;
class wxPaintEvent;
class wxSizeEvent;
class wxMouseEvent;
class wxKeyEvent;
class wxContextMenuEvent;
class wxEraseEvent;

namespace ZymCore
{

class AView;
class AuDocument;

// The 3D view binds to the canvas's X window once that exists (the canvas's create event) and binds
// again whenever GTK makes a new one (reparenting by docking or notebook moves), since drawing into a
// destroyed X window ends the process. The first binding sets the document, the selection command as
// default and starts the constrained-orbit editor. Paint renders a whole frame; mouse and keys go to
// the view's editors (a right-button release to the editors only; no context menu); menu and
// update-UI ids of registered commands go to the command route before the frame and doc manager.
// The child frame's parent is the application's top window, an AUI MDI parent frame.
class AuView : public wxView
{
    wxDECLARE_DYNAMIC_CLASS(AuView);

public:
    AuView();
    ~AuView() override;

    AView* GetView() const { return m_pView.get(); }
    AuDocument* GetDocument() const;
    wxGLCanvas* GetCanvas() const { return m_pCanvas; }

    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC* dc) override;
    // The framework's update of all views does not repaint this one.
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    // Tells the panels (hint 100), releases the render window, then the frame goes.
    bool OnClose(bool deleteWindow) override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnCanvasCreate(wxWindowCreateEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnErase(wxEraseEvent& event);
    void Bind3dView();

    std::unique_ptr<AView> m_pView;
    wxGLCanvas* m_pCanvas;
    AWindowRecord m_Record;
    bool m_Bound;
    bool m_Started;
};

// The component document type: "Component", "*.zcmp", an AuEditDocument shown in an AuView.
wxDocTemplate* CreateDocTemplate(wxDocManager* manager);

} // namespace ZymCore
