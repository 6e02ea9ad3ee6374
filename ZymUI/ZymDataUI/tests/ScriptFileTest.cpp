// Script files moving into and out of the script editor, and the editor's word colours.
#include "UICoreTestUtil.h"

#include <ZymDataUI/AuScriptEditorCtrl.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AuEditCtrlWordColor.h>

#include <wx/frame.h>

#include <signal.h>
#include <sys/resource.h>

#include <memory>

namespace ZymUITest
{
namespace
{

using ZymTest::ReadFileBytes;
using ZymTest::TempFolder;
using ZymTest::WriteFileBytes;

// Copies exactly the string's own length and adds no terminator, so the result compares equal to
// the raw bytes of a file. A literal passed here becomes a std::string first and so ends at its
// first NUL, which is why the file with a NUL is written from a braced list instead.
std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// Gives each test its own folder and a fresh editor in a frame that is never shown. The tests
// write or read files in the folder and pass the editor to the load and save functions.
class ScriptEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        ASSERT_TRUE(folder.IsMade());
        frame = new wxFrame(nullptr, wxID_ANY, "Script", wxPoint(40, 40), wxSize(400, 300));
        editor = new AuScriptEditorCtrl(frame, wxID_ANY);
    }
    void TearDown() override
    {
        // The frame is still null when SetUp stopped before making it. Destroying the frame also
        // destroys the editor, its child, so the editor is not deleted separately.
        if (frame)
            frame->Destroy();
    }

    TempFolder folder;
    wxFrame* frame = nullptr;
    AuScriptEditorCtrl* editor = nullptr;
};

TEST_F(ScriptEditorTest, NonAsciiTextRoundTripsAsUtf8)
{
    // Holds characters of two, three and four UTF-8 bytes, both kinds of line end and no line end
    // at the end. A save that evened out line ends or added a last one would fail the byte
    // comparison.
    const wxString text = wxString::FromUTF8("-- Größe, 日本, \xF0\x9F\x99\x82\r\nlocal x = 1\nreturn x");
    editor->SetValue(text);
    ASSERT_TRUE(SaveScriptFile(editor, folder.WFile("s.lua")));
    EXPECT_EQ(ReadFileBytes(folder.File("s.lua")), Bytes(std::string(text.utf8_str())));
    // The script is the only entry, so the save left no side file behind.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"s.lua"});

    // The editor must hold something else before the load; otherwise the last comparison would
    // pass without the load doing anything.
    editor->SetValue("other");
    ASSERT_TRUE(LoadScriptFile(folder.WFile("s.lua"), editor));
    EXPECT_EQ(editor->GetValue(), text);
}

TEST_F(ScriptEditorTest, LoadingEmptyMissingAndInvalidFiles)
{
    ASSERT_TRUE(WriteFileBytes(folder.File("empty.lua"), {}));
    // A marker text: a failed load must leave it in place, while the load of the empty file
    // further down succeeds and clears it.
    editor->SetValue("kept");
    EXPECT_FALSE(LoadScriptFile(folder.WFile("missing.lua"), editor));
    EXPECT_EQ(editor->GetValue(), "kept");
    EXPECT_FALSE(LoadScriptFile(folder.WFile(""), editor)); // the folder itself
    EXPECT_EQ(editor->GetValue(), "kept");

    ASSERT_TRUE(LoadScriptFile(folder.WFile("empty.lua"), editor));
    EXPECT_EQ(editor->GetValue(), "");

    // A NUL byte: no text file, refused whole rather than loaded cut at the NUL.
    ASSERT_TRUE(WriteFileBytes(folder.File("binary.lua"), {'r', 'e', 't', '\0', 'x'}));
    std::wstring reason;
    EXPECT_FALSE(LoadScriptFile(folder.WFile("binary.lua"), editor, nullptr, &reason));
    EXPECT_EQ(reason, L"not a text file");
    // Still empty from the load of empty.lua, so a partial load would show here as "ret".
    EXPECT_EQ(editor->GetValue(), "");
}

// Each case goes from bytes to file to editor and back to the file, saved with the encoding that
// the load reported.
TEST_F(ScriptEditorTest, AFileThatIsNotUtf8IsWindows1252AndKeepsItsBytesThroughLoadAndSave)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        ScriptEncoding encoding;
        std::wstring text;
    };
    std::string everyByte;
    // Starts at 1 because a NUL would have the file refused. Bytes such as a lone 0x80 are not
    // valid UTF-8, so the whole run counts as Windows-1252.
    for (int byte = 1; byte < 256; ++byte)
        everyByte.push_back(char(byte));
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x9F"
    // and "e" in one literal would be read as a single, too large escape. The first two cases give
    // the same text from different bytes: the euro sign is E2 82 AC in UTF-8 and 80 in
    // Windows-1252.
    const Case cases[] = {
        {"UTF-8",
         "-- Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC\r\n",
         ScriptEncoding::Utf8, L"-- Gr\u00F6\u00DFe \u20AC\r\n"},
        {"Windows-1252",
         "-- Gr\xF6\xDF"
         "e \x80\r\n",
         ScriptEncoding::Windows1252, L"-- Gr\u00F6\u00DFe \u20AC\r\n"},
        {"the code page's free bytes", "\x81\x8D\x8F\x90\x9D", ScriptEncoding::Windows1252,
         L"\u0081\u008D\u008F\u0090\u009D"},
        {"a cut UTF-8 sequence",
         "a\xFF"
         "b\xC3",
         ScriptEncoding::Windows1252,
         L"a\u00FF"
         L"b\u00C3"},
        {"an overlong UTF-8 form", "\xC0\xAF", ScriptEncoding::Windows1252, L"\u00C0\u00AF"},
        {"a UTF-8 surrogate", "\xED\xA0\x80", ScriptEncoding::Windows1252, L"\u00ED\u00A0\u20AC"},
        {"every byte but NUL", everyByte, ScriptEncoding::Windows1252, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(folder.File("s.lua"), Bytes(c.bytes)));
        // Starts at a value that no case expects, so a load that leaves it unset fails the check.
        ScriptEncoding encoding = ScriptEncoding(-1);
        ASSERT_TRUE(LoadScriptFile(folder.WFile("s.lua"), editor, &encoding));
        EXPECT_EQ(encoding, c.encoding);
        // An empty text means that the case states no expected text; its encoding and its bytes
        // are still checked.
        if (!c.text.empty())
        {
            EXPECT_EQ(editor->GetValue().ToStdWstring(), c.text);
        }
        // The reported encoding has to be passed back. In the Windows-1252 case the euro sign must
        // return as the one byte 80, where a UTF-8 save would write three.
        ASSERT_TRUE(SaveScriptFile(editor, folder.WFile("s.lua"), encoding));
        EXPECT_EQ(ReadFileBytes(folder.File("s.lua")), Bytes(c.bytes));
    }

    // A character the code page has no byte for: refused, the file kept, the reason given.
    ASSERT_TRUE(WriteFileBytes(folder.File("s.lua"), Bytes("x = '\xE9'")));
    // The first character in the quotes has the Windows-1252 byte E9, the second has none. One
    // such character is enough to refuse the whole save.
    editor->SetValue(wxString(L"x = '\u00E9\u65E5'"));
    std::wstring reason;
    EXPECT_FALSE(SaveScriptFile(editor, folder.WFile("s.lua"), ScriptEncoding::Windows1252, &reason));
    EXPECT_NE(reason.find(L"Windows-1252"), std::wstring::npos);
    EXPECT_EQ(ReadFileBytes(folder.File("s.lua")), Bytes("x = '\xE9'"));
}

TEST_F(ScriptEditorTest, AFailedSaveAnswersFalseAndKeepsTheOldFile)
{
    ASSERT_TRUE(WriteFileBytes(folder.File("s.lua"), Bytes("return 1")));
    editor->SetValue(wxString('x', 4096));
    // Starts as true, so only the call's own answer can make it false.
    bool saved = true;
    {
        // Writes beyond 64 bytes fail, as on a full disc.
        struct sigaction ignore = {};
        // By default SIGXFSZ ends the process. Ignored, it leaves the write to fail with an error
        // that the save can report.
        ignore.sa_handler = SIG_IGN;
        struct sigaction oldAction = {};
        ::sigaction(SIGXFSZ, &ignore, &oldAction);
        struct rlimit oldLimit = {};
        ::getrlimit(RLIMIT_FSIZE, &oldLimit);
        // Copies the old limits so that only the soft one is lowered. With the hard limit
        // untouched, the process may raise the soft one again afterwards.
        struct rlimit limit = oldLimit;
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit holds for the whole process, so only the save runs under it, and the checks
        // wait until limit and signal action are restored.
        saved = SaveScriptFile(editor, folder.WFile("s.lua"));
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        ::sigaction(SIGXFSZ, &oldAction, nullptr);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileBytes(folder.File("s.lua")), Bytes("return 1"));
    // The part that could be written, at most 64 of 4096 bytes, was not left under another name.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"s.lua"});
    EXPECT_FALSE(SaveScriptFile(editor, folder.WFile("no/such/folder.lua")));
}

// The style the Lua lexer gives the first character of `word` in a one-word text.
int StyleOfWord(wxStyledTextCtrl& editor, const wxString& word)
{
    editor.SetValue(word);
    // Runs the lexer at once, -1 meaning up to the end of the text. The style is then there to
    // read without the editor being painted.
    editor.Colourise(0, -1);
    return editor.GetStyleAt(0);
}

TEST_F(ScriptEditorTest, WordColoursFollowTheListsGroups)
{
    // "Shared" stands in two groups, "class" occurs twice, one child is no item, one item has an
    // attribute, and a second root follows the first. The expected map below tells which of these
    // words count.
    const std::string list =
        "<script lang=\"x\">"
        "<variant><item>theContext</item><item>Shared</item><other>Skipped</other></variant>"
        "<class kind=\"a\"><item>Vector3</item><item>Shared</item></class>"
        "<class><item>SecondGroup</item></class>"
        "<method><item a=\"1\">Add</item></method>"
        "</script>"
        "<script><variant><item>SecondRoot</item></variant></script>";
    ASSERT_TRUE(WriteFileBytes(folder.File("words.txt"), Bytes(list)));
    ZymCore::AuEditCtrlWordColor colours(editor, folder.WFile("words.txt"), L"script");
    ASSERT_TRUE(colours.HasRoot());
    // The numbers hold red in the lowest byte: 0x0000FF is expected as wxColour(255, 0, 0) and
    // 0xFF0000 as wxColour(0, 0, 255).
    colours.SetWordsColor(L"variant", 0x0000FF);
    colours.SetWordsColor(L"class", 0xFF0000);
    colours.SetWordsColor(L"method", 0x008000);
    // A group the list does not have is accepted and adds no word.
    colours.SetWordsColor(L"absent", 0x123456);

    // "Shared" gets its colour from "variant" first and from "class" after that, and the later
    // call wins. "SecondGroup" and "SecondRoot" are missing because only the first group of a name
    // under the first root is read.
    const std::map<std::wstring, unsigned long> expected{
        {L"theContext", 0x0000FF}, {L"Shared", 0xFF0000}, {L"Vector3", 0xFF0000}, {L"Add", 0x008000}};
    EXPECT_EQ(colours.GetWordColors(), expected);

    struct Case
    {
        const char* word;
        wxColour colour; // invalid: the default style
    };
    const Case cases[] = {
        {"theContext", wxColour(255, 0, 0)},
        {"Shared", wxColour(0, 0, 255)},
        {"Vector3", wxColour(0, 0, 255)},
        {"Add", wxColour(0, 128, 0)},
        {"vector3", wxColour()},
        {"Skipped", wxColour()},
        {"SecondGroup", wxColour()},
        {"SecondRoot", wxColour()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        const int style = StyleOfWord(*editor, c.word);
        if (c.colour.IsOk())
        {
            // Any style from the second keyword set upwards will do. Which set a group lands in is
            // left open; the colour is what has to match.
            EXPECT_GE(style, wxSTC_LUA_WORD2);
            EXPECT_EQ(editor->StyleGetForeground(style), c.colour);
        }
        else
        {
            EXPECT_EQ(style, wxSTC_LUA_IDENTIFIER);
        }
    }
}

TEST_F(ScriptEditorTest, AMalformedWordListIsLoggedAndTheEditorWorksOn)
{
    ASSERT_TRUE(WriteFileBytes(folder.File("words.txt"), Bytes("<script><variant><item>x</variant>")));
    // Made before the word colours, whose constructor reads the file and logs the failure.
    ZymTest::LogCapture log;
    ZymCore::AuEditCtrlWordColor colours(editor, folder.WFile("words.txt"), L"script");
    EXPECT_FALSE(colours.HasRoot());
    // Without a root the call is still allowed and adds nothing.
    colours.SetWordsColor(L"variant", 0x0000FF);
    EXPECT_TRUE(colours.GetWordColors().empty());
    bool namesFile = false;
    for (const std::string& message : log.Messages())
        namesFile = namesFile ||
                    (message.find("Failed to load: ") == 0 && message.find("words.txt") != std::string::npos);
    EXPECT_TRUE(namesFile);

    // A keyword of the language itself keeps its style, so the failed list did not disturb the
    // lexer.
    EXPECT_EQ(StyleOfWord(*editor, "local"), wxSTC_LUA_WORD);
    editor->SetValue("return 1");
    EXPECT_EQ(editor->GetValue(), "return 1");
}

} // namespace
} // namespace ZymUITest
