// APolygonSource: a closed polygon through a list of points.
#include <ZymGeomData/APolygonSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"
#include "Source/SourceShapes.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>

#include <limits>

namespace ZymCore
{

// Builds a closed polygon from a point list, as an outline or, when filled, as a face.
// OnChangeParameter replaces the list or the flag; doBuild checks the number of points and passes
// the polygon to SourceShapes::AddFilled, which chooses between wire and face.
ZYM_OBJECT_IMPL(APolygonSource, L"APolygonSource")
ZYM_BUILDER_REGISTER(APolygonSource)

template <class ZymStream> void APolygonSource::SerializeMembers(ZymStream& stream)
{
    SerializeVector(stream, L"m_Arrary", &m_Arrary);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Filled"), &m_Filled);
}

APolygonSource::APolygonSource() : m_Filled(false) {}

APolygonSource::APolygonSource(const APolygonSource& other)
    : ABuildSource(other), m_Arrary(other.m_Arrary), m_Filled(other.m_Filled)
{
}

APolygonSource& APolygonSource::operator=(const APolygonSource& other)
{
    ABuildSource::operator=(other);
    m_Arrary = other.m_Arrary;
    m_Filled = other.m_Filled;
    return *this;
}

APolygonSource::~APolygonSource() {}

void APolygonSource::doBuild(ABuildResult* result)
{
    // A polygon needs at least three corners, so two points add nothing. The upper bound protects
    // the cast below: the kernel call takes its count as an int, and a larger size would not fit.
    if (m_Arrary.size() < 3 || m_Arrary.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return;
    SourceShapes::AddFilled(
        result, ABrepTools::MakePolygon(m_Arrary.data(), static_cast<int>(m_Arrary.size())), m_Filled);
}

bool APolygonSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Polygon::Vertics)
    {
        // The new list replaces the old one whole; points are not appended. Its length is not
        // checked here but at build time.
        m_Arrary = item->GetTypedValue<APointListBuildValue>();
        return true;
    }
    if (id == Polygon::Filled)
    {
        m_Filled = item->GetTypedValue<ABoolBuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
