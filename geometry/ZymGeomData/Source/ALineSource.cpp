// ALineSource: a straight edge between two points.
#include <ZymGeomData/ALineSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Makes one straight edge from two stored points. The points come from the constructor,
// Initialize, parameter items or a stored file, and doBuild turns whatever they hold at that
// moment into the edge.
ZYM_OBJECT_IMPL(ALineSource, L"ALineSource")
ZYM_BUILDER_REGISTER(ALineSource)

template <class ZymStream> void ALineSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Start"), &m_Start);
    SerializeMember(stream, ZYM_XML_NAME(L"m_End"), &m_End);
}

// A new line is usable at once: it runs 100 units along x from the origin.
ALineSource::ALineSource() : m_Start(AMath::Vector3::ZERO), m_End(100.0, 0.0, 0.0) {}

ALineSource::ALineSource(const ALineSource& other)
    : ABuildSource(other), m_Start(other.m_Start), m_End(other.m_End)
{
}

ALineSource& ALineSource::operator=(const ALineSource& other)
{
    ABuildSource::operator=(other);
    m_Start = other.m_Start;
    m_End = other.m_End;
    return *this;
}

ALineSource::~ALineSource() {}

// Sets both ends in one call, without parameter items; no edge is made until doBuild runs.
void ALineSource::Initialize(const AMath::Vector3& start, const AMath::Vector3& end)
{
    m_Start = start;
    m_End = end;
}

void ALineSource::doBuild(ABuildResult* result)
{
    result->Add(ABrepTools::MakeLine(m_Start, m_End));
}

// Each item moves one end and leaves the other where it was, so moving the whole line takes two
// items. An unknown id returns false.
bool ALineSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Line::StartPoint)
    {
        m_Start = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Line::EndPoint)
    {
        m_End = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
