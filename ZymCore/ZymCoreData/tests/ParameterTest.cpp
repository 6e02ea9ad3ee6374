// Parameter definitions, items and sets: defaults, copying, typed access and the XML form.
#include <ZymCoreData/AParameterItemSet.h>
#include "DataTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Checks who owns a parameter's value after sharing, copying, assigning and reading, and how each
// layer reports a request it cannot meet. Items throw from typed getters but only log from
// setters, while sets answer with false or null, so many tests hold a LogCapture next to the
// calls. Pointer comparisons tell an update in place from a replacement. MakeItem uses the id as
// the caption too and hands the value pointer on, so a null pointer gives an item without a value.
std::shared_ptr<AParameterItem> MakeItem(const std::wstring& id, std::shared_ptr<AValue> value)
{
    return std::make_shared<AParameterItem>(id, std::move(value),
                                            AdParamDef(id, L"", L"", false, false, false));
}

// A double value that counts the Assign calls it receives.
class CountingDouble : public DoubleValue
{
public:
    explicit CountingDouble(double value) : DoubleValue(value) {}
    void Assign(const AValue& other) override
    {
        // Counting here lets a test tell a skipped assignment from one that stores equal content,
        // which the value alone would not show.
        ++m_Assigns;
        DoubleValue::Assign(other);
    }
    int m_Assigns = 0;
};

} // namespace

TEST(ParamDef, DefaultsAndConstructorArguments)
{
    const AdParamDef def;
    EXPECT_FALSE(def.IsVisible());
    EXPECT_FALSE(def.IsReadOnly());
    EXPECT_FALSE(def.IsGroup());
    EXPECT_TRUE(def.IsSystem());
    EXPECT_EQ(def.GetUnitType(), 0);
    EXPECT_EQ(def.GetUnit(), 0u);
    EXPECT_TRUE(def.GetCaption().empty());
    EXPECT_EQ(def.GetRuntimeClassId().GetName(), L"AdParamDef");

    const AdParamDef made(L"Name", L"Group", L"Description", true, true, true);
    EXPECT_EQ(made.GetCaption(), L"Name");
    EXPECT_EQ(made.GetGroupId(), L"Group");
    EXPECT_EQ(made.GetDescription(), L"Description");
    // The constructor takes no system flag, so the flag keeps its default of true until SetSystem
    // changes it.
    EXPECT_TRUE(made.IsReadOnly() && made.IsVisible() && made.IsGroup() && made.IsSystem());

    // Unit 3, the cleared system flag and the description all differ from a fresh definition, so
    // finding them in the one read back proves they came from the text. The outer spaces of the
    // description must survive as well.
    AdParamDef changed(made);
    changed.SetUnit(AUnit::UT_DISTANCE, 3);
    changed.SetSystem(false);
    changed.SetDescription(L"  spaced  ");
    AdParamDef read;
    ASSERT_TRUE(ReadObjectForm(WriteObjectForm(changed), read));
    EXPECT_EQ(read.GetUnitType(), AUnit::UT_DISTANCE);
    EXPECT_EQ(read.GetUnit(), 3u);
    EXPECT_FALSE(read.IsSystem());
    EXPECT_EQ(read.GetDescription(), L"  spaced  ");
    EXPECT_TRUE(RoundTripsToSameText(changed));
}

TEST(ParameterItem, CopiesCloneTheValueWhileTheConstructorSharesIt)
{
    auto shared = std::make_shared<DoubleValue>(1.0);
    AParameterItem first(L"a", shared, AdParamDef());
    AParameterItem second(L"b", shared, AdParamDef());
    // Both items hold the same DoubleValue, so a store through the first is what the second reads.
    first.SetTypedValue<DoubleValue>(2.0);
    EXPECT_EQ(second.GetTypedValue<DoubleValue>(), 2.0);

    AParameterItem copy(first);
    EXPECT_EQ(copy.GetId(), L"a");
    // The copy has a value object of its own with equal content, which is why the later store of
    // 3.0 leaves it at 2.0.
    EXPECT_NE(copy.GetValue().get(), first.GetValue().get());
    EXPECT_TRUE(copy.GetValue()->IsEqual(*first.GetValue()));
    first.SetTypedValue<DoubleValue>(3.0);
    EXPECT_EQ(copy.GetTypedValue<DoubleValue>(), 2.0);

    // Assigning an item without a value keeps this item's value but takes the id and definition.
    AParameterItem empty;
    empty.GetParamDef().SetCaption(L"caption");
    // Keeping the pointer shows that the assignment leaves the very same object in place, not an
    // equal clone.
    const std::shared_ptr<AValue> kept = copy.GetValue();
    copy = empty;
    EXPECT_EQ(copy.GetValue(), kept);
    EXPECT_TRUE(copy.GetId().empty());
    EXPECT_EQ(copy.GetParamDef().GetCaption(), L"caption");
    EXPECT_FALSE(empty.IsValid());
}

TEST(ParameterItem, SetValueAssignsOnlyADifferentContentOfTheSameType)
{
    LogCapture log;
    // The test keeps its own pointer to the value, so it can read the counter while the item uses
    // the object.
    auto held = std::make_shared<CountingDouble>(1.5);
    AParameterItem item(L"x", held, AdParamDef());

    // The content is equal, so SetValue returns without calling Assign and the count stays at 0.
    item.SetValue(DoubleValue(1.5));
    EXPECT_EQ(held->m_Assigns, 0);
    // New content goes into the object already held. Its address stays the same, so whoever shares
    // the value sees 2.5 too.
    item.SetValue(DoubleValue(2.5));
    EXPECT_EQ(held->m_Assigns, 1);
    EXPECT_EQ(item.GetValue().get(), held.get());
    EXPECT_EQ(held->GetValue(), 2.5);

    // A value of another type is logged and dropped without an exception. SetTypedValue does the
    // same, and the capture adds up, hence the count of 2 after the second call.
    item.SetValue(IntValue(7));
    EXPECT_EQ(log.Count("Different Parameter Type"), 1);
    EXPECT_EQ(held->GetValue(), 2.5);
    item.SetTypedValue<IntValue>(7);
    EXPECT_EQ(log.Count("Different Parameter Type"), 2);
    EXPECT_EQ(held->m_Assigns, 1);

    // Neither setter creates a value for an item that has none. Each logs a message of its own,
    // and the item stays invalid.
    AParameterItem empty;
    empty.SetValue(DoubleValue(1.0));
    EXPECT_EQ(log.Count("Invalid Parameter!"), 1);
    empty.SetTypedValue<DoubleValue>(1.0);
    EXPECT_EQ(log.Count("m_pValue of AParameterItem is NULL!"), 1);
    EXPECT_FALSE(empty.IsValid());
}

TEST(ParameterItem, TypedAccessThrowsOnAMissingOrMismatchedValue)
{
    LogCapture log;
    AParameterItem item = *MakeItem(L"name", std::make_shared<StringValue>(L"text"));
    EXPECT_EQ(item.GetValueType(), AValue::VT_STRING);
    EXPECT_EQ(item.GetStringValue(), L"text");
    // GetTypedValue returns a reference on a non-const item, so content can be written directly,
    // without going through SetValue.
    item.GetTypedValue<StringValue>() = L"changed";
    EXPECT_EQ(item.GetStringValue(), L"changed");

    // Runs one access and demands a runtime_error with exactly this message, so a missing value
    // and a mismatched type cannot be taken for each other.
    const auto expectThrow = [](const std::function<void()>& access, const char* message)
    {
        try
        {
            access();
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), message);
        }
    };
    // A file path holds a wstring too, but is another type.
    expectThrow([&] { item.GetTypedValue<FileUrlValue>(); }, "Mismatch value type");
    expectThrow([&] { item.GetConnectPointValue(); }, "Mismatch value type");

    AParameterItem point = *MakeItem(L"p", std::make_shared<ConnectPointValue>(AMath::Vector3(1, 2, 3)));
    EXPECT_EQ(point.GetConnectPointValue(), AMath::Vector3(1, 2, 3));
    // The connect point was made from a Vector3, yet reading it as a Vector3Value is refused: the
    // type of the value decides, not what it contains.
    expectThrow([&] { point.GetTypedValue<Vector3Value>(); }, "Mismatch value type");

    // Without a value the typed getter both logs and throws, whereas GetValueType logs a different
    // line and returns 0.
    const AParameterItem empty;
    expectThrow([&] { empty.GetStringValue(); }, "m_pValue of AParameterItem is NULL!");
    EXPECT_EQ(log.Count("m_pValue of AParameterItem is NULL!"), 1);
    EXPECT_EQ(empty.GetValueType(), 0);
    EXPECT_EQ(log.Count("Invalid Parameter Item"), 1);
}

TEST(ParameterSet, FilesItemsByIdAndCopiesDeeply)
{
    LogCapture log;
    AParameterItemSet set;
    const auto width = MakeItem(L"Width", std::make_shared<DoubleValue>(1.0));
    EXPECT_TRUE(set.AddParameter(MakeItem(L"b", std::make_shared<IntValue>(2))));
    EXPECT_TRUE(set.AddParameter(width));
    EXPECT_TRUE(set.AddParameter(MakeItem(L"a", std::make_shared<IntValue>(1))));
    // An id already taken is refused and the first item stays filed, so the lookup still gives the
    // width item and not the one holding 9.0.
    EXPECT_FALSE(set.AddParameter(MakeItem(L"Width", std::make_shared<DoubleValue>(9.0))));
    EXPECT_EQ(set.FindParameter(L"Width"), width);
    EXPECT_FALSE(set.AddParameter(nullptr));
    EXPECT_EQ(log.Count("Can't add NULL parameter"), 1);
    EXPECT_EQ(set.GetSize(), 3);

    // Capital letters sort before small ones.
    std::vector<std::wstring> ids;
    // Iteration goes by id, not by the order of adding, which was b, Width, a.
    for (const auto& entry : set)
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"Width", L"a", L"b"}));

    // Lookup respects case, so "width" does not find "Width". Removing an id that is not there
    // changes nothing.
    EXPECT_FALSE(set.FindParameter(L"width"));
    set.RemoveParameter(L"absent");
    EXPECT_EQ(set.GetSize(), 3);

    AParameterItemSet copy;
    // This item is there to be lost: assignment replaces the former contents and does not merge
    // into them.
    copy.AddParameter(MakeItem(L"old", std::make_shared<IntValue>(0)));
    copy = set;
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_FALSE(copy.FindParameter(L"old"));
    EXPECT_NE(copy.FindParameter(L"Width"), width);
    // The copy holds cloned items, so a change made through the original's item leaves the copy at
    // 1.0.
    width->SetTypedValue<DoubleValue>(5.0);
    EXPECT_EQ(copy.FindParameter(L"Width")->GetTypedValue<DoubleValue>(), 1.0);

    // This copy is taken after the change, so it starts from 5.0.
    const AParameterItemSet constructed(set);
    EXPECT_EQ(constructed.FindParameter(L"Width")->GetTypedValue<DoubleValue>(), 5.0);

    set.RemoveParameter(L"a");
    EXPECT_FALSE(set.FindParameter(L"a"));
    set.RemoveAll();
    EXPECT_EQ(set.GetSize(), 0);
    EXPECT_EQ(copy.GetSize(), 3);
}

// The worked example of the object form: one double parameter "Length" = 10.5.
// Iteration reaches the items but cannot replace one, so no caller can file an empty item.
static_assert(!std::is_assignable<decltype((std::declval<AParameterItemSet&>().begin()->second)),
                                  std::shared_ptr<AParameterItem>>::value,
              "the set's iterators must not let a caller store an item");

TEST(ParameterSet, TypedStoreAndAddReportWhatTheyCannotDo)
{
    AParameterItemSet set;
    LogCapture log;
    // AddParameterValue makes the value and the item, files it and returns the filed item. Unlike
    // MakeItem, it leaves the caption empty.
    const std::shared_ptr<AParameterItem> added =
        AParameterItemSet::AddParameterValue<DoubleValue>(set, L"Length", 2.5);
    ASSERT_TRUE(added);
    EXPECT_EQ(set.FindParameter(L"Length"), added);
    EXPECT_EQ(added->GetId(), L"Length");
    EXPECT_EQ(added->GetValueType(), AValue::VT_DOUBLE);
    EXPECT_EQ(added->GetTypedValue<DoubleValue>(), 2.5);
    EXPECT_TRUE(added->GetParamDef().IsSystem());
    EXPECT_EQ(added->GetParamDef().GetCaption(), L"");
    // The id is taken, so the result is null and the double stays filed, even though this call
    // asks for an int.
    EXPECT_FALSE(AParameterItemSet::AddParameterValue<IntValue>(set, L"Length", 1));
    EXPECT_EQ(set.FindParameter(L"Length"), added);

    // The pointer taken before the store shows that SetParameterValue writes into the held value
    // and does not put a new one in its place.
    const std::shared_ptr<AValue> held = added->GetValue();
    EXPECT_TRUE(AParameterItemSet::SetParameterValue<DoubleValue>(set, L"Length", 4.0));
    EXPECT_EQ(added->GetTypedValue<DoubleValue>(), 4.0);
    EXPECT_EQ(added->GetValue(), held);
    // Storing equal content also returns true: the result says that the parameter now has this
    // value, not that it changed.
    EXPECT_TRUE(AParameterItemSet::SetParameterValue<DoubleValue>(set, L"Length", 4.0));
    EXPECT_TRUE(log.Messages().empty());

    EXPECT_FALSE(AParameterItemSet::SetParameterValue<DoubleValue>(set, L"Absent", 1.0));
    set.AddParameter(MakeItem(L"Empty", nullptr));
    EXPECT_FALSE(AParameterItemSet::SetParameterValue<DoubleValue>(set, L"Empty", 1.0));
    // A store of another type changes nothing and says so.
    EXPECT_FALSE(AParameterItemSet::SetParameterValue<IntValue>(set, L"Length", 7));
    // The three refused stores leave one line each, in call order: unknown id, item without a
    // value, value of another type. The refused int 7 leaves the double at 4.0.
    EXPECT_EQ(log.WideMessages(), (std::vector<std::wstring>{L"Invalid Parameter Id!", L"Value is NULL!",
                                                             L"Different Parameter Type"}));
    EXPECT_EQ(added->GetTypedValue<DoubleValue>(), 4.0);
}

TEST(ParameterSet, LengthParameterPrintsAsDocumented)
{
    const auto set = LengthParameterSet();
    ExpectMatchesGolden(ParametersElement(*set), "LengthParameters.xml");

    AParameterItemSet read;
    ASSERT_TRUE(ReadObjectForm(WriteObjectForm(*set, L"Parameters"), read, L"Parameters"));
    ASSERT_EQ(read.GetSize(), 1);
    const auto item = read.FindParameter(L"Length");
    ASSERT_TRUE(item);
    // The set read into was empty, so the item and its value were made from the text. ANumeric3 is
    // the class name a DoubleValue goes by there.
    EXPECT_EQ(item->GetValue()->GetRuntimeClassId().GetName(), L"ANumeric3");
    EXPECT_EQ(item->GetTypedValue<DoubleValue>(), 10.5);
    EXPECT_EQ(item->GetParamDef().GetCaption(), L"Length");
    EXPECT_EQ(ParametersElement(read), LengthParametersElement());
}

TEST(ParameterSet, ReadingMergesIntoTheItemsAlreadyFiled)
{
    AParameterItemSet source;
    source.AddParameter(MakeItem(L"Length", std::make_shared<DoubleValue>(10.5)));
    source.AddParameter(MakeItem(L"Name", std::make_shared<StringValue>(L"new name")));
    const std::string written = WriteObjectForm(source);

    AParameterItemSet target;
    const auto length = MakeItem(L"Length", std::make_shared<DoubleValue>(1.0));
    // The item and its value are both remembered, so the checks can prove that reading updated
    // them in place.
    const std::shared_ptr<AValue> lengthValue = length->GetValue();
    target.AddParameter(length);
    target.AddParameter(MakeItem(L"Kept", std::make_shared<BoolValue>(true)));
    ASSERT_TRUE(ReadObjectForm(written, target));

    // Length is in both sets and counts once. Name comes from the text and Kept was there before,
    // which makes three. An item that the text does not mention is left alone.
    EXPECT_EQ(target.GetSize(), 3);
    EXPECT_EQ(target.FindParameter(L"Length"), length);
    EXPECT_EQ(length->GetValue(), lengthValue);
    EXPECT_EQ(length->GetTypedValue<DoubleValue>(), 10.5);
    EXPECT_EQ(target.FindParameter(L"Name")->GetStringValue(), L"new name");
    EXPECT_TRUE(target.FindParameter(L"Kept")->GetTypedValue<BoolValue>());

    // An item's own value decides how its text is read.
    AParameterItem asInt = *MakeItem(L"Length", std::make_shared<IntValue>(0));
    const std::string lengthItem = WriteObjectForm(*source.FindParameter(L"Length"));
    ASSERT_TRUE(ReadObjectForm(lengthItem, asInt));
    // The item was written from a double of 10.5. The IntValue already held is kept and takes 10,
    // without the fraction.
    EXPECT_EQ(asInt.GetTypedValue<IntValue>(), 10);
}
