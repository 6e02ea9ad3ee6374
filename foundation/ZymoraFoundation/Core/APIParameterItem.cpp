// ParameterItem: typed access to one core parameter item.
#include <ZymoraFoundation/ParameterItem.h>

#include "Core/APICheck.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>

#include <initializer_list>

namespace Zymora
{
namespace API
{

// Reads and writes the typed value of one core parameter. A value accessor first asks Usable, then
// Accepted compares the core type id with those the method handles, and Read or Write casts to the
// matching value class. A failed check is reported, and the method returns an empty, zero or false
// result. The three text getters share m_Buffer, so a pointer from one holds only until the next
// of them runs on the same item. An item whose lease has ended refuses access, though it still
// holds the core object.
template class APIObject<std::shared_ptr<ZymCore::AParameterItem>>;

namespace
{
const char* const kSource = "..\\Core\\APIParameterItem";

using namespace ZymCore;
// The template arguments must be those of the core's own values: another trait or number makes a
// different class, and the cast in Held then gives null. The string, int and double forms match
// the ones ParameterItemSet creates.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<std::wstring, AdFileUrlTrait> FileUrlValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
// Holds the same content type as Vector3Value but is a class of its own, so the vector methods
// need a separate case for each.
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;
typedef AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>> ColourValue;

// The type failure message, naming the parameter when it has an id.
std::string Incompatible(const AParameterItem& item)
{
    const std::string text = "Value type is not compatible!";
    return item.GetId().empty() ? text : text + " (parameter \"" + Detail::Narrow(item.GetId()) + "\")";
}

// The item's value type when it is one of `accepted`; otherwise 0 after the type failure message.
int Accepted(const AParameterItem& item, std::initializer_list<int> accepted)
{
    const int type = item.GetValueType();
    for (int a : accepted)
        if (type == a)
            return type;
    API_CHECK(false, Incompatible(item));
    // 0 stands for no match, and several callers test the result as a bool, so an accepted type id
    // must not be 0.
    return 0;
}

// The item's value as class V, or null; the type id was checked, the class is checked here so that
// a foreign value class of the same id cannot throw.
template <class V> V* Held(const AParameterItem& item)
{
    return dynamic_cast<V*>(item.GetValue().get());
}

// A value of another class gives a default-made content without a message, whereas Write reports
// it.
template <class V> typename V::ValueType Read(const AParameterItem& item)
{
    V* value = Held<V>(item);
    return value ? value->GetValue() : typename V::ValueType();
}

// Copies the content into the item's own value object, which stays the same object.
template <class V> bool Write(AParameterItem& item, const typename V::ValueType& content)
{
    // Checked before SetValue, so an item whose value is absent or of another class is left as it
    // is.
    if (!API_CHECK(Held<V>(item) != nullptr, Incompatible(item)))
        return false;
    item.SetValue(V(content));
    return true;
}
} // namespace

// Has neither a core item nor a missing id, so a later use gets the general report from Usable.
ParameterItem::ParameterItem() {}
ParameterItem::ParameterItem(const std::shared_ptr<ZymCore::AParameterItem>& impl) : APIObject(impl) {}
ParameterItem::ParameterItem(const std::shared_ptr<ZymCore::AParameterItem>& impl, const RunLease& lease)
    : APIObject(impl), m_Lease(lease)
{
}
ParameterItem::ParameterItem(const ParameterItem& other) = default;
ParameterItem& ParameterItem::operator=(const ParameterItem& other) = default;
ParameterItem::~ParameterItem() {}

// Carries the id that was not found in place of a core item, so that Usable can quote it when the
// result is used.
ParameterItem ParameterItem::Missing(const std::string& id)
{
    ParameterItem item;
    item.m_MissingId = id;
    return item;
}

// Null both for an item without a core object and for one whose lease has ended; it reports
// nothing itself.
ZymCore::AParameterItem* ParameterItem::Live() const
{
    return m_Lease.HasEnded() ? nullptr : m_pImpl.get();
}

bool ParameterItem::Usable(const char* method) const
{
    // This case must come before the general one: Live is null here too, and the report would then
    // lack the id that was asked for.
    if (!m_pImpl && !m_MissingId.empty())
        return API_CHECK(false, "the component has no parameter \"" + m_MissingId + "\"");
    return API_HELD(Live(), method);
}

const char* ParameterItem::GetId() const
{
    if (!Usable("ParameterItem::GetId"))
        return "";
    // The narrowed text is kept in the member because a pointer into a local string would dangle
    // after the return.
    m_Buffer = Detail::Narrow(m_pImpl->GetId());
    return m_Buffer.c_str();
}

const char* ParameterItem::GetCaption() const
{
    if (!Usable("ParameterItem::GetCaption"))
        return "";
    m_Buffer = Detail::Narrow(m_pImpl->GetParamDef().GetCaption());
    return m_Buffer.c_str();
}

const char* ParameterItem::AsString() const
{
    if (!Usable("ParameterItem::AsString"))
        return "";
    // Cleared first so that a refused type returns an empty string, not the text an earlier getter
    // left behind.
    m_Buffer.clear();
    switch (Accepted(*m_pImpl, {AValue::VT_STRING, AValue::VT_FILE_URL}))
    {
    case AValue::VT_STRING:
        m_Buffer = Detail::Narrow(Read<StringValue>(*m_pImpl));
        break;
    case AValue::VT_FILE_URL:
        m_Buffer = Detail::Narrow(Read<FileUrlValue>(*m_pImpl));
        break;
    }
    return m_Buffer.c_str();
}

bool ParameterItem::SetString(const char* text)
{
    if (!Usable("ParameterItem::SetString") || !Detail::Fits(text))
        return false;
    switch (Accepted(*m_pImpl, {AValue::VT_STRING, AValue::VT_FILE_URL}))
    {
    case AValue::VT_STRING:
        return Write<StringValue>(*m_pImpl, Detail::Wide(text));
    case AValue::VT_FILE_URL:
        return Write<FileUrlValue>(*m_pImpl, Detail::Wide(text));
    }
    return false;
}

bool ParameterItem::AsBoolean() const
{
    if (!Usable("ParameterItem::AsBoolean"))
        return false;
    // A refused type and a stored false look the same to the caller; only the report tells them
    // apart.
    return Accepted(*m_pImpl, {AValue::VT_BOOL}) ? Read<BoolValue>(*m_pImpl) : false;
}

bool ParameterItem::SetBoolean(bool value)
{
    if (!Usable("ParameterItem::SetBoolean"))
        return false;
    // The && keeps Write from running after a refused type, so one mismatch is not reported twice.
    return Accepted(*m_pImpl, {AValue::VT_BOOL}) && Write<BoolValue>(*m_pImpl, value);
}

int ParameterItem::AsInteger() const
{
    if (!Usable("ParameterItem::AsInteger"))
        return 0;
    return Accepted(*m_pImpl, {AValue::VT_INT}) ? Read<IntValue>(*m_pImpl) : 0;
}

bool ParameterItem::SetInteger(int value)
{
    if (!Usable("ParameterItem::SetInteger"))
        return false;
    // Nothing is converted between number types: SetInteger on a double item is refused, as is
    // SetDouble on an int item.
    return Accepted(*m_pImpl, {AValue::VT_INT}) && Write<IntValue>(*m_pImpl, value);
}

double ParameterItem::AsDouble() const
{
    if (!Usable("ParameterItem::AsDouble"))
        return 0.0;
    return Accepted(*m_pImpl, {AValue::VT_DOUBLE}) ? Read<DoubleValue>(*m_pImpl) : 0.0;
}

bool ParameterItem::SetDouble(double value)
{
    if (!Usable("ParameterItem::SetDouble"))
        return false;
    return Accepted(*m_pImpl, {AValue::VT_DOUBLE}) && Write<DoubleValue>(*m_pImpl, value);
}

Vector3 ParameterItem::AsVector3()
{
    if (!Usable("ParameterItem::AsVector3"))
        return Vector3();
    switch (Accepted(*m_pImpl, {AValue::VT_VECTOR3, AValue::VT_CONNECT_POINT}))
    {
    case AValue::VT_VECTOR3:
        return Detail::FromCore(Read<Vector3Value>(*m_pImpl));
    case AValue::VT_CONNECT_POINT:
        return Detail::FromCore(Read<ConnectPointValue>(*m_pImpl));
    }
    return Vector3();
}

bool ParameterItem::SetVector3(const Vector3& value)
{
    if (!Usable("ParameterItem::SetVector3"))
        return false;
    switch (Accepted(*m_pImpl, {AValue::VT_VECTOR3, AValue::VT_CONNECT_POINT}))
    {
    case AValue::VT_VECTOR3:
        return Write<Vector3Value>(*m_pImpl, Detail::ToCore(value));
    case AValue::VT_CONNECT_POINT:
        return Write<ConnectPointValue>(*m_pImpl, Detail::ToCore(value));
    }
    return false;
}

ColorValue ParameterItem::AsColorValue()
{
    if (!Usable("ParameterItem::AsColorValue"))
        return ColorValue();
    if (!Accepted(*m_pImpl, {AValue::VT_COLOUR}))
        return ColorValue();
    // Goes through Held and not Read, so that a value of another class gives the interface's own
    // default colour, not a converted core one.
    ColourValue* value = Held<ColourValue>(*m_pImpl);
    return value ? Detail::FromCore(value->GetValue()) : ColorValue();
}

// Translates core type ids to the interface's own numbers, so callers do not depend on the core's
// numbering; a VT_COLOUR item gives 6, for example.
unsigned int ParameterItem::GetValueType() const
{
    if (!Usable("ParameterItem::GetValueType"))
        return 0;
    switch (m_pImpl->GetValueType())
    {
    case AValue::VT_STRING:
        return 1;
    case AValue::VT_INT:
        return 2;
    case AValue::VT_DOUBLE:
        return 3;
    case AValue::VT_BOOL:
        return 4;
    case AValue::VT_VECTOR3:
        return 5;
    case AValue::VT_COLOUR:
        return 6;
    case AValue::VT_CONNECT_POINT:
        return 7;
    // File URLs have no case and end here, although AsString and SetString accept them. An
    // unusable item gives 0 as well.
    default:
        return 0;
    }
}

} // namespace API
} // namespace Zymora
