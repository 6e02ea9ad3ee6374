// AParameterItemSet: filing, deep copying and the XML form of parameter sets.
#include <ZymCoreData/AParameterItemSet.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreService/ALogEvent.h>

#include <set>
#include <utility>

namespace ZymCore
{

// Not filed in the class factory: a set is always read into one that exists.
ZYM_OBJECT_IDENTITY_IMPL(AParameterItemSet, L"AParameterItemSet")
ZYM_OBJECT_SERIALIZE_IMPL(AParameterItemSet)

namespace
{

// The names read for every item, made once.
const AXmlName& ContainerName()
{
    static const AXmlName s_Name(L"m_ParamContainer");
    return s_Name;
}

const AXmlName& IdName()
{
    static const AXmlName s_Name(L"m_ParamId");
    return s_Name;
}

const AXmlName& ItemClassName()
{
    static const AXmlName s_Name(AParameterItem::GetClassId().GetName());
    return s_Name;
}

void Skipped(const std::wstring& reason, const std::wstring& key, const std::wstring& id)
{
    std::wstring message = L"Parameter \"" + id + L"\" skipped: " + reason;
    if (key != id)
        message += L" (filed under \"" + key + L"\")";
    ALogEvent(LOG_ERROR, message).Raise();
}

} // namespace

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
    SerializeItems(stream);
}

void AParameterItemSet::SerializeItems(AOStreamXML& stream)
{
    SerializeMap(stream, ContainerName().Wide(), &m_ParamContainer);
}

// The map form read item by item, so that every item ends up filed under its own id: the id is
// taken from the item's own element (the key when the item carries none) before the item is read.
void AParameterItemSet::SerializeItems(AIStreamXML& stream)
{
    using namespace SerializeDetail;
    if (stream.Push(ContainerName()))
    {
        // A set read from empty needs no second copy of every id to find duplicates.
        const bool fresh = m_ParamContainer.empty();
        std::set<std::wstring> taken;
        bool present = stream.Push(ItemName());
        while (present)
        {
            std::wstring key;
            if (stream.Push(KeyName()))
                stream.NodeValue(key);
            stream.Pop();
            if (stream.Push(ValueName()))
                ReadItem(stream, key, fresh, taken);
            else
                AssertNotImplemented(__FILE__, __LINE__);
            stream.Pop();
            present = stream.Next(ItemName());
        }
        stream.Pop();
    }
    stream.Pop();
}

void AParameterItemSet::ReadItem(AIStreamXML& stream, const std::wstring& key, bool fresh,
                                 std::set<std::wstring>& taken)
{
    std::wstring id = key;
    if (stream.Push(ItemClassName()))
        SerializeMember(stream, IdName(), &id);
    stream.Pop();
    // Where the id is filed, or would be.
    const auto place = m_ParamContainer.lower_bound(id);
    const auto filed = place != m_ParamContainer.end() && !m_ParamContainer.key_comp()(id, place->first)
                           ? place
                           : m_ParamContainer.end();
    const bool isTaken =
        fresh ? filed != m_ParamContainer.end() || taken.count(id) != 0 : !taken.insert(id).second;
    if (isTaken)
    {
        Skipped(L"its id is taken by an earlier item", key, id);
        return;
    }
    if (filed != m_ParamContainer.end())
    {
        filed->second->Serialize(stream);
        return;
    }
    std::shared_ptr<AParameterItem> item = SerializeDetail::CreateNamedAs<AParameterItem>(stream);
    if (!item)
    {
        if (fresh)
            taken.insert(id);
        SerializeDetail::AssertNotImplemented(__FILE__, __LINE__);
        return;
    }
    // An item without an id element of its own keeps the id it is filed under; a made item has
    // no value yet, and its definition starts from the default.
    item->m_ParamId = id;
    item->m_ParamDef = AdParamDef();
    item->Serialize(stream);
    if (!item->IsValid())
    {
        if (fresh)
            taken.insert(id);
        Skipped(L"its value cannot be made", key, id);
        return;
    }
    m_ParamContainer.emplace_hint(place, std::move(id), std::move(item));
}

} // namespace ZymCore
