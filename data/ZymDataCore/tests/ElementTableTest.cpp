// Element tables: defaults, the membership tests of the four system tables and their XML form.
#include "DataCoreTestUtil.h"

#include <ZymDataCore/ADBViewTable.h>
#include <ZymDataCore/AInstanceElementTable.h>
#include <ZymDataCore/AStyleElementTable.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/ATypeElementTable.h>
#include <ZymTestSupport/CaseName.h>

#include <functional>

using namespace ZymTest;

namespace
{

// The four system tables in id order, each with an element it accepts.
struct SystemTable
{
    AObjectId id;
    // Makes a fresh, empty table on each call, so that no check sees ids left by another.
    std::function<std::shared_ptr<AElementTable>()> make;
    // Makes an element this table accepts. The membership test uses it to place an id in a table
    // that rejects the element under test.
    std::function<std::shared_ptr<AElement>()> member;
};

// The list is built on the first call, from a running test, so the system ids are read then and
// not during the initialisation of this file's globals.
const std::vector<SystemTable>& SystemTables()
{
    static const std::vector<SystemTable> s_Tables = {
        {ASystemId::TypeElementTable, [] { return std::make_shared<ATypeElementTable>(); },
         [] { return std::make_shared<ProbeType>(); }},
        {ASystemId::InstanceElementTable, [] { return std::make_shared<AInstanceElementTable>(); },
         [] { return std::make_shared<ProbeInstance>(); }},
        {ASystemId::StyleElementTable, [] { return std::make_shared<AStyleElementTable>(); },
         [] { return std::make_shared<ProbeStyle>(); }},
        {ASystemId::DBViewTable, [] { return std::make_shared<ADBViewTable>(); },
         [] { return std::make_shared<ADBView>(); }},
    };
    return s_Tables;
}

} // namespace

// A table class does not bring its fixed id with it. A table made on its own has -1 and no
// document, while the tables of a new document already carry -103 to -100.
TEST(ElementTable, NewTablesHaveTheirDefaults)
{
    for (const SystemTable& t : SystemTables())
    {
        const std::shared_ptr<AElementTable> table = t.make();
        EXPECT_EQ(long(table->GetId()), -1);
        EXPECT_EQ(table->GetName(), L"NoName");
        EXPECT_EQ(table->GetDocument(), nullptr);
        EXPECT_TRUE(table->GetElementIds().empty());
    }
}

// Which system tables take an element of each kind. Per table: TryAdd lists exactly the accepted
// elements; TryRemove of an accepted element erases its id, and of a rejected element leaves the
// set alone even when a member holds the same id. A document files the element in the same tables.
struct MembershipCase
{
    std::string name;
    std::function<std::shared_ptr<AElement>()> make;
    // The ids of the accepting tables.
    std::set<long> tables;
};

// The two subclass rows show that a table accepts whatever derives from its family, not one exact
// class. The plain element belongs to no family and is found by its id alone.
const MembershipCase kMembershipCases[] = {
    {"PlainElement", [] { return std::make_shared<AElement>(); }, {}},
    {"DatabaseView", [] { return std::make_shared<ADBView>(); }, {-100}},
    {"DatabaseViewSubclass", [] { return std::make_shared<ProbeSubView>(); }, {-100}},
    {"StyleElement", [] { return std::make_shared<ProbeStyle>(); }, {-101}},
    {"InstanceElement", [] { return std::make_shared<ProbeInstance>(); }, {-102}},
    {"TypeElement", [] { return std::make_shared<ProbeType>(); }, {-103}},
    {"TypeElementSubclass", [] { return std::make_shared<ProbeSubType>(); }, {-103}},
};

class Membership : public ::testing::TestWithParam<MembershipCase>
{
};

TEST_P(Membership, TablesTakeTheirFamilyOnly)
{
    const MembershipCase& c = GetParam();
    for (const SystemTable& t : SystemTables())
    {
        SCOPED_TRACE(long(t.id));
        const bool accepted = c.tables.count(t.id) != 0;
        // Element and table are made anew for each system table, so nothing carries over from one
        // round to the next.
        const std::shared_ptr<AElement> element = c.make();
        element->SetId(100007);
        const std::shared_ptr<AElementTable> table = t.make();

        table->TryAdd(element);
        // Adding twice must change nothing: the table keeps a set of ids, so 100007 appears once
        // or, if rejected, not at all.
        table->TryAdd(element);
        EXPECT_EQ(table->GetElementIds(), accepted ? std::set<AObjectId>{100007} : std::set<AObjectId>{});

        const std::shared_ptr<AElement> member = t.member();
        member->SetId(100007);
        // In an accepting table the id is already there, so the set goes from {100007} to {100007}
        // and the removal empties it. In a rejecting table the member brings the id in, and the
        // removal leaves {100007}. So TryRemove looks at the kind of element and not just at its
        // id.
        table->TryAdd(member);
        table->TryRemove(element);
        EXPECT_EQ(table->GetElementIds(), accepted ? std::set<AObjectId>{} : std::set<AObjectId>{100007});
    }

    ADocument document;
    const std::shared_ptr<AElement> element = c.make();
    // New is not called here, so the view table starts empty and the element gets 100001. A
    // database view from New would take that number and appear in the list of table -100.
    ASSERT_EQ(long(document.AddElement(element, false)), 100001);
    for (const SystemTable& t : SystemTables())
        EXPECT_EQ(TableIds(document, t.id), c.tables.count(t.id) ? "100001" : "") << long(t.id);
    document.RemoveElement(100001, false);
    for (const SystemTable& t : SystemTables())
        EXPECT_EQ(TableIds(document, t.id), "") << long(t.id);
}

INSTANTIATE_TEST_SUITE_P(Table, Membership, ::testing::ValuesIn(kMembershipCases), CaseName());

TEST(ElementTable, XmlFormListsIdNameAndMembersThenTheTableClass)
{
    ATypeElementTable table;
    table.SetId(ASystemId::TypeElementTable);
    auto type = std::make_shared<ProbeType>();
    type->SetId(100002);
    table.TryAdd(type);
    // One element serves for two entries. The table stores the id as it was at the time of TryAdd,
    // so the change to 100011 leaves 100002 in place and the second call adds a new id.
    type->SetId(100011);
    table.TryAdd(type);
    const std::string text = ObjectText(table);
    // Each class of the hierarchy writes its own part, base class first, and a class without data
    // of its own writes an empty one. The ids appear in ascending order because they come from a
    // set.
    EXPECT_EQ(text, std::string(kXmlDeclaration) +
                        "<Root><Object type=\"ATypeElementTable\">"
                        "<AObject/><AElementTable><m_ObjectId type=\"AObjectId\">-103</m_ObjectId>"
                        "<m_Name type=\"AString\">NoName</m_Name><m_ElementIds type=\"set\">"
                        "<Item type=\"AObjectId\">100002</Item><Item type=\"AObjectId\">100011</Item>"
                        "</m_ElementIds></AElementTable><ATypeElementTable/></Object></Root>");
    ATypeElementTable read;
    // The table read into starts with id -1 and no members, so an equal text afterwards shows that
    // id, name and members all came from the XML.
    ASSERT_TRUE(ReadObjectText(text, read));
    EXPECT_EQ(ObjectText(read), text);
}
