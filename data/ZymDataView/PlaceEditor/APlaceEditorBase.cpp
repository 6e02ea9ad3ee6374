// The placement editors' base and the placement reactors: loading packed models and assemblies.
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
#include "PlaceSteps.h"
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/GrphUtil.h>

#include <AMath/Plane.h>
#include <AMath/Ray.h>

namespace ZymCore
{

namespace
{

// The text from the last point to the end; empty without a point.
std::wstring ExtensionOf(const std::wstring& path)
{
    const std::wstring::size_type point = path.rfind(L'.');
    return point == std::wstring::npos ? std::wstring() : path.substr(point);
}

// The file name without folder and extension; folders end at '/' or '\', whichever comes last.
std::wstring BaseNameOf(const std::wstring& path)
{
    const std::wstring::size_type slash = path.find_last_of(L"/\\");
    const std::wstring::size_type start = slash == std::wstring::npos ? 0 : slash + 1;
    std::wstring::size_type point = path.rfind(L'.');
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

void APlaceAssemblyReactor::OnComponentPlaced(const std::shared_ptr<AViewContext>&,
                                              const std::shared_ptr<AInstanceElement>& instance)
{
    if (m_pAssembly && instance)
        m_pAssembly->AddInstance(instance->GetId());
}

APlaceEditorBase::APlaceEditorBase(const std::wstring& path) : m_ModelPath(path) {}

APlaceEditorBase::~APlaceEditorBase() {}

const AClassId& APlaceEditorBase::GetClassId()
{
    static const AClassId s_ClassId(L"APlaceEditorBase");
    return s_ClassId;
}

const AClassId& APlaceEditorBase::GetRuntimeClassId() const
{
    return GetClassId();
}

void APlaceEditorBase::SetReactor(std::unique_ptr<APlaceReactor> reactor)
{
    m_pReactor = std::move(reactor);
}

std::shared_ptr<AGeometryElement> APlaceEditorBase::LoadComponent(bool regenerate)
{
    if (ExtensionOf(m_ModelPath) != L".zsmm")
        return std::shared_ptr<AGeometryElement>();
    AProceduralElemSerializer serializer;
    std::shared_ptr<AProceduralElement> element = serializer.Load(m_ModelPath);
    if (!AcAssert::Assert(element != nullptr, "Failed to load Model!", __FILE__, __LINE__))
        return std::shared_ptr<AGeometryElement>();
    if (element->GetName().empty() || element->GetName() == L"ProGeom")
        element->SetName(BaseNameOf(m_ModelPath));
    if (regenerate)
        element->Regenerate(6);
    return element;
}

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
    return CleanUp();
}

int APlaceEditorBase::OnAbort()
{
    return CleanUp();
}

int APlaceEditorBase::OnRestart()
{
    return HandledFlag;
}

int APlaceEditorBase::CleanUp()
{
    if (const std::shared_ptr<AViewContext>& context = GetViewContext())
    {
        if (ASceneManager* scene = context->GetSceneManager())
            scene->ClearNodes(ASceneManager::OverlayLayer);
        context->RequestDraw();
    }
    return DrawFlag | HandledFlag;
}

bool APlaceEditorBase::GroundPoint(const AContextEvent& event, AMath::Vector3& point) const
{
    const std::shared_ptr<AViewContext>& context = GetViewContext();
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    ARenderWindow* window = scene ? context->GetRenderWindow() : nullptr;
    if (!scene || !window || !scene->GetCamera() || !window->GetViewport())
        return false;
    const AMath::Ray ray =
        GrphUtil::ComputeScreenRay(int(event.x), int(event.y), *scene->GetCamera(), *window->GetViewport());
    // A ray parallel to the ground, or meeting it behind its origin, would put the point at the eye
    // or behind it.
    const std::pair<bool, double> hit =
        ray.intersects(AMath::Plane(AMath::Vector3::UNIT_Z, AMath::Vector3::ZERO));
    if (!hit.first)
        return false;
    point = ray.getPoint(hit.second);
    return true;
}

void APlaceEditorBase::NotifyPlaced(const std::shared_ptr<AInstanceElement>& instance)
{
    if (m_pReactor)
        m_pReactor->OnComponentPlaced(GetViewContext(), instance);
}

void APlaceEditorBase::AbortOpenStep(std::unique_ptr<AUndoTransaction>& transaction, AObjectId counter)
{
    const bool open = transaction && transaction->GetUndoGroup();
    transaction.reset();
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    if (!open || !document || counter == AObjectId::InvalidObjectId || !(document->GetId() > counter))
        return;
    for (long id = long(counter) + 1; id <= long(document->GetId()); ++id)
        if (document->FindElement(id))
            return;
    document->SetId(counter);
}

void APlaceEditorBase::OpenStep(ADocument* document, const std::wstring& name,
                                std::unique_ptr<AUndoTransaction>& transaction, AObjectId& counter)
{
    AbortOpenStep(transaction, counter);
    transaction.reset(new AUndoTransaction(document, name));
    counter = document->GetId();
    transaction->Start();
}

void APlaceEditorBase::ShowPreview(ASceneManager* scene, const std::shared_ptr<ASceneNode>& preview)
{
    scene->RemoveNode(preview, ASceneManager::OverlayLayer);
    scene->AddNode(preview, ASceneManager::OverlayLayer);
}

int APlaceEditorBase::MovePreview(AContextEvent& event, ASceneNode& preview, double angle)
{
    if (event.flags & AContextEvent::MiddleButton)
    {
        AViewEditor::OnMouseMove(event);
        return DrawFlag;
    }
    TakeFirstPoint(event);
    AMath::Vector3 point;
    if (!GroundPoint(event, point))
        return HandledFlag;
    preview.SetTransform(PreviewTransform(point, angle));
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

int APlaceEditorBase::TurnOnSpace(const AContextEvent& event, double& angle)
{
    if (event.keyCode == 32)
        angle = NextTurn(angle);
    return HandledFlag;
}

int APlaceEditorBase::PlaceOnGround(AContextEvent& event, const std::wstring& name, double angle,
                                    std::unique_ptr<AUndoTransaction>& transaction, AObjectId& counter,
                                    const std::function<std::shared_ptr<AInstanceElement>()>& make)
{
    SetLastPoint(event);
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    AMath::Vector3 point;
    if (!document || !transaction || !GroundPoint(event, point))
        return HandledFlag;
    std::shared_ptr<AInstanceElement> instance = make();
    instance->SetName(name);
    instance->SetTranslation(point);
    instance->SetRotation(AMath::Vector3(0, 0, angle));
    document->AddElement(instance, true);
    NotifyPlaced(instance);
    transaction->Commit();
    counter = document->GetId();
    transaction->Start();
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

} // namespace ZymCore
