// AParameterItemSet: filing, deep copying and the XML form of parameter sets.
#include <ZymCoreData/AParameterItemSet.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>

namespace ZymCore
{

// Not filed in the class factory: a set is always read into one that exists.
ZYM_OBJECT_IDENTITY_IMPL(AParameterItemSet, L"AParameterItemSet")
ZYM_OBJECT_SERIALIZE_IMPL(AParameterItemSet)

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

template <class ZymStream> void AParameterItemSet::SerializeMembers(ZymStream& stream)
{
    SerializeMap(stream, L"m_ParamContainer", &m_ParamContainer);
}

} // namespace ZymCore
