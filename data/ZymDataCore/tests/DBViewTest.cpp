// Database views and view states: defaults, visible ids, renumbering, parameters and XML form.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymTestSupport/CaseName.h>

using namespace ZymTest;

// Checks ADBView on its own, with no document behind it: defaults, copying, parameters,
// renumbering of visible ids and the XML form. Each test builds a view on the stack, changes it
// through its setters and compares what the getters return. Renumbering runs from a table of
// cases. The XML test compares the exact text, then reads that text into a fresh view, so writer
// and reader must agree.
TEST(DBView, NewViewHasItsDefaultsAndCopiesKeepEverything)
{
    ADBView view;
    EXPECT_EQ(long(view.GetId()), -1);
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_EQ(view.GetName(), L"");
    EXPECT_TRUE(view.GetAllInstance().empty());
    EXPECT_EQ(view.GetViewState().GetPickMode(), 15);
    EXPECT_EQ(view.GetViewState().GetDisplayMode(), 15);
    EXPECT_EQ(view.GetViewAspect(), 0);

    view.SetName(L"Main");
    view.AddInstance(100004);
    // The repeated 100004 collapses in the set, and removing 100009, which was not added, must
    // change nothing; 100002 and 100004 remain.
    view.AddInstance(100004);
    view.AddInstance(100002);
    view.RemoveInstance(100009);
    view.GetViewStateForWrite().SetPickMode(3);
    view.GetViewStateForWrite().SetDisplayMode(0x21);
    view.SetViewAspect(2);
    EXPECT_EQ(view.GetAllInstance(), (std::set<AObjectId>{100002, 100004}));

    ADBView copy(view);
    ADBView assigned;
    assigned = view;
    // Copy construction and assignment are separate operations, so a field forgotten in either one
    // shows up here.
    for (const ADBView* v : {&copy, &assigned})
    {
        EXPECT_EQ(v->GetName(), L"Main");
        EXPECT_EQ(v->GetAllInstance(), (std::set<AObjectId>{100002, 100004}));
        EXPECT_EQ(v->GetViewState().GetPickMode(), 3);
        EXPECT_EQ(v->GetViewState().GetDisplayMode(), 0x21);
        EXPECT_EQ(v->GetViewAspect(), 2);
    }
    view.RemoveInstance(100004);
    EXPECT_EQ(view.GetAllInstance(), std::set<AObjectId>{100002});
}

TEST(DBView, HasOnlyTheBaseParameters)
{
    ADBView view;
    view.SetName(L"Main");
    auto set = std::make_shared<AParameterItemSet>();
    view.ListParameters(set);
    // The base's two parameters are the whole list: visible ids, filters and aspect are not
    // offered. A wrong size ends the test before the lookups below.
    ASSERT_EQ(set->GetSize(), 2);
    EXPECT_NE(set->FindParameter(L"FoundationGroup"), nullptr);
    EXPECT_EQ(set->FindParameter(L"Name")->GetStringValue(), L"Main");
    EXPECT_EQ(view.GetRegenHint(view.GetParameter(L"Name")), 1u);
}

// Renumbering keeps the ids the map holds and drops the others: in the document the view moves to,
// an unmapped number would name another element.
struct RemapCase
{
    std::string name;
    std::set<AObjectId> before;
    std::map<AObjectId, AObjectId> idMap;
    std::set<AObjectId> after;
};

// In AllMapped the map also holds 100009, which the view lacks, so 100012 must not appear. In
// TwoOntoOne both ids become 100010 and the set keeps one.
const RemapCase kRemapCases[] = {
    {"OneMapped", {100002}, {{100002, 100010}}, {100010}},
    {"AllMapped", {100002, 100003}, {{100002, 100011}, {100003, 100010}, {100009, 100012}}, {100010, 100011}},
    {"UnmappedIdDropped", {100002, 100003, 100004}, {{100003, 100020}}, {100020}},
    {"EmptyMap", {100002}, {}, {}},
    {"TwoOntoOne", {100002, 100003}, {{100002, 100010}, {100003, 100010}}, {100010}},
    {"EmptySet", {}, {{100002, 100010}}, {}},
};

class DBViewRemap : public ::testing::TestWithParam<RemapCase>
{
};

TEST_P(DBViewRemap, KeepsMappedIdsAndNeverThrows)
{
    const RemapCase& c = GetParam();
    ADBView view;
    for (const AObjectId& id : c.before)
        view.AddInstance(id);
    // An id without an entry is dropped quietly; a lookup that throws on a missing key would fail
    // UnmappedIdDropped and EmptyMap.
    EXPECT_NO_THROW(view.RemapElementId(c.idMap));
    EXPECT_EQ(view.GetAllInstance(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, DBViewRemap, ::testing::ValuesIn(kRemapCases), CaseName());

TEST(DBView, XmlFormRoundTripsEveryField)
{
    ADBView view;
    view.SetId(100001);
    view.SetName(L"Vue \u00e9");
    // Added in descending order, yet expected in the text as 100002, 100003, because a std::set
    // iterates in ascending order.
    view.AddInstance(100003);
    view.AddInstance(100002);
    view.GetViewStateForWrite().SetPickMode(1);
    view.GetViewStateForWrite().SetDisplayMode(0x31);
    view.SetViewAspect(-4);
    const std::string text = ObjectText(view);
    // The accented letter is expected as the UTF-8 bytes c3 a9, and the mask 0x31 as decimal 49.
    EXPECT_EQ(
        text,
        std::string(kXmlDeclaration) +
            "<Root><Object type=\"ADBView\"><AObject/>"
            "<AElement><m_ObjectId type=\"AObjectId\">100001</m_ObjectId>"
            "<m_Name type=\"AString\">Vue \xc3\xa9</m_Name></AElement><ADBView>"
            "<m_VisElemIds type=\"set\"><Item type=\"AObjectId\">100002</Item>"
            "<Item type=\"AObjectId\">100003</Item></m_VisElemIds>"
            "<m_ViewState type=\"AViewState\"><AObject/><AViewState>"
            "<m_PickFilter type=\"int\">1</m_PickFilter><m_DisplayFilter type=\"int\">49</m_DisplayFilter>"
            "</AViewState></m_ViewState><m_ViewAspect type=\"int\">-4</m_ViewAspect></ADBView>"
            "</Object></Root>");

    ADBView read;
    ASSERT_TRUE(ReadObjectText(text, read));
    EXPECT_EQ(long(read.GetId()), 100001);
    EXPECT_EQ(read.GetName(), L"Vue \u00e9");
    EXPECT_EQ(read.GetAllInstance(), (std::set<AObjectId>{100002, 100003}));
    EXPECT_EQ(read.GetViewState().GetPickMode(), 1);
    EXPECT_EQ(read.GetViewState().GetDisplayMode(), 0x31);
    EXPECT_EQ(read.GetViewAspect(), -4);
    // The document pointer is not part of the XML form, so a view read from text belongs to no
    // document.
    EXPECT_EQ(read.GetDocument(), nullptr);
}
