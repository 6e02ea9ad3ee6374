// The XML object form: member elements, type names, text forms, containers and merge-on-read.
#include "DataTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Checks the XML text of test objects in both directions against literal strings. Builders at the
// top compose expected text, one element per class level with the base class first; FullRecord and
// FullRecordText hold the same data as an object and as text. MemberText and ReadMember narrow the
// work to a single member called m inside a root R, while the larger tests pass documents framed
// by kHead and kTail to ReadObjectForm. Several tests read into objects that already hold data,
// which shows what a read replaces, merges, appends or leaves alone.
const std::string kHead = "<?xml Version=\"1.0\" encoding=\"utf-8\"?><Root>";
const std::string kTail = "</Root>";

// The arguments are pasted in as they are, so a caller passes text that is already escaped and
// numbers spelled as the writer prints them: a weight of 2.0 has to be given as "2".
std::string ChildForm(const std::string& name, const std::string& weight)
{
    return "<AObject/><ATestChild><m_Name type=\"AString\">" + name + "</m_Name><m_Weight type=\"double\">" +
           weight + "</m_Weight></ATestChild>";
}

// A leaf's text is a child's text plus one more sibling element for its own level. This is why an
// ATestChild can read a leaf's text: the first two elements are the ones it knows.
std::string LeafForm(const std::string& name, const std::string& weight, const std::string& depth)
{
    return ChildForm(name, weight) + "<ATestLeaf><m_Depth type=\"int\">" + depth + "</m_Depth></ATestLeaf>";
}

// Must be kept in step with FullRecordText, which spells out the same values. Every call makes new
// child objects, so two records from here share no pointers and have to be compared by content.
ATestRecord FullRecord()
{
    ATestRecord record;
    // Covers the characters that need escaping in XML as well as two that need more than one byte
    // in UTF-8.
    record.m_Text = L"a<b & \"c\" \u00e9\u4e2d";
    record.m_Flag = true;
    record.m_Count = -42;
    // The largest 32-bit unsigned value. It is written under the type name int and appears in the
    // text as -1.
    record.m_Mask = 4294967295u;
    record.m_Ratio = 2.5;
    record.m_Scale = 0.5f;
    record.m_Position = AMath::Vector3(1.0, -2.5, 1e6);
    record.m_Colour = AMath::ColourValue(1.0f, 0.5f, 0.25f, 1.0f);
    record.m_Ref = AObjectId(7);
    record.m_Kind = KIND_SQUARE;
    record.m_pChild = std::make_shared<ATestChild>(L"solo", 1.5);
    // Key b goes in before key a, yet the map keeps its keys sorted, so the expected text lists a
    // first. The values mix both classes to show that the type name written is that of the object,
    // not of the declared pointer.
    record.m_Children[L"b"] = std::make_shared<ATestLeaf>(L"leaf", 2.0, 3);
    record.m_Children[L"a"] = std::make_shared<ATestChild>(L"first", 0.125);
    record.m_Items = {std::make_shared<ATestChild>(L"x", -1.0), std::make_shared<ATestLeaf>(L"y", 4.0, 1)};
    // 0.1 has no exact binary form, so the equality check after reading needs the short text 0.1
    // to come back as the very same double.
    record.m_Values = {0.1, -3.0};
    record.m_Names = {L"two words", L"\u00fc"};
    // The set sorts these, so -1 stands before 3 in the text.
    record.m_Ids = {3, -1};
    return record;
}

// The exact bytes expected for FullRecord, without any line breaks or indentation between
// elements. Non-ASCII characters are given as UTF-8 bytes: C3 A9 is U+00E9 and E4 B8 AD is U+4E2D.
// Three container shapes appear: a map item holds a Key and a Value, a vector or list item holds a
// Value, and a set item holds its number directly.
const std::string& FullRecordText()
{
    static const std::string text =
        kHead + "<Object type=\"ATestRecord\"><AObject/><ATestRecord>" +
        "<m_Text type=\"AString\">a&lt;b &amp; &quot;c&quot; \xC3\xA9\xE4\xB8\xAD</m_Text>" +
        "<m_Flag type=\"bool\">1</m_Flag>" + "<m_Count type=\"int\">-42</m_Count>" +
        "<m_Mask type=\"int\">-1</m_Mask>" + "<m_Ratio type=\"double\">2.5</m_Ratio>" +
        "<m_Scale type=\"float\">0.5</m_Scale>" + "<m_Position type=\"Vector3\">1 -2.5 1e+06</m_Position>" +
        "<m_Colour type=\"ColorValue\">1 0.5 0.25 1</m_Colour>" + "<m_Ref type=\"AObjectId\">7</m_Ref>" +
        "<m_Kind type=\"int\">2</m_Kind>" + "<m_pChild type=\"ATestChild\">" + ChildForm("solo", "1.5") +
        "</m_pChild>" + "<m_Children type=\"map\">" +
        "<Item><Key type=\"AString\">a</Key><Value type=\"ATestChild\">" + ChildForm("first", "0.125") +
        "</Value></Item>" + "<Item><Key type=\"AString\">b</Key><Value type=\"ATestLeaf\">" +
        LeafForm("leaf", "2", "3") + "</Value></Item>" + "</m_Children>" + "<m_Items type=\"vector\">" +
        "<Item><Value type=\"ATestChild\">" + ChildForm("x", "-1") + "</Value></Item>" +
        "<Item><Value type=\"ATestLeaf\">" + LeafForm("y", "4", "1") + "</Value></Item>" + "</m_Items>" +
        "<m_Values type=\"vector\"><Item><Value type=\"double\">0.1</Value></Item>" +
        "<Item><Value type=\"double\">-3</Value></Item></m_Values>" +
        "<m_Names type=\"list\"><Item><Value type=\"AString\">two words</Value></Item>" +
        "<Item><Value type=\"AString\">\xC3\xBC</Value></Item></m_Names>" +
        "<m_Ids type=\"set\"><Item type=\"int\">-1</Item><Item type=\"int\">3</Item></m_Ids>" +
        "</ATestRecord></Object>" + kTail;
    return text;
}

// Takes the expected object by base reference so that one helper serves both classes; the class
// names are compared first because equal members alone would let a leaf pass for a child.
void ExpectSameChild(const std::shared_ptr<ATestChild>& actual, const ATestChild& expected)
{
    // A failed ASSERT returns from this helper only. It protects the dereferences below, but the
    // calling test carries on.
    ASSERT_TRUE(actual);
    EXPECT_EQ(DataTypeName(*actual), DataTypeName(expected));
    EXPECT_EQ(actual->m_Name, expected.m_Name);
    EXPECT_EQ(actual->m_Weight, expected.m_Weight);
    // The pointer cast gives null for a plain child, which then has no depth to compare.
    const ATestLeaf* expectedLeaf = dynamic_cast<const ATestLeaf*>(&expected);
    if (expectedLeaf)
    {
        // The reference cast throws std::bad_cast when actual is not a leaf, since the name check
        // above records a mismatch without stopping.
        EXPECT_EQ(dynamic_cast<const ATestLeaf&>(*actual).m_Depth, expectedLeaf->m_Depth);
    }
}

// Expects every pointer in the expected record to be filled, as each is dereferenced without a
// check. Pointers are compared by what they point to, the other members directly.
void ExpectSameRecord(const ATestRecord& actual, const ATestRecord& expected)
{
    EXPECT_EQ(actual.m_Text, expected.m_Text);
    EXPECT_EQ(actual.m_Flag, expected.m_Flag);
    EXPECT_EQ(actual.m_Count, expected.m_Count);
    EXPECT_EQ(actual.m_Mask, expected.m_Mask);
    EXPECT_EQ(actual.m_Ratio, expected.m_Ratio);
    EXPECT_EQ(actual.m_Scale, expected.m_Scale);
    EXPECT_EQ(actual.m_Position, expected.m_Position);
    EXPECT_EQ(actual.m_Colour, expected.m_Colour);
    EXPECT_TRUE(actual.m_Ref == expected.m_Ref);
    EXPECT_EQ(actual.m_Kind, expected.m_Kind);
    ExpectSameChild(actual.m_pChild, *expected.m_pChild);
    // Equal sizes together with a lookup of each expected key also rule out extra keys. A key that
    // is absent makes at() throw.
    ASSERT_EQ(actual.m_Children.size(), expected.m_Children.size());
    for (const auto& entry : expected.m_Children)
        ExpectSameChild(actual.m_Children.at(entry.first), *entry.second);
    // Without this stop, a shorter vector would be indexed past its end in the loop below.
    ASSERT_EQ(actual.m_Items.size(), expected.m_Items.size());
    for (size_t i = 0; i < expected.m_Items.size(); ++i)
        ExpectSameChild(actual.m_Items[i], *expected.m_Items[i]);
    EXPECT_EQ(actual.m_Values, expected.m_Values);
    EXPECT_EQ(actual.m_Names, expected.m_Names);
    EXPECT_EQ(actual.m_Ids, expected.m_Ids);
}

// The printed element of one plain member.
template <class T> std::string MemberText(const T& value)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    AOStreamXML out(xml);
    out.Initialize(L"R");
    SerializeMember(out, L"m", &value);
    out.Pop();
    const std::string printed = Printed(xml);
    // Cuts off the root: three characters for its opening tag and four for its closing tag, seven
    // in all. With the bool true the whole text has 27 characters, and the 20 from position 3 on
    // are the member's element. Another root name would need other numbers.
    return printed.substr(3, printed.size() - 7);
}

// The member read from <R>element</R>, starting from initial.
template <class T> T ReadMember(const std::string& element, T initial = T())
{
    // The caller's initial value is copied into the parameter, used as the target of the read, and
    // returned. A test that expects "nothing read" therefore passes a value that differs from what
    // a read would give.
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes("<R>" + element + "</R>"));
    AIStreamXML in(xml);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(in.Initialize(L"R"));
    SerializeMember(in, L"m", &initial);
    in.Pop();
    return initial;
}

} // namespace

TEST(ObjectForm, RecordWithEveryMemberKindPrintsExactlyAndReadsBackEqual)
{
    ATestRecord record = FullRecord();
    // Set up before the first write so that the final check for silence covers both directions.
    LogCapture log;
    EXPECT_EQ(WriteObjectForm(record), FullRecordText());

    // A fresh record makes sure that each value compared comes from the text and not from an
    // earlier fill.
    ATestRecord back;
    ASSERT_TRUE(ReadObjectForm(FullRecordText(), back));
    ExpectSameRecord(back, record);
    EXPECT_TRUE(RoundTripsToSameText(record));
    EXPECT_TRUE(log.Messages().empty());
}

// Files are written and read in the classic rules whatever locale the process installed.
TEST(ObjectForm, DecimalCommaLocaleChangesNeitherTheTextNorTheValuesRead)
{
    DecimalCommaLocale locale;
    std::wostringstream probe;
    probe << 1.5 << L' ' << 1000;
    // Stops the test if the locale did not take hold; otherwise everything below would pass
    // without having tested anything.
    ASSERT_EQ(probe.str(), L"1,5 1.000") << "the locale under test is not in force";

    ATestRecord record = FullRecord();
    // Seven digits, so that a thousands separator would show: with the grouping probed above it
    // would print as 1.234.567.
    record.m_Count = 1234567;
    const std::string text = WriteObjectForm(record);
    EXPECT_NE(text.find("<m_Count type=\"int\">1234567</m_Count>"), std::string::npos);
    EXPECT_NE(text.find("<m_Ratio type=\"double\">2.5</m_Ratio>"), std::string::npos);
    EXPECT_NE(text.find("<m_Position type=\"Vector3\">1 -2.5 1e+06</m_Position>"), std::string::npos);

    ATestRecord back;
    ASSERT_TRUE(ReadObjectForm(text, back));
    ExpectSameRecord(back, record);
    // Parses directly as well, with no XML in between; the point has to count as the decimal sign
    // although the locale uses a comma.
    EXPECT_EQ(ParseWString<double>(L"0.125"), 0.125);
}

TEST(ObjectForm, PlainMembersUseTheirTypeNamesAndTextForms)
{
    EXPECT_EQ(MemberText(true), "<m type=\"bool\">1</m>");
    EXPECT_EQ(MemberText(false), "<m type=\"bool\">0</m>");
    // Nine significant digits, more than the six a standard stream prints by default.
    EXPECT_EQ(MemberText(3.14159265), "<m type=\"double\">3.14159265</m>");
    // A whole double has no decimal point and here no exponent, whereas the 1e6 inside
    // FullRecord's vector prints as 1e+06.
    EXPECT_EQ(MemberText(1234567.0), "<m type=\"double\">1234567</m>");
    // The float is printed with the digits that identify it as a float; widened to double it would
    // show its error, roughly 0.100000001.
    EXPECT_EQ(MemberText(0.1f), "<m type=\"float\">0.1</m>");
    EXPECT_EQ(MemberText(1000), "<m type=\"int\">1000</m>");
    // 4294967295 is 2^32 - 1, which has the same 32 bits as the signed value -1.
    EXPECT_EQ(MemberText(4294967295u), "<m type=\"int\">-1</m>");
    EXPECT_EQ(MemberText(AObjectId()), "<m type=\"AObjectId\">-1</m>");
    // An empty string still gets its element, so reading can tell it from a member that is absent.
    EXPECT_EQ(MemberText(std::wstring()), "<m type=\"AString\"/>");
    EXPECT_EQ(MemberText(AMath::Vector2(1.0, 2.0)), "<m type=\"Vector2\">1 2</m>");
    EXPECT_EQ(MemberText(AMath::Vector4(1.0, 2.0, 3.0, 4.0)), "<m type=\"Vector4\">1 2 3 4</m>");
    // A default quaternion is written with its component of one at the end.
    EXPECT_EQ(MemberText(AMath::Quaternion()), "<m type=\"Quaternion\">0 0 0 1</m>");
    EXPECT_EQ(MemberText(AMath::Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)),
              "<m type=\"Matrix3\">1 2 3 4 5 6 7 8 9</m>");
    EXPECT_EQ(MemberText(AMath::Matrix4::IDENTITY),
              "<m type=\"Matrix4\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</m>");
}

TEST(ObjectForm, PlainMembersReadBackTheirTextForms)
{
    EXPECT_EQ(ReadMember<double>("<m type=\"double\">3.14159</m>"), 3.14159);
    // The counterpart of the unsigned text form above: -1 comes back as 4294967295.
    EXPECT_EQ(ReadMember<unsigned int>("<m type=\"int\">-1</m>"), 4294967295u);
    EXPECT_EQ(ReadMember<int>("<m type=\"int\">+12</m>"), 12);
    EXPECT_EQ(ReadMember<float>("<m type=\"float\">0.1</m>"), 0.1f);
    // Spaces around and inside the text survive as long as some other character is present; a text
    // of spaces alone, two checks further down, reads as empty.
    EXPECT_EQ(ReadMember<std::wstring>("<m type=\"AString\">  inner  spaces  </m>"), L"  inner  spaces  ");
    // An element that is present but empty overwrites the old string, unlike a missing one.
    EXPECT_EQ(ReadMember<std::wstring>("<m type=\"AString\"/>", L"old"), L"");
    EXPECT_EQ(ReadMember<std::wstring>("<m type=\"AString\">   </m>", L"old"), L"");
    // Starts from ZERO because a default quaternion already equals the expected result and would
    // hide a read that did nothing. The element has no type attribute, so the reader works from
    // the member's own type.
    EXPECT_EQ(ReadMember<AMath::Quaternion>("<m>0 0 0 1</m>", AMath::Quaternion::ZERO), AMath::Quaternion());
    EXPECT_EQ(ReadMember<AMath::Matrix4>("<m>1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16</m>"),
              AMath::Matrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    EXPECT_TRUE(ReadMember<AObjectId>("<m>12</m>") == AObjectId(12));
    EXPECT_EQ(ReadMember<ATestKind>("<m>1</m>"), KIND_ROUND);

    // A missing element leaves the member as it was.
    EXPECT_EQ(ReadMember<int>("<other>5</other>", 9), 9);
}

// Number texts are read straight from the document when short and ASCII, through a wide copy
// otherwise; both read alike.
TEST(ObjectForm, NumberTextsReadAlikeWhateverTheirLengthOrCharacters)
{
    EXPECT_EQ(ReadMember<int>("<m>  42</m>"), 42);
    // The 300 spaces make the text long while the number stays 42, which should take it off the
    // path for short texts.
    EXPECT_EQ(ReadMember<int>("<m>" + std::string(300, ' ') + "42</m>"), 42);
    // Leading zeros add digits without adding value, so a limit on the digit count alone would
    // wrongly refuse this.
    EXPECT_EQ(ReadMember<int>("<m>0000000000000000042</m>"), 42);
    EXPECT_EQ(ReadMember<int>("<m>-000000000000000042</m>"), -42);
    // Character reference 52 is the digit 4, so the element's content is 42 once the reference is
    // resolved.
    EXPECT_EQ(ReadMember<int>("<m>&#52;2</m>"), 42);
    EXPECT_EQ(ReadMember<double>("<m>" + std::string(300, ' ') + "0.5</m>"), 0.5);
    EXPECT_EQ(ReadMember<AMath::Vector3>("<m> 1  2 3</m>"), AMath::Vector3(1, 2, 3));
    EXPECT_TRUE(ReadMember<bool>("<m> 1</m>"));
    // Starts from true, since a default bool is already false and would prove nothing.
    EXPECT_FALSE(ReadMember<bool>("<m>0</m>", true));
    // Fullwidth digits are no number: the member stays.
    EXPECT_EQ(ReadMember<int>("<m>\xEF\xBC\x94\xEF\xBC\x92</m>", 9), 9);
    // This is the fullwidth zero. Taken for a digit it would turn the member false, so the initial
    // true shows that it was refused.
    EXPECT_TRUE(ReadMember<bool>("<m>\xEF\xBC\x90</m>", true));
}

// A text that does not read as the member's type raises nothing and leaves the whole member as it
// was: words, numbers out of range, non-finite numbers, incomplete compounds, object ids beyond 32
// bits and numbers that are not one of an enumeration's values.
TEST(ObjectForm, UnreadableTextsLeaveTheMemberAsItWas)
{
    LogCapture log;
    EXPECT_TRUE(ReadMember<bool>("<m>true</m>", true));
    // Only 0 and 1 count as bool texts; another nonzero number is not taken as true. As the
    // initial value is true, what this line pins is that 2 does not turn it false.
    EXPECT_TRUE(ReadMember<bool>("<m>2</m>", true));
    EXPECT_EQ(ReadMember<int>("<m>abc</m>", 7), 7);
    EXPECT_EQ(ReadMember<int>("<m>99999999999</m>", 7), 7);
    // Nineteen digits and more: no overflow on the way to the range check.
    EXPECT_EQ(ReadMember<int>("<m>9999999999999999999</m>", 7), 7);
    EXPECT_EQ(ReadMember<int>("<m>-99999999999999999999</m>", 7), 7);
    // One more than the largest unsigned value; wrapped to 32 bits it would become 0.
    EXPECT_EQ(ReadMember<unsigned int>("<m>4294967296</m>", 7u), 7u);
    EXPECT_EQ(ReadMember<double>("<m>1e999</m>", 2.5), 2.5);
    // The one text in this group that does change the member: a number too small for a double
    // reads as 0, while one too large is refused.
    EXPECT_EQ(ReadMember<double>("<m>1e-999</m>", 2.5), 0.0);
    // Too large although its exponent is negative.
    EXPECT_EQ(ReadMember<double>("<m>1" + std::string(400, '0') + "e-10</m>", 2.5), 2.5);
    for (const char* text :
         {"nan", "NaN", "-nan", "inf", "+inf", "-INF", "infinity", "-Infinity", "nan(0x1)"})
    {
        // Adds the spelling to any failure message, as the checks below are the same for all nine.
        SCOPED_TRACE(text);
        const std::string element = std::string("<m>") + text + "</m>";
        EXPECT_EQ(ReadMember<double>(element, 2.5), 2.5);
        EXPECT_EQ(ReadMember<float>(element, 0.5f), 0.5f);
        // The bad part stands in the middle, after a readable 1. Getting 7 8 9 back shows that the
        // parts are stored together or not at all.
        EXPECT_EQ(ReadMember<AMath::Vector3>("<m>1 " + std::string(text) + " 3</m>", AMath::Vector3(7, 8, 9)),
                  AMath::Vector3(7, 8, 9));
        EXPECT_EQ(ReadMember<AMath::ColourValue>("<m>0.5 0.5 " + std::string(text) + " 1</m>",
                                                 AMath::ColourValue(0.1f, 0.2f, 0.3f, 0.4f)),
                  AMath::ColourValue(0.1f, 0.2f, 0.3f, 0.4f));
        // Here eight readable numbers come before the bad one, so even a failure at the last place
        // must not leave a half-filled matrix.
        EXPECT_EQ(ReadMember<AMath::Matrix3>("<m>1 2 3 4 5 6 7 8 " + std::string(text) + "</m>",
                                             AMath::Matrix3::IDENTITY),
                  AMath::Matrix3::IDENTITY);
    }
    EXPECT_EQ(ReadMember<AMath::Vector3>("<m>1 x 3</m>", AMath::Vector3(7, 8, 9)), AMath::Vector3(7, 8, 9));
    // Two numbers for three components: the text ends too early and the whole vector stays.
    EXPECT_EQ(ReadMember<AMath::Vector3>("<m>1 2</m>", AMath::Vector3(7, 8, 9)), AMath::Vector3(7, 8, 9));
    EXPECT_TRUE(ReadMember<AObjectId>("<m>2147483647</m>") == AObjectId(2147483647));
    // Spelled as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be written as one int literal.
    EXPECT_TRUE(ReadMember<AObjectId>("<m>-2147483648</m>") == AObjectId(-2147483647 - 1));
    // The first id past each end of the 32-bit range is refused, where the two lines above accept
    // the ends themselves.
    EXPECT_TRUE(ReadMember<AObjectId>("<m>2147483648</m>", AObjectId(4)) == AObjectId(4));
    EXPECT_TRUE(ReadMember<AObjectId>("<m>-2147483649</m>", AObjectId(4)) == AObjectId(4));
    // Starts from KIND_ROUND so that 2 gives a visible change to KIND_SQUARE; 5 and -1 name no
    // enumerator and leave KIND_ROUND in place.
    EXPECT_EQ(ReadMember<ATestKind>("<m>2</m>", KIND_ROUND), KIND_SQUARE);
    EXPECT_EQ(ReadMember<ATestKind>("<m>5</m>", KIND_ROUND), KIND_ROUND);
    EXPECT_EQ(ReadMember<ATestKind>("<m>-1</m>", KIND_ROUND), KIND_ROUND);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(ObjectForm, NullMembersAssertAndWriteNoElement)
{
    LogCapture log;
    ASerializationXML xml(SERIALIZE_LOAD);
    AOStreamXML out(xml);
    out.Initialize(L"R");
    std::shared_ptr<ATestChild> empty;
    SerializePointer(out, L"m_pEmpty", &empty);
    // The cast supplies the member type, which cannot be deduced from a bare nullptr.
    SerializeMember(out, L"m_Null", static_cast<const int*>(nullptr));
    SerializePointer(out, L"m_Raw", static_cast<const ATestChild*>(nullptr));
    // A null inside a map is treated differently: its item is written with the key and a Value
    // that has neither type nor content. It raises no message either, so the count below is 3 and
    // not 4.
    std::map<std::wstring, std::shared_ptr<ATestChild>> withNull{{L"k", nullptr}};
    SerializeMap(out, L"m_Map", &withNull);
    out.Pop();
    EXPECT_EQ(Printed(xml),
              "<R><m_Map type=\"map\"><Item><Key type=\"AString\">k</Key><Value/></Item></m_Map></R>");
    EXPECT_EQ(log.Count("Serialize meets NULL pointer"), 3);
}

TEST(ObjectForm, EmptyPointerIsMadeFromItsTypeAndFilledPointerReadsInPlace)
{
    const std::string element =
        "<Object type=\"ATestRecord\"><AObject/><ATestRecord><m_pChild type=\"ATestLeaf\">" +
        LeafForm("made", "6", "2") + "</m_pChild></ATestRecord></Object>";

    // The pointer starts out empty, so the type attribute decides what is made: an ATestLeaf, even
    // though the member is declared as a pointer to ATestChild.
    ATestRecord empty;
    ASSERT_TRUE(ReadObjectForm(kHead + element + kTail, empty));
    ExpectSameChild(empty.m_pChild, ATestLeaf(L"made", 6.0, 2));

    // The type is not compared: the existing object reads what its own class knows.
    ATestRecord filled;
    auto existing = std::make_shared<ATestChild>(L"old", 1.0);
    filled.m_pChild = existing;
    ASSERT_TRUE(ReadObjectForm(kHead + element + kTail, filled));
    // Compares the pointers themselves, which shows that the object was updated and not replaced;
    // other holders of it see the new values.
    EXPECT_EQ(filled.m_pChild, existing);
    ExpectSameChild(filled.m_pChild, ATestChild(L"made", 6.0));

    // Capturing starts only now, so the single message counted belongs to the read below.
    LogCapture log;
    ATestRecord unknown;
    // The factory knows ATestUnrelated, but it is no ATestChild and cannot be stored in this
    // pointer. The m_Count after it shows that reading goes on with the next member.
    const std::string unknownElement =
        "<Object type=\"ATestRecord\"><AObject/><ATestRecord><m_pChild type=\"ATestUnrelated\"><AObject/>"
        "</m_pChild><m_Count type=\"int\">4</m_Count></ATestRecord></Object>";
    ASSERT_TRUE(ReadObjectForm(kHead + unknownElement + kTail, unknown));
    EXPECT_FALSE(unknown.m_pChild);
    EXPECT_EQ(unknown.m_Count, 4);
    EXPECT_EQ(log.Count("Not Implement!"), 1);
}

TEST(ObjectForm, MapReadMergesIntoTheEntriesItHolds)
{
    // Sets up one entry per case: z is absent from the text, a is present with an object, and n is
    // present with a null pointer. The key new exists only in the text.
    ATestRecord record;
    auto kept = std::make_shared<ATestChild>(L"kept", 1.0);
    auto updated = std::make_shared<ATestChild>(L"before", 1.0);
    record.m_Children[L"z"] = kept;
    record.m_Children[L"a"] = updated;
    record.m_Children[L"n"] = nullptr;

    const std::string text =
        kHead + "<Object type=\"ATestRecord\"><AObject/><ATestRecord><m_Children type=\"map\">" +
        "<Item><Key type=\"AString\">a</Key><Value type=\"ATestLeaf\">" + LeafForm("after", "2", "5") +
        "</Value></Item>" + "<Item><Key type=\"AString\">n</Key><Value type=\"ATestChild\">" +
        ChildForm("x", "1") + "</Value></Item>" +
        "<Item><Key type=\"AString\">new</Key><Value type=\"ATestLeaf\">" + LeafForm("fresh", "3", "4") +
        "</Value></Item>" + "</m_Children></ATestRecord></Object>" + kTail;
    ASSERT_TRUE(ReadObjectForm(text, record));

    // Must come before the lookups below, because operator[] adds a null entry for a missing key
    // and would change the size.
    ASSERT_EQ(record.m_Children.size(), 4u);
    EXPECT_EQ(record.m_Children[L"z"], kept);
    EXPECT_EQ(kept->m_Name, L"kept");
    EXPECT_EQ(record.m_Children[L"a"], updated);
    // The text calls this entry a leaf, but the object already there stays an ATestChild and takes
    // only the name and the weight.
    ExpectSameChild(updated, ATestChild(L"after", 2.0));
    // An entry that exists with a null pointer is not filled in; an object is made only for a key
    // the map does not have yet.
    EXPECT_FALSE(record.m_Children[L"n"]);
    ExpectSameChild(record.m_Children[L"new"], ATestLeaf(L"fresh", 3.0, 4));
}

// Items whose class the factory does not know, or that are not of the container's class, are
// skipped with "Not Implement!"; the items after them are still read.
TEST(ObjectForm, UnknownClassesInContainerItemsAreSkipped)
{
    const std::string text =
        kHead + "<Object type=\"ATestRecord\"><AObject/><ATestRecord>" + "<m_Children type=\"map\">" +
        "<Item><Key type=\"AString\">a</Key><Value type=\"ANoSuchClass\"><AObject/></Value></Item>" +
        "<Item><Key type=\"AString\">b</Key><Value type=\"ATestUnrelated\"><AObject/></Value></Item>" +
        "<Item><Key type=\"AString\">c</Key><Value/></Item>" + "<Item><Key type=\"AString\">d</Key></Item>" +
        "<Item><Key type=\"AString\">e</Key><Value type=\"ATestChild\">" + ChildForm("read", "1") +
        "</Value></Item>" + "</m_Children><m_Items type=\"vector\">" +
        "<Item><Value type=\"ANoSuchClass\"/></Item>" + "<Item><Value type=\"ATestChild\">" +
        ChildForm("kept", "2") + "</Value></Item>" + "</m_Items></ATestRecord></Object>" + kTail;

    LogCapture log;
    ATestRecord record;
    ASSERT_TRUE(ReadObjectForm(text, record));
    // Four come from the map (a class not known, an unrelated class, a Value without a type, no
    // Value at all) and one from the first vector item.
    EXPECT_EQ(log.Count("Not Implement!"), 5);
    // A size of one shows that the four refused keys were not left behind with null pointers. The
    // vector is checked in the same way.
    ASSERT_EQ(record.m_Children.size(), 1u);
    ExpectSameChild(record.m_Children[L"e"], ATestChild(L"read", 1.0));
    ASSERT_EQ(record.m_Items.size(), 1u);
    ExpectSameChild(record.m_Items[0], ATestChild(L"kept", 2.0));
}

// Items are written in key order, but a file edited by hand may hold them in any order.
TEST(ObjectForm, MapAndSetItemsOutOfOrderAreAllRead)
{
    const std::string text =
        kHead + "<Object type=\"ATestRecord\"><AObject/><ATestRecord><m_Children type=\"map\">" +
        "<Item><Key type=\"AString\">c</Key><Value type=\"ATestChild\">" + ChildForm("c", "3") +
        "</Value></Item>" + "<Item><Key type=\"AString\">a</Key><Value type=\"ATestChild\">" +
        ChildForm("a", "1") + "</Value></Item>" +
        "<Item><Key type=\"AString\">b</Key><Value type=\"ATestChild\">" + ChildForm("b", "2") +
        "</Value></Item>" + "</m_Children>" +
        "<m_Ids type=\"set\"><Item type=\"int\">5</Item><Item type=\"int\">1</Item><Item "
        "type=\"int\">3</Item>"
        "</m_Ids></ATestRecord></Object>" +
        kTail;
    ATestRecord record;
    ASSERT_TRUE(ReadObjectForm(text, record));
    ASSERT_EQ(record.m_Children.size(), 3u);
    ExpectSameChild(record.m_Children[L"a"], ATestChild(L"a", 1.0));
    ExpectSameChild(record.m_Children[L"b"], ATestChild(L"b", 2.0));
    ExpectSameChild(record.m_Children[L"c"], ATestChild(L"c", 3.0));
    EXPECT_EQ(record.m_Ids, (std::set<int>{1, 3, 5}));
}

TEST(ObjectForm, SequencesAppendAndSetsInsert)
{
    // Each container starts with one element, so appending can be told from replacing. The vector
    // goes from 9 to 9, 1; reading the same text again would append another 1. The set already
    // holds 3 and gains only 4.
    ATestRecord record;
    record.m_Values = {9.0};
    record.m_Names = {L"first"};
    record.m_Ids = {3};
    const std::string text =
        kHead + "<Object type=\"ATestRecord\"><AObject/><ATestRecord>" +
        "<m_Values type=\"vector\"><Item><Value type=\"double\">1</Value></Item></m_Values>" +
        "<m_Names type=\"list\"><Item><Value type=\"AString\"> a b </Value></Item></m_Names>" +
        "<m_Ids type=\"set\"><Item type=\"int\">3</Item><Item type=\"int\">4</Item></m_Ids>" +
        "</ATestRecord></Object>" + kTail;
    ASSERT_TRUE(ReadObjectForm(text, record));
    EXPECT_EQ(record.m_Values, (std::vector<double>{9.0, 1.0}));
    EXPECT_EQ(record.m_Names, (std::list<std::wstring>{L"first", L" a b "}));
    EXPECT_EQ(record.m_Ids, (std::set<int>{3, 4}));
}

TEST(ObjectForm, MissingClassElementLeavesEveryMemberAsItWas)
{
    // Starts from a filled record, since an empty one could not show a reset. The read still
    // reports success although the ATestRecord element is absent.
    ATestRecord record = FullRecord();
    ASSERT_TRUE(
        ReadObjectForm(kHead + "<Object type=\"ATestRecord\"><AObject/><Other/></Object>" + kTail, record));
    ExpectSameRecord(record, FullRecord());
}
