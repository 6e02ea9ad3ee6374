// Serializers of map, vector, list and set members in the XML object form.
#pragma once

#include <ZymCoreData/Serialize/ASerializationImpl.h>

#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZymCore
{

namespace SerializeDetail
{

inline const std::wstring& ItemElement()
{
    static const std::wstring s_Name(L"Item");
    return s_Name;
}

inline const std::wstring& KeyElement()
{
    static const std::wstring s_Name(L"Key");
    return s_Name;
}

inline const std::wstring& ValueElement()
{
    static const std::wstring s_Name(L"Value");
    return s_Name;
}

inline const AXmlName& ItemName()
{
    static const AXmlName s_Name(ItemElement());
    return s_Name;
}

inline const AXmlName& KeyName()
{
    static const AXmlName s_Name(KeyElement());
    return s_Name;
}

inline const AXmlName& ValueName()
{
    static const AXmlName s_Name(ValueElement());
    return s_Name;
}

// One container element in the current element (a Value, or a set's Item): a plain value as its
// text form, a shared pointer to an AObject class as the object's form.
template <class V> struct ItemIO
{
    static void Write(AOStreamXML& stream, const V& value)
    {
        stream.Attribute(TypeAttribute(), SerializeTypeName<V>());
        WriteNodeText(stream, value);
    }

    static bool ReadNew(AIStreamXML& stream, V& value)
    {
        // A text that does not read gives the default, as ParseWString<V>(text) does.
        V read = V();
        ReadNodeText(stream, read);
        value = std::move(read);
        return true;
    }

    static void ReadInPlace(AIStreamXML& stream, V& value) { ReadNew(stream, value); }
};

template <class T> struct ItemIO<std::shared_ptr<T>>
{
    static_assert(std::is_base_of<AObject, T>::value, "containers hold shared pointers to AObject classes");

    // A null pointer leaves the element empty, without attribute.
    static void Write(AOStreamXML& stream, const std::shared_ptr<T>& pointer)
    {
        if (!pointer)
            return;
        stream.Attribute(TypeAttribute(), TypeNameOf(*pointer));
        pointer->Serialize(stream);
    }

    // A new object of the class named by the attribute "type"; "Not Implement!" and false when the
    // class factory knows no such class or it is not a T.
    static bool ReadNew(AIStreamXML& stream, std::shared_ptr<T>& pointer)
    {
        std::shared_ptr<T> created = CreateNamedAs<T>(stream);
        if (!created)
        {
            AssertNotImplemented(__FILE__, __LINE__);
            return false;
        }
        created->Serialize(stream);
        pointer = std::move(created);
        return true;
    }

    // The filed object reads itself; a null pointer reads nothing.
    static void ReadInPlace(AIStreamXML& stream, std::shared_ptr<T>& pointer)
    {
        if (pointer)
            pointer->Serialize(stream);
    }
};

template <class Sequence>
void WriteSequence(AOStreamXML& stream, const std::wstring& name, const wchar_t* kind,
                   const Sequence& sequence)
{
    typedef typename Sequence::value_type Value;
    stream.Push(name);
    stream.Attribute(TypeAttribute(), kind);
    for (const auto& element : sequence)
    {
        stream.Push(ItemElement());
        stream.Push(ValueElement());
        ItemIO<Value>::Write(stream, element);
        stream.Pop();
        stream.Pop();
    }
    stream.Pop();
}

// Appends the items to what the sequence holds already.
template <class Sequence> void ReadSequence(AIStreamXML& stream, std::wstring_view name, Sequence& sequence)
{
    typedef typename Sequence::value_type Value;
    if (stream.Push(name))
    {
        bool present = stream.Push(ItemName());
        while (present)
        {
            if (stream.Push(ValueName()))
            {
                Value value = Value();
                if (ItemIO<Value>::ReadNew(stream, value))
                    sequence.push_back(std::move(value));
            }
            stream.Pop();
            present = stream.Next(ItemName());
        }
        stream.Pop();
    }
    stream.Pop();
}

} // namespace SerializeDetail

// <name type="map"> with one <Item><Key type="key type">key</Key><Value .../></Item> per entry, in
// key order. Values are shared pointers to AObject classes (or plain values).
template <class K, class V, class C, class A>
void SerializeMap(AOStreamXML& stream, const std::wstring& name, const std::map<K, V, C, A>* map)
{
    using namespace SerializeDetail;
    if (!map)
    {
        AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    stream.Push(name);
    stream.Attribute(TypeAttribute(), L"map");
    for (const auto& entry : *map)
    {
        stream.Push(ItemElement());
        stream.Push(KeyElement());
        WriteNodeText(stream, entry.first);
        stream.Attribute(TypeAttribute(), SerializeTypeName<K>());
        stream.Pop();
        stream.Push(ValueElement());
        ItemIO<V>::Write(stream, entry.second);
        stream.Pop();
        stream.Pop();
    }
    stream.Pop();
}

// Merges the items into the map, which is not emptied first: an entry whose key is in the file reads
// itself in place (a null entry reads nothing), a new key gets a new object made by the class
// factory from the Value's attribute "type", and entries absent from the file stay. An item whose
// class is unknown, or which has no Value element, asserts "Not Implement!" and is skipped.
template <class K, class V, class C, class A>
void SerializeMap(AIStreamXML& stream, std::wstring_view name, std::map<K, V, C, A>* map)
{
    using namespace SerializeDetail;
    if (!map)
    {
        AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    if (stream.Push(name))
    {
        bool present = stream.Push(ItemName());
        while (present)
        {
            std::wstring keyText;
            if (stream.Push(KeyName()))
                stream.NodeValue(keyText);
            stream.Pop();
            K key = K();
            if constexpr (std::is_same<K, std::wstring>::value)
                key = std::move(keyText);
            else
                key = ParseWString<K>(keyText);

            const bool hasValue = stream.Push(ValueName());
            // Items come in key order: a key after the last one is placed without a search.
            auto place = map->end();
            if (!map->empty() && !map->key_comp()(std::prev(place)->first, key))
                place = map->lower_bound(key);
            if (place != map->end() && !map->key_comp()(key, place->first))
            {
                if (hasValue)
                    ItemIO<V>::ReadInPlace(stream, place->second);
            }
            else if (!hasValue)
                AssertNotImplemented(__FILE__, __LINE__);
            else
            {
                V value = V();
                if (ItemIO<V>::ReadNew(stream, value))
                    map->emplace_hint(place, std::move(key), std::move(value));
            }
            stream.Pop();
            present = stream.Next(ItemName());
        }
        stream.Pop();
    }
    stream.Pop();
}

// <name type="vector"> with one <Item><Value .../></Item> per element, in order.
template <class V, class A>
void SerializeVector(AOStreamXML& stream, const std::wstring& name, const std::vector<V, A>* vector)
{
    if (!vector)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    SerializeDetail::WriteSequence(stream, name, L"vector", *vector);
}

// Appends the items to the vector; items whose class is unknown assert "Not Implement!" and are skipped.
template <class V, class A>
void SerializeVector(AIStreamXML& stream, std::wstring_view name, std::vector<V, A>* vector)
{
    if (!vector)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    SerializeDetail::ReadSequence(stream, name, *vector);
}

// <name type="list">, items as for a vector.
template <class V, class A>
void SerializeList(AOStreamXML& stream, const std::wstring& name, const std::list<V, A>* list)
{
    if (!list)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    SerializeDetail::WriteSequence(stream, name, L"list", *list);
}

template <class V, class A>
void SerializeList(AIStreamXML& stream, std::wstring_view name, std::list<V, A>* list)
{
    if (!list)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    SerializeDetail::ReadSequence(stream, name, *list);
}

// <name type="set"> with one <Item type="type name">text form</Item> per element, in order.
template <class V, class C, class A>
void SerializeSet(AOStreamXML& stream, const std::wstring& name, const std::set<V, C, A>* set)
{
    using namespace SerializeDetail;
    if (!set)
    {
        AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    stream.Push(name);
    stream.Attribute(TypeAttribute(), L"set");
    for (const V& element : *set)
    {
        stream.Push(ItemElement());
        stream.Attribute(TypeAttribute(), SerializeTypeName<V>());
        WriteNodeText(stream, element);
        stream.Pop();
    }
    stream.Pop();
}

// Inserts the items into the set.
template <class V, class C, class A>
void SerializeSet(AIStreamXML& stream, std::wstring_view name, std::set<V, C, A>* set)
{
    using namespace SerializeDetail;
    if (!set)
    {
        AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    if (stream.Push(name))
    {
        bool present = stream.Push(ItemName());
        while (present)
        {
            std::wstring text;
            stream.NodeValue(text);
            set->insert(set->end(), ParseWString<V>(text));
            present = stream.Next(ItemName());
        }
        stream.Pop();
    }
    stream.Pop();
}

} // namespace ZymCore
