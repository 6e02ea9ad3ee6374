// Instance elements: the placement transform, size and scale, recorded setters, regeneration of the
// group node, relations, renumbering, the parameter table, connect points and the XML form.
#include "DataCoreTestUtil.h"
#include "PlacementTestUtil.h"
#include "TestScriptService.h"

#include <AMath/AxisAlignedBox.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/ARelationContext.h>
#include <ZymDataCore/ASceneNodeElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>

#include <cmath>
#include <cwchar>
#include <iterator>
#include <functional>
#include <limits>

using namespace ZymTest;

namespace
{

typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;

// These two check that SetTranslation, SetScale and SetSize keep non-finite input out of the
// instance.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

template <class V>
std::shared_ptr<AParameterItem> Item(const std::wstring& id, const typename V::ValueType& v)
{
    return std::make_shared<AParameterItem>(id, std::make_shared<V>(v), AdParamDef());
}

::testing::AssertionResult Near(const AMath::Vector3& actual, const AMath::Vector3& expected)
{
    // Absolute and applied to each component. A NaN makes its comparison false, so it counts as a
    // failure instead of slipping through.
    const double tolerance = 1e-9;
    if (std::fabs(actual.x - expected.x) < tolerance && std::fabs(actual.y - expected.y) < tolerance &&
        std::fabs(actual.z - expected.z) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

AMath::Vector3 Point(const ZymCore::AGenericElement& element, const std::wstring& id)
{
    // Dereferenced unchecked, so the element must have the point. The position is the stored one,
    // with no placement applied.
    return element.GetParameter(id)->GetTypedValue<ConnectValue>();
}

} // namespace

namespace
{

// A box type and one built instance of it, filed in a document.
struct Placed
{
    // The type is filed first because the instance needs its id. The geometry regeneration gives
    // the instance its child node; with build false there is no child and so no box to measure.
    explicit Placed(const AMath::Vector3& size = AMath::Vector3(100, 100, 100), bool build = true)
        : type(std::make_shared<BoxType>(size)), instance(std::make_shared<ASceneNodeInstanceElement>())
    {
        document.AddElement(type, false);
        instance->SetTypeElementId(type->GetId());
        document.AddElement(instance, false);
        if (build)
            instance->Regenerate(ARegenHint::Geometry);
    }
    const std::shared_ptr<AGroupSceneNode>& Node()
    {
        // The context only lasts for the call, while the node stays with the instance: repeated
        // calls see the same transform and children.
        AModelContext context;
        return instance->GetSceneNode(context);
    }

    ADocument document;
    std::shared_ptr<BoxType> type;
    std::shared_ptr<ASceneNodeInstanceElement> instance;
};

struct TransformCase
{
    const char* name;
    // The point is in the type's coordinates, and expected is where the whole transform puts it.
    // Angles are in degrees.
    AMath::Vector3 translate, rotate, scale, point, expected;
};

class InstanceTransform : public ::testing::TestWithParam<TransformCase>
{
};

// The node takes the same transform at the next transform regeneration; no owner, so the world
// transform is the local one.
TEST_P(InstanceTransform, IsTranslationTimesRotationTimesScale)
{
    const TransformCase& c = GetParam();
    Placed p;
    p.instance->SetTranslation(c.translate);
    p.instance->SetRotation(c.rotate);
    p.instance->SetScale(c.scale);
    const AMath::Matrix4 transform = p.instance->GetTransform();
    EXPECT_TRUE(Near(transform * c.point, c.expected));
    EXPECT_EQ(p.instance->GetWorldTransform(), transform);
    // The setters change only the instance. The node was built before them and keeps the identity
    // until a regeneration with the transform hint.
    EXPECT_EQ(p.Node()->GetTransform(), AMath::Matrix4::IDENTITY);
    p.instance->Regenerate(ARegenHint::Transform);
    EXPECT_EQ(p.Node()->GetTransform(), transform);
}

// The last row uses all three steps: (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about Y
// to (0, 0, -2), then moved to (10, 0, -2).
const TransformCase kTransformCases[] = {
    {"RotationAboutXTurnsYIntoZ", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}},
    // Rotating first would leave (0, 1, 0).
    {"ScaleComesFirst", {0, 0, 0}, {0, 0, 90}, {2, 1, 1}, {1, 0, 0}, {0, 2, 0}},
    // Z, then Y, then X: turning about X first would give (0, 0, -1).
    {"AnglesTurnAboutZThenYThenX", {0, 0, 0}, {90, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    {"TranslationComesLast", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {10, 0, -2}},
};

INSTANTIATE_TEST_SUITE_P(Table, InstanceTransform, ::testing::ValuesIn(kTransformCases), CaseName());

// No element of the system reports ownership; a test instance that does shows how an owner's
// transform would compose, and that more than one owner is refused.
TEST(InstanceTransform, WorldTransformComposesTheOneOwner)
{
    Placed p;
    p.instance->SetTranslation(AMath::Vector3(1, 0, 0));
    auto owner = std::make_shared<LinkedInstance>(AObjectId::InvalidObjectId, std::vector<AObjectId>{},
                                                  std::vector<AObjectId>{p.instance->GetId()});
    owner->SetTranslation(AMath::Vector3(5, 0, 0));
    owner->SetRotation(AMath::Vector3(0, 0, 90));
    p.document.AddElement(owner, false);
    // The instance's own translation puts its origin at (1, 0, 0), the owner's quarter turn about
    // Z takes that to (0, 1, 0), and the owner's translation to (5, 1, 0).
    EXPECT_TRUE(Near(p.instance->GetWorldTransform() * AMath::Vector3::ZERO, AMath::Vector3(5, 1, 0)));

    auto second = std::make_shared<LinkedInstance>(AObjectId::InvalidObjectId, std::vector<AObjectId>{},
                                                   std::vector<AObjectId>{p.instance->GetId()});
    p.document.AddElement(second, false);
    LogCapture log;
    // With two owners the answer falls back to the local transform and a message is logged, since
    // there is no single owner to compose with.
    EXPECT_EQ(p.instance->GetWorldTransform(), p.instance->GetTransform());
    EXPECT_TRUE(LoggedExactly(log, {"Is it possible on instnace in multi-group?"}));
}

struct SizeCase
{
    const char* name;
    AMath::Vector3 box;
    // Whether the instance is regenerated at the start, so that its node has a child to measure.
    bool built;
    AMath::Vector3 scale, size, newSize, scaleAfter;
};

class InstanceSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(InstanceSize, IsTheScaledBoxAndSetsTheScaleWhereTheBoxHasExtent)
{
    const SizeCase& c = GetParam();
    Placed p(c.box, c.built);
    p.instance->SetScale(c.scale);
    // No regeneration lies between SetScale and this check, so GetSize has to use the instance's
    // current scale and not the node's transform.
    EXPECT_TRUE(Near(p.instance->GetSize(), c.size));
    AUndoSetter quiet(&p.document);
    LogCapture log;
    p.instance->SetSize(c.newSize);
    EXPECT_TRUE(Near(p.instance->GetScale(), c.scaleAfter));
    EXPECT_TRUE(LoggedExactly(log, {}));
}

// The new scale is the new size divided by the unscaled box, axis by axis: 50 / 100 = 0.5, even
// though the size was 200 before. An axis keeps its scale where the box is flat, the new size
// isn't finite or nothing is built, and none of these logs a message.
const SizeCase kSizeCases[] = {
    {"ScaledBox", {100, 100, 100}, true, {2, 1, 1}, {200, 100, 100}, {50, 50, 50}, {0.5, 0.5, 0.5}},
    {"FlatBoxKeepsItsZScale", {100, 100, 0}, true, {1, 1, 3}, {100, 100, 0}, {50, 50, 50}, {0.5, 0.5, 3}},
    {"UnbuiltNodeKeepsTheScale", {100, 100, 100}, false, {2, 2, 2}, {0, 0, 0}, {50, 50, 50}, {2, 2, 2}},
    {"NonFiniteSizesKeepTheirAxes",
     {100, 100, 100},
     true,
     {1, 1, 1},
     {100, 100, 100},
     {kNaN, 50, kInf},
     {1, 0.5, 1}},
};

INSTANTIATE_TEST_SUITE_P(Table, InstanceSize, ::testing::ValuesIn(kSizeCases), CaseName());

struct SetterCase
{
    const char* name;
    // Makes the change; false when the instance is not as the case expects afterwards.
    std::function<bool(AInstanceElement&)> change;
    std::vector<std::wstring> recorded; // "id hints" of each modify item
    std::vector<std::string> logged;
};

class InstanceSetters : public ::testing::TestWithParam<SetterCase>
{
};

// On a built instance at translation (1, 2, 3), scale 1, visible, inside an open transaction.
TEST_P(InstanceSetters, RecordOnlyChangesWithTheirHints)
{
    const SetterCase& c = GetParam();
    Placed p;
    // Set before the transaction starts, so it isn't among the recorded items.
    p.instance->SetTranslation(AMath::Vector3(1, 2, 3));
    AUndoTransaction transaction(&p.document, L"Move");
    transaction.Start();
    LogCapture log;
    // Kept now and checked last, so that a failing case still reports its messages and records.
    const bool result = c.change(*p.instance);
    EXPECT_TRUE(LoggedExactly(log, c.logged, LOG_CRITICAL));
    std::vector<std::wstring> recorded;
    for (const auto& item : transaction.GetUndoGroup()->GetItems())
    {
        const auto* modify = dynamic_cast<const AUndoModifyElement*>(item.get());
        ASSERT_NE(modify, nullptr);
        // A modify item becomes text such as "Translate 8", the parameter id and its regeneration
        // hint, so a row can list what it expects in order.
        recorded.push_back(modify->GetItem()->GetId() + L" " + std::to_wstring(modify->GetHints()));
    }
    EXPECT_EQ(recorded, c.recorded);
    EXPECT_TRUE(result);
    transaction.Commit();
}

// Lets a void setter fill the bool change of a case. Rows that use it state their whole
// expectation through the records and messages.
bool Done(const std::function<void()>& f)
{
    f();
    return true;
}

// Placement changes carry hint 8 and visibility carries 1. Size has no record of its own, because
// it is stored as a scale, and a relative move is recorded as an ordinary Translate.
const SetterCase kSetterCases[] = {
    {"SameTranslation",
     [](AInstanceElement& e) {
         return Done([&] { e.SetTranslation({1, 2, 3}); });
     },
     {},
     {}},
    {"TranslationOneComponentOff",
     [](AInstanceElement& e) {
         return Done([&] { e.SetTranslation({1, 2, 4}); });
     },
     {L"Translate 8"},
     {}},
    {"ZeroRelativeTranslation",
     [](AInstanceElement& e) {
         // A zero offset leaves (1, 2, 3) as it is, so nothing is recorded.
         return Done([&] { e.SetRelativeTranslation({0, 0, 0}); });
     },
     {},
     {}},
    {"RelativeTranslation",
     [](AInstanceElement& e) {
         return Done([&] { e.SetRelativeTranslation({10, 0, 0}); });
     },
     {L"Translate 8"},
     {}},
    {"Rotation",
     [](AInstanceElement& e) {
         return Done([&] { e.SetRotation({0, 0, 45}); });
     },
     {L"Rotate 8"},
     {}},
    {"Scale", [](AInstanceElement& e) { return Done(
                                            [&] {
                                                e.SetScale({2, 2, 2});
                                            }); }, {L"Scale 8"}, {}},
    {"SizeRecordsTheScale",
     [](AInstanceElement& e) {
         // On a box of 100 this becomes the scale (2, 1, 1), so the record is Scale. Asking for
         // 100 on each axis, as the next row does, gives scale 1 again and records nothing.
         return Done([&] { e.SetSize({200, 100, 100}); });
     },
     {L"Scale 8"},
     {}},
    {"SameSize", [](AInstanceElement& e) { return Done(
                                               [&] {
                                                   e.SetSize({100, 100, 100});
                                               }); }, {}, {}},
    {"Hidden", [](AInstanceElement& e) { return Done([&] { e.SetVisible(false); }); }, {L"Visible 1"}, {}},
    {"StillVisible", [](AInstanceElement& e) { return Done([&] { e.SetVisible(true); }); }, {}, {}},
    {"NaNTranslation",
     [](AInstanceElement& e)
     {
         // One bad component refuses the whole vector: X must still be 1 from the start value, and
         // nothing may be recorded.
         e.SetTranslation({kNaN, 0, 0});
         return e.GetTranslation().x == 1;
     },
     {},
     {"Invalid vector!"}},
    {"InfiniteScale",
     [](AInstanceElement& e)
     {
         e.SetScale({1, kInf, 1});
         return e.GetScale().y == 1;
     },
     {},
     {"Invalid vector!"}},
    {"TranslateParameter",
     [](AInstanceElement& e) {
         // The parameter path ends in the same records as the setters, so a change undoes alike
         // whichever way it was made.
         return e.SetParameter(Item<Vector3Value>(L"Translate", {5, 5, 5}));
     },
     {L"Translate 8"},
     {}},
    {"SizeParameter",
     [](AInstanceElement& e) {
         return e.SetParameter(Item<Vector3Value>(L"Size", {50, 50, 50}));
     },
     {L"Scale 8"},
     {}},
    {"VisibleParameter",
     [](AInstanceElement& e) { return e.SetParameter(Item<BoolValue>(L"Visible", false)); },
     {L"Visible 1"},
     {}},
    {"VisibleParameterOfAnotherType",
     [](AInstanceElement& e)
     { return !e.SetParameter(Item<StringValue>(L"Visible", L"no")) && e.IsVisible(); },
     {},
     {"Mismatch value type"}},
    {"RotateParameterWithoutValue",
     [](AInstanceElement& e)
     { return !e.SetParameter(std::make_shared<AParameterItem>(L"Rotate", nullptr, AdParamDef())); },
     {},
     {"Mismatch value type"}},
};

INSTANTIATE_TEST_SUITE_P(Table, InstanceSetters, ::testing::ValuesIn(kSetterCases), CaseName());

TEST(InstanceParameters, ListTheTransformGroupAndVisibleAfterTheGenericOnes)
{
    Placed p;
    p.instance->SetScale(AMath::Vector3(2, 1, 1));
    p.instance->SetRotation(AMath::Vector3(0, 0, 30));
    auto set = std::make_shared<AParameterItemSet>();
    p.instance->ListParameters(set);

    struct Expected
    {
        const wchar_t* id;
        const wchar_t* group;
        const wchar_t* caption;
        bool isGroup;
    };
    // Together with the size check below the table is complete: an extra or missing parameter
    // fails the test. The two group rows belong to no group themselves, hence their empty group
    // id.
    const Expected expected[] = {
        {L"FoundationGroup", L"", L"Foundation", true},
        {L"Name", L"FoundationGroup", L"Name", false},
        {L"Rotate", L"TransformGroup", L"Rotation", false},
        {L"Scale", L"TransformGroup", L"Scale", false},
        {L"Size", L"TransformGroup", L"Size", false},
        {L"TransformGroup", L"", L"Transform", true},
        {L"Translate", L"TransformGroup", L"Translate", false},
        {L"Visible", L"FoundationGroup", L"Visible", false},
    };
    ASSERT_EQ(set->GetSize(), int(std::size(expected)));
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(std::string(e.id, e.id + wcslen(e.id)));
        const std::shared_ptr<AParameterItem> item = set->FindParameter(e.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetParamDef().GetGroupId(), e.group);
        EXPECT_EQ(item->GetParamDef().GetCaption(), e.caption);
        EXPECT_EQ(item->GetParamDef().IsGroup(), e.isGroup);
        EXPECT_TRUE(item->GetParamDef().IsVisible());
    }
    // Size follows from box and scale: the box of 100 with the scale (2, 1, 1) gives (200, 100,
    // 100).
    EXPECT_TRUE(
        Near(set->FindParameter(L"Size")->GetTypedValue<Vector3Value>(), AMath::Vector3(200, 100, 100)));
    EXPECT_TRUE(Near(set->FindParameter(L"Rotate")->GetTypedValue<Vector3Value>(), AMath::Vector3(0, 0, 30)));
    EXPECT_TRUE(set->FindParameter(L"Visible")->GetTypedValue<BoolValue>());

    EXPECT_TRUE(Near(p.instance->GetParameter(L"Size")->GetTypedValue<Vector3Value>(),
                     AMath::Vector3(200, 100, 100)));
    // A group is only an entry of the list; asked for by id it gives null.
    EXPECT_EQ(p.instance->GetParameter(L"TransformGroup"), nullptr);

    const unsigned int transform = ARegenHint::Transform;
    // The hint goes by the id: all four placement parameters, Size included, ask for the
    // transform, and an unknown id such as Other below gives 0.
    for (const wchar_t* id : {L"Translate", L"Scale", L"Rotate", L"Size"})
        EXPECT_EQ(p.instance->GetRegenHint(Item<Vector3Value>(id, {})), transform) << id;
    EXPECT_EQ(p.instance->GetRegenHint(Item<BoolValue>(L"Visible", true)), 1u);
    EXPECT_EQ(p.instance->GetRegenHint(Item<StringValue>(L"Name", L"x")), 1u);
    EXPECT_EQ(p.instance->GetRegenHint(Item<StringValue>(L"Other", L"x")), 0u);
}

TEST(InstanceRegenerate, BuildsOnceSharesTheTypeNodeAndAppliesTransformAndVisibility)
{
    Placed p;
    auto second = std::make_shared<ASceneNodeInstanceElement>();
    second->SetTypeElementId(p.type->GetId());
    p.document.AddElement(second, false);
    second->Regenerate(ARegenHint::Geometry);
    AModelContext context;
    ASSERT_EQ(p.Node()->GetChildCount(), 1);
    // Both instances hold the very same child node, which the type built once. Placement and
    // visibility must therefore live on each instance's own group node and not on the shared
    // child.
    EXPECT_EQ(p.Node()->GetChildNodes().front(), second->GetSceneNode(context)->GetChildNodes().front());
    EXPECT_EQ(p.Node()->GetId(), p.instance->GetId());
    EXPECT_EQ(p.type->builds, 1);

    // Unbuilt with a child does nothing, not even the transform.
    p.instance->SetTranslation(AMath::Vector3(5, 0, 0));
    p.instance->SetVisible(false);
    p.instance->Regenerate(ARegenHint::Unbuilt | ARegenHint::Geometry | ARegenHint::Transform |
                           ARegenHint::Generic);
    EXPECT_EQ(p.Node()->GetTransform(), AMath::Matrix4::IDENTITY);
    EXPECT_TRUE(p.Node()->IsVisible());

    // Each hint applies its own part: Generic hides the node and leaves its transform at identity,
    // and Transform then moves it.
    p.instance->Regenerate(ARegenHint::Generic);
    EXPECT_FALSE(p.Node()->IsVisible());
    EXPECT_EQ(p.Node()->GetTransform(), AMath::Matrix4::IDENTITY);
    p.instance->Regenerate(ARegenHint::Transform);
    EXPECT_EQ(p.Node()->GetTransform(), p.instance->GetTransform());
}

TEST(InstanceRegenerate, KeepsTheOldChildWhenNothingIsBuilt)
{
    Placed p;
    const std::shared_ptr<ASceneNode> child = p.Node()->GetChildNodes().front();
    // Removing the type makes the next build fail with a message. The old child stays, so a failed
    // build doesn't empty the node.
    p.document.RemoveElement(p.type->GetId(), false);
    LogCapture log;
    p.instance->Regenerate(ARegenHint::Geometry);
    EXPECT_TRUE(LoggedExactly(log, {"SceneNode Element is NULL!"}));
    ASSERT_EQ(p.Node()->GetChildCount(), 1);
    EXPECT_EQ(p.Node()->GetChildNodes().front(), child);

    // An instance without a type is a normal state: nothing is logged, and its group node exists
    // but stays empty.
    auto loose = std::make_shared<ASceneNodeInstanceElement>();
    log.Clear();
    loose->Regenerate(ARegenHint::Geometry);
    EXPECT_TRUE(LoggedExactly(log, {}));
    AModelContext context;
    EXPECT_EQ(loose->GetSceneNode(context)->GetChildCount(), 0);
}

// Keeps every report in order.
class RecordingContext : public ARelationContext
{
public:
    void AddRelationId(AAtomRelation::Enum kind, const AElement*, AObjectId id) override
    {
        // Kind and id become plain text such as "2:100009", so order and content compare in one
        // step.
        reports.push_back(std::to_string(int(kind)) + ":" + std::to_string(long(id)));
    }
    std::vector<std::string> reports;
};

TEST(InstanceRelations, ReportTheTypeThenTheConnectionsInNameOrder)
{
    ASceneNodeInstanceElement instance;
    instance.SetTypeElementId(100002);
    instance.AddConnectReference(L"B", 100005);
    instance.AddConnectReference(L"A", 100009);
    // A second reference for the name B replaces the first, so 100005 isn't reported. A was added
    // later than the first B but is reported before it, as the references are kept by name.
    instance.AddConnectReference(L"B", 100007);
    RecordingContext context;
    instance.GetRelations(context);
    EXPECT_EQ(context.reports, (std::vector<std::string>{"1:100002", "2:100009", "2:100007"}));

    ASceneNodeInstanceElement typeless;
    RecordingContext none;
    typeless.GetRelations(none);
    // The type relation is reported even when no type is set, with the invalid id -1, so a context
    // must be ready for it.
    EXPECT_EQ(none.reports, (std::vector<std::string>{"1:-1"}));
}

struct RemapCase
{
    const char* name;
    std::map<AObjectId, AObjectId> idMap;
    long type;
    std::map<std::wstring, AObjectId> refs;
};

class InstanceRemap : public ::testing::TestWithParam<RemapCase>
{
};

// The instance places 100002 and is connected at A to 100003 and at B to 100004.
TEST_P(InstanceRemap, FollowsTheMapAndDropsWhatItLacks)
{
    const RemapCase& c = GetParam();
    ASceneNodeInstanceElement instance;
    instance.SetTypeElementId(100002);
    instance.AddConnectReference(L"A", 100003);
    instance.AddConnectReference(L"B", 100004);
    // An id the map lacks is an expected case and must not throw, as a lookup with at() would.
    EXPECT_NO_THROW(instance.RemapElementId(c.idMap));
    EXPECT_EQ(long(instance.GetTypeElementId()), c.type);
    EXPECT_EQ(instance.GetConnectReferences(), c.refs);
}

// A type missing from the map becomes -1, while a missing connection is removed from the
// references altogether. The entries are independent: losing the type keeps both connections, and
// losing A keeps B.
const RemapCase kRemapCases[] = {
    {"AllMapped",
     {{100002, 200002}, {100003, 200003}, {100004, 200004}},
     200002,
     {{L"A", 200003}, {L"B", 200004}}},
    {"TypeMissing", {{100003, 200003}, {100004, 200004}}, -1, {{L"A", 200003}, {L"B", 200004}}},
    {"OneConnectionMissing", {{100002, 200002}, {100004, 200004}}, 200002, {{L"B", 200004}}},
    {"EmptyMap", {}, -1, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, InstanceRemap, ::testing::ValuesIn(kRemapCases), CaseName());

TEST(InstanceXml, KeepsPlacementConnectionsAndType)
{
    ASceneNodeInstanceElement instance;
    instance.SetName(L"Pump");
    instance.SetTypeElementId(100002);
    // The placement numbers here are exact in binary, so the values read back can be compared with
    // EXPECT_EQ and need no tolerance.
    instance.SetTranslation(AMath::Vector3(1.5, -2, 3));
    instance.SetRotation(AMath::Vector3(0, 90, 45));
    instance.SetScale(AMath::Vector3(2, 2, 0.5));
    instance.SetVisible(false);
    instance.AddConnectReference(L"In", 100004);
    instance.AddConnectReference(L"Out#2", 100005);
    const std::string text = ObjectText(instance);

    ASceneNodeInstanceElement read;
    ASSERT_TRUE(ReadObjectText(text, read));
    EXPECT_EQ(read.GetName(), L"Pump");
    EXPECT_EQ(long(read.GetTypeElementId()), 100002);
    EXPECT_EQ(read.GetTranslation(), AMath::Vector3(1.5, -2, 3));
    EXPECT_EQ(read.GetRotation(), AMath::Vector3(0, 90, 45));
    EXPECT_EQ(read.GetScale(), AMath::Vector3(2, 2, 0.5));
    EXPECT_FALSE(read.IsVisible());
    EXPECT_EQ(read.GetConnectReferences(), instance.GetConnectReferences());
    EXPECT_EQ(ObjectText(read), text);
    // The round trip can't notice a change made alike to writing and reading; comparing with the
    // stored golden file does.
    ExpectMatchesGolden(text, "SceneNodeInstanceElement.xml");
}

TEST(InstanceConnectPoints, ListTheTypePointsMovedThenTheOwnPoints)
{
    Placed p;
    p.type->AddPoint(L"P", AMath::Vector3(1, 2, 3));
    // Uses the same id as a point of the type, to show which one wins: the type's, moved to (11,
    // 2, 3), and not (7, 7, 7).
    p.instance->GetParameters()->AddParameter(Item<ConnectValue>(L"P", AMath::Vector3(7, 7, 7)));
    p.instance->GetParameters()->AddParameter(Item<ConnectValue>(L"Own", AMath::Vector3(4, 5, 6)));
    p.instance->SetTranslation(AMath::Vector3(10, 0, 0));

    auto points = std::make_shared<AParameterItemSet>();
    p.instance->ListConnectPoints(points);
    ASSERT_EQ(points->GetSize(), 2);
    EXPECT_TRUE(Near(points->FindParameter(L"P")->GetConnectPointValue(), AMath::Vector3(11, 2, 3)));
    // Own points are listed as stored: (4, 5, 6) isn't shifted by the translation of 10, unlike
    // the type's point.
    EXPECT_TRUE(Near(points->FindParameter(L"Own")->GetConnectPointValue(), AMath::Vector3(4, 5, 6)));
    // Only the listed copy is moved. If the type's own item moved, each further listing would be
    // off by another translation.
    EXPECT_TRUE(Near(Point(*p.type, L"P"), AMath::Vector3(1, 2, 3)));

    auto typeless = std::make_shared<ASceneNodeInstanceElement>();
    auto none = std::make_shared<AParameterItemSet>();
    typeless->ListConnectPoints(none);
    EXPECT_EQ(none->GetSize(), 0);

    p.document.RemoveElement(p.type->GetId(), false);
    auto orphan = std::make_shared<AParameterItemSet>();
    LogCapture log;
    // With a type id that leads nowhere the listing gives nothing at all, so the instance's own
    // points P and Own are missing too.
    p.instance->ListConnectPoints(orphan);
    EXPECT_TRUE(LoggedExactly(log, {"Can't find TypeElement!"}));
    EXPECT_EQ(orphan->GetSize(), 0);
}

// A forged file can name an instance as its own type, or two instances as each other's: neither is a
// type element, and nothing loops.
TEST(InstanceConnectPoints, AnInstanceIsNoType)
{
    Placed p;
    auto other = std::make_shared<ASceneNodeInstanceElement>();
    p.document.AddElement(other, false);
    // An element has its id only once it is filed, so the types are set afterwards. These two
    // close a ring, and self further down points at itself.
    other->SetTypeElementId(p.instance->GetId());
    p.instance->SetTypeElementId(other->GetId());
    p.instance->AddConnectReference(L"A", other->GetId());
    auto self = std::make_shared<ASceneNodeInstanceElement>();
    p.document.AddElement(self, false);
    self->SetTypeElementId(self->GetId());

    LogCapture log;
    // Each of the three logs one message and lists nothing, because the element found under the
    // type id is not accepted as a type.
    for (const auto& instance : {p.instance, other, self})
    {
        auto points = std::make_shared<AParameterItemSet>();
        instance->ListConnectPoints(points);
        EXPECT_EQ(points->GetSize(), 0);
    }
    // Regenerating with a connection in place logs two more messages, one for the type needed by
    // the connection and one for the build, and then ends.
    p.instance->Regenerate(ARegenHint::Geometry);
    EXPECT_TRUE(
        LoggedExactly(log, {"Can't find TypeElement!", "Can't find TypeElement!", "Can't find TypeElement!",
                            "Can't find Type!", "SceneNode Element is NULL!"}));
}

struct ConnectCase
{
    const char* name;
    std::map<std::wstring, bool> refs; // name, and whether it points at the device or at a missing id
    std::map<std::wstring, AMath::Vector3> typePoints;
    // The hints the connector type was regenerated with, in order; {2} is a single rebuild with
    // the geometry bit.
    std::vector<unsigned int> typeRegenerations;
    std::vector<std::string> logged;
};

class InstanceConnect : public ::testing::TestWithParam<ConnectCase>
{
};

// A device type with points A (1, 0, 0) and B (0, 1, 0), placed at (10, 0, 0); a connector type with
// the points "A#1", "B#1" and "A" at the origin, whose instance is regenerated with the geometry hint.
TEST_P(InstanceConnect, MovesTheTypePointsOntoTheConnectedPoints)
{
    const ConnectCase& c = GetParam();
    Placed device;
    device.type->AddPoint(L"A", AMath::Vector3(1, 0, 0));
    device.type->AddPoint(L"B", AMath::Vector3(0, 1, 0));
    // Moves the device's points without touching its type: A is now found at (11, 0, 0) and B at
    // (10, 1, 0).
    device.instance->SetTranslation(AMath::Vector3(10, 0, 0));

    auto connectorType = std::make_shared<BoxType>();
    // All points start at the origin, so one that no reference moved is still recognisable there.
    for (const wchar_t* id : {L"A#1", L"B#1", L"A"})
        connectorType->AddPoint(id, AMath::Vector3::ZERO);
    device.document.AddElement(connectorType, false);
    auto connector = std::make_shared<ASceneNodeInstanceElement>();
    connector->SetTypeElementId(connectorType->GetId());
    // A false flag points the reference at 999999, an id that no element of this document has.
    for (const auto& ref : c.refs)
        connector->AddConnectReference(ref.first, ref.second ? device.instance->GetId() : AObjectId(999999));
    device.document.AddElement(connector, false);

    // As the connection editor does it.
    AUndoTransaction transaction(&device.document, L"Connect");
    transaction.Start();
    LogCapture log;
    connector->Regenerate(ARegenHint::Geometry);
    EXPECT_TRUE(LoggedExactly(log, c.logged, LOG_CRITICAL));
    for (const auto& point : c.typePoints)
        EXPECT_TRUE(Near(Point(*connectorType, point.first), point.second)) << point.first.c_str();
    // Two moved points still give one rebuild, so it has to come after the last point is set.
    EXPECT_EQ(connectorType->regenerations, c.typeRegenerations);
    // The device's type is only read; its points must not move.
    EXPECT_TRUE(Near(Point(*device.type, L"A"), AMath::Vector3(1, 0, 0)));
    transaction.Commit();
}

// For A#1 the device is asked for A, the part before the hash: (1, 0, 0) plus the placement (10,
// 0, 0) gives (11, 0, 0), stored under the full name A#1. Z#1 fails because the device has no Z,
// B#2 because the connector type has no such point; both rows go on with the other reference.
const ConnectCase kConnectCases[] = {
    {"HashNamesTakeThePointBeforeTheHash",
     {{L"A#1", true}, {L"B#1", true}},
     {{L"A#1", {11, 0, 0}}, {L"B#1", {10, 1, 0}}, {L"A", {0, 0, 0}}},
     {2},
     {}},
    {"PlainNameTakesThePointOfThatName", {{L"A", true}}, {{L"A", {11, 0, 0}}, {L"A#1", {0, 0, 0}}}, {2}, {}},
    {"MissingPointIsSkipped",
     {{L"A#1", true}, {L"Z#1", true}},
     {{L"A#1", {11, 0, 0}}},
     {2},
     {"Can't find parameter!"}},
    {"MissingTypeParameterIsSkipped",
     {{L"B#2", true}, {L"B#1", true}},
     {{L"B#1", {10, 1, 0}}},
     {2},
     {"Can't find parameter!"}},
    // The device's id comes first and is handled; the missing one stops the rest and the rebuild.
    {"MissingInstanceStopsTheRest",
     {{L"A#1", false}, {L"B#1", true}},
     {{L"A#1", {0, 0, 0}}, {L"B#1", {10, 1, 0}}},
     {},
     {"Can't find connected Instance!"}},
};

INSTANTIATE_TEST_SUITE_P(Table, InstanceConnect, ::testing::ValuesIn(kConnectCases), CaseName());

// A procedural type of the test script language and one geometry instance of it, filed in a document.
struct ProceduralPlaced
{
    // The script is set before the type is filed, and the type is filed before the instance, which
    // needs its id. The instance isn't built here, so each test regenerates it with the hints it
    // wants.
    explicit ProceduralPlaced(const std::wstring& script)
        : type(std::make_shared<AProceduralElement>()), instance(std::make_shared<AGeometryInstanceElement>())
    {
        document.New();
        type->GetGeometryScript()->m_Language = kTestLanguage;
        type->GetGeometryScript()->m_Content = script;
        AUndoSetter quiet(&document);
        document.AddElement(type, true);
        instance->SetTypeElementId(type->GetId());
        document.AddElement(instance, true);
    }
    const std::shared_ptr<AGroupSceneNode>& Node()
    {
        AModelContext context;
        return instance->GetSceneNode(context);
    }

    // Declared first, so the test scripts are in place before the document and the elements are
    // made and are released after them.
    ScopedTestScripts scripts;
    ADocument document;
    std::shared_ptr<AProceduralElement> type;
    std::shared_ptr<AGeometryInstanceElement> instance;
};

TEST(GeometryInstance, ShowsOneStyledNodePerShapeAndTheAnnotationsLast)
{
    ProceduralPlaced p(L"box 0; box 100; box 200; face 1; annotation");
    p.instance->Regenerate(ARegenHint::Geometry | ARegenHint::Style);
    ASSERT_EQ(p.Node()->GetChildCount(), 1);
    const auto built = std::dynamic_pointer_cast<AGroupSceneNode>(p.Node()->GetChildNodes().front());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built, p.instance->GetBuiltNode());
    // The built node carries the id of the type, not of the instance.
    EXPECT_EQ(built->GetId(), p.type->GetId());

    AModelContext context;
    const auto entities = std::dynamic_pointer_cast<AGroupEntity>(p.type->GetEntity(context));
    ASSERT_NE(entities, nullptr);
    ASSERT_EQ(built->GetChildCount(), 4);
    auto child = built->GetChildNodes().begin();
    auto entity = entities->GetAll().begin();
    // Children and member entities are walked in step, so node i must show entity i. Only index 1,
    // named by "face 1", has a face style. After three steps child stands on the fourth node, the
    // annotation.
    for (int i = 0; i < 3; ++i, ++child, ++entity)
    {
        const auto node = std::dynamic_pointer_cast<AEntitySceneNode>(*child);
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(node->GetEntity(), *entity) << i;
        EXPECT_EQ(node->GetStyle(FaceStyleIndex) != nullptr, i == 1) << i;
    }
    EXPECT_EQ(*child, p.type->GetAnnotationNode());
}

TEST(GeometryInstance, ShowsAnEntityThatIsNoGroupAsOneNode)
{
    ProceduralPlaced p(L"box 0");
    p.instance->Regenerate(ARegenHint::Geometry);
    // A single shape is still wrapped in a group node, so code that walks the children needs no
    // special case.
    const auto built = std::dynamic_pointer_cast<AGroupSceneNode>(p.instance->GetBuiltNode());
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->GetChildCount(), 1);
    AModelContext context;
    const auto node = std::dynamic_pointer_cast<AEntitySceneNode>(built->GetChildNodes().front());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetEntity(), p.type->GetEntity(context));
}

struct GeometryFailure
{
    const char* name;
    // Runs after the type and the instance are filed and before the messages are captured.
    std::function<void(ProceduralPlaced&)> spoil;
    unsigned int hints;
    std::vector<std::string> logged;
};

class GeometryInstanceFailure : public ::testing::TestWithParam<GeometryFailure>
{
};

TEST_P(GeometryInstanceFailure, BuildsNothingAndSaysWhy)
{
    const GeometryFailure& c = GetParam();
    ProceduralPlaced p(L"box 0");
    c.spoil(p);
    LogCapture log;
    p.instance->Regenerate(c.hints);
    EXPECT_TRUE(LoggedExactly(log, c.logged));
    EXPECT_EQ(p.Node()->GetChildCount(), 0);
}

// An invalid type id is a normal state and says nothing, whereas an id without an element logs two
// messages. For NoEntity the script fails inside the instance's own regeneration, so the script's
// message comes first and the callers add theirs.
const GeometryFailure kGeometryFailures[] = {
    {"NoType",
     [](ProceduralPlaced& p) { p.instance->SetTypeElementId(AObjectId::InvalidObjectId); },
     ARegenHint::Geometry,
     {}},
    {"TypeGone",
     [](ProceduralPlaced& p) { p.instance->SetTypeElementId(999999); },
     ARegenHint::Geometry | ARegenHint::Style,
     {"EntityEleme is NULL!", "Geometry Element is NULL!"}},
    {"NoEntity",
     [](ProceduralPlaced& p) { p.type->GetGeometryScript()->m_Content = L"fail"; },
     ARegenHint::Geometry | ARegenHint::Style,
     {"the script declared its run failed", "Entity is NULL!", "Scene Node is NULL!"}},
    // The type's regeneration failed and said so: its instance shows nothing and says nothing more.
    {"TypeRegenerationFailed",
     [](ProceduralPlaced& p)
     {
         p.type->GetGeometryScript()->m_Content = L"error";
         // Fails here, before the capture starts, and leaves an empty entity behind that isn't
         // tried again. With the script only changed, as in the row above, the instance would
         // trigger the run itself and log.
         p.type->Regenerate(ARegenHint::Geometry);
     },
     ARegenHint::Geometry | ARegenHint::Style,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, GeometryInstanceFailure, ::testing::ValuesIn(kGeometryFailures), CaseName());

// As the move editor does it: one "Move" step, the instance regenerated with the transform hint.
TEST(GeometryInstance, MoveUndoesAndRedoesTranslationAndNodeTogether)
{
    ProceduralPlaced p(L"box 0");
    p.document.RegenElement(p.instance, 30u);
    ASSERT_EQ(p.Node()->GetChildCount(), 1);
    {
        AUndoTransaction transaction(&p.document, L"Move");
        transaction.Start();
        p.instance->SetRelativeTranslation(AMath::Vector3(10, 0, 0));
        // The setter doesn't touch the node, so the move shows there only after this regeneration.
        p.document.RegenElement(p.instance, ARegenHint::Transform);
        transaction.Commit();
    }
    const AMath::Matrix4 moved = AMath::Matrix4::getTrans(10, 0, 0);
    EXPECT_EQ(p.instance->GetTranslation(), AMath::Vector3(10, 0, 0));
    EXPECT_EQ(p.Node()->GetTransform(), moved);

    // No regeneration is called here or after Redo: the undo step itself has to bring the node
    // along with the translation.
    p.document.GetUndoManager()->Undo();
    EXPECT_EQ(p.instance->GetTranslation(), AMath::Vector3::ZERO);
    EXPECT_EQ(p.Node()->GetTransform(), AMath::Matrix4::IDENTITY);

    p.document.GetUndoManager()->Redo();
    EXPECT_EQ(p.instance->GetTranslation(), AMath::Vector3(10, 0, 0));
    EXPECT_EQ(p.Node()->GetTransform(), moved);
    EXPECT_EQ(p.Node()->GetChildCount(), 1);
}

} // namespace
