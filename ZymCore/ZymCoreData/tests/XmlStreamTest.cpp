// The XML document and its streams: printing, files, parsing, and the Push/Pop discipline.
#include "DataTestUtil.h"

#include <ZymCoreStr/AFileException.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <gtest/gtest.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Checks how an XML document is written through an output stream, printed or saved, and read back
// through an input stream. The document object holds the tree, while a stream keeps its place in
// it as a stack: Initialize selects the root, Push enters a child and Pop leaves it. A Push that
// fails still needs its Pop, and several tests rest on that. Most expected texts are compared byte
// for byte, so a change in the printer's spacing, quoting or attribute order shows up here.
// Documents opened with SERIALIZE_SAVE print the declaration below first, those opened with
// SERIALIZE_LOAD do not.
const char kDeclaration[] = "<?xml Version=\"1.0\" encoding=\"utf-8\"?>";

// A file path in a fresh temporary folder of its own.
class XmlFile : public ::testing::Test
{
protected:
    // Declared before the two paths because members are initialised in this order and both paths
    // are made from the folder.
    const TempFolder m_Folder;
    const std::string m_File = m_Folder.File("doc.xml");
    // The same file as m_File, as the wide string that Save and Load take; the narrow one serves
    // the byte helpers.
    const std::wstring m_Path = m_Folder.WFile("doc.xml");
};

} // namespace

TEST(XmlDocument, DeclarationIsFollowedDirectlyByTheEmptyRoot)
{
    ASerializationXML xml(SERIALIZE_SAVE);
    AOStreamXML out(xml);
    EXPECT_TRUE(out.Initialize(L"Zymora"));
    out.Pop();
    EXPECT_EQ(Printed(xml), std::string(kDeclaration) + "<Zymora/>");

    // WriteMemory appends to the buffer instead of replacing it, so the 'x' already there must
    // stay in front.
    std::vector<char> appended(1, 'x');
    xml.WriteMemory(appended);
    EXPECT_EQ(std::string(appended.begin(), appended.end()), std::string("x") + kDeclaration + "<Zymora/>");
}

TEST(XmlDocument, WriterBuildsNestedElementsTextsAndAttributesOnOneLine)
{
    // A writer also works on a document opened for loading; the expected text below therefore
    // starts at the root, without a declaration.
    ASerializationXML xml(SERIALIZE_LOAD);
    AOStreamXML out(xml);
    out.Initialize(L"Root");
    out.Attribute(L"version", L"2.0");
    EXPECT_TRUE(out.Push(L"A"));
    out << L"first";
    // The second text replaces the first, so A prints "second" alone.
    out.NodeValue(L"second");
    out.Attribute(L"type", L"x");
    // A repeated attribute is added again, not overwritten; both values are printed in the order
    // written.
    out.Attribute(L"type", L"y");
    out.Pop();
    out.Push(L"B");
    out.Push(L"C");
    out.Pop();
    // B already has the child C, and an element with children prints those and drops its own text.
    out.NodeValue(L"text beside children is not printed");
    out.Pop();
    out.Push(L"D");
    // The length 8 is 3 + 1 + 4 characters and keeps the NUL inside the string; without it the
    // literal would already end at "cut" and the writer's own cut would go untested.
    out.NodeValue(std::wstring(L"cut\0here", 8));
    out.Pop();
    out.Pop();
    EXPECT_EQ(Printed(xml),
              "<Root version=\"2.0\"><A type=\"x\" type=\"y\">second</A><B><C/></B><D>cut</D></Root>");
}

TEST(XmlDocument, WriterWithoutCurrentElementAssertsAndAddsNothing)
{
    LogCapture log;
    ASerializationXML xml(SERIALIZE_LOAD);
    AOStreamXML out(xml);
    // Initialize was not called, so there is no element to add a child to.
    EXPECT_FALSE(out.Push(L"A"));
    out.NodeValue(L"x");
    out.Attribute(L"a", L"b");
    out.Pop();
    // The failed Push logs the first message once; NodeValue and Attribute log the second once
    // each. Pop adds to neither count.
    EXPECT_EQ(log.Count("No parent node!"), 1);
    EXPECT_EQ(log.Count("Current Node is NULL!"), 2);
    EXPECT_EQ(Printed(xml), "");
}

TEST(XmlDocument, TextsRoundTripWithMarkupCharactersAndNonAscii)
{
    // Covers markup characters that must be escaped, characters of two, three and four UTF-8
    // bytes, and white space that must not be trimmed or normalised, including the carriage
    // return.
    const std::wstring texts[] = {L"a < b && c > \"d\" 'e'", L"caf\u00e9 \u4e2d\u6587 \U0001F600",
                                  L"  spaced  out  ", L"tab\there\r\nline"};
    for (const std::wstring& text : texts)
    {
        ASerializationXML xml(SERIALIZE_SAVE);
        AOStreamXML out(xml);
        out.Initialize(L"R");
        out.Attribute(L"a", text);
        out.NodeValue(text);
        out.Pop();

        // A second document is used so that the values can come from nowhere but the printed text.
        ASerializationXML back(SERIALIZE_LOAD);
        back.ReadMemory(Bytes(Printed(xml)));
        AIStreamXML in(back);
        ASSERT_TRUE(in.Initialize(L"R"));
        std::wstring value, attribute;
        in >> value;
        in.Attribute(L"a", attribute);
        EXPECT_EQ(value, text);
        EXPECT_EQ(attribute, text);
    }
}

TEST(XmlDocument, ReaderFindsNamesExactlyAndKeepsEveryPopMatched)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(
        Bytes("<Root a=\"1\" a=\"2\" e=\"\"><X>one</X><Y/><X>two</X><Z><W>deep</W></Z><X>three</X></Root>"));
    AIStreamXML in(xml);
    // Names are case-sensitive, and a refused root name does not stop the next Initialize from
    // succeeding.
    EXPECT_FALSE(in.Initialize(L"root"));
    ASSERT_TRUE(in.Initialize(L"Root"));

    std::wstring value = L"preset";
    // A missing attribute leaves the caller's value alone, which lets callers preset a default. An
    // attribute that is present but empty, such as e below, does overwrite it.
    in.Attribute(L"missing", value);
    EXPECT_EQ(value, L"preset");
    // Of two attributes with the same name the first one is read.
    in.Attribute(L"a", value);
    EXPECT_EQ(value, L"1");
    in.Attribute(L"e", value);
    EXPECT_EQ(value, L"");

    // A sequence of equally named siblings, other names skipped.
    std::vector<std::wstring> seen;
    bool present = in.Push(L"X");
    while (present)
    {
        in.NodeValue(value);
        seen.push_back(value);
        present = in.Next(L"X");
    }
    EXPECT_FALSE(in.Next(L"X"));
    // One Pop closes the whole sequence, however many times Next moved on, because Next replaces
    // the current entry instead of adding one.
    in.Pop();
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"one", L"two", L"three"}));

    // A missing child and a Push below it each leave an entry that their own Pop removes.
    LogCapture log;
    EXPECT_FALSE(in.Push(L"Missing"));
    value = L"unchanged";
    in.NodeValue(value);
    in.Attribute(L"a", value);
    EXPECT_EQ(value, L"unchanged");
    EXPECT_FALSE(in.Push(L"Below"));
    in.Pop();
    in.Pop();
    // NodeValue and Attribute on the missing child give these two; the Push below it gives the
    // single parent message. The missing child itself logs neither.
    EXPECT_EQ(log.Count("Current Node is NULL!"), 2);
    EXPECT_EQ(log.Count("No parent node!"), 1);

    // Back on the root: its children are found again.
    ASSERT_TRUE(in.Push(L"Z"));
    ASSERT_TRUE(in.Push(L"W"));
    in.Serialize(value);
    EXPECT_EQ(value, L"deep");
    in.Pop();
    in.Pop();
    ASSERT_TRUE(in.Push(L"Y"));
    // Unlike a null current element, an existing element without text does overwrite the value,
    // with an empty string.
    value = L"x";
    in.NodeValue(value);
    EXPECT_EQ(value, L"");
    in.Pop();
    in.Pop();

    // An empty stack is a null current element.
    EXPECT_FALSE(in.Push(L"Root"));
    in.Pop();
    in.Pop();
}

// Children are found whatever order they are sought in: always the first of the name, also after a
// later one was found, and a name outside ASCII only by its UTF-8 bytes.
TEST(XmlDocument, ReaderFindsTheFirstChildInAnyOrder)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    // The same letter appears as a name twice: as the single byte E9 and as the UTF-8 pair C3 A9.
    // The search for it must skip the first and return "utf-8".
    xml.ReadMemory(
        Bytes("<R><X>one</X><Y>y</Y><\xE9>latin-1</\xE9><X>two</X><\xC3\xA9 n\xC3\xA9=\"1\">utf-8</\xC3\xA9>"
              "<Z>z</Z></R>"));
    AIStreamXML in(xml);
    ASSERT_TRUE(in.Initialize(L"R"));
    const struct
    {
        const wchar_t* name;
        // The sequence jumps backwards and forwards and repeats names, so a reader that merely
        // searched on from its last find would miss Y or return the second X.
        const wchar_t* text; // null: not found
    } order[] = {{L"Y", L"y"},   {L"X", L"one"},  {L"Z", L"z"}, {L"\u00e9", L"utf-8"}, {L"Y", L"y"},
                 {L"X", L"one"}, {L"W", nullptr}, {L"Z", L"z"}, {L"Y", L"y"},          {L"x", nullptr}};
    for (const auto& sought : order)
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(sought.name));
        std::wstring value = L"unchanged";
        EXPECT_EQ(in.Push(sought.name), sought.text != nullptr);
        if (sought.text)
        {
            in.NodeValue(value);
            EXPECT_EQ(value, sought.text);
        }
        // Needed for the names that were not found as well, or the next search would start below a
        // null entry.
        in.Pop();
    }
    ASSERT_TRUE(in.Push(L"\u00e9"));
    std::wstring attribute;
    in.Attribute(L"n\u00e9", attribute);
    EXPECT_EQ(attribute, L"1");
    in.Pop();
}

TEST(XmlDocument, ParserTranslatesReferencesAndSkipsDeclarationsCommentsAndInstructions)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(Bytes("\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r ANY>]><!-- note -->"
                         "<?pi data?><R><![CDATA[not text]]>&lt;&#65;&#x4e2d;&amp;</R>"));
    AIStreamXML in(xml);
    ASSERT_TRUE(in.Initialize(L"R"));
    std::wstring value;
    in.NodeValue(value);
    // The CDATA section adds nothing to the text; the four references give '<', 'A' (65), U+4E2D
    // and '&'.
    EXPECT_EQ(value, L"<A\u4e2d&");
    // The byte order mark, declaration, document type, comment and instruction leave no node ahead
    // of the root.
    EXPECT_EQ(xml.GetDoc()->first_node()->name(), std::string("R"));
}

TEST(XmlDocument, ReadMemoryTerminatesABufferWithoutNul)
{
    const std::string text = "<R>value</R>";
    // Holds exactly the 12 characters of the text, with no terminator for the parser to stop at.
    std::vector<char> exact(text.begin(), text.end());
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(exact);
    AIStreamXML in(xml);
    ASSERT_TRUE(in.Initialize(L"R"));
    std::wstring value;
    in.NodeValue(value);
    EXPECT_EQ(value, L"value");

    // A second parse replaces the first.
    xml.ReadMemory(Bytes(std::string("<S/>") + '\0'));
    AIStreamXML again(xml);
    EXPECT_FALSE(again.Initialize(L"R"));
    EXPECT_TRUE(again.Initialize(L"S"));
}

TEST(XmlDocument, SubContextsAreFoundByNameAndCopiedAsPointers)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    AIStreamXML in(xml);
    ASerializeContext scene, other;
    EXPECT_EQ(in.FindSubContext(L"Scene"), nullptr);
    in.AddSubContext(L"Scene", &scene);
    // Adding under a name already in use replaces the earlier pointer.
    in.AddSubContext(L"Scene", &other);
    EXPECT_EQ(in.FindSubContext(L"Scene"), &other);
    EXPECT_EQ(in.FindSubContext(L"scene"), nullptr);

    ASerializeContext copy(in);
    EXPECT_EQ(copy.FindSubContext(L"Scene"), &other);
}

TEST_F(XmlFile, SaveWritesThePrintedTextAndLoadReadsItBack)
{
    ASerializationXML xml(SERIALIZE_SAVE);
    AOStreamXML out(xml);
    out.Initialize(L"Zymora");
    out.Attribute(L"version", L"2.0");
    out.Push(L"Name");
    out.NodeValue(L"\u00e9t\u00e9");
    out.Pop();
    out.Pop();
    // The old content is there so that bytes left over from an incomplete replacement would show
    // in the comparison.
    WriteFileBytes(m_File, Bytes("an older, longer file that is replaced completely"));
    ASSERT_TRUE(xml.Save(m_Path));
    const std::string expected =
        std::string(kDeclaration) + "<Zymora version=\"2.0\"><Name>\xC3\xA9t\xC3\xA9</Name></Zymora>";
    EXPECT_EQ(ReadFileBytes(m_File), Bytes(expected));

    ASerializationXML back(SERIALIZE_LOAD);
    ASSERT_TRUE(back.Load(m_Path));
    EXPECT_EQ(Printed(back), "<Zymora version=\"2.0\"><Name>\xC3\xA9t\xC3\xA9</Name></Zymora>");
}

TEST_F(XmlFile, NothingToPrintSavesNoFile)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    // An empty document opened for loading prints nothing, so Save gives false without throwing
    // and leaves not even an empty file.
    EXPECT_FALSE(xml.Save(m_Path));
    EXPECT_TRUE(m_Folder.Names().empty());
}

TEST_F(XmlFile, ByteOrderMarkAndEmptyFilesLoad)
{
    WriteFileBytes(m_File, Bytes("\xEF\xBB\xBF<R/>"));
    ASerializationXML withMark(SERIALIZE_LOAD);
    ASSERT_TRUE(withMark.Load(m_Path));
    EXPECT_TRUE(AIStreamXML(withMark).Initialize(L"R"));

    WriteFileBytes(m_File, {});
    ASerializationXML empty(SERIALIZE_LOAD);
    // A file of zero bytes loads successfully as a document without a root; the failure appears
    // when a root is asked for.
    ASSERT_TRUE(empty.Load(m_Path));
    EXPECT_FALSE(AIStreamXML(empty).Initialize(L"R"));
}

TEST_F(XmlFile, MissingFilesAndUnwritableFoldersThrowTheFileException)
{
    ASerializationXML reader(SERIALIZE_LOAD);
    EXPECT_THROW(reader.Load(m_Path), AFileException);

    ASerializationXML writer(SERIALIZE_SAVE);
    // The added text turns the path into a file inside the folder "doc.xml.missing-folder", which
    // does not exist.
    EXPECT_THROW(writer.Save(m_Path + L".missing-folder/file.xml"), AFileException);
}

TEST_F(XmlFile, MalformedFileLogsTheParserMessageAndThrows)
{
    WriteFileBytes(m_File, Bytes("<Zymora><Parameters>"));
    ASerializationXML xml(SERIALIZE_LOAD);
    // Both elements are still open when the text ends. The parser's own exception reaches the
    // caller, not AFileException, and its message must also be in the log.
    EXPECT_THROW(xml.Load(m_Path), rapidxml::parse_error);
    const std::string logText = LogFileText();
    EXPECT_NE(logText.find("unexpected end of data\n"), std::string::npos) << logText;
}
