// AParameterItem: one parameter, an id joined to a typed value and its definition.
#pragma once

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AValue.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreData/AdParamDef.h>

#include <AMath/Vector3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ZymCore
{

// An item without a value is not valid. Copying an item copies its id and definition and clones the
// other item's value; the constructor from a value shares it instead. The item writes m_ParamId,
// m_ParamDef and m_pValue in the element "AParameterItem"; on reading, a held value reads its element
// in place, and an item without one gets a value of the class named by the element's "type".
class AParameterItem : public AObject
{
    ZYM_OBJECT(AParameterItem, AObject)

public:
    AParameterItem();
    // Copies the id and the definition; shares the value object.
    AParameterItem(const std::wstring& id, std::shared_ptr<AValue> value, const AdParamDef& def);
    AParameterItem(const AParameterItem& other);
    // Copies the id and the definition; the other's value is cloned, and when it has none this item
    // keeps its own.
    AParameterItem& operator=(const AParameterItem& other);

    ~AParameterItem() override;

    const std::wstring& GetId() const { return m_ParamId; }
    AdParamDef& GetParamDef() { return m_ParamDef; }
    const AdParamDef& GetParamDef() const { return m_ParamDef; }
    void SetParamDef(const AdParamDef& def) { m_ParamDef = def; }

    // The held value object itself, shared.
    std::shared_ptr<AValue> GetValue() const { return m_pValue; }
    // Holds the given value object from now on (shared, not copied).
    void SetValue(std::shared_ptr<AValue> value) { m_pValue = std::move(value); }
    // Copies the content of a value of the same type into the held value object, which stays the same
    // object; an equal content changes nothing. Without a value asserts "Invalid Parameter!", with
    // another type "Different Parameter Type", and changes nothing.
    void SetValue(const AValue& value);

    bool IsValid() const { return m_pValue != nullptr; }
    // The held value's type id; without a value asserts "Invalid Parameter Item" and gives 0.
    AValue::AValueType GetValueType() const;

    // The content of the held value of class V. Without a value asserts and throws
    // std::runtime_error("m_pValue of AParameterItem is NULL!"); a value of another type throws
    // std::runtime_error("Mismatch value type").
    template <class V> typename V::ValueType& GetTypedValue() { return Typed<V>(); }
    template <class V> const typename V::ValueType& GetTypedValue() const
    {
        return const_cast<AParameterItem*>(this)->Typed<V>();
    }

    // Sets the content through SetValue with a temporary value of class V: an equal content changes
    // nothing, another type asserts "Different Parameter Type". Without a value asserts
    // "m_pValue of AParameterItem is NULL!" and changes nothing.
    template <class V> void SetTypedValue(const typename V::ValueType& content)
    {
        if (!AcAssert::Assert(m_pValue != nullptr, "m_pValue of AParameterItem is NULL!", __FILE__, __LINE__))
            return;
        SetValue(V(content));
    }

    // The text of a string value (type 4).
    const std::wstring& GetStringValue() const
    {
        return GetTypedValue<AGenericValueT<std::wstring, AdStringTrait>>();
    }
    // The point of a connection-point value (type 19).
    const AMath::Vector3& GetConnectPointValue() const
    {
        return GetTypedValue<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>();
    }

private:
    // A set reading its items files each under its id before the item reads itself.
    friend class AParameterItemSet;

    template <class V> typename V::ValueType& Typed()
    {
        if (!AcAssert::Assert(m_pValue != nullptr, "m_pValue of AParameterItem is NULL!", __FILE__, __LINE__))
            throw std::runtime_error("m_pValue of AParameterItem is NULL!");
        V* typed = m_pValue->GetType() == V::TypeId ? dynamic_cast<V*>(m_pValue.get()) : nullptr;
        if (!typed)
            throw std::runtime_error("Mismatch value type");
        return typed->GetValue();
    }

    std::wstring m_ParamId;
    std::shared_ptr<AValue> m_pValue;
    AdParamDef m_ParamDef;
};

} // namespace ZymCore
