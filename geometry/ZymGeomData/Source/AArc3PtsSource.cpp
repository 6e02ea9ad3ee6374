// AArc3PtsSource: a circular arc through three points.
#include <ZymGeomData/AArc3PtsSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Builds one arc from two end points and a point on the arc between them. It derives from
// ABuildSource directly and so has no inputs: the three stored points alone decide the shape.
// OnChangeParameter replaces one point per call, and doBuild uses whatever three points are then
// set.
ZYM_OBJECT_IMPL(AArc3PtsSource, L"AArc3PtsSource")
ZYM_BUILDER_REGISTER(AArc3PtsSource)

template <class ZymStream> void AArc3PtsSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Start"), &m_Start);
    SerializeMember(stream, ZYM_XML_NAME(L"m_End"), &m_End);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Middle"), &m_Middle);
}

AArc3PtsSource::AArc3PtsSource()
    : m_Start(AMath::Vector3(50.0, 0.0, 0.0)), m_End(AMath::Vector3(-50.0, 0.0, 0.0)),
      m_Middle(AMath::Vector3::ZERO)
{
}

AArc3PtsSource::AArc3PtsSource(const AArc3PtsSource& other)
    : ABuildSource(other), m_Start(other.m_Start), m_End(other.m_End), m_Middle(other.m_Middle)
{
}

AArc3PtsSource& AArc3PtsSource::operator=(const AArc3PtsSource& other)
{
    ABuildSource::operator=(other);
    m_Start = other.m_Start;
    m_End = other.m_End;
    m_Middle = other.m_Middle;
    return *this;
}

AArc3PtsSource::~AArc3PtsSource() {}

void AArc3PtsSource::doBuild(ABuildResult* result)
{
    // The middle point goes last, after both ends. All three arguments have one type, so a swap
    // would compile and give another arc.
    result->Add(ABrepTools::MakeArc3Pts(m_Start, m_End, m_Middle));
}

bool AArc3PtsSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    // Each point is stored without a check against the other two, so they can be set in any order.
    if (id == Arc3Pts::EndPoint)
    {
        m_End = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arc3Pts::StartPoint)
    {
        m_Start = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arc3Pts::MiddlePoint)
    {
        // The point need not lie halfway, but it has to be off the line through the ends to fix a
        // circle. With ends (50, 0, 0) and (-50, 0, 0), a middle of (0, 50, 0) gives a half circle
        // of radius 50.
        m_Middle = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
