// DataSamples: the parameter sets and object-form texts that the object-model fuzz targets seed and compare
// with.
#pragma once

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZymFuzz
{

using namespace ZymCore;

// One value of every registered value class, under the value's class name.
inline std::vector<std::shared_ptr<AValue>> SampleValues()
{
    AMath::Matrix4 m4;
    // Row i / 4, column i % 4, values -8 to 7: i = 6 puts -2 in m[1][2]. All sixteen differ, so a
    // swapped or transposed element changes the matrix.
    for (int i = 0; i < 16; ++i)
        m4.m[i / 4][i % 4] = i - 8;
    // The order counts: SampleSet takes values from the front and numbers them by position, so
    // SampleSet(3) holds the int, the bool and the double, and a class inserted in the middle
    // renames the items after it. The first string holds characters that XML reserves for markup.
    return {
        std::make_shared<AGenericValueT<int, AdNumericTrait<int, 1>>>(-42),
        std::make_shared<AGenericValueT<bool, AdNumericTrait<bool, 2>>>(true),
        std::make_shared<AGenericValueT<double, AdNumericTrait<double, 3>>>(-1234.5),
        std::make_shared<AGenericValueT<std::wstring, AdStringTrait>>(L"two words \u00e9\u4e2d <&>\"'"),
        std::make_shared<AGenericValueT<AObjectId, AObjectIdTrait>>(AObjectId(2147483647)),
        std::make_shared<AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>>(
            AMath::Vector2(1.5, -2)),
        std::make_shared<AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>>>(
            AMath::Vector3(1, 2, 3e6)),
        std::make_shared<AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>>>(
            AMath::Vector4(0.125, 0, -0.0, 7)),
        std::make_shared<AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>>>(
            AMath::ColourValue(1.0f, 0.5f, 0.25f, 0.0f)),
        std::make_shared<AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>>>(
            AMath::Quaternion(0.5, 0.1, 0.2, 0.3)),
        std::make_shared<AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>>>(
            AMath::Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9.5)),
        std::make_shared<AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>>>(m4),
        std::make_shared<AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait>>(
            std::vector<AMath::Vector3>{AMath::Vector3(1, 2, 3), AMath::Vector3(-4, 5.5, 0)}),
        std::make_shared<AGenericValueT<std::wstring, AdFileUrlTrait>>(L"/home/a b/model file.zcmp"),
        std::make_shared<AGenericValueT<std::wstring, AdDirectoryUrlTrait>>(L"C:\\Models\\My Parts"),
        std::make_shared<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>(AMath::Vector3(-1, 0.5, 100)),
    };
}

// A set with one item of each value class (or of the first count classes), with definitions that use
// every field.
inline std::shared_ptr<AParameterItemSet> SampleSet(std::size_t count = SIZE_MAX)
{
    auto set = std::make_shared<AParameterItemSet>();
    int index = 0;
    for (const std::shared_ptr<AValue>& value : SampleValues())
    {
        // Tested before an item is built, so a count of 0 gives an empty set; the default
        // SIZE_MAX, or a count beyond the list, takes every value.
        if (static_cast<std::size_t>(index) == count)
            break;
        AdParamDef def;
        def.SetCaption(L"Caption " + std::to_wstring(index));
        def.SetDescription(L"What item " + std::to_wstring(index) + L" is for");
        def.SetGroupId(index % 2 ? L"Size" : L"");
        // The remainders by 2, 3 and 4 mix the fields: item 0 has an empty group, is read-only and
        // hidden; item 1 is in Size, writable and visible; item 3 is in Size, read-only and
        // visible.
        def.SetReadOnly(index % 3 == 0);
        def.SetVisible(index % 4 != 0);
        def.SetUnit(AUnit::UnitType(index % 3), static_cast<unsigned>(index % 2));
        // The increment sits in the last use of index: the caption, flags and unit above must see
        // the same number as the id, so the first item is P0 with Caption 0.
        const std::wstring id = L"P" + std::to_wstring(index++);
        set->AddParameter(std::make_shared<AParameterItem>(id, value, def));
    }
    return set;
}

inline std::string Printed(ASerializationXML& xml)
{
    std::vector<char> bytes;
    xml.WriteMemory(bytes);
    // Built from the range, so the length comes from the vector and no terminator is needed.
    return std::string(bytes.begin(), bytes.end());
}

// The document <Root> holding the object (when there is one) as "Object" and the set as "Parameters".
inline std::string ObjectDocument(const AObject* object, const AParameterItemSet& set)
{
    ASerializationXML xml(SERIALIZE_SAVE);
    {
        // The inner scope destroys the stream before xml is printed.
        AOStreamXML out(xml);
        out.Initialize(L"Root");
        // With a null object nothing is written under that name, so Root holds the parameters
        // alone.
        if (object)
            SerializePointer(out, L"Object", object);
        SerializePointer(out, L"Parameters", &set);
        out.Pop();
    }
    return Printed(xml);
}

} // namespace ZymFuzz
