// AParameterItemSet: filing, deep copying and the XML form of parameter sets.
#include <ZymCoreData/AParameterItemSet.h>

#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>

namespace ZymCore
{

AParameterItemSet::AParameterItemSet() {}

AParameterItemSet::AParameterItemSet(const AParameterItemSet& other) : AObject()
{
    *this = other;
}

AParameterItemSet& AParameterItemSet::operator=(const AParameterItemSet& other)
{
    if (this == &other)
        return *this;
    Container copy;
    for (const auto& entry : other.m_ParamContainer)
        copy.emplace_hint(copy.end(), entry.first, std::make_shared<AParameterItem>(*entry.second));
    m_ParamContainer.swap(copy);
    return *this;
}

AParameterItemSet::~AParameterItemSet() {}

const AClassId& AParameterItemSet::GetClassId()
{
    static const AClassId s_ClassId(L"AParameterItemSet");
    return s_ClassId;
}

const AClassId& AParameterItemSet::GetRuntimeClassId() const
{
    static const AClassId s_ClassId(L"AParameterItemSet");
    return s_ClassId;
}

bool AParameterItemSet::AddParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (!AcAssert::Assert(item != nullptr, "Can't add NULL parameter", __FILE__, __LINE__))
        return false;
    return m_ParamContainer.emplace(item->GetId(), item).second;
}

std::shared_ptr<AParameterItem> AParameterItemSet::FindParameter(const std::wstring& id) const
{
    const auto found = m_ParamContainer.find(id);
    return found == m_ParamContainer.end() ? std::shared_ptr<AParameterItem>() : found->second;
}

void AParameterItemSet::RemoveParameter(const std::wstring& id)
{
    m_ParamContainer.erase(id);
}

void AParameterItemSet::RemoveAll()
{
    m_ParamContainer.clear();
}

template <class Stream> void AParameterItemSet::SerializeMembers(Stream& stream)
{
    AObject::Serialize(stream);
    if (stream.Push(GetClassId().GetName()))
        SerializeMap(stream, L"m_ParamContainer", &m_ParamContainer);
    stream.Pop();
}

void AParameterItemSet::Serialize(AIStreamXML& stream)
{
    SerializeMembers(stream);
}

void AParameterItemSet::Serialize(AOStreamXML& stream)
{
    SerializeMembers(stream);
}

} // namespace ZymCore
