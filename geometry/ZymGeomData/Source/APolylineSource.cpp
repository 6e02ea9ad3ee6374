// APolylineSource: an open polyline through a list of points.
#include <ZymGeomData/APolylineSource.h>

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

// Builds an open chain of straight segments from a point list. OnChangeParameter stores the list
// and doBuild hands it to SourceShapes::AddThroughPoints, which also deals with lists that are too
// short.
ZYM_OBJECT_IMPL(APolylineSource, L"APolylineSource")
ZYM_BUILDER_REGISTER(APolylineSource)

template <class ZymStream> void APolylineSource::SerializeMembers(ZymStream& stream)
{
    SerializeVector(stream, L"m_Arrary", &m_Arrary);
}

APolylineSource::APolylineSource() {}

APolylineSource::APolylineSource(const APolylineSource& other) : ABuildSource(other), m_Arrary(other.m_Arrary)
{
}

APolylineSource& APolylineSource::operator=(const APolylineSource& other)
{
    ABuildSource::operator=(other);
    m_Arrary = other.m_Arrary;
    return *this;
}

APolylineSource::~APolylineSource() {}

void APolylineSource::doBuild(ABuildResult* result)
{
    // The false selects the polyline rather than the spline. The chain is not closed: four points
    // give three segments, with none from the last point back to the first.
    SourceShapes::AddThroughPoints(result, m_Arrary, false);
}

bool APolylineSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    // The list is the sole parameter taken here; an item replaces it whole, and another id returns
    // false.
    if (item->GetId() == Polyline::Vertics)
    {
        m_Arrary = item->GetTypedValue<APointListBuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
