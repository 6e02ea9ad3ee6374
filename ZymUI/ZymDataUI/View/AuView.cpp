// AuView: the GL canvas, its X window bound to the 3D view, input to the editors and ids to the route.
#include <ZymDataUI/AuCmdUI.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuInput.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CChildFrame.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AView3d.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AFrustum.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/print.h>

// Connects a wx document view to a 3D view that draws into the X window of a GL canvas. OnCreate
// builds the frame and canvas, OnInitialUpdate hands over the document, and only then can
// BindWindow attach the X window. Since that window may appear late or be replaced, paint, size,
// input and menu handlers call EnsureWindow first. Mouse and key events go to the editors, while
// menu ids go to the command route. ReleaseWindow ends all this once, after which m_Released keeps
// the window from being bound again.
wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuView, wxView);

namespace ZymCore
{

namespace
{

// The renderer's own pixel format: RGBA8888 with depth 24, stencil 8 and 4 samples, else any
// double-buffered RGBA format with depth 24, so that the canvas's visual is the one it draws best in.
wxGLAttributes PreferredAttributes()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults()
        .RGBA()
        .MinRGBA(8, 8, 8, 8)
        .DoubleBuffer()
        .Depth(24)
        .Stencil(8)
        .SampleBuffers(1)
        .Samplers(4)
        .EndList();
    if (wxGLCanvas::IsDisplaySupported(attributes))
        return attributes;
    wxGLAttributes fallback;
    fallback.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return fallback;
}

// The view's frame on one page: as large as the page allows with its aspect kept, centred on it.
class FramePrintout : public wxDocPrintout
{
public:
    FramePrintout(wxView* view, const wxString& title, const wxImage& frame)
        : wxDocPrintout(view, title), m_Frame(frame)
    {
    }

    bool HasPage(int page) override { return page == 1; }

    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = *maxPage = *fromPage = *toPage = 1;
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (!dc || page != 1)
            return false;
        // A view that could not give its frame prints an empty page rather than failing the job.
        if (!m_Frame.IsOk())
            return true;
        // Scaling comes first, because the page rectangle is then read in the image's own units. A
        // frame of 800 by 400 on a page that measures 800 by 1000 after scaling is drawn 300 down.
        FitThisSizeToPage(m_Frame.GetSize());
        const wxRect area = GetLogicalPageRect();
        const wxBitmap bitmap(m_Frame);
        dc->DrawBitmap(bitmap, area.x + (area.width - bitmap.GetWidth()) / 2,
                       area.y + (area.height - bitmap.GetHeight()) / 2);
        return true;
    }

private:
    wxImage m_Frame;
};

} // namespace

// The 3D view exists from construction, before there is a canvas or a document to give it.
AuView::AuView() : m_pView(AView::CreateView()) {}

AuView::~AuView()
{
    // The canvas can outlive this view, and its destroy event would then call a deleted object.
    // The pointer is already null after ReleaseWindow or the canvas's own destruction.
    if (m_pCanvas)
        m_pCanvas->Unbind(wxEVT_DESTROY, &AuView::OnCanvasDestroy, this);
}

AuDocument* AuView::GetDocument() const
{
    // Null when there is no document or it is of another class, so callers test the result.
    return dynamic_cast<AuDocument*>(wxView::GetDocument());
}

// Prefers the application's top window and otherwise takes the first AUI MDI parent among the
// top-level windows; null when there is none.
wxAuiMDIParentFrame* AuView::FindParentFrame()
{
    if (wxTheApp)
    {
        if (wxAuiMDIParentFrame* top = dynamic_cast<wxAuiMDIParentFrame*>(wxTheApp->GetTopWindow()))
            return top;
    }
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (wxAuiMDIParentFrame* frame = dynamic_cast<wxAuiMDIParentFrame*>(window))
            return frame;
    }
    return nullptr;
}

bool AuView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxAuiMDIParentFrame* parent = FindParentFrame();
    if (!parent)
    {
        ALogEvent(LOG_ERROR, L"No frame to open the view in").Raise();
        return false;
    }
    CChildFrame* frame = new CChildFrame(doc, this, parent, doc->GetUserReadableName());
    m_pCanvas = new wxGLCanvas(frame, PreferredAttributes(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS);
    // All painting is done in OnPaint, so wx must not erase the background first, which would
    // flicker.
    m_pCanvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pCanvas->Bind(wxEVT_CREATE, &AuView::OnCanvasCreate, this);
    m_pCanvas->Bind(wxEVT_DESTROY, &AuView::OnCanvasDestroy, this);
    m_pCanvas->Bind(wxEVT_PAINT, &AuView::OnPaint, this);
    m_pCanvas->Bind(wxEVT_SIZE, &AuView::OnCanvasSize, this);
    m_pCanvas->Bind(wxEVT_CONTEXT_MENU, &AuView::OnContextMenu, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN,
          wxEVT_MIDDLE_UP, wxEVT_MOUSEWHEEL})
        m_pCanvas->Bind(type, &AuView::OnMouse, this);
    // Both key events share one handler, which tells them apart by the kind MapInput returns.
    m_pCanvas->Bind(wxEVT_KEY_DOWN, &AuView::OnKey, this);
    m_pCanvas->Bind(wxEVT_CHAR, &AuView::OnKey, this);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCanvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    SetFrame(frame);
    frame->Show(true);
    return true;
}

void AuView::OnInitialUpdate()
{
    // Runs once; without an AuDocument the flag stays unset, so a later call can still do the
    // work.
    if (m_InitialUpdateDone)
        return;
    AuDocument* document = GetDocument();
    if (!document)
        return;
    // Must be set before BindWindow, which refuses to bind while it is false.
    m_InitialUpdateDone = true;
    m_pView->SetDocument(document->GetDocument());
    // May fail here when the canvas has no X window yet; OnCanvasCreate or the next EnsureWindow
    // binds it then.
    BindWindow();
    m_pView->GetEditorMgr()->SetDefaultCommand(ACommandIds::SelectId);
    ACommandRoute::Instance().OnCommand(ACommandIds::ConstrainedOrbitId, m_pView->GetViewContext());
}

// Attaches the canvas's present X window to the 3D view and gives it the client size. False means
// there is nothing to draw into.
bool AuView::BindWindow()
{
    if (!m_InitialUpdateDone || m_Released || !m_pCanvas)
        return false;
    const unsigned long window = m_pCanvas->GetXWindow();
    if (!window)
        return false;
    if (m_WindowRecord.m_Window)
    {
        // The old X window is gone: its render window must not draw again.
        if (AView3d* view3d = dynamic_cast<AView3d*>(m_pView.get()))
        {
            if (view3d->GetRenderWindow())
                view3d->GetRenderWindow()->Destroy();
        }
    }
    m_WindowBound = false;
    m_WindowRecord.m_pDisplay = wxGetX11Display();
    // Recorded before Initialize, so that a window that failed is remembered and EnsureWindow does
    // not try it again at every paint or mouse move.
    m_WindowRecord.m_Window = window;
    if (!m_pView->Initialize(&m_WindowRecord))
    {
        // Said once per X window; the canvas paints plain and the document stays usable.
        ALogEvent(LOG_ERROR, L"The 3D view has no render window; the view stays empty").Raise();
        return false;
    }
    m_WindowBound = true;
    const wxSize size = m_pCanvas->GetClientSize();
    m_pView->OnSize(size.x, size.y);
    return true;
}

void AuView::OnCanvasCreate(wxWindowCreateEvent& event)
{
    event.Skip();
    // Create events of child windows also travel up to their parents, so the sender is compared
    // with the canvas.
    if (event.GetWindow() == m_pCanvas)
        BindWindow();
}

// Cheap when the X window is the recorded one: it returns the outcome of the last binding. A
// different window id leads to a new binding.
bool AuView::EnsureWindow()
{
    if (!m_InitialUpdateDone || m_Released || !m_pCanvas)
        return false;
    const unsigned long window = m_pCanvas->GetXWindow();
    if (window && window == m_WindowRecord.m_Window)
        return m_WindowBound;
    return BindWindow();
}

void AuView::OnCanvasDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetWindow() == m_pCanvas)
        m_pCanvas = nullptr;
}

// Only notes the request and asks for a repaint; OnPaint carries it out through FitIfAsked, once
// the canvas has a usable size.
void AuView::FitWhenShown()
{
    m_FitAsked = true;
    if (m_pCanvas)
        m_pCanvas->Refresh();
}

// Like FitWhenShown, but the camera stays as it is when the scene's box is already in view.
void AuView::FitWhenOutOfView()
{
    m_FitIfOutOfView = true;
    if (m_pCanvas)
        m_pCanvas->Refresh();
}

void AuView::FitIfAsked()
{
    if ((!m_FitAsked && !m_FitIfOutOfView) || !m_pCanvas)
        return;
    // The fit reads the window's shape: a canvas not laid out yet would give another one.
    const wxSize size = m_pCanvas->GetClientSize();
    const std::shared_ptr<AViewContext> context = m_pView->GetViewContext();
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    // Returning here keeps the requests pending: a canvas still 1 pixel wide, or a scene without a
    // finite box, is tried again at the next paint.
    if (size.x <= 1 || size.y <= 1 || !scene || !scene->GetBBox().isFinite())
        return;
    if (!m_FitAsked)
    {
        m_FitIfOutOfView = false;
        ARenderWindow* window = context->GetRenderWindow();
        AViewport* viewport = window ? window->GetViewport() : nullptr;
        if (!viewport || !scene->GetCamera())
            return;
        // The frustum is taken from the current camera and viewport; a box that it sees needs no
        // fit.
        AFrustum seen;
        GrphUtil::ExtractPlanes(seen, *scene->GetCamera(), *viewport);
        if (seen.IsVisible(scene->GetBBox()))
            return;
    }
    // One fit answers both kinds of request, so both flags are cleared.
    m_FitAsked = false;
    m_FitIfOutOfView = false;
    ACommandRoute::Instance().OnCommand(ACommandIds::FitId, context);
}

void AuView::OnPaint(wxPaintEvent& /*event*/)
{
    // Needed on every path, even when the 3D view does the drawing: without a paint DC the area
    // stays invalid and paint events can keep coming.
    wxPaintDC dc(m_pCanvas);
    if (EnsureWindow() && GetDocument())
    {
        // Fitted before the redraw, so that this very frame shows the new camera.
        FitIfAsked();
        m_pView->Redraw();
    }
    else
    {
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
    }
}

void AuView::OnCanvasSize(wxSizeEvent& event)
{
    event.Skip();
    EnsureWindow();
    const wxSize size = m_pCanvas->GetClientSize();
    m_pView->OnSize(size.x, size.y);
}

void AuView::OnMouse(wxMouseEvent& event)
{
    const AuInput input = MapInput(event);
    AContextEvent context = input.event;
    AEditorMgr* editors = m_pView->GetEditorMgr();
    if (EnsureWindow())
    {
        switch (input.kind)
        {
        case AuInputKind::LButtonDown:
            // A click takes the keyboard focus, so that the following keys reach OnKey.
            m_pCanvas->SetFocus();
            editors->OnLButtonDown(context);
            break;
        case AuInputKind::LButtonUp:
            editors->OnLButtonUp(context);
            break;
        case AuInputKind::MouseMove:
            editors->OnMouseMove(context);
            break;
        case AuInputKind::RButtonDown:
            editors->OnRButtonDown(context);
            break;
        case AuInputKind::RButtonUp:
            // Only the editors see it: no context menu follows.
            editors->OnRButtonUp(context);
            return;
        case AuInputKind::MouseWheel:
            editors->OnMouseWheel(context);
            break;
        default:
            break;
        }
    }
    event.Skip();
}

void AuView::OnKey(wxKeyEvent& event)
{
    // Ctrl+Z and Ctrl+Y undo and redo the document's last step, as the Edit menu's standard ids do.
    if (event.GetEventType() == wxEVT_KEY_DOWN && event.GetModifiers() == wxMOD_CONTROL && !m_Released &&
        (event.GetKeyCode() == 'Z' || event.GetKeyCode() == 'Y'))
    {
        EnsureWindow();
        ACommandRoute::Instance().OnCommand(
            event.GetKeyCode() == 'Z' ? ACommandIds::UndoId : ACommandIds::RedoId, m_pView->GetViewContext());
        // Returns without Skip, so the key is used up and no character event follows for the
        // editors.
        return;
    }
    const AuInput input = MapInput(event);
    AContextEvent context = input.event;
    if (EnsureWindow())
    {
        if (input.kind == AuInputKind::KeyDown)
            m_pView->GetEditorMgr()->OnKeyDown(context);
        else if (input.kind == AuInputKind::Char)
            m_pView->GetEditorMgr()->OnChar(context);
    }
    event.Skip();
}

// Handling the event without Skip ends it here, so it does not travel on to the parent windows.
void AuView::OnContextMenu(wxContextMenuEvent& /*event*/) {}

void AuView::OnDraw(wxDC* /*dc*/)
{
    // The 3D view draws only through its render window; printing goes through OnCreatePrintout.
}

// Takes the picture through a temporary file: the render window saves it, wx loads it, and the
// file is removed whether or not loading worked. Without a bound window or a render window the
// image returned is not Ok, which FramePrintout prints as an empty page.
wxImage AuView::CurrentFrame()
{
    wxImage frame;
    AView3d* view3d = dynamic_cast<AView3d*>(m_pView.get());
    if (!EnsureWindow() || !view3d || !view3d->GetRenderWindow())
        return frame;
    const wxString path = wxFileName::CreateTempFileName("ZymFrame");
    if (path.empty())
        return frame;
    // The renderer saves the frame as it draws it once more, as a PNG file.
    view3d->GetRenderWindow()->SaveAsFile(path.ToStdWstring());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler());
    {
        // A frame the renderer could not save leaves the file empty: no wx error dialog for it.
        wxLogNull quiet;
        frame.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    wxRemoveFile(path);
    if (!frame.IsOk())
        ALogEvent(LOG_ERROR, L"The 3D view gave no picture to print").Raise();
    return frame;
}

wxPrintout* AuView::OnCreatePrintout()
{
    const wxString title = GetDocument() ? GetDocument()->GetUserReadableName() : wxString("Zymora");
    // The picture is taken now, so later changes to the view do not alter this printout.
    return new FramePrintout(this, title, CurrentFrame());
}

void AuView::OnUpdate(wxView* /*sender*/, wxObject* /*hint*/) {}

void AuView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    // The child frame is activated as it is shown, before the document was made or read: the panels
    // hear of the view once it shows that document.
    if (activate && activeView == this && m_InitialUpdateDone && !m_Released)
    {
        m_pView->RequestDraw();
        if (AuDocument* document = GetDocument())
            document->UpdateViewsAndPanels(this, 101, this);
    }
    wxView::OnActivateView(activate, activeView, deactiveView);
}

// Safe to call again, since the first call sets m_Released and later ones return at once.
void AuView::ReleaseWindow()
{
    if (m_Released)
        return;
    // Set before the panels are told, so a call that comes back into this view during the update
    // finds it released and binds nothing.
    m_Released = true;
    if (AuDocument* document = GetDocument())
        document->UpdateViewsAndPanels(this, 100, this);
    if (m_pCanvas)
    {
        // Unbound while the pointer is still known; the destructor cannot do it once the pointer
        // is null.
        m_pCanvas->Unbind(wxEVT_DESTROY, &AuView::OnCanvasDestroy, this);
        m_pCanvas = nullptr;
    }
    m_WindowBound = false;
    // Comes last, so the 3D view still exists while the document updates its views and panels.
    m_pView->Destroy();
}

bool AuView::OnClose(bool deleteWindow)
{
    // The document may refuse to close, for instance when the user cancels saving; the window then
    // stays bound.
    if (!wxView::OnClose(deleteWindow))
        return false;
    ReleaseWindow();
    return true;
}

// Offers menu commands and their state updates to the route before wx's own handlers. What the
// route does not take goes on to wx, as does everything after release.
bool AuView::TryBefore(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU && !m_Released)
    {
        EnsureWindow();
        if (ACommandRoute::Instance().OnCommand(static_cast<unsigned int>(event.GetId()),
                                                m_pView->GetViewContext()))
            return true;
    }
    else if (type == wxEVT_UPDATE_UI && !m_Released)
    {
        AuCmdUI ui(static_cast<wxUpdateUIEvent&>(event));
        if (ACommandRoute::Instance().OnUpdateCommandUI(static_cast<unsigned int>(event.GetId()), &ui,
                                                        m_pView->GetViewContext()))
            return true;
    }
    return wxView::TryBefore(event);
}

} // namespace ZymCore
