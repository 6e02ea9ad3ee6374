// The 3D view: the document's instances in a scene kept by the document events, drawn on request.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ACloseDocumentEvent.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/ALoadDocumentEvent.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView3d.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>

#include <boost/bind/bind.hpp>

namespace ZymCore
{

namespace
{

// Keeps a scene in step with one document and renders it into a window when a draw is due. Binding
// a document picks its first database view and fills the scene layer with that view's instances;
// the document events then keep the layer current. Changes raise m_DrawCount, and Draw renders
// once however high it is and sets it back to zero. Events of other documents are ignored by
// comparing their document with m_pDocument. Teardown has a fixed order: events are disconnected
// first, then editors are aborted, then the window is destroyed.
const wchar_t* const kRenderServiceName = L"RenderServiceGL";

// Every selection record whose scene node carries the id is dropped from the layer.
void DropRecords(ASceneManager& scene, ASceneManager::SelectedLayer layer, AObjectId id)
{
    // The records to keep are gathered in a second list, so the layer is not changed while it is
    // being walked. Records that are null or have no scene node are kept, and a layer without a
    // match is not written back.
    ASceneManager::SelectedNodeList kept;
    bool dropped = false;
    for (const auto& record : scene.GetSelectedNodes(layer))
    {
        if (record && record->GetSceneNode() && record->GetSceneNode()->GetId() == long(id))
            dropped = true;
        else
            kept.push_back(record);
    }
    if (dropped)
        scene.SetSelectedNodes(kept, layer);
}

} // namespace

AView3d::AView3d() : m_pSceneManager(new ASceneManager()), m_DrawCount(0)
{
    // The operator refuses to work without a viewport; the standard views read none of it.
    AViewport standIn;
    ACameraOperator camera(m_pSceneManager->GetCamera(), &standIn);
    camera.InitializeCamera(AMath::Vector3(100, 100, 100), AMath::Vector3::ZERO);
    camera.SetStdView(3);

    using namespace boost::placeholders;
    // The bound functions hold a bare this. Each handle is stored so that Disconnect can end the
    // registration before the view is gone; an observer left behind would call into a destroyed
    // object.
    m_AddElementHandle = AAddElementEvent::RegisterObserver(boost::bind(&AView3d::OnAddElement, this, _1));
    m_RemoveElementHandle =
        ARemoveElementEvent::RegisterObserver(boost::bind(&AView3d::OnRemoveElement, this, _1));
    m_UpdateElementsHandle =
        AUpdateElementEvent::RegisterObserver(boost::bind(&AView3d::OnUpdateElements, this, _1));
    m_CloseDocumentHandle =
        ACloseDocumentEvent::RegisterObserver(boost::bind(&AView3d::OnCloseDocument, this, _1));
    m_LoadDocumentHandle =
        ALoadDocumentEvent::RegisterObserver(boost::bind(&AView3d::OnLoadDocument, this, _1));
    m_UpdateDocumentHandle =
        AUpdateDocumentEvent::RegisterObserver(boost::bind(&AView3d::OnUpdateDocument, this, _1));
}

AView3d::~AView3d()
{
    // Events go first: aborting an editor can undo its open step and so change the document, and
    // those changes must not reach a view that is being taken down.
    Disconnect();
    // Editors may draw as they are aborted: the window goes after them.
    m_pEditorMgr->ClearAllEditors();
    if (m_pRenderWindow)
    {
        // The redraw callback captures this and uses the scene, so it is cleared while both still
        // exist.
        m_pRenderWindow->SetRedraw(nullptr);
        m_pRenderWindow->Destroy();
    }
    // The document is not owned here; only the pointer is dropped.
    m_pDocument = nullptr;
    m_pSceneManager.reset();
}

void AView3d::Disconnect()
{
    m_AddElementHandle.Disconnect();
    m_RemoveElementHandle.Disconnect();
    m_UpdateElementsHandle.Disconnect();
    m_CloseDocumentHandle.Disconnect();
    m_LoadDocumentHandle.Disconnect();
    m_UpdateDocumentHandle.Disconnect();
}

// Needed before Draw, which asserts and returns while there is no window. Binding a document does
// not depend on it, as the scene and camera exist from construction.
bool AView3d::Initialize(AWindowHandle window)
{
    std::shared_ptr<ARenderService> service = ARenderServiceManager::Instance().GetObject(kRenderServiceName);
    if (!AcAssert::Assert(service != nullptr, "Render Service is NULL!", __FILE__, __LINE__))
        return false;
    m_pRenderWindow = service->CreateRenderWindow(window);
    if (!AcAssert::Assert(m_pRenderWindow != nullptr, "Render Target is NULL!", __FILE__, __LINE__))
        return false;
    // A save of the window's picture draws the scene again instead of the window keeping every frame.
    m_pRenderWindow->SetRedraw(
        [this]
        {
            // This renders regardless of m_DrawCount and leaves it unchanged, so a draw that was
            // due is still carried out by the next Draw.
            ARenderContext context(m_pRenderWindow.get(), m_pSceneManager.get());
            context.Render();
        });
    return m_pRenderWindow->Initialize();
}

void AView3d::SetDocument(ADocument* document)
{
    // Setting the same document again keeps the editors and the selection, but the database view
    // is still bound anew and the scene layer refilled.
    if (document != m_pDocument)
    {
        // The editors hold element ids and open undo steps of the document they were started on,
        // and the selection names its nodes: neither may outlive the binding.
        m_pEditorMgr->ClearAllEditors();
        m_pSceneManager->ClearSelectedNodes(ASceneManager::SelectionLayer);
        m_pSceneManager->ClearSelectedNodes(ASceneManager::HighlightLayer);
    }
    // Assigned only after the old editors are gone, so an editor being aborted still finds through
    // the view the document it was started on.
    m_pDocument = document;
    if (!AcAssert::Assert(document != nullptr, "SetDocument before initializing", __FILE__, __LINE__))
        return;
    BindFirstDBView(75, 77);
}

// The two numbers are what the assertions report as their line, which shows the route taken: 75
// and 77 come from SetDocument, 194 and 196 from OnLoadDocument. A document must be bound before
// the call, as m_pDocument is used here without a test.
void AView3d::BindFirstDBView(int tableLine, int emptyLine)
{
    std::shared_ptr<AElementTable> table = m_pDocument->FindTable(ASystemId::DBViewTable);
    if (!AcAssert::Assert(table != nullptr, "DBView Table is NULL!", __FILE__, tableLine))
        return;
    if (!AcAssert::Assert(!table->GetElementIds().empty(), "There is no DBView!", __FILE__, emptyLine))
        return;
    // The emptiness check above is what allows begin() to be dereferenced.
    SetDBView(*table->GetElementIds().begin());
}

// An id that does not name a database view changes nothing: the checks come before the old view is
// replaced and the scene layer cleared.
void AView3d::SetDBView(AObjectId id)
{
    if (!AcAssert::Assert(m_pDocument != nullptr, "Document is NULl!", __FILE__, __LINE__))
        return;
    std::shared_ptr<ADBView> dbView = std::dynamic_pointer_cast<ADBView>(m_pDocument->FindElement(id));
    if (!AcAssert::Assert(dbView != nullptr, "DBView is NULL!", __FILE__, __LINE__))
        return;
    m_pDBView = dbView;
    // Only the scene layer is emptied; nodes in other layers, such as an editor's overlay line,
    // stay.
    m_pSceneManager->ClearNodes(ASceneManager::SceneLayer);
    // A copy: adding an instance does not change the set, but a subclass's AddInstance might.
    const std::set<AObjectId> ids = m_pDBView->GetAllInstance();
    for (AObjectId instanceId : ids)
    {
        // Ids that no longer resolve, or that resolve to something other than an instance, are
        // skipped.
        if (auto instance = std::dynamic_pointer_cast<AInstanceElement>(m_pDocument->FindElement(instanceId)))
            AddInstance(instance);
    }
}

ADBView* AView3d::GetDBView() const
{
    return m_pDBView.get();
}

void AView3d::AddInstance(const std::shared_ptr<AInstanceElement>& instance)
{
    AModelContext context;
    // The view's aspect has to be in the context before the node is requested from the instance.
    // Without a database view the context keeps its defaults.
    if (m_pDBView)
        context.SetFirstFlag(m_pDBView->GetViewAspect());
    std::shared_ptr<ASceneNode> node = instance->GetSceneNode(context);
    if (node)
        m_pSceneManager->AddNode(node, ASceneManager::SceneLayer);
    // Raised even if the instance gave no node; the cost is at most one extra render.
    ++m_DrawCount;
}

// Only notes that a draw is due; nothing is rendered until Draw is called.
void AView3d::RequestDraw()
{
    ++m_DrawCount;
}

void AView3d::Draw()
{
    if (!AcAssert::Assert(m_pRenderWindow != nullptr, "Render Target is NULL!", __FILE__, __LINE__))
        return;
    // Three requests followed by two calls of Draw give one render: the first call finds 3,
    // renders and stores 0, and the second returns here.
    if (m_DrawCount < 1)
        return;
    ARenderContext context(m_pRenderWindow.get(), m_pSceneManager.get());
    context.Render();
    m_DrawCount = 0;
}

void AView3d::Redraw()
{
    // Any value above zero gets past the check in Draw, so the picture is rendered even if nothing
    // has changed.
    m_DrawCount = 1;
    Draw();
}

void AView3d::OnSize(int width, int height)
{
    // A size that arrives before the window exists is not remembered, though a draw is still
    // counted.
    if (m_pRenderWindow)
        m_pRenderWindow->OnSize(width, height);
    ++m_DrawCount;
}

void AView3d::SetStdView(unsigned int view)
{
    // Before a window exists only the camera turns; a stand-in viewport satisfies the operator.
    AViewport standIn;
    AViewport* viewport =
        m_pRenderWindow && m_pRenderWindow->GetViewport() ? m_pRenderWindow->GetViewport() : &standIn;
    ACameraOperator camera(m_pSceneManager->GetCamera(), viewport);
    camera.SetStdView(view);
    ++m_DrawCount;
}

// Replaces the selection rather than adding to it; an empty set therefore clears it. Ids that are
// not instances, or whose instance has no node, get no record in the layer.
void AView3d::Select(const std::set<AObjectId>& ids)
{
    m_pSceneManager->ClearSelectedNodes(ASceneManager::SelectionLayer);
    for (AObjectId id : ids)
    {
        // Without a document each lookup gives null, so the layer ends up empty while the event
        // below is still raised.
        auto instance =
            std::dynamic_pointer_cast<AInstanceElement>(m_pDocument ? m_pDocument->FindElement(id) : nullptr);
        if (!instance)
            continue;
        AModelContext context;
        std::shared_ptr<ASceneNode> node = instance->GetSceneNode(context);
        if (node)
            m_pSceneManager->AddSelectedNode(std::make_shared<ASelectedNode>(node),
                                             ASceneManager::SelectionLayer);
    }
    // Raised after the layer is filled, so observers that look at the scene find the new
    // selection. The event carries the ids as passed in, including those skipped above.
    ASelectElementEvent(m_pDocument, ids).Raise();
    ++m_DrawCount;
    Draw();
}

// Clears the id from both the selection and the highlight layer but counts no draw; the caller has
// to request one, as OnRemoveElement does through m_DrawCount.
void AView3d::Unselect(AObjectId id)
{
    DropRecords(*m_pSceneManager, ASceneManager::SelectionLayer, id);
    DropRecords(*m_pSceneManager, ASceneManager::HighlightLayer, id);
}

void AView3d::OnAddElement(AAddElementEvent& event)
{
    // Observers are registered for the event type, not for one document, so each handler filters
    // by document first.
    if (event.GetDocument() != m_pDocument)
        return;
    auto instance = std::dynamic_pointer_cast<AInstanceElement>(event.GetElement());
    if (!instance)
        return;
    // Without a bound database view the instance is still shown; no view records it.
    if (m_pDBView)
        m_pDBView->AddInstance(instance->GetId());
    // Regenerated before AddInstance, which asks the instance for its scene node.
    instance->Regenerate(14);
    AddInstance(instance);
}

void AView3d::OnRemoveElement(ARemoveElementEvent& event)
{
    if (event.GetDocument() != m_pDocument)
        return;
    auto instance = std::dynamic_pointer_cast<AInstanceElement>(event.GetElement());
    if (!instance)
        return;
    // A removed instance must leave every list that commands act on later.
    if (m_pDBView)
        m_pDBView->RemoveInstance(instance->GetId());
    Unselect(instance->GetId());
    // The node is found by the element's id, the same number DropRecords compares, so no pointer
    // to it has to be kept.
    m_pSceneManager->RemoveNode(long(instance->GetId()), ASceneManager::SceneLayer);
    // Computed after the node has left, so that the box no longer covers it.
    m_pSceneManager->ComputeBBox();
    ++m_DrawCount;
}

void AView3d::OnUpdateElements(AUpdateElementEvent& event)
{
    if (event.GetDocument() != m_pDocument)
        return;
    m_pSceneManager->ComputeBBox();
    // An update with hint 1 still refreshes the bounding box but does not by itself cause a draw.
    if (event.GetHint() != 1)
        ++m_DrawCount;
}

// Loading brings new content into the document already bound, so its first database view is looked
// up again and the scene refilled from it.
void AView3d::OnLoadDocument(ALoadDocumentEvent& event)
{
    if (event.GetDocument() != m_pDocument)
        return;
    BindFirstDBView(194, 196);
}

// m_pDocument stays set: when content is later loaded into the same document, OnLoadDocument
// recognises it and fills the scene again.
void AView3d::OnCloseDocument(ACloseDocumentEvent& event)
{
    if (event.GetDocument() != m_pDocument)
        return;
    m_pSceneManager->ClearNodes(ASceneManager::SceneLayer);
    m_pSceneManager->ClearSelectedNodes(ASceneManager::SelectionLayer);
    m_pSceneManager->ClearSelectedNodes(ASceneManager::HighlightLayer);
    // The editors hold ids and undo steps of the content that goes; start the mode afresh.
    if (m_pEditorMgr->GetEditorCount() != 0)
    {
        // The abort must come before ResumeMode, which would otherwise start the mode on top of
        // editors of the old content. A view with no editor running skips both.
        m_pEditorMgr->ClearAllEditors();
        m_pEditorMgr->ResumeMode();
    }
}

void AView3d::OnUpdateDocument(AUpdateDocumentEvent& event)
{
    if (event.GetDocument() != m_pDocument)
        return;
    m_pSceneManager->ComputeBBox();
    // Unlike an element update, this has no hint that can hold back the draw.
    ++m_DrawCount;
}

// Follows the destructor's order but leaves the scene manager alive until the view itself is
// destroyed.
void AView3d::Destroy()
{
    Disconnect();
    // Editors may draw as they are aborted: the window goes after them.
    m_pEditorMgr->ClearAllEditors();
    if (m_pRenderWindow)
        m_pRenderWindow->Destroy();
    // Cleared last, since the editors aborted above may still ask the view for its document.
    m_pDocument = nullptr;
}

} // namespace ZymCore
