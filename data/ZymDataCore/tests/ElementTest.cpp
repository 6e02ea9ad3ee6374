// The element base: defaults, the name parameter protocol, parameter listing, and the undo capture of
// parameter changes; the system ids and the model context.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

using namespace ZymTest;

namespace
{

typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
// Serves to build a "Name" item whose value is not a string.
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;

// Makes an item with a string value and a default definition, since the tests using it depend on
// the id and the value alone.
std::shared_ptr<AParameterItem> StringItem(const std::wstring& id, const std::wstring& text)
{
    return std::make_shared<AParameterItem>(id, std::make_shared<StringValue>(text), AdParamDef());
}

} // namespace

TEST(Element, NewElementAndIdsHaveTheirDefaults)
{
    AElement element;
    EXPECT_EQ(long(element.GetId()), -1);
    EXPECT_EQ(element.GetDocument(), nullptr);
    EXPECT_EQ(element.GetName(), L"");
    EXPECT_EQ(AElement::Name, L"Name");
    EXPECT_EQ(AElement::Id, L"Id");
    EXPECT_EQ(AElement::FoundationGroup, L"FoundationGroup");

    EXPECT_EQ(long(ASystemId::DBViewTable), -100);
    EXPECT_EQ(long(ASystemId::StyleElementTable), -101);
    EXPECT_EQ(long(ASystemId::InstanceElementTable), -102);
    EXPECT_EQ(long(ASystemId::TypeElementTable), -103);

    AModelContext context;
    EXPECT_EQ(context.GetFirstFlag(), 1);
    EXPECT_EQ(context.GetSecondFlag(), 1);
    AModelContext changed;
    changed.SetFirstFlag(3);
    // Assignment carries the changed flag over, and the flag that was not touched keeps its
    // default of 1.
    context = changed;
    EXPECT_EQ(context.GetFirstFlag(), 3);
    EXPECT_EQ(context.GetSecondFlag(), 1);
}

TEST(Element, CopiesShareTheDocument)
{
    ADocument document;
    auto element = std::make_shared<AElement>();
    element->SetName(L"Box");
    document.AddElement(element, false);
    // Construction and assignment are separate operations, so each is checked. Both results take
    // over id, document and name, although neither is filed in the document.
    AElement copy(*element);
    AElement assigned;
    assigned = *element;
    for (const AElement* e : {&copy, &assigned})
    {
        EXPECT_EQ(long(e->GetId()), 100001);
        EXPECT_EQ(e->GetDocument(), &document);
        EXPECT_EQ(e->GetName(), L"Box");
    }
}

// The name protocol of the element base. Each case starts from an element named "Box" (in a document
// or free-standing), changes the name by SetName or SetParameter, and then asks for the hints of the
// item and regenerates through the document with them.
struct NameCase
{
    std::string name;
    // Selects SetName with the value instead of SetParameter with the item. The item is still
    // built in that case and used for the hint and the regeneration.
    bool viaSetName;
    std::wstring itemId;
    std::wstring value;
    bool inDocument;
    bool result; // of SetParameter
    std::wstring nameAfter;
    // What the undo capture asked before the change: "Name=<old name>".
    std::vector<std::wstring> asked;
    // The hint belongs to the item's id, not to an actual change: it is 1 for "Name" even when the
    // name stays equal, and 0 for any other id used here.
    unsigned int hint;
};

// Two conditions decide whether the old name is recorded: the value must differ and the element
// must be in a document. Setting "Box" on "Box" asks nothing, and neither does "Lid" on a
// free-standing element. Ids are compared exactly, so "name" is refused and the name stays.
const NameCase kNameCases[] = {
    {"SetNameEqual", true, L"Name", L"Box", true, true, L"Box", {}, 1},
    {"SetNameNew", true, L"Name", L"Lid", true, true, L"Lid", {L"Name=Box"}, 1},
    {"SetNameNewFreeStanding", true, L"Name", L"Lid", false, true, L"Lid", {}, 1},
    {"SetParameterEqual", false, L"Name", L"Box", true, true, L"Box", {}, 1},
    {"SetParameterNew", false, L"Name", L"Lid", true, true, L"Lid", {L"Name=Box"}, 1},
    {"SetParameterNewFreeStanding", false, L"Name", L"Lid", false, true, L"Lid", {}, 1},
    {"OtherId", false, L"Label", L"Lid", true, false, L"Box", {}, 0},
    {"IdDiffersInCase", false, L"name", L"Lid", true, false, L"Box", {}, 0},
    {"DeclaredIdOfNoParameter", false, L"Id", L"Lid", true, false, L"Box", {}, 0},
};

class NameProtocol : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(NameProtocol, ChangesRecordsAndHints)
{
    const NameCase& c = GetParam();
    ADocument document;
    auto element = std::make_shared<ProbeElement>();
    // The name is set before the element gets a document, so this first change asks for nothing
    // and the list of questions starts empty.
    element->SetName(L"Box");
    if (c.inDocument)
    {
        ASSERT_EQ(long(document.AddElement(element, false)), 100001);
    }
    EventRecorder events(&document);
    LogCapture log;
    // The change has to happen inside a started transaction, whose group then receives the undo
    // item that is inspected below.
    AUndoTransaction transaction(&document, L"Modify Parameter");
    transaction.Start();

    const std::shared_ptr<AParameterItem> item = StringItem(c.itemId, c.value);
    if (c.viaSetName)
        element->SetName(c.value);
    else
        EXPECT_EQ(element->SetParameter(item), c.result);
    EXPECT_EQ(element->GetName(), c.nameAfter);
    EXPECT_EQ(element->asked, c.asked);
    EXPECT_TRUE(LoggedExactly(log, {}));
    // A recorded change is one modify item holding the old name and the name's hint.
    const AUndoItemGroup::ItemList& recorded = transaction.GetUndoGroup()->GetItems();
    // Each question of the undo capture corresponds to one recorded item, so both counts are 0 or
    // both are 1 in these cases.
    ASSERT_EQ(recorded.size(), c.asked.size());
    if (!recorded.empty())
    {
        const auto* modify = dynamic_cast<const AUndoModifyElement*>(recorded.front().get());
        ASSERT_NE(modify, nullptr);
        EXPECT_EQ(long(modify->GetElementId()), 100001);
        EXPECT_EQ(modify->GetHints(), 1u);
        // The item holds the value from before the change, which is what an undo has to put back.
        EXPECT_EQ(modify->GetItem()->GetStringValue(), L"Box");
    }
    transaction.Commit();

    EXPECT_EQ(element->GetRegenHint(item), c.hint);
    if (!c.inDocument)
        return;
    // The result is 1 both for a hint of 0, where nothing happens, and for a hint of 1, where the
    // element is regenerated alone. The branches below tell the two apart.
    EXPECT_EQ(document.RegenElement(element, item), 1);
    if (c.hint == 0)
    {
        EXPECT_TRUE(element->regenerations.empty());
        EXPECT_TRUE(events.Lines().empty());
    }
    else
    {
        EXPECT_EQ(element->regenerations, std::vector<unsigned int>{c.hint});
        // This is the only line since the recorder was attached, so neither the name change nor
        // the commit raised an event that it records.
        EXPECT_EQ(events.Lines(), std::vector<std::string>{"update 100001 1"});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NameProtocol, ::testing::ValuesIn(kNameCases), CaseName());

TEST(Element, GetParameterBuildsAFreshNameItem)
{
    AElement element;
    element.SetName(L"Box");
    const std::shared_ptr<AParameterItem> item = element.GetParameter(L"Name");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId(), L"Name");
    EXPECT_EQ(item->GetValueType(), AValue::VT_STRING);
    EXPECT_EQ(item->GetStringValue(), L"Box");
    EXPECT_EQ(item->GetParamDef().GetCaption(), L"");
    EXPECT_EQ(item->GetParamDef().GetGroupId(), L"");
    // The first item is still held, so a second one at another address really is a new object.
    EXPECT_NE(element.GetParameter(L"Name"), item);
    // The item is a snapshot: changing it does not reach the element. A new name has to go through
    // SetName or SetParameter.
    item->SetTypedValue<StringValue>(L"Changed");
    EXPECT_EQ(element.GetName(), L"Box");
    // GetParameter answers "Name" but not the group, although ListParameters does list the group,
    // and not the declared "Id" either.
    EXPECT_EQ(element.GetParameter(L"FoundationGroup"), nullptr);
    EXPECT_EQ(element.GetParameter(L"Id"), nullptr);
}

// A "Name" item of the wrong form is refused with an assertion instead of the string accessor's
// exception, and the name stays.
TEST(Element, SetParameterRefusesANameItemOfTheWrongForm)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<AParameterItem> item;
        const char* message;
    };
    const Case cases[] = {
        {"integer value",
         std::make_shared<AParameterItem>(L"Name", std::make_shared<IntValue>(5), AdParamDef()),
         "Mismatch value type"},
        {"no value", std::make_shared<AParameterItem>(L"Name", nullptr, AdParamDef()),
         "m_pValue of AParameterItem is NULL!"},
        {"no item", nullptr, "Invalid Parameter!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ADocument document;
        auto element = std::make_shared<ProbeElement>();
        element->SetName(L"Box");
        document.AddElement(element, false);
        LogCapture log;
        // Starts as true, so that a call that throws before giving a result also fails the check
        // below.
        bool result = true;
        EXPECT_NO_THROW(result = element->SetParameter(c.item));
        EXPECT_TRUE(FailedWith(!result, log, {c.message}));
        EXPECT_EQ(element->GetName(), L"Box");
        // The item is refused before the undo capture asks for the old name, so a bad item leaves
        // no trace in the undo record.
        EXPECT_TRUE(element->asked.empty());
    }
}

TEST(Element, ListParametersAddsTheFoundationGroupAndTheName)
{
    AElement element;
    element.SetName(L"Box");
    auto set = std::make_shared<AParameterItemSet>();
    element.ListParameters(set);
    ASSERT_EQ(set->GetSize(), 2);

    const std::shared_ptr<AParameterItem> group = set->FindParameter(L"FoundationGroup");
    ASSERT_NE(group, nullptr);
    // The group is an ordinary item with an empty string value, and the flag in its definition is
    // what makes it a group. The name refers to it by carrying its id as group id.
    EXPECT_EQ(group->GetStringValue(), L"");
    EXPECT_TRUE(group->GetParamDef().IsGroup());
    EXPECT_TRUE(group->GetParamDef().IsVisible());
    EXPECT_EQ(group->GetParamDef().GetCaption(), L"Foundation");
    EXPECT_EQ(group->GetParamDef().GetGroupId(), L"");

    const std::shared_ptr<AParameterItem> name = set->FindParameter(L"Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetStringValue(), L"Box");
    EXPECT_FALSE(name->GetParamDef().IsGroup());
    EXPECT_TRUE(name->GetParamDef().IsVisible());
    // Caption and group are filled in for the listing. The item that GetParameter returns for the
    // same name has both empty.
    EXPECT_EQ(name->GetParamDef().GetCaption(), L"Name");
    EXPECT_EQ(name->GetParamDef().GetGroupId(), L"FoundationGroup");
    // The rest of the definition keeps its defaults.
    EXPECT_FALSE(name->GetParamDef().IsReadOnly());
    EXPECT_TRUE(name->GetParamDef().IsSystem());
}

// A set that already holds the ids (listed before, or by another element) ends up showing this
// element; its other items stay and nothing is reported.
TEST(Element, ListParametersIntoAFilledSetShowsThisElement)
{
    AElement first;
    first.SetName(L"Old");
    AElement second;
    second.SetName(L"New");
    auto set = std::make_shared<AParameterItemSet>();
    set->AddParameter(StringItem(L"Other", L"kept"));
    // The set now holds three items: "Other", the group and the name "Old". Listing the second
    // element must replace the last two, so the size stays at 3 rather than growing to 5.
    first.ListParameters(set);

    LogCapture log;
    second.ListParameters(set);
    EXPECT_TRUE(LoggedExactly(log, {}));
    ASSERT_EQ(set->GetSize(), 3);
    EXPECT_EQ(set->FindParameter(L"Name")->GetStringValue(), L"New");
    EXPECT_EQ(set->FindParameter(L"Name")->GetParamDef().GetGroupId(), L"FoundationGroup");
    EXPECT_TRUE(set->FindParameter(L"FoundationGroup")->GetParamDef().IsGroup());
    EXPECT_EQ(set->FindParameter(L"Other")->GetStringValue(), L"kept");

    std::shared_ptr<AParameterItemSet> none;
    second.ListParameters(none);
    // The log was empty up to here, so it needs no clearing, and the one message is due to the
    // missing set.
    EXPECT_TRUE(LoggedExactly(log, {"Parameter set is NULL!"}, LOG_CRITICAL));
}

// A change of a parameter the element does not answer is reported and still happens; a free-standing
// element asks nothing.
TEST(Element, PreModifyOfAnUnknownParameterAsserts)
{
    ADocument document;
    auto element = std::make_shared<ProbeElement>();
    document.AddElement(element, false);
    LogCapture log;
    element->Modify(L"Label", 2);
    EXPECT_TRUE(LoggedExactly(log, {"Can't find parameter!"}, LOG_CRITICAL));
    // The capture did ask for the old value and got no item, which is what the assertion reports.
    EXPECT_EQ(element->asked, std::vector<std::wstring>{L"Label=<none>"});

    // Without a document there is no undo record to fill, so the same unknown id causes neither a
    // question nor a message.
    ProbeElement freeStanding;
    log.Clear();
    freeStanding.Modify(L"Label", 2);
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_TRUE(freeStanding.asked.empty());
}

// The concrete classes of the document model are made by name; abstract bases are not filed.
TEST(Element, ClassFactoryMakesTheConcreteClassesByName)
{
    for (const wchar_t* name :
         {L"ADBView", L"ADBViewTable", L"ADocument", L"AElement", L"AViewState", L"AInstanceElementTable",
          L"AStyleElementTable", L"ATypeElementTable", L"AGenericElement", L"ATypeElement"})
    {
        // CreateObject returns a plain pointer that the caller owns, so it is wrapped at once and
        // freed even when an assertion ends the test.
        const std::unique_ptr<AObject> object(AObject::CreateObject(name));
        ASSERT_NE(object, nullptr) << name;
        // Comparing the name of the runtime class shows that the object is of the requested class
        // itself and not of a base class.
        EXPECT_EQ(object->GetRuntimeClassId().GetName(), name);
    }
    // For a name it does not know the factory gives null instead of throwing. Of the three element
    // families, ATypeElement can be made by name, while the style and instance bases cannot.
    for (const wchar_t* name : {L"AElementTable", L"AStyleElement", L"AInstanceElement"})
        EXPECT_EQ(std::unique_ptr<AObject>(AObject::CreateObject(name)), nullptr) << name;
}
