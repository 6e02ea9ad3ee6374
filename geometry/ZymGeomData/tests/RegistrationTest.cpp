// Builder registration: both factories know every builder class, and the parameter ids are usable.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuilderFactory.h>
#include <ZymGeomData/ABuilderParamNames.h>

#include <ZymCoreData/AClassFactory.h>

#include <ZymTestSupport/CaseName.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace ZymCore;
using namespace BuildTest;

namespace
{

// One row of the registration table. The narrow name labels the test case, while the wide class
// name is the key looked up in the factories, so a row with a wrong className fails even when its
// label reads well.
struct RegisteredCase
{
    std::string name;
    std::wstring className;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RegisteredCase& c)
{
    return out << c.name;
}

// Every builder class, each filed in both factories under its class-id string.
const std::vector<RegisteredCase> kBuilders = {
    {"AVertexSource", L"AVertexSource"},
    {"ALineSource", L"ALineSource"},
    {"AArcSource", L"AArcSource"},
    {"AArc3PtsSource", L"AArc3PtsSource"},
    {"AArchSource", L"AArchSource"},
    {"AFanSource", L"AFanSource"},
    {"ACircleSource", L"ACircleSource"},
    {"AEllipseSource", L"AEllipseSource"},
    {"APolygonSource", L"APolygonSource"},
    {"APolylineSource", L"APolylineSource"},
    {"ASplineSource", L"ASplineSource"},
    {"AImportBrepSource", L"AImportBrepSource"},
    {"AMultiSource", L"AMultiSource"},
    {"AScriptSource", L"AScriptSource"},
    {"ABooleanMethod", L"ABooleanMethod"},
    {"AChamferMethod", L"AChamferMethod"},
    {"AExtrudeMethod", L"AExtrudeMethod"},
    {"AFaceMethod", L"AFaceMethod"},
    {"AFilletMethod", L"AFilletMethod"},
    {"ALoftMethod", L"ALoftMethod"},
    {"ARevolMethod", L"ARevolMethod"},
    {"ASweepMethod", L"ASweepMethod"},
    {"AWireMethod", L"AWireMethod"},
    {"ATransformMethod", L"ATransformMethod"},
    {"ARotationMethod", L"ARotationMethod"},
    {"AScaleMethod", L"AScaleMethod"},
    {"ATranslateMethod", L"ATranslateMethod"},
};

// Holds no state; it only gives the parameterized test below its parameter type.
class RegisteredBuilder : public ::testing::TestWithParam<RegisteredCase>
{
};

} // namespace

TEST_P(RegisteredBuilder, IsMadeByBothFactoriesAsANewBuilder)
{
    const std::wstring& name = GetParam().className;
    // The creator is held by a plain pointer and not deleted here, unlike the object made through
    // the class factory further down.
    ABuilderCreator* creator = TSingleton<ABuilderFactory>::Instance().GetCreator(name);
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetName(), name);
    const BuilderPtr builder = creator->Create();
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->GetRuntimeClassId().GetName(), name);
    // A new builder starts out modified, has no output yet, and carries the id -1, which is also
    // what an unmanaged builder writes to its XML.
    EXPECT_TRUE(builder->IsModified());
    EXPECT_EQ(builder->GetId(), -1);
    EXPECT_FALSE(builder->GetOutput());

    // CreateObject hands over a raw pointer, so the unique_ptr deletes the object even when a
    // later check ends the test.
    std::unique_ptr<AObject> object(AObject::CreateObject(name));
    ASSERT_TRUE(object);
    EXPECT_NE(dynamic_cast<ABuildSource*>(object.get()), nullptr);
    EXPECT_EQ(object->GetRuntimeClassId().GetName(), name);
}

INSTANTIATE_TEST_SUITE_P(Table, RegisteredBuilder, ::testing::ValuesIn(kBuilders), ZymTest::CaseName());

TEST(BuilderRegistration, ManagerIsMadeOnlyByTheClassFactory)
{
    // The manager is itself a build source, as the next test relies on, yet the builder factory
    // must not know it.
    EXPECT_EQ(TSingleton<ABuilderFactory>::Instance().GetCreator(L"ABuildManager"), nullptr);
    std::unique_ptr<AObject> object(AObject::CreateObject(L"ABuildManager"));
    EXPECT_NE(dynamic_cast<ABuildManager*>(object.get()), nullptr);
    // The framework's abstract classes and the input list are made only as parts of builders.
    for (const wchar_t* name : {L"ABuildSource", L"ABuildMethod", L"ABuildInput"})
    {
        std::unique_ptr<AObject> none(AObject::CreateObject(name));
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(TSingleton<ABuilderFactory>::Instance().GetCreator(name), nullptr);
    }
}

TEST(BuilderRegistration, TheClassFactoryHoldsExactlyTheBuildModelsClasses)
{
    // Every class the class factory makes as a builder: the builders, and the manager, which alone is
    // missing from the builder factory.
    std::set<std::wstring> expected{L"ABuildManager"};
    for (const RegisteredCase& c : kBuilders)
        expected.insert(c.className);
    // The 27 table rows plus the manager give 28. The set drops duplicates, so a row entered twice
    // leaves 27 or fewer and stops the test here.
    ASSERT_EQ(expected.size(), 28u);

    std::set<std::wstring> filed;
    const AClassFactory& factory = TSingleton<AClassFactory>::Instance();
    for (auto entry = factory.begin(); entry != factory.end(); ++entry)
    {
        // Making an object of every filed class is how its kind is found out. A class that is no
        // build source, or a null result, gives a null cast and is skipped.
        std::unique_ptr<AObject> object(factory.CreateObject(entry->first));
        if (!dynamic_cast<ABuildSource*>(object.get()))
            continue;
        filed.insert(entry->first);
        EXPECT_EQ(object->GetRuntimeClassId().GetName(), entry->first);
        const bool inBuilderFactory =
            TSingleton<ABuilderFactory>::Instance().GetCreator(entry->first) != nullptr;
        // The two sides must agree both ways: a builder absent from the builder factory fails, and
        // so does a manager present in it. The class name is narrowed character by character for
        // the message, which suits plain ASCII names.
        EXPECT_EQ(inBuilderFactory, entry->first != L"ABuildManager")
            << std::string(entry->first.begin(), entry->first.end());
    }
    // Comparing whole sets catches a table class that is not filed as well as a filed builder
    // class that has no row in the table.
    EXPECT_EQ(filed, expected);
}

// Ids are compared within one group only, so two builders may use the same text. Within a group a
// shared id would leave a builder unable to tell two of its parameters apart.
TEST(BuilderParamNames, EachBuildersIdsAreDistinctAndNotEmpty)
{
    const std::vector<std::vector<std::wstring>> groups = {
        {Vertex::Position},
        {Line::StartPoint, Line::EndPoint},
        {Arc::StartPoint, Arc::EndPoint, Arc::CenterPoint},
        {Arc3Pts::StartPoint, Arc3Pts::EndPoint, Arc3Pts::MiddlePoint},
        {Arch::StartPoint, Arch::EndPoint, Arch::MiddlePoint, Arch::Filled},
        {Fan::CenterPoint, Fan::StartPoint, Fan::EndPoint, Fan::Filled},
        {Circle::Center, Circle::Direction, Circle::Radius, Circle::Filled},
        {Ellipse::Center, Ellipse::Direction, Ellipse::MajorRadius, Ellipse::MinorRadius, Ellipse::Filled},
        {Polygon::Vertics, Polygon::Filled},
        {Polyline::Vertics},
        {Spline::Vertics},
        {Import::FileURL},
        {Boolean::Method},
        {Chamfer::Dis1, Chamfer::Dis2},
        {Fillet::Radius},
        {Extrude::Height, Extrude::Direction},
        {Revol::Position, Revol::Direction, Revol::Angle},
        {Transform::Translate, Transform::Scale, Transform::Rotation},
    };
    for (const std::vector<std::wstring>& ids : groups)
    {
        const std::set<std::wstring> distinct(ids.begin(), ids.end());
        // The set keeps one copy of equal ids, so two equal ids among three give a size of 2
        // against 3.
        EXPECT_EQ(distinct.size(), ids.size());
        for (const std::wstring& id : ids)
            EXPECT_FALSE(id.empty());
    }
}
