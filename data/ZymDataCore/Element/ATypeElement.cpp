// ATypeElement: the stable flag and the type GUID of a type, as fields and as parameters.
#include <ZymDataCore/ATypeElement.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

namespace
{

// Exposes two fields of a type element, its stable flag and its GUID, through the generic
// parameter interface as well as directly. Writes through SetParameter are checked for value type
// and then go through the setters; reads wrap the current field in a fresh parameter item. Ids
// other than these two are left to the base class.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;

// Whether the item holds a value of the type; asserts when it does not.
bool HoldsType(const AParameterItem& item, AValue::AValueType type)
{
    return AcAssert::Assert(item.IsValid() && item.GetValueType() == type, "ParamterType doesn't match!",
                            __FILE__, __LINE__);
}

} // namespace

const std::wstring ATypeElement::Stable(L"Stable");
const std::wstring ATypeElement::TypeGuid(L"TypeGuid");

ZYM_OBJECT_IDENTITY_IMPL(ATypeElement, L"ATypeElement")
ZYM_OBJECT_SERIALIZE_IMPL(ATypeElement)

template <class ZymStream> void ATypeElement::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Stable"), &m_Stable);
    SerializeMember(stream, ZYM_XML_NAME(L"m_TypeGuid"), &m_TypeGuid);
}

ATypeElement::ATypeElement() : m_Stable(false) {}

ATypeElement::ATypeElement(const ATypeElement& other)
    : AGenericElement(other), m_Stable(other.m_Stable), m_TypeGuid(other.m_TypeGuid)
{
}

ATypeElement& ATypeElement::operator=(const ATypeElement& other)
{
    AGenericElement::operator=(other);
    m_Stable = other.m_Stable;
    m_TypeGuid = other.m_TypeGuid;
    return *this;
}

ATypeElement::~ATypeElement() {}

// A value of the wrong type under one of the two ids returns false and is not offered to the base
// class. A null item matches neither id and goes to the base, as does any other id.
bool ATypeElement::SetParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (item && item->GetId() == TypeGuid)
    {
        if (!HoldsType(*item, AValue::VT_STRING))
            return false;
        SetTypeGuid(item->GetTypedValue<StringValue>());
        return true;
    }
    if (item && item->GetId() == Stable)
    {
        if (!HoldsType(*item, AValue::VT_BOOL))
            return false;
        SetStable(item->GetTypedValue<BoolValue>());
        return true;
    }
    return AGenericElement::SetParameter(item);
}

// The base class is asked first, so an item it returns under one of these ids is used instead of
// the field. The result is null when neither knows the id.
std::shared_ptr<AParameterItem> ATypeElement::GetParameter(const std::wstring& id) const
{
    std::shared_ptr<AParameterItem> item = AGenericElement::GetParameter(id);
    if (item)
        return item;
    if (id == TypeGuid)
        return std::make_shared<AParameterItem>(TypeGuid, std::make_shared<StringValue>(m_TypeGuid),
                                                AdParamDef());
    if (id == Stable)
        return std::make_shared<AParameterItem>(Stable, std::make_shared<BoolValue>(m_Stable), AdParamDef());
    return item;
}

void ATypeElement::SetStable(bool stable)
{
    // Setting the value already held announces nothing.
    if (stable == m_Stable)
        return;
    // The announcement has to come before the assignment, while m_Stable still holds the old
    // value.
    PreModifyParameter(Stable, 1);
    m_Stable = stable;
}

} // namespace ZymCore
