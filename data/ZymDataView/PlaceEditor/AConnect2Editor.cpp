// The connection editor: connectors placed between a first and a second device picked in the view.
#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataView/AConnect2Editor.h>

#include "Editor/SelectionDrag.h"

#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AGeometryElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AConnectUtil.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/AFlagNode.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>

#include <set>

namespace ZymCore
{

namespace
{

// The height of a node's box; 0 for a node without extent.
double BoxHeight(const ASceneNode& node)
{
    // An infinite box counts as having no extent too, so the flags that take this height stay
    // finite. A box from z = 2 to z = 5 gives 3.
    const AMath::AxisAlignedBox& box = node.GetBBox();
    if (box.isNull() || box.isInfinite())
        return 0;
    return box.getMaximum().z - box.getMinimum().z;
}

} // namespace

AConnect2Editor::AConnect2Editor(const std::wstring& path)
    : APlaceEditorBase(path), m_pConnectorPoints(std::make_shared<AParameterItemSet>()), m_Step(0),
      m_TypeElementId(AObjectId::InvalidObjectId)
{
}

AConnect2Editor::~AConnect2Editor() {}

ZYM_OBJECT_IDENTITY_IMPL(AConnect2Editor, L"AConnect2Editor")

int AConnect2Editor::OnStart()
{
    // OnStart also runs at the end of each completed connection, so it resets what the last
    // connector left behind before it loads the next one.
    m_Step = 0;
    CleanUp();
    // Until a new connector is filed no click may reach the last one, which a placed instance uses.
    m_TypeElementId = AObjectId::InvalidObjectId;
    // CleanUp has just emptied the overlay layer, so the old flags are out of the scene and their
    // list can go as well.
    m_TypeName.clear();
    m_Flags.clear();

    const std::shared_ptr<AViewContext>& context = GetViewContext();
    ADocument* document = context ? context->GetDocument() : nullptr;
    ASceneManager* scene = document ? context->GetSceneManager() : nullptr;
    if (!AcAssert::Assert(scene != nullptr, "Failed to load type!", __FILE__, __LINE__))
        return AbortFlag;
    // One transaction object serves the whole run of the editor: Start opens a step here and the
    // second device click commits it.
    if (!m_pTransaction)
        m_pTransaction.reset(new AUndoTransaction(document, L"Connect"));
    // A start that failed before leaves its step open; it is reused.
    if (!m_pTransaction->GetUndoGroup())
    {
        // Read before the step files anything, so that AbortOpenStep can put the document's id
        // counter back if the step is dropped.
        m_StepCounter = document->GetId();
        m_pTransaction->Start();
    }

    const std::shared_ptr<AGeometryElement> element = LoadComponent(true);
    if (!AcAssert::Assert(element != nullptr, "Failed to load type!", __FILE__, __LINE__))
        return AbortFlag;
    // Filed while the step is open, so the connector type and the instance the second click adds
    // belong to the same undo step.
    m_TypeElementId = document->AddElement(element, true);
    m_TypeName = element->GetName();

    element->ListConnectPoints(m_pConnectorPoints);
    const int count = m_pConnectorPoints->GetSize();
    // m_Connection is still empty here and is filled only after both count checks. A start that
    // aborts at either of them therefore leaves an editor that ignores clicks.
    if (!AcAssert::Assert(count >= 1, "Not valid connector!", __FILE__, __LINE__))
        return AbortFlag;
    // Each device has to match exactly half of the points, so an odd count could never be
    // connected: with 3 points no number of matches doubled gives 3.
    if (!AcAssert::Assert(count % 2 == 0, "Not valid connector! Connect Points count is not valid!", __FILE__,
                          __LINE__))
        return AbortFlag;
    // The keys are the connector's own point names. The invalid id marks a point that no device
    // has been bound to yet.
    for (const auto& entry : *m_pConnectorPoints)
        m_Connection[entry.first] = AObjectId::InvalidObjectId;

    const std::shared_ptr<AFaceStyle> red = std::make_shared<AFaceStyle>();
    red->SetColor(AMath::ColourValue(1, 0, 0, 1));
    // One flag for each point of the first device: 4 connector points give 2 flags. They stay
    // hidden until that device is picked.
    for (int i = 0; i < count / 2; ++i)
    {
        const std::shared_ptr<AFlagNode> flag = std::make_shared<AFlagNode>();
        flag->SetVisible(false);
        flag->SetStyle(FaceStyleIndex, red);
        scene->AddNode(flag, ASceneManager::OverlayLayer);
        m_Flags.push_back(flag);
    }
    return HandledFlag;
}

// Besides clearing the overlay layer through the base, this empties the connection map, which
// makes OnLButtonDown ignore clicks until OnStart has filled it again. The flag list, the step and
// the type id are left for OnStart to reset.
int AConnect2Editor::CleanUp()
{
    m_pConnectorPoints->RemoveAll();
    m_Connection.clear();
    return APlaceEditorBase::CleanUp();
}

int AConnect2Editor::OnMouseMove(AContextEvent& event)
{
    // A move that pans does nothing else, so the pre-selection stays as it was.
    if (PanWithMiddleButton(event))
        return DrawFlag;
    TakeFirstPoint(event);
    const std::shared_ptr<AViewContext>& context = GetViewContext();
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    ARenderWindow* window = scene ? context->GetRenderWindow() : nullptr;
    if (!window)
        return HandledFlag;
    // OnLButtonDown does no picking of its own. It takes the device from the highlight layer, so
    // the pre-selection made here decides what a click connects.
    if (m_Step == 0 || m_Step == 1)
        SelectionDrag::PreSelect(*context, event.x, event.y);
    context->RequestDraw();
    return DrawFlag;
}

// The first click binds the "#1" half of the connector's points to a device, the second binds the
// "#2" half, files the instance, commits the step and starts over with a new connector. A click
// that does not fit returns before anything is bound, so the user can simply try another device in
// the same step.
int AConnect2Editor::OnLButtonDown(AContextEvent& event)
{
    SetLastPoint(event);
    const std::shared_ptr<AViewContext>& context = GetViewContext();
    ADocument* document = context ? context->GetDocument() : nullptr;
    ASceneManager* scene = document ? context->GetSceneManager() : nullptr;
    // An empty map would match every device: it only happens when no connector is loaded.
    if (!scene || m_Connection.empty() || !m_pTransaction)
        return HandledFlag;
    const auto& hovered = scene->GetSelectedNodes(ASceneManager::HighlightLayer);
    if (hovered.empty() || !hovered.front() || !hovered.front()->GetSceneNode())
        return HandledFlag;
    const std::shared_ptr<ASceneNode>& node = hovered.front()->GetSceneNode();
    // The lookup relies on the scene node carrying the id of the element it shows.
    const AObjectId deviceId(node->GetId());
    const std::shared_ptr<AGenericElement> device =
        std::dynamic_pointer_cast<AGenericElement>(document->FindElement(deviceId));
    // Also taken when the id belongs to an element of another kind, since the cast then gives
    // null.
    if (!device)
        return HandledFlag;

    std::shared_ptr<AParameterItemSet> points = std::make_shared<AParameterItemSet>();
    device->ListConnectPoints(points);
    std::set<std::wstring> matched;
    if (m_Step == 0)
    {
        if (!AConnectUtil::IsConnectMatch(m_Connection, points, matched, L"#1"))
            return HandledFlag;
    }
    else if (m_Step == 1)
    {
        if (!AConnectUtil::IsConnectMatch(m_Connection, points, matched, L"#2"))
            return HandledFlag;
        for (const std::wstring& name : matched)
        {
            if (m_Connection[name] != AObjectId::InvalidObjectId)
                return HandledFlag;
        }
    }
    else
    {
        return HandledFlag;
    }
    // The names in matched were all found in the map, so operator[] adds no entry and the size
    // that the half test relies on stays the same.
    for (const std::wstring& name : matched)
        m_Connection[name] = deviceId;

    if (m_Step == 0)
    {
        m_Step = 1;
        // The flags are drawn as tall as the picked device.
        const double height = BoxHeight(*node);
        size_t flag = 0;
        for (const auto& entry : *points)
        {
            if (flag >= m_Connection.size() / 2 || flag >= m_Flags.size())
                break;
            const std::shared_ptr<AParameterItem>& point = entry.second;
            // The value type is checked before the typed getter below is called. An entry skipped
            // here uses up no flag.
            if (!point || !point->IsValid() || point->GetValueType() != AValue::VT_CONNECT_POINT)
                continue;
            m_Flags[flag]->SetVisible(true);
            m_Flags[flag]->SetPosition(point->GetConnectPointValue());
            m_Flags[flag]->SetHeight(height);
            m_Flags[flag]->Update();
            ++flag;
        }
        return HandledFlag;
    }

    // Both halves are bound by now: with 4 points the first click bound the 2 names ending in "#1"
    // and this one the 2 ending in "#2", so no invalid id is left in the map.
    const std::shared_ptr<AGeometryInstanceElement> instance =
        AConnectUtil::CreateConnectorInstance(m_TypeElementId, m_Connection);
    instance->SetName(m_TypeName);
    document->AddElement(instance, true);
    // The reactor is told before the commit, so what it changes in the document falls within the
    // same step.
    NotifyPlaced(instance);
    m_pTransaction->Commit();
    // Without a next connector the editor would have nothing to connect: it ends rather than reach
    // the type just placed.
    if (OnStart() & AbortFlag)
        return FinishFlag | DrawFlag;
    return HandledFlag;
}

} // namespace ZymCore
