// AArcSource: a circular arc about a centre.
#include <ZymGeomData/AArcSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Builds one arc from a start, an end and the centre of its circle. There is no radius field, as
// the radius follows from the distance between the points and the centre. The class has no inputs,
// and OnChangeParameter replaces one point per call.
ZYM_OBJECT_IMPL(AArcSource, L"AArcSource")
ZYM_BUILDER_REGISTER(AArcSource)

template <class ZymStream> void AArcSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Start"), &m_Start);
    SerializeMember(stream, ZYM_XML_NAME(L"m_End"), &m_End);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Center"), &m_Center);
}

// Both default ends lie 50 from the default centre, so they agree on a radius of 50.
AArcSource::AArcSource()
    : m_Start(AMath::Vector3(50.0, 0.0, 0.0)), m_End(AMath::Vector3(-50.0, 0.0, 0.0)),
      m_Center(AMath::Vector3::ZERO)
{
}

AArcSource::AArcSource(const AArcSource& other)
    : ABuildSource(other), m_Start(other.m_Start), m_End(other.m_End), m_Center(other.m_Center)
{
}

AArcSource& AArcSource::operator=(const AArcSource& other)
{
    ABuildSource::operator=(other);
    m_Start = other.m_Start;
    m_End = other.m_End;
    m_Center = other.m_Center;
    return *this;
}

AArcSource::~AArcSource() {}

void AArcSource::doBuild(ABuildResult* result)
{
    // The centre is the last argument, after both ends; as all three are vectors, the compiler
    // would not notice a swap.
    result->Add(ABrepTools::MakeArc(m_Start, m_End, m_Center));
}

bool AArcSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Arc::EndPoint)
    {
        m_End = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arc::StartPoint)
    {
        m_Start = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arc::CenterPoint)
    {
        // A new centre often calls for new ends too. Moving it from the origin to (10, 0, 0)
        // leaves the default start 40 away and the default end 60 away, which no single circle
        // fits.
        m_Center = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
