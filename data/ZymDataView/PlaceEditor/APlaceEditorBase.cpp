// The placement editors' base and the placement reactors: loading packed models and assemblies.
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/APlaceAssemblyReactor.h>
#include <ZymDataView/APlaceEditorBase.h>
#include "Editor/HeldElement.h"
#include "PlaceSteps.h"
#include <ZymDataView/AViewContext.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASceneNode.h>

namespace ZymCore
{

namespace
{

// The text from the last point to the end; empty without a point.
std::wstring ExtensionOf(const std::wstring& path)
{
    // The point is part of the answer: "m/pump.zsmm" gives ".zsmm". The callers compare it
    // exactly, so an extension in capitals is not accepted.
    const std::wstring::size_type point = path.rfind(L'.');
    return point == std::wstring::npos ? std::wstring() : path.substr(point);
}

// The file name without folder and extension; folders end at '/' or '\', whichever comes last.
std::wstring BaseNameOf(const std::wstring& path)
{
    const std::wstring::size_type slash = path.find_last_of(L"/\\");
    const std::wstring::size_type start = slash == std::wstring::npos ? 0 : slash + 1;
    std::wstring::size_type point = path.rfind(L'.');
    // A point before the start belongs to a folder. For "a.b/pump" the name starts at 4 and the
    // point is at 1, so the name runs to the end and gives "pump". With several points only the
    // last part is cut: "pump.v2.zsmm" gives "pump.v2".
    if (point == std::wstring::npos || point < start)
        point = path.size();
    return path.substr(start, point - start);
}

} // namespace

APlaceReactor::~APlaceReactor() {}

APlaceAssemblyReactor::APlaceAssemblyReactor(const std::shared_ptr<AAssemblyElement>& assembly)
    : m_pAssembly(assembly)
{
}

APlaceAssemblyReactor::~APlaceAssemblyReactor() {}

// Makes a placed instance a member of the assembly by its id. NotifyPlaced calls it once the
// instance is in the document, so that id is already assigned.
void APlaceAssemblyReactor::OnComponentPlaced(const std::shared_ptr<AViewContext>&,
                                              const std::shared_ptr<AInstanceElement>& instance)
{
    if (m_pAssembly && instance)
        m_pAssembly->AddInstance(instance->GetId());
}

// The invalid counter means that no step has been opened yet; AbortOpenStep then leaves the
// document's id counter alone.
APlaceEditorBase::APlaceEditorBase(const std::wstring& path)
    : m_StepCounter(AObjectId::InvalidObjectId), m_ModelPath(path)
{
}

APlaceEditorBase::~APlaceEditorBase() {}

ZYM_OBJECT_IDENTITY_IMPL(APlaceEditorBase, L"APlaceEditorBase")

void APlaceEditorBase::SetReactor(std::unique_ptr<APlaceReactor> reactor)
{
    // The editor becomes the owner and the previous reactor is destroyed. An empty pointer ends
    // the notifications.
    m_pReactor = std::move(reactor);
}

std::shared_ptr<AGeometryElement> APlaceEditorBase::LoadComponent(bool regenerate)
{
    // A path with another extension gives null without a message here; the OnStart methods report
    // it.
    if (ExtensionOf(m_ModelPath) != L".zsmm")
        return std::shared_ptr<AGeometryElement>();
    AProceduralElemSerializer serializer;
    std::shared_ptr<AProceduralElement> element = serializer.Load(m_ModelPath);
    if (!AcAssert::Assert(element != nullptr, "Failed to load Model!", __FILE__, __LINE__))
        return std::shared_ptr<AGeometryElement>();
    // An element named "ProGeom" is treated like one without a name and takes the file's:
    // "m/pump.zsmm" becomes "pump".
    if (element->GetName().empty() || element->GetName() == L"ProGeom")
        element->SetName(BaseNameOf(m_ModelPath));
    if (regenerate)
        element->Regenerate(6);
    return element;
}

// Unlike LoadComponent this writes into the document of the view context, so a caller that wants
// the merge undoable opens its step first.
std::shared_ptr<AAssemblyElement> APlaceEditorBase::LoadAssembly()
{
    if (ExtensionOf(m_ModelPath) != L".zsam")
        return std::shared_ptr<AAssemblyElement>();
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    if (!document)
        return std::shared_ptr<AAssemblyElement>();
    AAssemblyElemSerializer serializer;
    return serializer.Load(document, m_ModelPath);
}

void APlaceEditorBase::ListParameters(std::shared_ptr<AParameterItemSet>&, int) {}

bool APlaceEditorBase::OnChangeParameter(const std::shared_ptr<AParameterItem>&, int)
{
    return true;
}

int APlaceEditorBase::OnLButtonUp(AContextEvent&)
{
    return HandledFlag;
}

int APlaceEditorBase::OnRButtonDown(AContextEvent&)
{
    return HandledFlag;
}

// Releasing the right button ends the editor; pressing it does nothing yet.
int APlaceEditorBase::OnRButtonUp(AContextEvent&)
{
    return FinishFlag;
}

int APlaceEditorBase::OnKeyDown(AContextEvent&)
{
    return HandledFlag;
}

int APlaceEditorBase::OnChar(AContextEvent&)
{
    return HandledFlag;
}

int APlaceEditorBase::OnKeyUp(AContextEvent&)
{
    return HandledFlag;
}

int APlaceEditorBase::OnStart()
{
    return HandledFlag;
}

int APlaceEditorBase::OnFinish()
{
    // The overlay is cleared before the step is dropped. Finishing and aborting do the same work,
    // because each placement was committed at its click and only the step opened for the next one
    // is left.
    const int answer = CleanUp();
    AbortOpenStep();
    return answer;
}

int APlaceEditorBase::OnAbort()
{
    const int answer = CleanUp();
    AbortOpenStep();
    return answer;
}

int APlaceEditorBase::OnRestart()
{
    return HandledFlag;
}

int APlaceEditorBase::CleanUp()
{
    if (const std::shared_ptr<AViewContext>& context = GetViewContext())
    {
        // Empties the whole overlay layer, so previews and flags go alike, whichever editor put
        // them there.
        if (ASceneManager* scene = context->GetSceneManager())
            scene->ClearNodes(ASceneManager::OverlayLayer);
        context->RequestDraw();
    }
    return DrawFlag | HandledFlag;
}

bool APlaceEditorBase::GroundPoint(const AContextEvent& event, AMath::Vector3& point) const
{
    // The cursor is truncated to whole pixels, 10.9 to 10. False, without a usable point, when
    // there is no context or the ground is not hit.
    const std::shared_ptr<AViewContext>& context = GetViewContext();
    return context && context->GroundPoint(int(event.x), int(event.y), point);
}

void APlaceEditorBase::NotifyPlaced(const std::shared_ptr<AInstanceElement>& instance)
{
    if (m_pReactor)
        m_pReactor->OnComponentPlaced(GetViewContext(), instance);
}

// Drops the open step and, where possible, returns the ids it used. With the counter at 40 before
// the step and 43 now, ids 41 to 43 are looked up. If none is in the document, the counter goes
// back to 40; if 42 is still there, it stays at 43, since otherwise 42 would be handed out a
// second time.
void APlaceEditorBase::AbortOpenStep()
{
    // Has to be read before the reset, which takes the transaction away.
    const bool open = m_pTransaction && m_pTransaction->GetUndoGroup();
    m_pTransaction.reset();
    const AObjectId counter = m_StepCounter;
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    if (!open || !document || counter == AObjectId::InvalidObjectId || !(document->GetId() > counter))
        return;
    for (long id = long(counter) + 1; id <= long(document->GetId()); ++id)
        if (document->FindElement(id))
            return;
    document->SetId(counter);
}

void APlaceEditorBase::OpenStep(ADocument* document, const std::wstring& name)
{
    // A restart may find the previous step still open. It is dropped before the counter is read,
    // because dropping it can lower the counter.
    AbortOpenStep();
    m_pTransaction.reset(new AUndoTransaction(document, name));
    m_StepCounter = document->GetId();
    m_pTransaction->Start();
}

// An undo can remove the type while the editor is still running. OnStart then loads it again,
// opens a new step and refreshes the members describing the type. False means that this start
// aborted and nothing can be placed.
bool APlaceEditorBase::KeepType(const std::shared_ptr<AElement>& type)
{
    const std::shared_ptr<AViewContext>& context = GetViewContext();
    if (IsHeld(context ? context->GetDocument() : nullptr, type))
        return true;
    return (OnStart() & AbortFlag) == 0;
}

void APlaceEditorBase::ShowPreview(ASceneManager* scene, const std::shared_ptr<ASceneNode>& preview)
{
    // Taken out first so that a restart does not enter the same node in the layer twice.
    scene->RemoveNode(preview, ASceneManager::OverlayLayer);
    scene->AddNode(preview, ASceneManager::OverlayLayer);
}

int APlaceEditorBase::MovePreview(AContextEvent& event, ASceneNode& preview, double angle)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    TakeFirstPoint(event);
    AMath::Vector3 point;
    // Off the ground the preview keeps its last place and no redraw is requested.
    if (!GroundPoint(event, point))
        return HandledFlag;
    preview.SetTransform(PreviewTransform(point, angle));
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

int APlaceEditorBase::TurnOnSpace(const AContextEvent& event, double& angle)
{
    // 32 is the space character. Nothing is redrawn here, so the new angle shows with the next
    // mouse move, while a click uses it at once.
    if (event.keyCode == 32)
        angle = NextTurn(angle);
    return HandledFlag;
}

// Places one instance per click and leaves a fresh step open for the next, so the editor goes on
// until it is ended. Each placement can be undone separately; the first step also holds the type,
// which OnStart filed in it.
int APlaceEditorBase::PlaceOnGround(AContextEvent& event, const std::wstring& name, double angle,
                                    const std::function<std::shared_ptr<AInstanceElement>()>& make)
{
    SetLastPoint(event);
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    AMath::Vector3 point;
    if (!document || !m_pTransaction || !GroundPoint(event, point))
        return HandledFlag;
    // Called only after the checks, so a click that misses the ground creates no element and
    // leaves the step open.
    std::shared_ptr<AInstanceElement> instance = make();
    instance->SetName(name);
    instance->SetTranslation(point);
    instance->SetRotation(AMath::Vector3(0, 0, angle));
    document->AddElement(instance, true);
    NotifyPlaced(instance);
    // The instance is filed and the reactor told before this, so both belong to the step being
    // closed.
    m_pTransaction->Commit();
    // Read after the commit, so dropping the next step cannot take the counter back below the ids
    // of this placement.
    m_StepCounter = document->GetId();
    m_pTransaction->Start();
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

} // namespace ZymCore
