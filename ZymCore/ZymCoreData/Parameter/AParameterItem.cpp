// AParameterItem: copying, value setting and the XML form of parameter items.
#include <ZymCoreData/AParameterItem.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Joins an id, a definition and a shared value into one parameter. Copying clones the value, so a
// later SetValue on one item does not reach its copy. SetValue writes into the value object
// already held, so whoever shares that pointer sees the change.
ZYM_OBJECT_IMPL(AParameterItem, L"AParameterItem")

AParameterItem::AParameterItem() {}

AParameterItem::AParameterItem(const std::wstring& id, std::shared_ptr<AValue> value, const AdParamDef& def)
    : m_ParamId(id), m_pValue(std::move(value)), m_ParamDef(def)
{
}

AParameterItem::AParameterItem(const AParameterItem& other) : AObject()
{
    *this = other;
}

AParameterItem& AParameterItem::operator=(const AParameterItem& other)
{
    if (this == &other)
        return *this;
    m_ParamId = other.m_ParamId;
    m_ParamDef = other.m_ParamDef;
    if (other.m_pValue)
        m_pValue = other.m_pValue->Clone();
    return *this;
}

AParameterItem::~AParameterItem() {}

void AParameterItem::SetValue(const AValue& value)
{
    if (!AcAssert::Assert(m_pValue != nullptr, "Invalid Parameter!", __FILE__, __LINE__))
        return;
    // The item keeps the type of the value it holds: a double offered to an int item is refused,
    // not converted.
    if (!AcAssert::Assert(m_pValue->GetType() == value.GetType(), "Different Parameter Type", __FILE__,
                          __LINE__))
        return;
    if (m_pValue->IsEqual(value))
        return;
    m_pValue->Assign(value);
}

AValue::AValueType AParameterItem::GetValueType() const
{
    // An item without a value reports type 0, so the result means something only once a value is
    // set.
    if (!AcAssert::Assert(m_pValue != nullptr, "Invalid Parameter Item", __FILE__, __LINE__))
        return static_cast<AValue::AValueType>(0);
    return m_pValue->GetType();
}

template <class ZymStream> void AParameterItem::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_ParamId"), &m_ParamId);
    SerializePointer(stream, ZYM_XML_NAME(L"m_ParamDef"), &m_ParamDef);
    SerializePointer(stream, ZYM_XML_NAME(L"m_pValue"), &m_pValue);
}

} // namespace ZymCore
