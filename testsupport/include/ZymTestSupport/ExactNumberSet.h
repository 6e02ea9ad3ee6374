// ExactNumberSet: a parameter set holding the numbers of ExactNumbers.h in every number type a
// parameter can have, for the tests of the files that hold parameters. Header-only: a test program
// that includes it links the data library already.
#pragma once

#include <ZymTestSupport/ExactNumbers.h>

#include <AMath/ColourValue.h>
#include <AMath/Quaternion.h>
#include <AMath/Vector3.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>

#include <memory>
#include <string>

namespace ZymTest
{
namespace ExactNumberTypes
{
typedef ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>> Number;
typedef ZymCore::AGenericValueT<AMath::Vector3, ZymCore::AdMathZeroTrait<AMath::Vector3, 8>> Vector;
typedef ZymCore::AGenericValueT<AMath::ColourValue, ZymCore::AdMathZeroTrait<AMath::ColourValue, 10>> Colour;
typedef ZymCore::AGenericValueT<AMath::Quaternion, ZymCore::AdMathZeroTrait<AMath::Quaternion, 11>> Rotation;
} // namespace ExactNumberTypes

// "number<i>", "vector<i>" and "rotation<i>" for each double of the table, "colour<i>" for each float.
inline std::shared_ptr<ZymCore::AParameterItemSet> ExactNumberSet()
{
    using namespace ExactNumberTypes;
    auto set = std::make_shared<ZymCore::AParameterItemSet>();
    for (std::size_t i = 0; i < ExactNumbers().size(); ++i)
    {
        const double v = ExactNumbers()[i];
        const std::wstring n = std::to_wstring(i);
        ZymCore::AParameterItemSet::AddParameterValue<Number>(*set, L"number" + n, v);
        ZymCore::AParameterItemSet::AddParameterValue<Vector>(*set, L"vector" + n, AMath::Vector3(v, -v, 1));
        ZymCore::AParameterItemSet::AddParameterValue<Rotation>(*set, L"rotation" + n,
                                                                AMath::Quaternion(v, 0.5, -v, v));
    }
    for (std::size_t i = 0; i < ExactSingles().size(); ++i)
    {
        const float f = ExactSingles()[i];
        ZymCore::AParameterItemSet::AddParameterValue<Colour>(*set, L"colour" + std::to_wstring(i),
                                                              AMath::ColourValue(f, 0.25f, -f, f));
    }
    return set;
}

namespace ExactNumberDetail
{
template <class V, class Real>
void ExpectSameComponents(const ZymCore::AParameterItem& written, const ZymCore::AParameterItem& read)
{
    const typename V::ValueType& a = written.GetTypedValue<V>();
    const typename V::ValueType& b = read.GetTypedValue<V>();
    for (std::size_t i = 0; i < sizeof(a) / sizeof(Real); ++i)
        EXPECT_TRUE(SameNumber(reinterpret_cast<const Real*>(&a)[i], reinterpret_cast<const Real*>(&b)[i]))
            << "component " << i;
}
} // namespace ExactNumberDetail

// Every number parameter of `written` is in `read`, of the same type and bit for bit the same.
inline void ExpectSameNumbers(const ZymCore::AParameterItemSet& written,
                              const ZymCore::AParameterItemSet& read)
{
    using namespace ExactNumberTypes;
    using ExactNumberDetail::ExpectSameComponents;
    for (const auto& entry : written)
    {
        const std::shared_ptr<ZymCore::AParameterItem> kept = read.FindParameter(entry.first);
        std::string id;
        for (const wchar_t c : entry.first)
            id += static_cast<char>(c);
        SCOPED_TRACE(id);
        ASSERT_TRUE(kept && kept->GetValue());
        const ZymCore::AParameterItem& item = *entry.second;
        ASSERT_EQ(kept->GetValueType(), item.GetValueType());
        switch (item.GetValueType())
        {
        case Number::TypeId:
            ExpectSameComponents<Number, double>(item, *kept);
            break;
        case Vector::TypeId:
            ExpectSameComponents<Vector, double>(item, *kept);
            break;
        case Rotation::TypeId:
            ExpectSameComponents<Rotation, double>(item, *kept);
            break;
        case Colour::TypeId:
            ExpectSameComponents<Colour, float>(item, *kept);
            break;
        default:
            break;
        }
    }
}

} // namespace ZymTest
