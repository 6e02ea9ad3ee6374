// AuView: the 3D view window of component documents, its GL canvas and its child frame.
#include <ZymDataUI/AuCmdUI.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuInput.h>
#include <ZymDataUI/AuView.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymUICore/ACommandIds.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/docmdi.h>
#include <wx/glcanvas.h>
#include <wx/sizer.h>
#include <wx/utils.h>

// Joins a wx document view to the renderer's AView, which draws straight into the X window of a GL
// canvas. OnCreate builds the child frame and canvas, and Bind3dView attaches the renderer once
// the canvas has an X window. Mouse and key events go through MapInput to the editor manager,
// while menu commands and their update events go to the command route first. m_Bound tells whether
// the renderer holds a window and guards drawing and Destroy; m_Started marks that the one-time
// setup has run.
wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuView, wxView);

namespace ZymCore
{

namespace
{

// The tabbed MDI child with the wx document/view behaviour added, so that closing the tab goes
// through the view.
typedef wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame> AuChildFrame;

// The renderer's own pixel format (smoothed edges), else a plain double-buffered one.
wxGLCanvas* MakeCanvas(wxWindow* parent)
{
    wxGLAttributes chosen;
    chosen.PlatformDefaults()
        .RGBA()
        .MinRGBA(8, 8, 8, 8)
        .Depth(24)
        .Stencil(8)
        .DoubleBuffer()
        .SampleBuffers(1)
        .Samplers(4)
        .EndList();
    // Support is tested first because the format asks for 4 samples, which not every display
    // offers. wxWANTS_CHARS lets keys such as Tab and the arrows reach the canvas instead of being
    // used for navigation.
    if (wxGLCanvas::IsDisplaySupported(chosen))
        return new wxGLCanvas(parent, chosen, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    wxGLAttributes plain;
    plain.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return new wxGLCanvas(parent, plain, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
}

} // namespace

AuView::AuView() : m_pView(AView::CreateView()), m_pCanvas(nullptr), m_Bound(false), m_Started(false) {}

// OnClose clears m_Bound after its own Destroy, so the renderer is not destroyed twice; this
// covers a view deleted while still bound.
AuView::~AuView()
{
    if (m_Bound)
        m_pView->Destroy();
}

// Null when there is no document or it is not an AuDocument, so callers test the result. The
// qualified call reaches the base method that this one hides.
AuDocument* AuView::GetDocument() const
{
    return wxDynamicCast(wxView::GetDocument(), AuDocument);
}

// Needs the application's top window to be a wxAuiMDIParentFrame; otherwise creation fails before
// any window is made.
bool AuView::OnCreate(wxDocument* document, long flags)
{
    if (!wxView::OnCreate(document, flags))
        return false;
    wxAuiMDIParentFrame* parent =
        wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxAuiMDIParentFrame);
    if (!parent)
        return false;
    AuChildFrame* frame = new AuChildFrame(document, this, parent, wxID_ANY, document->GetUserReadableName());
    m_pCanvas = MakeCanvas(frame);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCanvas, 1, wxEXPAND);
    frame->SetSizer(sizer);

    m_pCanvas->Bind(wxEVT_CREATE, &AuView::OnCanvasCreate, this);
    m_pCanvas->Bind(wxEVT_PAINT, &AuView::OnPaint, this);
    m_pCanvas->Bind(wxEVT_SIZE, &AuView::OnSize, this);
    m_pCanvas->Bind(wxEVT_ERASE_BACKGROUND, &AuView::OnErase, this);
    m_pCanvas->Bind(wxEVT_CONTEXT_MENU, &AuView::OnContextMenu, this);
    m_pCanvas->Bind(wxEVT_LEFT_DOWN, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_LEFT_UP, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_MOTION, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_RIGHT_DOWN, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_RIGHT_UP, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_MIDDLE_DOWN, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_MIDDLE_UP, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_MOUSEWHEEL, &AuView::OnMouse, this);
    m_pCanvas->Bind(wxEVT_KEY_DOWN, &AuView::OnKey, this);
    m_pCanvas->Bind(wxEVT_CHAR, &AuView::OnKey, this);

    frame->Show(true);
    // A canvas realised before the handler was bound has its X window already.
    if (m_pCanvas->GetXWindow())
        Bind3dView();
    return true;
}

// May be called repeatedly, and is: from OnCreate, OnCanvasCreate and each paint. It does nothing
// without an X window or when already bound to the current one. If the window id has changed, the
// renderer is destroyed and initialised again on the new window, while the document and start
// commands are not set again. After a failed Initialize m_Bound stays false, so the next paint
// tries again.
void AuView::Bind3dView()
{
    const unsigned long window = m_pCanvas->GetXWindow();
    if (!window)
        return;
    if (m_Bound)
    {
        if (m_Record.m_Window == window)
            return;
        m_pView->Destroy();
        m_Bound = false;
    }
    m_Record.m_pDisplay = wxGetX11Display();
    m_Record.m_Window = window;
    if (!m_Started)
        m_pView->SetDocument(GetDocument() ? GetDocument()->GetDocument() : nullptr);
    m_Bound = m_pView->Initialize(&m_Record);
    if (!m_Bound)
        ALogEvent(LOG_ERROR, L"The 3D view has no render window.").Raise();
    // Size events may have come before the renderer had this window, so the current size is passed
    // on again.
    const wxSize size = m_pCanvas->GetClientSize();
    m_pView->OnSize(size.GetWidth(), size.GetHeight());
    if (!m_Started)
    {
        m_Started = true;
        m_pView->GetEditorMgr()->SetDefaultCommand(ACommandIds::SelectId);
        TSingleton<ACommandRoute>::Instance().OnCommand(ACommandIds::ConstrainedOrbitId,
                                                        m_pView->GetViewContext());
    }
}

void AuView::OnCanvasCreate(wxWindowCreateEvent& event)
{
    event.Skip();
    // Create events travel up from child windows, so one from another window is ignored.
    if (event.GetWindow() == m_pCanvas)
        Bind3dView();
}

void AuView::OnDraw(wxDC*)
{
    if (GetDocument() && m_Bound)
        m_pView->Draw();
}

void AuView::OnUpdate(wxView*, wxObject*) {}

void AuView::OnPaint(wxPaintEvent&)
{
    // wx requires a paint handler to create a wxPaintDC, even when the renderer does the drawing.
    wxPaintDC dc(m_pCanvas);
    // GTK may have made a new X window without a create event reaching us yet.
    Bind3dView();
    if (GetDocument() && m_Bound)
        m_pView->Redraw();
    else
    {
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
    }
}

void AuView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = m_pCanvas->GetClientSize();
    m_pView->OnSize(size.GetWidth(), size.GetHeight());
}

// Handling the event without Skip stops the default background erase, which would flicker under
// the 3D picture.
void AuView::OnErase(wxEraseEvent&) {}

// Swallowed so that it does not travel on to the parent windows; the right button reaches the
// editors through OnMouse.
void AuView::OnContextMenu(wxContextMenuEvent&) {}

void AuView::OnMouse(wxMouseEvent& event)
{
    AuInput input = MapInput(event);
    AEditorMgr* editors = m_pView->GetEditorMgr();
    switch (input.kind)
    {
    case AuInputKind::LButtonDown:
        // Keys go to the focused window, so a click must bring the focus here for OnKey to be
        // called.
        m_pCanvas->SetFocus();
        editors->OnLButtonDown(input.event);
        break;
    case AuInputKind::LButtonUp:
        editors->OnLButtonUp(input.event);
        break;
    case AuInputKind::MouseMove:
        editors->OnMouseMove(input.event);
        break;
    case AuInputKind::RButtonDown:
        editors->OnRButtonDown(input.event);
        break;
    case AuInputKind::RButtonUp:
        editors->OnRButtonUp(input.event);
        // Returns without Skip, so the right button's release gets no further handling by wx. The
        // other mouse events, including the middle button's that map to None, are passed on.
        return;
    case AuInputKind::MouseWheel:
        editors->OnMouseWheel(input.event);
        break;
    default:
        break;
    }
    event.Skip();
}

void AuView::OnKey(wxKeyEvent& event)
{
    AuInput input = MapInput(event);
    if (input.kind == AuInputKind::KeyDown)
        m_pView->GetEditorMgr()->OnKeyDown(input.event);
    else if (input.kind == AuInputKind::Char)
        m_pView->GetEditorMgr()->OnChar(input.event);
    // Skipping the key-down is what lets wx go on to produce the char event. Pressing C without
    // Shift thus calls OnKeyDown with 67 and then OnChar with 99.
    event.Skip();
}

void AuView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate && activeView == this)
    {
        m_pView->RequestDraw();
        if (GetDocument())
            GetDocument()->UpdateViewsAndPanels(this, 101, this);
    }
    wxView::OnActivateView(activate, activeView, deactiveView);
}

// The base class goes first because it may refuse the close, in which case nothing has been torn
// down yet. The document is then notified while the renderer still exists.
bool AuView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    if (GetDocument())
        GetDocument()->UpdateViewsAndPanels(this, 100, this);
    Activate(false);
    if (m_Bound)
    {
        // Must come before the frame is destroyed, as the renderer draws into the X window of the
        // frame's canvas.
        m_pView->Destroy();
        m_Bound = false;
    }
    if (deleteWindow && GetFrame())
    {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

// Runs before the normal wx handlers, so a command taken by the route never reaches them; one it
// declines goes on to the base class. Ids of zero or less are left to wx, since the cast would
// turn -1 into 4294967295.
bool AuView::TryBefore(wxEvent& event)
{
    ACommandRoute& route = TSingleton<ACommandRoute>::Instance();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU && event.GetId() > 0)
    {
        if (route.OnCommand(static_cast<unsigned int>(event.GetId()), m_pView->GetViewContext()))
            return true;
    }
    else if (type == wxEVT_UPDATE_UI && event.GetId() > 0)
    {
        // The static_cast relies on the event type tested just above.
        AuCmdUI ui(static_cast<wxUpdateUIEvent&>(event));
        if (route.OnUpdateCommandUI(static_cast<unsigned int>(event.GetId()), &ui, m_pView->GetViewContext()))
            return true;
    }
    return wxView::TryBefore(event);
}

// The template registers itself with the manager, which then owns it. wx creates the document and
// view from their class info, which is why AuView needs its dynamic class macro and a default
// constructor.
wxDocTemplate* CreateDocTemplate(wxDocManager* manager)
{
    return new wxDocTemplate(manager, "Component", "*.zcmp", "", "zcmp", "Component", "Component View",
                             CLASSINFO(AuEditDocument), CLASSINFO(AuView));
}

} // namespace ZymCore
