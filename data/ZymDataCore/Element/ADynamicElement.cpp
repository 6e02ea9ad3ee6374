// ADynamicElement: geometry from a build manager, built with the element's own parameters.
#include <ZymDataCore/ADynamicElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <type_traits>

namespace ZymCore
{

namespace
{

// The deflection the element's shapes are tessellated with for display.
const double kDeflection = 0.1;

} // namespace

// Produces an entity by running a build manager over the element's own parameters and converting
// the resulting shapes for display. A parameter change leads to a geometry hint, and CreateEntity
// then runs the whole build again.
ZYM_OBJECT_IDENTITY_IMPL(ADynamicElement, L"ADynamicElement")
ZYM_OBJECT_SERIALIZE_IMPL(ADynamicElement)

template <class ZymStream> void ADynamicElement::SerializeMembers(ZymStream& stream)
{
    if constexpr (std::is_same<ZymStream, AOStreamXML>::value)
    {
        // An empty pointer member is left out rather than asserted.
        if (m_BuildManager)
            SerializePointer(stream, ZYM_XML_NAME(L"m_BuildManager"), &m_BuildManager);
    }
    else
    {
        // The manager has to be read before SetOwner can be called on it; the check covers an
        // element whose file gave no manager.
        SerializePointer(stream, ZYM_XML_NAME(L"m_BuildManager"), &m_BuildManager);
        // Builders read back hold their inputs as build ids until their manager resolves them.
        if (m_BuildManager)
            m_BuildManager->SetOwner(nullptr);
    }
}

ADynamicElement::ADynamicElement() : m_BuildManager(std::make_shared<ABuildManager>()) {}

// Copies share one build manager, so a build through either element runs on the same object and
// replaces the output both would read.
ADynamicElement::ADynamicElement(const ADynamicElement& other)
    : AGeometryElement(other), m_Shapes(other.m_Shapes), m_BuildManager(other.m_BuildManager)
{
}

ADynamicElement& ADynamicElement::operator=(const ADynamicElement& other)
{
    AGeometryElement::operator=(other);
    m_Shapes = other.m_Shapes;
    m_BuildManager = other.m_BuildManager;
    return *this;
}

ADynamicElement::~ADynamicElement() {}

// A null item, or one whose id is not among the element's parameters, gives 0 and so no
// regeneration. The parameter set itself must exist, as it is used unchecked.
unsigned int ADynamicElement::GetRegenHint(const std::shared_ptr<AParameterItem>& item) const
{
    if (!item || !m_pParameters->FindParameter(item->GetId()))
        return 0u;
    return ARegenHint::Geometry;
}

void ADynamicElement::GetRelations(ARelationContext&) const {}

// Returns null if the manager is missing, the build fails or no shape comes out. In these cases
// m_Shapes is not touched and still holds the shapes of the last successful build.
std::shared_ptr<AEntity> ADynamicElement::CreateEntity(AModelContext&)
{
    if (!AcAssert::Assert(static_cast<bool>(m_BuildManager), "Build Manager is NULL!", __FILE__, __LINE__))
        return std::shared_ptr<AEntity>();
    const std::shared_ptr<ABuildContext> context = std::make_shared<ABuildContext>();
    // The context must have the parameters before Build is called, since they are its only input
    // from this element.
    context->m_pParameterSet = m_pParameters;
    if (!m_BuildManager->Build(context))
        return std::shared_ptr<AEntity>();
    const std::shared_ptr<ABuildResult>& output = m_BuildManager->GetOutput();
    // A build can report success and still leave no output, so the result is tested separately.
    if (!AcAssert::Assert(output && output->Size() > 0, "Build Result is zero!", __FILE__, __LINE__))
        return std::shared_ptr<AEntity>();
    // Kept in the member as well as converted, so the exact shapes stay available beside the
    // tessellated entity.
    m_Shapes = output->GetTopoShapes();
    return ATopoShapeConvert::Convert(m_Shapes, kDeflection);
}

} // namespace ZymCore
