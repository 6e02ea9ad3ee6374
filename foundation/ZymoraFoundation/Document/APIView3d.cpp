// View3d: the host's view over the core 3D view, its editors and the view commands.
#include <ZymoraFoundation/View3d.h>

#include "Core/APICheck.h"

#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/AWindowRecord.h>
#include <ZymVizData/ASceneManager.h>

namespace Zymora
{
namespace API
{

// Puts a host-facing view over the core 3D view. Create makes the core view, Initialize binds it
// to a window and a document and starts the orbit command, and the remaining calls are passed to
// it once API_HELD has found it present. Mouse and key events take one path: Dispatch copies the
// host's event into the core's form and calls the given handler of the view's editor manager. The
// view receives its document as a plain pointer, so m_pShown holds the share that keeps the
// document alive while it is shown.
template class APIObject<std::shared_ptr<ZymCore::AView>>;

// ToCore copies the flags without translating them, so both enums must agree bit for bit; a change
// on one side stops the build here.
static_assert(ContextEvent::LeftButton == ZymCore::AContextEvent::LeftButton &&
                  ContextEvent::RightButton == ZymCore::AContextEvent::RightButton &&
                  ContextEvent::Shift == ZymCore::AContextEvent::Shift &&
                  ContextEvent::Control == ZymCore::AContextEvent::Control &&
                  ContextEvent::MiddleButton == ZymCore::AContextEvent::MiddleButton,
              "the host's flags are the editors'");

namespace
{
const char* const kSource = "..\\Document\\APIView3d";
// The editors' request to draw the view.
const int kDrawFlag = 8;

ZymCore::AContextEvent ToCore(const ContextEvent& event)
{
    ZymCore::AContextEvent core;
    core.x = event.x;
    core.y = event.y;
    core.flags = static_cast<uint32_t>(event.flags);
    core.keyCode = static_cast<uint32_t>(event.keyCode);
    core.spare = static_cast<uint32_t>(event.spare);
    core.wheelDelta = event.wheelDelta;
    return core;
}

// The editor manager's handler called with the event; 0 for an empty view.
int Dispatch(const std::shared_ptr<ZymCore::AView>& view, const char* method,
             int (ZymCore::AEditorMgr::*handler)(ZymCore::AContextEvent&), const ContextEvent& event)
{
    // API_HELD comes first because the second test dereferences the view. A view without an editor
    // manager also answers 0.
    if (!API_HELD(view, method) || !view->GetEditorMgr())
        return 0;
    // The handler takes a reference it may write to, but it gets this local copy, so the host's
    // event keeps its values.
    ZymCore::AContextEvent core = ToCore(event);
    return (view->GetEditorMgr()->*handler)(core);
}
} // namespace

View3d::View3d() {}
View3d::View3d(const View3d& other) = default;
View3d& View3d::operator=(const View3d& other) = default;

View3d::~View3d()
{
    // This wrapper's share of the view goes before the documents it shows: a last view aborts its
    // editors as it goes, and they may reach the document.
    m_pImpl.reset();
}

void View3d::Create()
{
    // The wrapper takes ownership of the new view and lets go of its share in any earlier one.
    // This has to come before Initialize, which fails without a view.
    m_pImpl.reset(ZymCore::AView::CreateView());
}

bool View3d::Initialize(void* window, const Document& document)
{
    m_Document = document;
    if (!API_HELD(m_pImpl, "View3d::Initialize"))
        return false;
    // When the view cannot take the window, the method leaves before m_pShown or the view's
    // document is touched.
    if (!m_pImpl->Initialize(static_cast<ZymCore::AWindowHandle>(window)))
        return false;
    // The document shown until now lives until the view has let go of it.
    const std::shared_ptr<ZymCore::ADocument> previous = m_pShown;
    m_pShown = document.GetImpl();
    m_pImpl->SetDocument(m_pShown.get());
    // Runs after SetDocument, so the command finds the view with its document in place. Its result
    // is not looked at, and Initialize answers true either way.
    ExecuteCommand("ConstrainedOrbit");
    return true;
}

void View3d::SetDocument(const Document& document)
{
    if (!API_HELD(m_pImpl, "View3d::SetDocument"))
        return;
    // The document shown until now lives until the view has let go of it.
    const std::shared_ptr<ZymCore::ADocument> previous = m_pShown;
    // A Document without an impl puts null here, and the view is then given a null pointer in
    // place of the old document.
    m_pShown = document.GetImpl();
    m_pImpl->SetDocument(m_pShown.get());
}

const Document& View3d::GetDocument() const
{
    return m_Document;
}

void View3d::UpdateView()
{
    if (API_HELD(m_pImpl, "View3d::UpdateView"))
        m_pImpl->Draw();
}

void View3d::ComputeBBox()
{
    if (!API_HELD(m_pImpl, "View3d::ComputeBBox"))
        return;
    const std::shared_ptr<ZymCore::AViewContext> context = m_pImpl->GetViewContext();
    // Both the context and its scene manager can be missing; the box is then left uncomputed.
    if (context && context->GetSceneManager())
        context->GetSceneManager()->ComputeBBox();
}

void View3d::Resize(int width, int height)
{
    if (API_HELD(m_pImpl, "View3d::Resize"))
        m_pImpl->OnSize(width, height);
}

void View3d::Destroy()
{
    // Ends the core view but keeps m_pImpl pointing at it; the wrapper's share is let go later,
    // for instance by the destructor or the next Create.
    if (API_HELD(m_pImpl, "View3d::Destroy"))
        m_pImpl->Destroy();
}

void View3d::SetStandardView(unsigned int view)
{
    if (API_HELD(m_pImpl, "View3d::SetStandardView"))
        m_pImpl->SetStdView(view);
}

bool View3d::ExecuteCommand(const char* name)
{
    if (!API_HELD(m_pImpl, "View3d::ExecuteCommand") || !Detail::Fits(name))
        return false;
    // The command is found by its widened name and acts on this view's context. False can mean no
    // view, a name that Fits turned down, or the route's own answer.
    return ZymCore::ACommandRoute::Instance().ExecuteCommand(Detail::Wide(name), m_pImpl->GetViewContext());
}

bool View3d::PlaceComponent(const char* file)
{
    if (!API_HELD(m_pImpl, "View3d::PlaceComponent") || !Detail::Fits(file))
        return false;
    // The place editor manager is shared, so the view is passed along to say where the component
    // goes.
    return ZymCore::APlaceEditorManager::Instance().LoadComponentByEditor(m_pImpl.get(), Detail::Wide(file));
}

int View3d::OnLButtonDown(ContextEvent& event)
{
    // The editor's answer is returned unchanged here and in the handlers below, except in
    // OnMouseMove.
    return Dispatch(m_pImpl, "View3d::OnLButtonDown", &ZymCore::AEditorMgr::OnLButtonDown, event);
}

int View3d::OnLButtonUp(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnLButtonUp", &ZymCore::AEditorMgr::OnLButtonUp, event);
}

int View3d::OnRButtonDown(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnRButtonDown", &ZymCore::AEditorMgr::OnRButtonDown, event);
}

int View3d::OnRButtonUp(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnRButtonUp", &ZymCore::AEditorMgr::OnRButtonUp, event);
}

int View3d::OnMouseWheel(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnMouseWheel", &ZymCore::AEditorMgr::OnMouseWheel, event);
}

int View3d::OnKeyDown(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnKeyDown", &ZymCore::AEditorMgr::OnKeyDown, event);
}

int View3d::OnKeyUp(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnKeyUp", &ZymCore::AEditorMgr::OnKeyUp, event);
}

int View3d::OnChar(ContextEvent& event)
{
    return Dispatch(m_pImpl, "View3d::OnChar", &ZymCore::AEditorMgr::OnChar, event);
}

int View3d::OnMouseMove(ContextEvent& event)
{
    const int answer = Dispatch(m_pImpl, "View3d::OnMouseMove", &ZymCore::AEditorMgr::OnMouseMove, event);
    // Only the draw bit of the answer counts and is reduced to 1 or 0: an answer of 12 contains 8
    // and gives 1, an answer of 4 gives 0, and so does the 0 from an empty view.
    return (answer & kDrawFlag) ? 1 : 0;
}

} // namespace API
} // namespace Zymora
