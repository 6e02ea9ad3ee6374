// ASplineSource: a spline curve interpolating a list of points.
#include <ZymGeomData/ASplineSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"
#include "Source/SourceShapes.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>

namespace ZymCore
{

// Builds a smooth curve through a point list. It shares the point handling of
// SourceShapes::AddThroughPoints with the polyline source and differs in the curve it asks for.
ZYM_OBJECT_IMPL(ASplineSource, L"ASplineSource")
ZYM_BUILDER_REGISTER(ASplineSource)

template <class ZymStream> void ASplineSource::SerializeMembers(ZymStream& stream)
{
    SerializeVector(stream, L"m_Arrary", &m_Arrary);
}

ASplineSource::ASplineSource() {}

ASplineSource::ASplineSource(const ASplineSource& other) : ABuildSource(other), m_Arrary(other.m_Arrary) {}

ASplineSource& ASplineSource::operator=(const ASplineSource& other)
{
    ABuildSource::operator=(other);
    m_Arrary = other.m_Arrary;
    return *this;
}

ASplineSource::~ASplineSource() {}

void ASplineSource::doBuild(ABuildResult* result)
{
    // The true selects the spline. Two points normally give a straight edge instead, and fewer
    // than two add nothing, so a source without points yields an empty result.
    SourceShapes::AddThroughPoints(result, m_Arrary, true);
}

bool ASplineSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    // Replaces the whole list; the curve follows at the next doBuild, not here.
    if (item->GetId() == Spline::Vertics)
    {
        m_Arrary = item->GetTypedValue<APointListBuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
