// Typed values: class names, type ids, defaults, text forms, equality, copying and the XML form.
#include "DataTestUtil.h"

#include <ZymTestSupport/ExactNumbers.h>

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

std::shared_ptr<AValue> Create(const std::wstring& className)
{
    return SerializeDetail::CreateAs<AValue>(className);
}

// The element that holds a value of the given class, as a document prints it.
std::string ValueElement(const std::string& className, int typeId, const std::string& text)
{
    const std::string body = text.empty()
                                 ? "<AValue etype=\"" + std::to_string(typeId) + "\"/>"
                                 : "<AValue etype=\"" + std::to_string(typeId) + "\">" + text + "</AValue>";
    return "<?xml Version=\"1.0\" encoding=\"utf-8\"?><Root><Object type=\"" + className + "\"><AObject/>" +
           body + "</Object></Root>";
}

std::string Escaped(const std::wstring& text)
{
    std::string out;
    for (char c : AStringUtil::W2Utf8(text))
    {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace

TEST(TypedValue, EachRegisteredClassHasItsNameTypeIdAndDefault)
{
    struct Case
    {
        const wchar_t* className;
        int typeId;
        const wchar_t* defaultText;
    };
    const Case cases[] = {
        {L"ANumeric1", 1, L"0"},
        {L"ANumeric2", 2, L"0"},
        {L"ANumeric3", 3, L"0"},
        {L"AStringValue", 4, L""},
        {L"AObjectIdValue", 5, L"-1"},
        {L"AMathZero7", 7, L"0 0"},
        {L"AMathZero8", 8, L"0 0 0"},
        {L"AMathZero9", 9, L"0 0 0 0"},
        {L"AMathZero10", 10, L"0 0 0 0"},
        {L"AMathZero11", 11, L"0 0 0 0"},
        {L"AMathZero12", 12, L"0 0 0 0 0 0 0 0 0"},
        {L"AMathZero13", 13, L"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {L"AFileUrlValue", 17, L""},
        {L"ADirectoryUrlValue", 18, L""},
        {L"ConnectPort", 19, L"0 0 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(c.className));
        const std::shared_ptr<AValue> value = Create(c.className);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->GetType(), c.typeId);
        EXPECT_EQ(value->GetRuntimeClassId().GetName(), c.className);
        EXPECT_EQ(TextOf(*value), c.defaultText);
    }
    EXPECT_EQ(DoubleValue::GetClassId().GetName(), L"ANumeric3");
    EXPECT_EQ(ConnectPointValue::GetClassId().GetName(), L"ConnectPort");
    EXPECT_FALSE(BoolValue().GetValue());
    EXPECT_EQ(ObjectIdValue().GetValue(), AObjectId(-1));
    EXPECT_EQ(QuaternionValue().GetValue(), AMath::Quaternion::ZERO);
    EXPECT_EQ(Matrix4Value().GetValue(), AMath::Matrix4::ZERO);

    // Neither the abstract value nor the point list can be made from a file.
    EXPECT_EQ(AValue::GetClassId().GetName(), L"AValue");
    EXPECT_FALSE(Create(L"AValue"));
    EXPECT_FALSE(Create(PointListValue::GetClassId().GetName()));
    EXPECT_EQ(PointListValue().GetType(), AValue::VT_VECTOR3_ARRAY);
}

TEST(TypedValue, EveryValueWritesItsTextFormAndReadsBackEqual)
{
    for (const SampleValue& sample : SampleValues())
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(sample.className));
        EXPECT_EQ(sample.value->GetType(), sample.typeId);
        EXPECT_EQ(TextOf(*sample.value), sample.text);

        const std::string written = WriteObjectForm(*sample.value);
        EXPECT_EQ(written,
                  ValueElement(AStringUtil::W2Utf8(sample.className), sample.typeId, Escaped(sample.text)));

        // A value made by class name, as a file reader makes it, reads back the same content; so does
        // one that already holds something else.
        std::shared_ptr<AValue> fresh = Create(sample.className);
        ASSERT_TRUE(ReadObjectForm(written, *fresh));
        EXPECT_TRUE(fresh->IsEqual(*sample.value)) << AStringUtil::W2Utf8(TextOf(*fresh));
        ASSERT_TRUE(ReadObjectForm(written, *fresh));
        EXPECT_TRUE(fresh->IsEqual(*sample.value));
    }
}

// The value's text form read into a value made by class name, as a file reader makes it, holds the
// same bits: every component of every number type, the double types with doubles, the colour with
// floats.
template <class V, class Real>
void ExpectReadBackBitForBit(const std::wstring& className, const typename V::ValueType& written)
{
    const std::shared_ptr<AValue> read = Create(className);
    ASSERT_TRUE(read);
    V value(written);
    ASSERT_TRUE(ReadObjectForm(WriteObjectForm(value), *read));
    const typename V::ValueType& back = dynamic_cast<V&>(*read).GetValue();
    const std::size_t count = sizeof(written) / sizeof(Real);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_TRUE(
            SameNumber(reinterpret_cast<const Real*>(&written)[i], reinterpret_cast<const Real*>(&back)[i]))
            << AStringUtil::W2Utf8(className) << " " << AStringUtil::W2Utf8(TextOf(value)) << ", component "
            << i;
}

TEST(TypedValue, NumbersReadBackAsTheSameNumbers)
{
    for (const double v : ExactNumbers())
    {
        SCOPED_TRACE(Digits(v));
        ExpectReadBackBitForBit<DoubleValue, double>(L"ANumeric3", v);
        ExpectReadBackBitForBit<Vector2Value, double>(L"AMathZero7", AMath::Vector2(v, -v));
        ExpectReadBackBitForBit<Vector3Value, double>(L"AMathZero8", AMath::Vector3(v, 1, -v));
        ExpectReadBackBitForBit<Vector4Value, double>(L"AMathZero9", AMath::Vector4(-v, v, 0.5, v));
        ExpectReadBackBitForBit<QuaternionValue, double>(L"AMathZero11", AMath::Quaternion(v, -v, 1, v));
        ExpectReadBackBitForBit<Matrix3Value, double>(L"AMathZero12",
                                                      AMath::Matrix3(v, 0, 0, 0, -v, 0, 0, 0, v));
        AMath::Matrix4 m4 = AMath::Matrix4::IDENTITY;
        m4.m[0][3] = v;
        m4.m[2][1] = -v;
        ExpectReadBackBitForBit<Matrix4Value, double>(L"AMathZero13", m4);
        ExpectReadBackBitForBit<ConnectPointValue, double>(L"ConnectPort", AMath::Vector3(-v, v, 2));
    }
    for (const float f : ExactSingles())
    {
        SCOPED_TRACE(Digits(f));
        ExpectReadBackBitForBit<ColourValueT, float>(L"AMathZero10", AMath::ColourValue(f, 0.25f, -f, f));
    }
}

// A number that six significant digits hold exactly, as every file written before holds them, reads
// as that number and is written back in the same text.
TEST(TypedValue, SixDigitTextsReadAndWriteAsBefore)
{
    struct Case
    {
        const char* className;
        int typeId;
        const char* text;
    };
    const Case cases[] = {
        {"ANumeric3", 3, "1.23457e+06"},
        {"ANumeric3", 3, "0.333333"},
        {"ANumeric3", 3, "8.46667"},
        {"ANumeric3", 3, "1234.57"},
        {"ANumeric3", 3, "-1.5e-05"},
        {"ANumeric3", 3, "1e+21"},
        {"AMathZero8", 8, "1234.57 -0.1 3e+06"},
        {"AMathZero11", 11, "0.707107 0 0 0.707107"},
        {"AMathZero10", 10, "0.1 0.333333 2 1"},
        {"AMathZero10", 10, "0.839216 0.196078 0.0117647 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::shared_ptr<AValue> read = Create(AStringUtil::Utf82W(c.className));
        ASSERT_TRUE(read);
        ASSERT_TRUE(ReadObjectForm(ValueElement(c.className, c.typeId, c.text), *read));
        EXPECT_EQ(TextOf(*read), AStringUtil::Utf82W(c.text));
    }
    DoubleValue third;
    ASSERT_TRUE(ReadObjectForm(ValueElement("ANumeric3", 3, "0.333333"), third));
    EXPECT_EQ(third.GetValue(), 0.333333);
    EXPECT_FALSE(third.IsEqual(DoubleValue(1.0 / 3.0)));
    ColourValueT colour;
    ASSERT_TRUE(ReadObjectForm(ValueElement("AMathZero10", 10, "0.1 0.333333 2 1"), colour));
    EXPECT_EQ(colour.GetValue(), AMath::ColourValue(0.1f, 0.333333f, 2.0f, 1.0f));
}

TEST(TypedValue, QuaternionTextPutsWLast)
{
    QuaternionValue identity(AMath::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(TextOf(identity), L"0 0 0 1");
    QuaternionValue read;
    std::wistringstream in(L"0 0 0 1");
    read.ReadFrom(in);
    EXPECT_EQ(read.GetValue().w, 1.0);
    EXPECT_TRUE(read.IsEqual(identity));
}

// Files read the same on every machine: a decimal comma in the process or in a caller's stream
// changes nothing.
TEST(TypedValue, TextFormsIgnoreTheLocale)
{
    const DecimalCommaLocale comma;
    DoubleValue value(1234.5);
    EXPECT_EQ(TextOf(value), L"1234.5");
    IntValue thousands(1000000);
    EXPECT_EQ(TextOf(thousands), L"1000000");
    EXPECT_EQ(WriteObjectForm(value), ValueElement("ANumeric3", 3, "1234.5"));

    DoubleValue fromXml;
    ASSERT_TRUE(ReadObjectForm(ValueElement("ANumeric3", 3, "0.25"), fromXml));
    EXPECT_EQ(fromXml.GetValue(), 0.25);

    // A caller's stream with the user's locale still reads the classic form, and keeps its locale.
    std::wistringstream in(L"2.5 -1.75 1000");
    in.imbue(std::locale());
    Vector3Value vector;
    vector.ReadFrom(in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(vector.GetValue(), AMath::Vector3(2.5, -1.75, 1000));
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(in.getloc()).decimal_point(), L',');
}

TEST(TypedValue, EqualityIsExactAndNeedsTheSameType)
{
    LogCapture log;
    EXPECT_FALSE(DoubleValue(0.1 + 0.2).IsEqual(DoubleValue(0.3)));
    EXPECT_TRUE(DoubleValue(0.5).IsEqual(DoubleValue(0.5)));

    IntValue one(1);
    BoolValue yes(true);
    EXPECT_FALSE(one.IsEqual(yes));
    EXPECT_FALSE(yes.IsEqual(one));
    // Same content type, different type ids.
    EXPECT_FALSE(Vector3Value(AMath::Vector3(1, 2, 3)).IsEqual(ConnectPointValue(AMath::Vector3(1, 2, 3))));
    EXPECT_FALSE(StringValue(L"a").IsEqual(FileUrlValue(L"a")));

    one.Assign(yes);
    EXPECT_EQ(log.Count("Different Value Type!"), 1);
    EXPECT_EQ(one.GetValue(), 1);

    IntValue two(2);
    one.Assign(two);
    EXPECT_EQ(one.GetValue(), 2);
    EXPECT_EQ(log.Count("Different Value Type!"), 1);
}

TEST(TypedValue, CloneIsAnIndependentCopyOfTheSameClass)
{
    for (const SampleValue& sample : SampleValues())
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(sample.className));
        const std::shared_ptr<AValue> clone = sample.value->Clone();
        ASSERT_TRUE(clone);
        EXPECT_NE(clone.get(), sample.value.get());
        EXPECT_EQ(clone->GetRuntimeClassId(), sample.value->GetRuntimeClassId());
        EXPECT_TRUE(clone->IsEqual(*sample.value));
        // Resetting the clone to its class's default leaves the original alone.
        clone->Assign(*Create(sample.className));
        EXPECT_FALSE(clone->IsEqual(*sample.value));
        EXPECT_EQ(TextOf(*sample.value), sample.text);
    }
}

TEST(TypedValue, ReadingStopsAtTheFirstComponentThatDoesNotRead)
{
    Vector3Value vector(AMath::Vector3(7, 8, 9));
    std::wistringstream in(L"1 abc 3");
    vector.ReadFrom(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(vector.GetValue(), AMath::Vector3(1, 8, 9));

    // A component that does not read keeps its value, an object id included.
    ObjectIdValue id(AObjectId(5));
    std::wistringstream word(L"abc");
    id.ReadFrom(word);
    EXPECT_TRUE(word.fail());
    EXPECT_EQ(id.GetValue(), AObjectId(5));

    // ReadFrom takes one word of a string; the XML form keeps the whole text.
    StringValue text;
    std::wistringstream words(L"two words");
    text.ReadFrom(words);
    EXPECT_EQ(text.GetValue(), L"two");

    // The value's own class decides how the text is read, whatever "etype" says.
    IntValue number(3);
    ASSERT_TRUE(ReadObjectForm(ValueElement("ANumeric1", 3, "10.5"), number));
    EXPECT_EQ(number.GetValue(), 10);

    // An int beyond 32 bits fails as a stream would, and the value keeps its content.
    std::wistringstream big(L"99999999999");
    number.ReadFrom(big);
    EXPECT_TRUE(big.fail());
    EXPECT_EQ(number.GetValue(), 10);
}

// In a file a value is read as a whole: a text that does not read completely, a non-finite number,
// a number out of range or an object id beyond 32 bits leaves the value's content as it was.
TEST(TypedValue, UnreadableTextInAFileLeavesTheWholeValue)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<AValue> value;
        const char* text;
    };
    const Case cases[] = {
        {"word", std::make_shared<DoubleValue>(2.5), "abc"},
        {"nan", std::make_shared<DoubleValue>(2.5), "nan"},
        {"inf", std::make_shared<DoubleValue>(2.5), "-inf"},
        {"infinity", std::make_shared<DoubleValue>(2.5), "Infinity"},
        {"overflow", std::make_shared<DoubleValue>(2.5), "1e999"},
        {"int beyond 32 bits", std::make_shared<IntValue>(3), "4294967296"},
        {"bool not 0 or 1", std::make_shared<BoolValue>(true), "7"},
        {"id beyond 32 bits", std::make_shared<ObjectIdValue>(AObjectId(5)), "2147483648"},
        {"id word", std::make_shared<ObjectIdValue>(AObjectId(5)), "x"},
        {"vector nan", std::make_shared<Vector3Value>(AMath::Vector3(7, 8, 9)), "1 nan 3"},
        {"vector short", std::make_shared<Vector3Value>(AMath::Vector3(7, 8, 9)), "1 2"},
        {"connect point inf", std::make_shared<ConnectPointValue>(AMath::Vector3(7, 8, 9)), "inf 0 0"},
        {"colour nan", std::make_shared<ColourValueT>(AMath::ColourValue(0.1f, 0.2f, 0.3f, 0.4f)),
         "1 1 nan 1"},
        {"quaternion inf", std::make_shared<QuaternionValue>(AMath::Quaternion()), "0 0 inf 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<AValue> before = c.value->Clone();
        LogCapture log;
        ASSERT_TRUE(ReadObjectForm(ValueElement(AStringUtil::W2Utf8(DataTypeName(*c.value)),
                                                static_cast<int>(c.value->GetType()), c.text),
                                   *c.value));
        EXPECT_TRUE(c.value->IsEqual(*before));
        EXPECT_TRUE(log.Messages().empty());
    }
}

// A file's text reads exactly as a classic stream reads it into a copy of the value: the same
// characters make a number, the same texts fail, and what follows the last component is ignored.
TEST(TypedValue, FileTextReadsAsAClassicStreamReadsIt)
{
    const char* const texts[] = {
        "1e",       "1e+",      ".e5",   "+.5",         "5.",         "-0",
        " \t\n42 ", "1.5abc",   "0x10",  "00012",       "+-1",        "1e-400",
        "4.9e-324", "3.5e38",   "1e-46", "-2147483648", "2147483647", "9223372036854775808",
        "1 2 3",    "1 2 3 4e", "1,5",   "1E5",         "1.5.3",      "-.5e-3 7 8 9"};
    const std::shared_ptr<AValue> values[] = {
        std::make_shared<DoubleValue>(2.5),
        std::make_shared<IntValue>(3),
        std::make_shared<BoolValue>(true),
        std::make_shared<ObjectIdValue>(AObjectId(5)),
        std::make_shared<Vector3Value>(AMath::Vector3(7, 8, 9)),
        std::make_shared<ColourValueT>(AMath::ColourValue(0.1f, 0.2f, 0.3f, 0.4f)),
    };
    for (const std::shared_ptr<AValue>& value : values)
    {
        for (const char* text : texts)
        {
            SCOPED_TRACE(AStringUtil::W2Utf8(DataTypeName(*value)) + " \"" + text + "\"");
            const std::shared_ptr<AValue> expected = value->Clone();
            {
                const std::shared_ptr<AValue> read = expected->Clone();
                std::wistringstream in(AStringUtil::Utf82W(text));
                in.imbue(std::locale::classic());
                read->ReadFrom(in);
                if (!in.fail())
                    expected->Assign(*read);
            }
            const std::shared_ptr<AValue> actual = value->Clone();
            ASSERT_TRUE(ReadObjectForm(ValueElement(AStringUtil::W2Utf8(DataTypeName(*value)),
                                                    static_cast<int>(value->GetType()), text),
                                       *actual));
            EXPECT_TRUE(actual->IsEqual(*expected));
        }
    }
}

TEST(TypedValue, PointListWritesItsPointsAndReadsIntoAnExistingValue)
{
    PointListValue points(std::vector<AMath::Vector3>{AMath::Vector3(1, 2, 3), AMath::Vector3(-0.5, 0, 1e6)});
    EXPECT_EQ(TextOf(points), L"1 2 3 -0.5 0 1e+06");
    const std::string written = WriteObjectForm(points);
    EXPECT_EQ(written, ValueElement("AVector3ArrValue", 16, "1 2 3 -0.5 0 1e+06"));

    PointListValue read(std::vector<AMath::Vector3>{AMath::Vector3(9, 9, 9)});
    ASSERT_TRUE(ReadObjectForm(written, read));
    EXPECT_TRUE(read.IsEqual(points));

    const PointListValue clone(*std::static_pointer_cast<PointListValue>(points.Clone()));
    EXPECT_TRUE(clone.IsEqual(points));

    // Trailing white space ends the list cleanly; a partial point fails the stream.
    std::wistringstream clean(L" 1 2 3 \n");
    read.ReadFrom(clean);
    EXPECT_FALSE(clean.fail());
    EXPECT_EQ(read.GetValue().size(), 1u);
    std::wistringstream partial(L"1 2 3 4 5");
    read.ReadFrom(partial);
    EXPECT_TRUE(partial.fail());
    EXPECT_EQ(read.GetValue().size(), 1u);
}
