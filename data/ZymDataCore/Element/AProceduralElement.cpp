// AProceduralElement: runs the geometry script, converts what it returns, and shares stable results.
#include <ZymDataCore/AProceduralElement.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AReturnShapesCache.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <exception>

namespace ZymCore
{

namespace
{

typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;

// The deflection the returned shapes are tessellated with for display.
const double kDeflection = 0.1;

// Runs the context; an exception that escapes the engine counts as a failed run.
bool RunScript(const std::shared_ptr<AElementScriptContext>& context)
{
    try
    {
        return AScriptEngine::Run(context);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

ZYM_OBJECT_IDENTITY_IMPL(AProceduralElement, L"AProceduralElement")
ZYM_OBJECT_SERIALIZE_IMPL(AProceduralElement)

template <class ZymStream> void AProceduralElement::SerializeMembers(ZymStream& stream)
{
    SerializePointer(stream, ZYM_XML_NAME(L"m_GeomScriptContent"), &m_GeomScriptContent);
}

AProceduralElement::AProceduralElement() : m_GeomScriptContent(std::make_shared<AScriptContent>()) {}

AProceduralElement::AProceduralElement(const AProceduralElement& other)
    : ATopoShapeElement(other), m_GeomScriptContent(other.m_GeomScriptContent),
      m_pReturnShapes(other.m_pReturnShapes)
{
}

AProceduralElement& AProceduralElement::operator=(const AProceduralElement& other)
{
    ATopoShapeElement::operator=(other);
    m_GeomScriptContent = other.m_GeomScriptContent;
    m_pReturnShapes = other.m_pReturnShapes;
    return *this;
}

AProceduralElement::~AProceduralElement() {}

void AProceduralElement::ListParameters(std::shared_ptr<AParameterItemSet>& set) const
{
    ATopoShapeElement::ListParameters(set);
    if (!set)
        return;
    AdParamDef def;
    def.SetGroupId(FoundationGroup);
    def.SetCaption(L"Stable");
    def.SetVisible(true);
    // A set that already holds an item under the id shows this element's flag instead.
    set->RemoveParameter(Stable);
    set->AddParameter(std::make_shared<AParameterItem>(Stable, std::make_shared<BoolValue>(IsStable()), def));
}

unsigned int AProceduralElement::GetRegenHint(const std::shared_ptr<AParameterItem>& item) const
{
    if (!item || !m_pParameters->FindParameter(item->GetId()))
        return 0u;
    return ARegenHint::Geometry | ARegenHint::Style;
}

std::shared_ptr<ASceneNode> AProceduralElement::GetAnnotationNode()
{
    if (!m_pReturnShapes || m_pReturnShapes->GetAnnotationNodeCount() == 0)
        return std::shared_ptr<ASceneNode>();
    return m_pReturnShapes->GetAnnotationNodes();
}

void AProceduralElement::ApplyNodeStyle(const std::shared_ptr<ASceneNode>& node)
{
    if (!m_pReturnShapes)
        return;
    const std::shared_ptr<AGroupSceneNode> group = std::dynamic_pointer_cast<AGroupSceneNode>(node);
    if (!AcAssert::Assert(static_cast<bool>(group), "Not Group Node !", __FILE__, __LINE__))
        return;
    int index = 0;
    for (const std::shared_ptr<ASceneNode>& child : group->GetChildNodes())
    {
        if (index >= m_pReturnShapes->GetSize())
            break;
        child->SetStyles(m_pReturnShapes->GetStyles(index));
        ++index;
    }
}

std::shared_ptr<AEntity> AProceduralElement::CreateEntity(AModelContext&)
{
    const bool useCache = IsStable() && !GetTypeGuid().empty();
    m_RunFailure.clear();
    m_pReturnShapes =
        useCache ? AReturnShapesCache::Instance().GetObject(GetTypeGuid()) : std::shared_ptr<AReturnShapes>();
    if (m_pReturnShapes)
        return m_pReturnShapes->GetEntity();

    if (!AcAssert::Assert(m_GeomScriptContent && m_GeomScriptContent->IsValid(),
                          m_GeomScriptContent ? m_GeomScriptContent->Problem()
                                              : std::string("Geometry Script content is invalid!"),
                          __FILE__, __LINE__))
        return std::shared_ptr<AEntity>();

    const std::shared_ptr<AElementScriptContext> context = std::make_shared<AElementScriptContext>();
    context->m_pParameterSet = m_pParameters;
    context->m_pContent = m_GeomScriptContent;
    const bool ran = RunScript(context);
    m_RunFailure = context->m_RunFailure;
    // A script may have kept its returned shapes: from now on it changes nothing there.
    if (context->m_pReturnShapes)
        context->m_pReturnShapes->CloseToScripts();
    if (!ran)
    {
        ALogEvent(LOG_ERROR, L"Failed to run procedural element!").Raise();
        return std::shared_ptr<AEntity>();
    }
    if (!context->m_bResult)
        return std::shared_ptr<AEntity>();

    // An engine that dropped the returned shapes returned nothing.
    m_pReturnShapes = context->m_pReturnShapes ? context->m_pReturnShapes : std::make_shared<AReturnShapes>();
    // A good run that returned no shape has an empty model: an empty group, which the view shows as
    // nothing, where a missing entity would leave the model of an earlier run on view.
    m_TopoShapes = m_pReturnShapes->GetShapes();
    const std::shared_ptr<AEntity> entity = m_pReturnShapes->GetSize() > 0
                                                ? ATopoShapeConvert::Convert(m_TopoShapes, kDeflection)
                                                : std::make_shared<AGroupEntity>();
    m_pReturnShapes->SetEntity(entity);
    if (useCache)
    {
        m_pReturnShapes->SetName(GetTypeGuid());
        AReturnShapesCache::Instance().AddObject(m_pReturnShapes);
    }
    return entity;
}

} // namespace ZymCore
