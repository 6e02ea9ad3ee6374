// Documents from outside: truncated, corrupted, deeply nested or badly encoded text fails cleanly.
#include "DataTestUtil.h"

#include <gtest/gtest.h>

#include <ZymCoreStr/AFileException.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <future>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

ATestRecord SampleRecord()
{
    ATestRecord record;
    record.m_Text = L"text \u00e9 <&>";
    record.m_Position = AMath::Vector3(1.0, 2.0, 3.0);
    record.m_pChild = std::make_shared<ATestLeaf>(L"child", 1.0, 2);
    record.m_Children[L"a"] = std::make_shared<ATestChild>(L"a", 1.0);
    record.m_Children[L"b"] = std::make_shared<ATestLeaf>(L"b", 2.0, 3);
    record.m_Items = {std::make_shared<ATestChild>(L"item", 3.0)};
    record.m_Values = {1.0, 2.0};
    record.m_Names = {L"n"};
    record.m_Ids = {1, 2};
    return record;
}

enum class Outcome
{
    Parsed,
    Refused
};

// Parses the bytes exactly as given (no NUL added by the caller) and reads a record from whatever
// parsed. A refusal must be a logged parse error.
Outcome ParseAndRead(const std::vector<char>& bytes)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    try
    {
        xml.ReadMemory(bytes);
    }
    catch (const rapidxml::parse_error&)
    {
        return Outcome::Refused;
    }
    AIStreamXML in(xml);
    if (in.Initialize(L"Root"))
    {
        ATestRecord record;
        SerializePointer(in, L"Object", &record);
        in.Pop();
    }
    return Outcome::Parsed;
}

std::string Nested(size_t depth, const std::string& inner = "")
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "<a>";
    text += inner;
    for (size_t i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

std::string Tail(const std::string& text)
{
    return text.substr(text.size() - std::min<size_t>(text.size(), 200));
}

} // namespace

TEST(UntrustedXml, EveryTruncationOfADocumentIsRefusedOrReadWithoutHarm)
{
    LogCapture log;
    const std::string text = WriteObjectForm(SampleRecord());
    size_t refused = 0;
    for (size_t length = 0; length < text.size(); ++length)
    {
        if (ParseAndRead(std::vector<char>(text.begin(), text.begin() + length)) == Outcome::Refused)
            ++refused;
    }
    // Every cut inside the root element leaves it unclosed.
    EXPECT_GT(refused, text.size() - 60);
    EXPECT_NE(Tail(LogFileText()).find("unexpected end of data\n"), std::string::npos);
}

TEST(UntrustedXml, CorruptedDocumentsAreRefusedOrReadWithoutHarm)
{
    LogCapture log;
    const std::string text = WriteObjectForm(SampleRecord());
    const char replacements[] = {'<', '>', '/', '"',  '\'', '&', ';', '=', '!',    '?',   '[',
                                 ']', '-', ' ', '\0', 'x',  '1', '.', 'e', '\xC3', '\xFF'};
    std::mt19937 random(20240611u);
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<char> bytes(text.begin(), text.end());
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int edit = 0; edit < edits; ++edit)
        {
            const size_t at = random() % bytes.size();
            switch (random() % 3)
            {
            case 0:
                bytes[at] = replacements[random() % sizeof(replacements)];
                break;
            case 1:
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             replacements[random() % sizeof(replacements)]);
                break;
            }
        }
        ParseAndRead(bytes);
    }
}

TEST(UntrustedXml, NestingBeyondTheLimitIsRefusedBeforeTheParserRecursesFurther)
{
    const size_t limit = ASerializationXML::MaxNestingDepth;
    EXPECT_EQ(ParseAndRead(Bytes(Nested(limit))), Outcome::Parsed);
    EXPECT_EQ(ParseAndRead(Bytes(Nested(limit + 1))), Outcome::Refused);
    EXPECT_NE(Tail(LogFileText()).find("elements nested too deeply\n"), std::string::npos);

    // Deep enough to overflow the stack of a recursive parser, and unterminated as well.
    std::string deep;
    for (int i = 0; i < 1000000; ++i)
        deep += "<a x='>' y=\"/>\">";
    EXPECT_EQ(ParseAndRead(Bytes(deep)), Outcome::Refused);
}

// The parser reads any number of top-level elements; the nesting count follows it over their end
// tags, so a closed element first hides nothing that comes after it.
TEST(UntrustedXml, NestingAfterClosedTopLevelElementsIsRefused)
{
    const size_t limit = ASerializationXML::MaxNestingDepth;
    std::string manyClosed;
    for (int i = 0; i < 100; ++i)
        manyClosed += "<r>text</r ><r/>\n";
    const std::string prefixes[] = {"<r></r>", "<r>text</r\t>", "<r><s></s><t/></r>",
                                    "<?xml version='1.0'?><r></r><!-- note --><r x='1'></r>", manyClosed};
    for (const std::string& prefix : prefixes)
    {
        SCOPED_TRACE(prefix.substr(0, 40));
        EXPECT_EQ(ParseAndRead(Bytes(prefix + Nested(limit))), Outcome::Parsed);
        EXPECT_EQ(ParseAndRead(Bytes(prefix + Nested(limit + 1))), Outcome::Refused);
        EXPECT_NE(Tail(LogFileText()).find("elements nested too deeply\n"), std::string::npos);
    }
    // Every top-level element may go to the limit on its own.
    std::string siblings;
    for (int i = 0; i < 20; ++i)
        siblings += Nested(limit);
    EXPECT_EQ(ParseAndRead(Bytes(siblings)), Outcome::Parsed);

    // Deep enough to overflow the stack of the recursive parser if it were let through.
    EXPECT_EQ(ParseAndRead(Bytes("<r></r>" + Nested(500000))), Outcome::Refused);
}

// Text the parser refuses before it reaches deep nesting fails with the parser's own message.
TEST(UntrustedXml, TextBeforeTheRootIsRefusedByTheParser)
{
    const size_t limit = ASerializationXML::MaxNestingDepth;
    const auto logged = [](const std::string& text)
    {
        const size_t before = LogFileText().size();
        EXPECT_EQ(ParseAndRead(Bytes(text)), Outcome::Refused);
        return LogFileText().substr(before);
    };
    EXPECT_EQ(logged("x" + Nested(limit + 1)), "expected <\n");
    EXPECT_EQ(logged("<r/>x" + Nested(limit + 1)), "expected <\n");
    EXPECT_EQ(logged("<r></r x>" + Nested(limit + 1)), "expected >\n");
    EXPECT_EQ(logged("</r>" + Nested(limit + 1)), "expected element name\n");
    EXPECT_EQ(logged("\xEF\xBB\xBF \n" + Nested(limit + 1)), "elements nested too deeply\n");
}

// Closing tags hidden where the parser does not see them must not hide real nesting, and markup
// hidden there must not count as nesting.
TEST(UntrustedXml, NestingCountsOnlyWhatTheParserTreatsAsElements)
{
    const size_t limit = ASerializationXML::MaxNestingDepth;
    std::string closings;
    for (size_t i = 0; i < limit; ++i)
        closings += "</a>";
    const std::string hidden[] = {"<!--" + closings + "-->", "<![CDATA[" + closings + "]]>",
                                  "<?pi " + closings + "?>", "<b c=\"" + closings + "\"/>"};
    for (const std::string& decoy : hidden)
    {
        const std::string text = Nested(limit / 2, decoy + Nested(limit / 2 + 1));
        EXPECT_EQ(ParseAndRead(Bytes(text)), Outcome::Refused) << decoy.substr(0, 12);
    }

    std::string openings;
    for (size_t i = 0; i < 2 * limit; ++i)
        openings += "<a>";
    const std::string harmless[] = {"<!--" + openings + "-->", "<![CDATA[" + openings + "]]>",
                                    "<!DOCTYPE r [" + openings + "]>", "<b c='" + openings + "'/>"};
    for (const std::string& inner : harmless)
        EXPECT_EQ(ParseAndRead(Bytes("<r>" + inner + "</r>")), Outcome::Parsed) << inner.substr(0, 12);
}

TEST(UntrustedXml, UnterminatedBuffersAreNeverReadPastTheirEnd)
{
    const std::string cuts[] = {"<",      "<R",   "<R a",      "<R a=", "<R a='",        "<R>",     "<R>&",
                                "<R>&#x", "<!--", "<![CDATA[", "<?xml", "<!DOCTYPE x [", "\xEF\xBB"};
    for (const std::string& cut : cuts)
    {
        // An exact-size heap copy: any read past the end is caught by the address sanitizer.
        std::vector<char> bytes(cut.begin(), cut.end());
        bytes.shrink_to_fit();
        EXPECT_EQ(ParseAndRead(bytes), Outcome::Refused) << cut;
    }
}

TEST(UntrustedXml, ANulInsideTheTextEndsTheDocumentThere)
{
    const std::string text = std::string("<R>before</R>") + '\0' + "<garbage";
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes(text));
    AIStreamXML in(xml);
    ASSERT_TRUE(in.Initialize(L"R"));
    std::wstring value;
    in.NodeValue(value);
    EXPECT_EQ(value, L"before");
}

// Found by fuzzing: "&#0;", "&#x0;" and even "&#;" parse into a NUL, which no XML document can
// hold. A text read with one is cut there when it is saved, so the saved document still loads.
TEST(UntrustedXml, ANulFromACharacterReferenceNeverReachesASavedDocument)
{
    const std::string written = WriteObjectForm(SampleRecord());
    const std::string from = "<m_Text type=\"AString\">";
    const size_t found = written.find(from);
    ASSERT_NE(found, std::string::npos);
    const size_t at = found + from.size();
    for (const char* reference : {"&#0;", "&#x0;", "&#;"})
    {
        std::string text = written;
        text.replace(at, text.find('<', at) - at, std::string("be") + reference + "fore");
        ATestRecord record;
        ASSERT_TRUE(ReadObjectForm(text, record)) << reference;
        EXPECT_EQ(record.m_Text, std::wstring(L"be\0fore", 7)) << reference;

        const std::string saved = WriteObjectForm(record);
        EXPECT_EQ(saved.find('\0'), std::string::npos) << reference;
        EXPECT_NE(saved.find(from + "be</m_Text>"), std::string::npos) << reference;
        EXPECT_EQ(ParseAndRead(Bytes(saved)), Outcome::Parsed) << reference;
    }
}

TEST(UntrustedXml, MalformedUtf8ReadsAsReplacementCharacters)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes("<R a=\"\xC3\">x\xFF\xE4\xB8y</R>"));
    AIStreamXML in(xml);
    ASSERT_TRUE(in.Initialize(L"R"));
    std::wstring value, attribute;
    in.NodeValue(value);
    in.Attribute(L"a", attribute);
    EXPECT_EQ(value, L"x\uFFFD\uFFFDy");
    EXPECT_EQ(attribute, L"\uFFFD");
}

// A failed parse must not leave the earlier document's nodes pointing into a freed buffer.
TEST(UntrustedXml, AFailedParseLeavesNoNodesOfTheEarlierDocument)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes("<R><S>text</S></R>"));
    EXPECT_THROW(xml.ReadMemory(Bytes(Nested(ASerializationXML::MaxNestingDepth + 1))),
                 rapidxml::parse_error);
    AIStreamXML in(xml);
    EXPECT_FALSE(in.Initialize(L"R"));
}

// The plain loader reads only regular files, never waits on one, and refuses one above the largest
// text an archive holds without allocating for it; the document keeps what it held.
TEST(UntrustedXml, PlainFilesAboveTheCapOrNotRegularAreRefused)
{
    const TempFolder folder;
    const std::string huge = folder.File("huge.xml");
    WriteFileBytes(huge, Bytes("<R>"));
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(512) * 1024 * 1024 + 1), 0);

    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes("<Before/>"));
    LogCapture log;
    EXPECT_FALSE(xml.Load(AStringUtil::Utf82W(huge)));
    EXPECT_EQ(log.WideMessages(), std::vector<std::wstring>{L"Cannot load " + AStringUtil::Utf82W(huge) +
                                                            L": the file of 536870913 bytes exceeds the "
                                                            L"largest of 536870912"});
    EXPECT_EQ(Printed(xml), "<Before/>");

    const std::string fifo = folder.File("fifo.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto loaded = std::async(std::launch::async,
                             [&]
                             {
                                 ASerializationXML other(SERIALIZE_LOAD);
                                 try
                                 {
                                     other.Load(AStringUtil::Utf82W(fifo));
                                 }
                                 catch (const AFileException&)
                                 {
                                     return true;
                                 }
                                 return false;
                             });
    if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    {
        ADD_FAILURE() << "loading a FIFO blocked";
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        loaded.wait();
        ::close(writer);
    }
    EXPECT_TRUE(loaded.get());
    EXPECT_THROW(xml.Load(AStringUtil::Utf82W(folder.Path())), AFileException);
    EXPECT_EQ(Printed(xml), "<Before/>");
}
