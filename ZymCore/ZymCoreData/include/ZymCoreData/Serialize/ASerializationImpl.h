// Serializers of plain members, object members and object pointers, with type names and text forms.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AObjectId.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ATextForm.h>
#include <ZymCoreData/Serialize/AXmlName.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace ZymCore
{

namespace SerializeDetail
{

inline const wchar_t* TypeName(const std::wstring*)
{
    return L"AString";
}
inline const wchar_t* TypeName(const bool*)
{
    return L"bool";
}
inline const wchar_t* TypeName(const int*)
{
    return L"int";
}
inline const wchar_t* TypeName(const unsigned int*)
{
    return L"int";
}
inline const wchar_t* TypeName(const double*)
{
    return L"double";
}
inline const wchar_t* TypeName(const float*)
{
    return L"float";
}
inline const wchar_t* TypeName(const AObjectId*)
{
    return L"AObjectId";
}
inline const wchar_t* TypeName(const AMath::Vector2*)
{
    return L"Vector2";
}
inline const wchar_t* TypeName(const AMath::Vector3*)
{
    return L"Vector3";
}
inline const wchar_t* TypeName(const AMath::Vector4*)
{
    return L"Vector4";
}
inline const wchar_t* TypeName(const AMath::ColourValue*)
{
    return L"ColorValue";
}
inline const wchar_t* TypeName(const AMath::Quaternion*)
{
    return L"Quaternion";
}
inline const wchar_t* TypeName(const AMath::Matrix3*)
{
    return L"Matrix3";
}
inline const wchar_t* TypeName(const AMath::Matrix4*)
{
    return L"Matrix4";
}

inline const std::wstring& TypeAttribute()
{
    static const std::wstring s_Name(L"type");
    return s_Name;
}

// The names read on every object and container item, made once.
inline const AXmlName& TypeAttributeName()
{
    static const AXmlName s_Name(TypeAttribute());
    return s_Name;
}

inline void AssertNullPointer(const char* file, int line)
{
    AcAssert::Assert(false, "Serialize meets NULL pointer", file, line);
}

inline void AssertNotImplemented(const char* file, int line)
{
    AcAssert::Assert(false, "Not Implement!", file, line);
}

// Appends the text form of a plain value (ATextForm); enumerations as int.
template <class T> void AppendText(std::wstring& text, const T& value)
{
    if constexpr (std::is_enum<T>::value)
        ATextForm::Write(text, static_cast<int>(value));
    else
        ATextForm::Write(text, value);
}

// Sets the current element's text to the text form of a plain value. Numbers are formatted into a
// buffer that is reused, and strings are passed as they are, so writing allocates nothing per value.
template <class T> void WriteNodeText(AOStreamXML& stream, const T& value)
{
    if constexpr (std::is_same<T, std::wstring>::value)
        stream.NodeValue(value);
    else
    {
        thread_local std::wstring s_Text;
        s_Text.clear();
        AppendText(s_Text, value);
        stream.NodeValue(s_Text);
    }
}

// The run-time class name of an object, as DataTypeName gives it, without a copy.
inline const std::wstring& TypeNameOf(const AObject& object)
{
    return object.GetRuntimeClassId().GetName();
}

// A new object of the class named by classId, as a T; empty when the class is not filed in the
// class factory or is not a T.
template <class T> std::shared_ptr<T> CreateAs(const std::wstring& classId)
{
    std::unique_ptr<AObject> object(AObject::CreateObject(classId));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        return std::shared_ptr<T>();
    object.release();
    return std::shared_ptr<T>(typed);
}

// A new object of the class named by the current element's attribute "type", as CreateAs makes it.
template <class T> std::shared_ptr<T> CreateNamedAs(AIStreamXML& stream)
{
    // The name is only needed until the object exists, so one buffer serves every element.
    thread_local std::wstring s_ClassId;
    s_ClassId.clear();
    stream.Attribute(TypeAttributeName(), s_ClassId);
    return CreateAs<T>(s_ClassId);
}

} // namespace SerializeDetail

// The name written in the attribute "type" of a plain member or container item of type T:
// "AString", "bool", "int" (int, unsigned int and enumerations), "double", "float", "Vector2",
// "Vector3", "Vector4", "ColorValue", "Quaternion", "Matrix3", "Matrix4", "AObjectId".
template <class T> const std::wstring& SerializeTypeName()
{
    if constexpr (std::is_enum<T>::value)
        return SerializeTypeName<int>();
    else
    {
        static const std::wstring s_Name(SerializeDetail::TypeName(static_cast<const T*>(nullptr)));
        return s_Name;
    }
}

// The text form of a plain value (ATextForm); enumerations as int.
template <class T> std::wstring ToWString(const T& value)
{
    std::wstring text;
    SerializeDetail::AppendText(text, value);
    return text;
}

namespace SerializeDetail
{

// Reads the whole text form into value; false, with value possibly partly read, when it does not
// read. An enumeration reads an int and takes only its own values: every enumeration read from a
// file declares `bool IsEnumValue(E, int value)` beside it (found by argument-dependent lookup).
template <class T> bool ReadText(const wchar_t* cursor, const wchar_t* const end, T& value)
{
    if constexpr (std::is_enum<T>::value)
    {
        int number = 0;
        if (!ATextForm::Read(cursor, end, number) || !IsEnumValue(T(), number))
            return false;
        value = static_cast<T>(number);
        return true;
    }
    else
        return ATextForm::Read(cursor, end, value);
}

template <class T> bool ReadText(const std::wstring& text, T& value)
{
    return ReadText(text.data(), text.data() + text.size(), value);
}

} // namespace SerializeDetail

// The value of a text form, read into a fresh default value: a text that does not read gives the
// default (ATextForm). A string is the whole text.
template <class T> T ParseWString(const std::wstring& text)
{
    if constexpr (std::is_same<T, std::wstring>::value)
        return text;
    else
    {
        T value = T();
        T read = value;
        return SerializeDetail::ReadText(text, read) ? read : value;
    }
}

// Reads a text form into value as a whole: a text that does not read completely (not a number, out
// of range, not finite, not one of an enumeration's values) leaves value unchanged and gives false.
template <class T> bool ParseWString(const std::wstring& text, T& value)
{
    if constexpr (std::is_same<T, std::wstring>::value)
    {
        value = text;
        return true;
    }
    else
    {
        T read = value;
        if (!SerializeDetail::ReadText(text, read))
            return false;
        value = read;
        return true;
    }
}

namespace SerializeDetail
{

// The current element's text read into value as ParseWString(text, value) reads it; a string takes
// the text itself, without a copy.
template <class T> void ReadNodeText(AIStreamXML& stream, T& value)
{
    if constexpr (std::is_same<T, std::wstring>::value)
        stream.NodeValue(value);
    else
    {
        // Number texts are short and ASCII: widened on the stack, with no string between the
        // document and the reader. Any other text takes the string's way.
        const std::string_view text = stream.NodeText();
        if constexpr (std::is_same<T, bool>::value)
        {
            // A flag is "0" or "1" nearly always.
            if (text.size() == 1 && (text[0] == '0' || text[0] == '1'))
            {
                value = text[0] == '1';
                return;
            }
        }
        wchar_t wide[256];
        unsigned char bits = 0;
        const std::size_t size = text.size() < 256 ? text.size() : 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            bits |= c;
            wide[i] = static_cast<wchar_t>(c);
        }
        if (size == text.size() && bits < 0x80)
        {
            T read = value;
            if (ReadText(wide, wide + size, read))
                value = read;
            return;
        }
        std::wstring whole;
        stream.NodeValue(whole);
        ParseWString(whole, value);
    }
}

} // namespace SerializeDetail

// Writes the member element <name type="type name">text form</name>.
template <class T> void SerializeMember(AOStreamXML& stream, const std::wstring& name, const T* member)
{
    if (!member)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    stream.Push(name);
    SerializeDetail::WriteNodeText(stream, *member);
    stream.Attribute(SerializeDetail::TypeAttribute(), SerializeTypeName<T>());
    stream.Pop();
}

// Reads the member from its element; a missing element, or a text that does not read as the
// member's type, leaves the member as it was. Name: a wide name or an AXmlName made once by the
// caller (ZYM_XML_NAME).
template <class Name, class T> void SerializeMember(AIStreamXML& stream, const Name& name, T* member)
{
    if (!member)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    if (stream.Push(name))
        SerializeDetail::ReadNodeText(stream, *member);
    stream.Pop();
}

// Writes the member with the name made once by the caller (ZYM_XML_NAME).
template <class T> void SerializeMember(AOStreamXML& stream, const AXmlName& name, const T* member)
{
    SerializeMember(stream, name.Wide(), member);
}

// Writes an object member or a pointed-to object as <name type="class-id string">object form</name>.
// A null object asserts and writes no element.
template <class T> void SerializePointer(AOStreamXML& stream, const std::wstring& name, const T* object)
{
    static_assert(std::is_base_of<AObject, T>::value, "SerializePointer takes AObject classes");
    if (!object)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    stream.Push(name);
    stream.Attribute(SerializeDetail::TypeAttribute(), SerializeDetail::TypeNameOf(*object));
    const_cast<T*>(object)->Serialize(stream);
    stream.Pop();
}

template <class T>
void SerializePointer(AOStreamXML& stream, const std::wstring& name, const std::shared_ptr<T>& pointer)
{
    SerializePointer(stream, name, pointer.get());
}

template <class T>
void SerializePointer(AOStreamXML& stream, const std::wstring& name, const std::shared_ptr<T>* pointer)
{
    if (!pointer)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    SerializePointer(stream, name, pointer->get());
}

// The same with the name made once by the caller (ZYM_XML_NAME).
template <class Pointer>
void SerializePointer(AOStreamXML& stream, const AXmlName& name, const Pointer& pointer)
{
    SerializePointer(stream, name.Wide(), pointer);
}

// Reads an existing object (an object member or a non-null raw pointer) from its element in place;
// the attribute "type" is not compared. A missing element leaves the object as it was.
// Name: a wide name or an AXmlName made once by the caller (ZYM_XML_NAME).
template <class Name, class T> void SerializePointer(AIStreamXML& stream, const Name& name, T* object)
{
    static_assert(std::is_base_of<AObject, T>::value, "SerializePointer takes AObject classes");
    if (!object)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    if (stream.Push(name))
        object->Serialize(stream);
    stream.Pop();
}

// Reads a shared pointer: a non-empty pointer's object reads itself in place; an empty pointer
// receives a new object of the class named by the attribute "type", made by the class factory.
// When that class is unknown or not a T, "Not Implement!" is asserted and the pointer stays empty.
template <class Name, class T>
void SerializePointer(AIStreamXML& stream, const Name& name, std::shared_ptr<T>* pointer)
{
    static_assert(std::is_base_of<AObject, T>::value, "SerializePointer takes AObject classes");
    if (!pointer)
    {
        SerializeDetail::AssertNullPointer(__FILE__, __LINE__);
        return;
    }
    if (stream.Push(name))
    {
        if (*pointer)
            (*pointer)->Serialize(stream);
        else
        {
            std::shared_ptr<T> created = SerializeDetail::CreateNamedAs<T>(stream);
            if (created)
            {
                *pointer = created;
                created->Serialize(stream);
            }
            else
                SerializeDetail::AssertNotImplemented(__FILE__, __LINE__);
        }
    }
    stream.Pop();
}

template <class Name, class T>
void SerializePointer(AIStreamXML& stream, const Name& name, std::shared_ptr<T>& pointer)
{
    SerializePointer(stream, name, &pointer);
}

} // namespace ZymCore
