// AFanSource: a circular sector: an arc about a centre and the two radii to its ends.
#include <ZymGeomData/AFanSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"
#include "Source/SourceShapes.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Builds the closed outline of a circular sector, or the face inside it, from a start, an end and
// a centre point. Parameter items reach OnChangeParameter, which stores them in the members;
// doBuild later reads those members, makes three edges and joins them into one wire.
// SerializeMembers stores the same four members, so a restored source builds from the same values.
ZYM_OBJECT_IMPL(AFanSource, L"AFanSource")
ZYM_BUILDER_REGISTER(AFanSource)

template <class ZymStream> void AFanSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Start"), &m_Start);
    SerializeMember(stream, ZYM_XML_NAME(L"m_End"), &m_End);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Center"), &m_Center);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Filled"), &m_Filled);
}

// The default start (50,0,0) and end (-50,0,0) lie on one line with the centre, half a turn apart,
// so these three points alone do not fix the plane of the arc.
AFanSource::AFanSource()
    : m_Center(AMath::Vector3::ZERO), m_End(AMath::Vector3(-50.0, 0.0, 0.0)),
      m_Start(AMath::Vector3(50.0, 0.0, 0.0)), m_Filled(false)
{
}

AFanSource::AFanSource(const AFanSource& other)
    : ABuildSource(other), m_Center(other.m_Center), m_End(other.m_End), m_Start(other.m_Start),
      m_Filled(other.m_Filled)
{
}

AFanSource& AFanSource::operator=(const AFanSource& other)
{
    ABuildSource::operator=(other);
    m_Center = other.m_Center;
    m_End = other.m_End;
    m_Start = other.m_Start;
    m_Filled = other.m_Filled;
    return *this;
}

AFanSource::~AFanSource() {}

void AFanSource::doBuild(ABuildResult* result)
{
    // The arc comes first because it is the edge that constrains the points; without it the radii
    // are not made and the result stays empty.
    std::shared_ptr<ATopoShape> arc = ABrepTools::MakeArc(m_Start, m_End, m_Center);
    if (!arc)
        return;
    // Both radii run outward from the centre, so the three edges do not follow each other head to
    // tail round the loop. A radius that cannot be made, for instance, ends the build with nothing
    // added.
    std::shared_ptr<ATopoShape> first = ABrepTools::MakeLine(m_Center, m_Start);
    if (!first)
        return;
    std::shared_ptr<ATopoShape> second = ABrepTools::MakeLine(m_Center, m_End);
    if (!second)
        return;
    SourceShapes::AddFilled(result, ABrepTools::MakeWire({arc, first, second}), m_Filled);
}

// Returns true only when the id named one of the four members and its value was stored; another id
// changes nothing.
bool AFanSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Fan::EndPoint)
    {
        m_End = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Fan::StartPoint)
    {
        m_Start = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Fan::CenterPoint)
    {
        m_Center = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Fan::Filled)
    {
        m_Filled = item->GetTypedValue<ABoolBuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
