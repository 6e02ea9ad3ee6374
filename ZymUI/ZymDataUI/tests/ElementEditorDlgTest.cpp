// The procedural element editor: script files through the scripted services, the editor's buttons,
// keys and layout on screen.
#include "UICoreTestUtil.h"

#include "Resource/AuDataUIResource.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptService.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuProceduralElementEditorDlg.h>
#include <ZymDataUI/AuScriptEditorCtrl.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
using ZymTest::ReadFileBytes;
using ZymTest::TempFolder;
using ZymTest::WriteFileBytes;
typedef AuProceduralElementEditorDlg Dlg;
// Text parameter value; the layout test adds one so that the parameter grid has a row when the
// dialog is captured.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

// Copies the characters one for one, with no conversion and no terminator, so "return 1" gives 8
// bytes. File contents can therefore be compared byte for byte, also where the text is not valid
// UTF-8.
std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// The editor's text as UTF-8, whatever encoding the file on disk has; expected values with
// non-ASCII characters must be spelled as UTF-8 bytes.
std::string Text(const Dlg& dialog)
{
    return std::string(dialog.GetScriptEditor()->GetText().utf8_str());
}

// Works on its own copy of the rectangle, so the recorded starting layout can serve several
// expectations.
wxRect Moved(wxRect rect, int dx, int dy)
{
    rect.Offset(dx, dy);
    return rect;
}

// Gives events that come back from the window system time to arrive: ten rounds of handling what
// is pending and sleeping 20 ms, so at least 200 ms. One round could end before a simulated key or
// a resize has been delivered.
void Settle()
{
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// An element whose script is the file "doc.lua" of one folder, as a received document names it, a
// second folder for the user's choices, and scripted services.
class ElementEditorDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        // A fatal failure here keeps the test body from running without folders to write into;
        // TearDown still runs.
        ASSERT_TRUE(documents.IsMade() && chosen.IsMade());
        prompts = std::make_shared<ScriptedPromptService>();
        files = std::make_shared<ScriptedFileDialogService>();
        // Both services are installed before a dialog exists, so no prompt or file dialog waits
        // for a real user. The file service records each request in `asked` and answers from
        // `paths`; the tests use an empty `paths` for a cancelled dialog.
        AuPromptService::SetService(prompts);
        AFileDialogService::SetService(files);
        WriteFileBytes(documents.File("doc.lua"), Bytes("return 1"));
        element = std::make_shared<AProceduralElement>();
        Script().m_FileUrl = documents.WFile("doc.lua");
        // A marker that differs from "Lua", so a test can tell whether an action rewrote the
        // language: saving through the dialog does, opening a file does not.
        Script().m_Language = L"Other";
    }
    // Also runs when SetUp stopped early, hence the null checks on the dialog and on wxTheApp.
    void TearDown() override
    {
        // Null when no dialog was opened or when the test destroyed it itself and reset the
        // pointer.
        if (dialog != nullptr)
            dialog->Destroy();
        AuPromptService::SetService(nullptr);
        AFileDialogService::SetService(nullptr);
        // Destroy only schedules a top-level window for deletion; the idle processing carries it
        // out, so the dialog does not live on into the next test.
        if (wxTheApp != nullptr)
            wxTheApp->ProcessIdle();
    }

    // Refers into the element that the dialog edits, so changes made by the dialog show up here at
    // once. Valid only after SetUp has made the element.
    AScriptContent& Script() { return *element->GetGeometryScript(); }

    // Builds the dialog without running it modally, so the test can call its handlers directly.
    // The script is loaded on the way, so the file reference and the language must be set on
    // Script() beforehand. `dialog` holds one pointer: a test that opens a second dialog has to
    // destroy the first itself.
    Dlg& Open()
    {
        // Lives to the end of the method and so spans both the constructor and OnInitDialog.
        ASwitchRes resources(DataUIResourceHandle());
        dialog = new Dlg(element);
        // Keeps the dialog clear of the screen corner (1, 1), where the layout test parks the
        // pointer.
        dialog->SetPosition(wxPoint(30, 30));
        dialog->OnInitDialog();
        return *dialog;
    }

    TempFolder documents;
    TempFolder chosen;
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedFileDialogService> files;
    std::shared_ptr<AProceduralElement> element;
    Dlg* dialog = nullptr;
};

// Three saves show when the path counts as the user's own. The first two ask, because a cancelled
// dialog approves nothing; the third writes straight away, because the path now stored was chosen
// in the dialog.
TEST_F(ElementEditorDlgTest, SaveAsksBeforeWritingAPathFromTheDocument)
{
    Dlg& dlg = Open();
    EXPECT_EQ(Text(dlg), "return 1");

    // The path came with the document: Save offers it in the save dialog, which is cancelled here.
    dlg.GetScriptEditor()->SetText("return 2");
    // No path is queued, so the request is recorded and then ends as cancelled; file, reference
    // and language must all stay as they were.
    dlg.OnSave();
    ASSERT_EQ(files->asked.size(), 1u);
    EXPECT_EQ(files->asked[0].mode, AFileDialogService::Save);
    EXPECT_EQ(files->asked[0].initialName, documents.WFile("doc.lua"));
    EXPECT_EQ(ReadFileBytes(documents.File("doc.lua")), Bytes("return 1"));
    EXPECT_EQ(Script().m_FileUrl, documents.WFile("doc.lua"));
    EXPECT_EQ(Script().m_Language, L"Other");

    // Chosen in the dialog, it is written, with the full path and the language stored.
    files->paths.push_back(chosen.WFile("mine.lua"));
    // Asks a second time, since the stored path is still the document's. The queued path is used
    // up here.
    dlg.OnSave();
    EXPECT_EQ(ReadFileBytes(chosen.File("mine.lua")), Bytes("return 2"));
    EXPECT_EQ(Script().m_FileUrl, chosen.WFile("mine.lua"));
    EXPECT_EQ(Script().m_Language, L"Lua");

    // From now on Save writes at once.
    dlg.GetScriptEditor()->SetText("return 3");
    dlg.OnSave();
    // Two requests from the first two saves; the third has added none.
    EXPECT_EQ(files->asked.size(), 2u);
    EXPECT_EQ(ReadFileBytes(chosen.File("mine.lua")), Bytes("return 3"));
    // Neither the cancelled save nor the successful ones show a message.
    EXPECT_TRUE(prompts->asked.empty());
}

// Cancelling must leave text and reference alone, while a file picked in the open dialog replaces
// both and becomes the target of later saves.
TEST_F(ElementEditorDlgTest, OpenLoadsAnotherFoldersFileAndCancelChangesNothing)
{
    WriteFileBytes(chosen.File("other.lua"), Bytes("return 'other'"));
    Dlg& dlg = Open();

    dlg.OnOpen();   // cancelled
    dlg.OnSaveAs(); // cancelled
    EXPECT_EQ(Text(dlg), "return 1");
    EXPECT_EQ(Script().m_FileUrl, documents.WFile("doc.lua"));

    // Queued after the two cancelled calls; queued earlier, it would have answered the first of
    // them.
    files->paths.push_back(chosen.WFile("other.lua"));
    dlg.OnOpen();
    EXPECT_EQ(files->asked.back().mode, AFileDialogService::Open);
    EXPECT_EQ(Text(dlg), "return 'other'");
    EXPECT_EQ(Script().m_FileUrl, chosen.WFile("other.lua"));
    // Opening changes the file reference but not the language, unlike a save through the dialog,
    // which stores "Lua".
    EXPECT_EQ(Script().m_Language, L"Other");

    // A file the user opened is one Save may write.
    dlg.GetScriptEditor()->SetText("return 4");
    dlg.OnSave();
    EXPECT_EQ(ReadFileBytes(chosen.File("other.lua")), Bytes("return 4"));
    // Two cancelled requests and one open make three, so the last OnSave wrote without asking.
    EXPECT_EQ(files->asked.size(), 3u);
}

// Covers the three ways a file can fail: missing when the dialog opens, not writable, and missing
// when picked. The reference keeps naming the document's file through each of them.
TEST_F(ElementEditorDlgTest, FailuresAreToldAndKeepTheFileReference)
{
    Script().m_FileUrl = documents.WFile("missing.lua");
    Dlg& dlg = Open();
    EXPECT_EQ(Text(dlg), "");
    // A missing file at start is no error to the user: the editor is just empty.
    EXPECT_TRUE(prompts->asked.empty());

    dlg.GetScriptEditor()->SetText("return 5");
    // The folder is never created, so the file cannot be written there.
    files->paths.push_back(chosen.WFile("no such folder/s.lua"));
    dlg.OnSaveAs();
    ASSERT_EQ(prompts->asked.size(), 1u);
    // The message must name the path that failed; its end is enough to look for, as the temporary
    // folder in front varies.
    EXPECT_NE(prompts->asked[0].find(L"no such folder/s.lua"), std::wstring::npos);
    EXPECT_EQ(Script().m_FileUrl, documents.WFile("missing.lua"));

    files->paths.push_back(chosen.WFile("absent.lua"));
    dlg.OnOpen();
    EXPECT_EQ(prompts->asked.size(), 2u);
    // A failed open keeps the unsaved text, so the user loses no work by picking a file that is
    // gone.
    EXPECT_EQ(Text(dlg), "return 5");
    EXPECT_EQ(Script().m_FileUrl, documents.WFile("missing.lua"));
}

TEST_F(ElementEditorDlgTest, AWindows1252ScriptKeepsItsBytesThroughOpenAndSave)
{
    // ANSI text: each of the non-ASCII bytes is one character of the code page.
    const std::vector<char> ansi = Bytes("-- L\xE4nge in \x80, \x93quoted\x94\nreturn 1\n");
    // A file reaches the editor by two routes, from the element when the dialog opens or through
    // OnOpen; its encoding has to be remembered on both.
    for (const bool fromDocument : {true, false})
    {
        SCOPED_TRACE(fromDocument ? "the element's own file" : "a file opened in the dialog");
        // Written afresh each round, because the round before has appended to the file.
        WriteFileBytes(chosen.File("ansi.lua"), ansi);
        // In the second round the element names doc.lua, so ansi.lua can only come in through
        // OnOpen.
        Script().m_FileUrl = fromDocument ? chosen.WFile("ansi.lua") : documents.WFile("doc.lua");
        Dlg& dlg = Open();
        // One path serves either route: the save dialog takes it in the first round, the open
        // dialog in the second. The save that follows an open asks for none.
        files->paths.push_back(chosen.WFile("ansi.lua"));
        if (fromDocument)
            dlg.OnSave(); // a path from the document: offered in the save dialog, then written
        else
        {
            dlg.OnOpen();
            dlg.OnSave();
        }
        // The editor holds the characters, not the bytes: 0xE4 is U+00E4, in UTF-8 C3 A4; 0x80 is
        // the euro sign U+20AC, E2 82 AC; 0x93 and 0x94 are the curly quotes U+201C and U+201D.
        EXPECT_EQ(Text(dlg), "-- L\xC3\xA4nge in \xE2\x82\xAC, \xE2\x80\x9Cquoted\xE2\x80\x9D\nreturn 1\n");
        // Saving unchanged text gives back the same bytes; written as UTF-8, the file would have
        // grown.
        EXPECT_EQ(ReadFileBytes(chosen.File("ansi.lua")), ansi);
        EXPECT_TRUE(prompts->asked.empty());

        // An edit the code page can store is written in it; one it cannot is refused, the file kept.
        dlg.GetScriptEditor()->AppendText(wxString(L"-- \u00FC"));
        dlg.OnSave();
        // The added U+00FC must arrive as the single byte FC that the code page has for it, not as
        // the two bytes C3 BC of UTF-8.
        std::vector<char> edited = ansi;
        for (const char c : std::string("-- \xFC"))
            edited.push_back(c);
        EXPECT_EQ(ReadFileBytes(chosen.File("ansi.lua")), edited);
        // U+65E5 has no code in Windows-1252. The save must fail as a whole instead of writing a
        // substitute character, so the file keeps the result of the previous save.
        dlg.GetScriptEditor()->AppendText(wxString(L"\u65E5"));
        dlg.OnSave();
        ASSERT_EQ(prompts->asked.size(), 1u);
        EXPECT_NE(prompts->asked[0].find(L"Windows-1252"), std::wstring::npos);
        EXPECT_EQ(ReadFileBytes(chosen.File("ansi.lua")), edited);
        // The next round starts by expecting no messages.
        prompts->asked.clear();
        dlg.Destroy();
        // Without the reset TearDown would destroy this dialog again after the last round.
        dialog = nullptr;
    }
}

TEST_F(ElementEditorDlgTest, AFileWithANulByteIsRefusedAndTheEditorStaysAsItWas)
{
    // Spelled as single characters because a string literal passed to Bytes would end at the NUL.
    // The 8 bytes before it read "return 2", so a loader that stopped at the NUL would take the
    // file for a good script.
    const std::vector<char> binary{'r', 'e', 't', 'u', 'r', 'n', ' ', '2', '\0', 'x', 'y'};
    WriteFileBytes(chosen.File("binary.lua"), binary);
    Dlg& dlg = Open();
    // Makes the text differ from the file and leaves an undo step, so the checks below can see
    // whether the refused open touched either.
    dlg.GetScriptEditor()->AppendText("\n-- edited");
    files->paths.push_back(chosen.WFile("binary.lua"));
    dlg.OnOpen();
    // Compares the whole list: exactly one message, with this wording and the full path.
    EXPECT_EQ(prompts->asked,
              std::vector<std::wstring>{L"Failed to open the script \"" + chosen.WFile("binary.lua") +
                                        L"\": not a text file!"});
    EXPECT_EQ(Text(dlg), "return 1\n-- edited");
    EXPECT_EQ(Script().m_FileUrl, documents.WFile("doc.lua"));
    EXPECT_TRUE(dlg.GetScriptEditor()->CanUndo()) << "the user's own edit can still be undone";
    EXPECT_EQ(ReadFileBytes(chosen.File("binary.lua")), binary);

    // As the element's own file it loads nothing either.
    Script().m_FileUrl = chosen.WFile("binary.lua");
    // Open overwrites `dialog`, so the first one must be destroyed here; TearDown could no longer
    // reach it.
    dlg.Destroy();
    Dlg& again = Open();
    EXPECT_EQ(Text(again), "");
}

TEST_F(ElementEditorDlgTest, AfterOpenUndoCannotBringBackThePreviousFile)
{
    WriteFileBytes(chosen.File("a.lua"), Bytes("return 'a'"));
    WriteFileBytes(chosen.File("b.lua"), Bytes("return 'b'"));
    Dlg& dlg = Open();
    // Two files in a row: if the undo history survived an open, undoing would put a.lua's text
    // into the editor while the reference names b.lua.
    for (const char* name : {"a.lua", "b.lua"})
    {
        files->paths.push_back(chosen.WFile(name));
        dlg.OnOpen();
    }
    AuScriptEditorCtrl& editor = *dlg.GetScriptEditor();
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.IsModified()) << "the text is the file's";
    // Called although nothing can be undone; it must leave the text as it is.
    editor.Undo();
    EXPECT_EQ(Text(dlg), "return 'b'");
    // Would write a.lua's text over b.lua if the undo had brought it back.
    dlg.OnSave();
    EXPECT_EQ(ReadFileBytes(chosen.File("b.lua")), Bytes("return 'b'"));
    EXPECT_EQ(ReadFileBytes(chosen.File("a.lua")), Bytes("return 'a'"));
    EXPECT_TRUE(prompts->asked.empty());
}

// A language that only needs a name.
class NamedService : public AScriptService
{
public:
    explicit NamedService(const std::wstring& name) { SetName(name); }
    // No engine is needed: the test registers, lists and removes the service but runs no script
    // with it.
    std::shared_ptr<AScriptEngine> CreateEngine() override { return nullptr; }
};

// The registered languages in name order; the element's is chosen, else the first.
TEST_F(ElementEditorDlgTest, TheLanguageChoiceListsTheServicesAndPicksTheElements)
{
    AScriptServiceManager& services = AScriptServiceManager::Instance();
    // B is added before A, so finding A first in the list shows sorting by name and not the order
    // of registration. The results are kept because the manager is shared and outlives the test.
    const bool addedB = services.AddObject(std::make_shared<NamedService>(L"ZymTestB"));
    const bool addedA = services.AddObject(std::make_shared<NamedService>(L"ZymTestA"));
    // One registered language and one that no service has, for the two ways the selection is made.
    for (const wchar_t* language : {L"ZymTestB", L"Unknown"})
    {
        SCOPED_TRACE(wxString(language));
        Script().m_Language = language;
        Dlg& dlg = Open();
        wxChoice& choice = *dlg.GetLanguageChoice();
        const int a = choice.FindString("ZymTestA", true);
        const int b = choice.FindString("ZymTestB", true);
        ASSERT_NE(a, wxNOT_FOUND);
        // Neighbours in name order, whatever other services are registered around them.
        EXPECT_EQ(b, a + 1);
        // "ZymTestB" selects its own entry; "Unknown" falls back to entry 0, yet the script goes
        // on naming "Unknown", as the next check shows.
        EXPECT_EQ(choice.GetSelection(), std::wstring(language) == L"ZymTestB" ? b : 0);
        EXPECT_EQ(Script().m_Language, language) << "the choice is never read back";
        dlg.Destroy();
        dialog = nullptr;
    }
    // Takes out only what this test put in; a service that was already there under the name stays.
    if (addedA)
        services.RemoveObject(L"ZymTestA");
    if (addedB)
        services.RemoveObject(L"ZymTestB");
}

TEST_F(ElementEditorDlgTest, EditButtonsFollowTheEditorAfterAnIdle)
{
    Dlg& dlg = Open();
    ShowAndSettle(dlg);
    // The buttons take their state from the editor during idle processing, so each change below is
    // followed by an Idle before the buttons are read.
    Idle();
    const auto enabled = [&](int id) { return dlg.FindWindow(id)->IsEnabled(); };
    EXPECT_FALSE(enabled(Dlg::IdCut));
    EXPECT_FALSE(enabled(Dlg::IdCopy));
    EXPECT_FALSE(enabled(Dlg::IdUndo)) << "the loaded file is no step to undo";
    EXPECT_FALSE(enabled(Dlg::IdRedo));
    EXPECT_FALSE(enabled(Dlg::IdDeleteParameter));
    EXPECT_TRUE(enabled(Dlg::IdSave));
    EXPECT_TRUE(enabled(Dlg::IdNew));

    AuScriptEditorCtrl& editor = *dlg.GetScriptEditor();
    // Selects "return", the first six characters of "return 1", which gives Cut and Copy something
    // to work on.
    editor.SetSelection(0, 6);
    Idle();
    EXPECT_TRUE(enabled(Dlg::IdCut));
    EXPECT_TRUE(enabled(Dlg::IdCopy));

    // Typed keys through the X server: Enter and Tab land in the script.
    editor.SetFocus();
    // Moves the caret behind the text and drops the selection; otherwise the first key typed would
    // replace "return".
    editor.DocumentEnd();
    // The simulated keys go to whichever window has the focus, so the focus change has to be
    // through before they are sent.
    Settle();
    wxUIActionSimulator keys;
    keys.Char(WXK_RETURN);
    keys.Char(WXK_TAB);
    keys.Char('x');
    Settle();
    EXPECT_TRUE(dlg.IsShown()) << "Enter must not close the dialog";
    // Tab must insert a tab character and not move the focus to the next control.
    EXPECT_EQ(Text(dlg), "return 1\n\tx");
    Idle();
    EXPECT_FALSE(enabled(Dlg::IdCut));
    EXPECT_TRUE(enabled(Dlg::IdUndo));
    EXPECT_FALSE(enabled(Dlg::IdRedo));

    // Sends the button's own click event, which travels up to the dialog's handler like a real
    // click but does not depend on where the pointer is.
    wxCommandEvent undo(wxEVT_BUTTON, Dlg::IdUndo);
    undo.SetEventObject(dlg.FindWindow(Dlg::IdUndo));
    dlg.FindWindow(Dlg::IdUndo)->ProcessWindowEvent(undo);
    // Checks that something was undone, not how much: how typed keys are grouped into undo steps
    // is the editor's affair.
    EXPECT_NE(Text(dlg), "return 1\n\tx");
    Idle();
    EXPECT_TRUE(enabled(Dlg::IdRedo));
}

TEST_F(ElementEditorDlgTest, GrowingMovesTheAnchoredControlsAndShrinkingIsRefused)
{
    // Gives the parameter grid a "Length" row with the value 100, which then is part of the
    // captured picture.
    AParameterItemSet::AddParameterValue<StringValue>(*element->GetParameters(), L"Length", L"100")
        ->GetParamDef()
        .SetCaption(L"Length");
    // No pointer over a button, which would light it.
    wxUIActionSimulator().MouseMove(1, 1);
    // The pointer must have arrived before the dialog appears, or a button could still be drawn
    // lit.
    Settle();
    Dlg& dlg = Open();
    ShowAndSettle(dlg);
    wxWindow* ok = dlg.FindWindow(wxID_OK);
    wxWindow* cancel = dlg.FindWindow(wxID_CANCEL);
    // The positions before any resize; each expectation below is one of these plus the growth of
    // 200 by 100.
    const wxRect editor = dlg.GetScriptEditor()->GetRect();
    const wxRect grid = dlg.GetParameterGrid()->GetRect();
    const wxRect definitions = dlg.GetDefinitionGrid()->GetRect();
    const wxRect okRect = ok->GetRect();
    const wxRect cancelRect = cancel->GetRect();
    const wxRect language = dlg.GetLanguageChoice()->GetRect();
    const wxSize size = dlg.GetSize();

    // Captured at the first size; after the resize below the picture would have other dimensions.
    ExpectImageNear(CaptureWindow(dlg), ZymTest::GoldenPath("element_editor.png"));

    dlg.SetSize(size + wxSize(200, 100));
    Settle();
    // Tied to all four sides: the top left corner stays and the size takes the whole growth.
    EXPECT_EQ(dlg.GetScriptEditor()->GetRect(),
              wxRect(editor.GetPosition(), editor.GetSize() + wxSize(200, 100)));
    // The parameter grid grows in height alone, and the definition grid below moves down by the
    // same 100, so the two do not overlap.
    EXPECT_EQ(dlg.GetParameterGrid()->GetRect(), wxRect(grid.GetPosition(), grid.GetSize() + wxSize(0, 100)));
    EXPECT_EQ(dlg.GetDefinitionGrid()->GetRect(), Moved(definitions, 0, 100));
    // The two buttons follow the bottom right corner with their size unchanged; the language
    // choice follows the right edge but stays at its height.
    EXPECT_EQ(ok->GetRect(), Moved(okRect, 200, 100));
    EXPECT_EQ(cancel->GetRect(), Moved(cancelRect, 200, 100));
    EXPECT_EQ(dlg.GetLanguageChoice()->GetRect(), Moved(language, 200, 0));

    // Asks for 100 less than the first size each way. The checks allow a larger result, so the
    // dialog may stop at its first size or ignore the request.
    dlg.SetSize(size - wxSize(100, 100));
    Settle();
    EXPECT_GE(dlg.GetSize().x, size.x);
    EXPECT_GE(dlg.GetSize().y, size.y);
}

// The caret of the focused script editor blinks every half second; the test kit's capture hides it, so
// seven captures a quarter second apart, which meet both phases of the blink, are one picture.
TEST_F(ElementEditorDlgTest, CapturesThroughTheCaretsBlinkAreOnePicture)
{
    Dlg& dlg = Open();
    ShowAndSettle(dlg);
    AuScriptEditorCtrl* editor = dlg.GetScriptEditor();
    editor->SetFocus();
    // Puts the caret behind the last character, a place known to be in view in this one-line
    // script.
    editor->GotoPos(editor->GetLength());
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), editor) << "without the focus the editor draws no caret";

    const wxImage first = CaptureWindow(dlg);
    ASSERT_TRUE(first.IsOk());
    // Six more captures at least 250 ms apart cover 1.5 seconds or more, about three half-second
    // phases.
    for (int capture = 1; capture < 7; ++capture)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (std::chrono::steady_clock::now() < until)
        {
            // Events must be handled during the wait: a plain sleep would stop the blink timer,
            // and the captures would agree without proving anything.
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const wxImage later = CaptureWindow(dlg);
        // Fatal, because the loop below reads both images at the first one's coordinates.
        ASSERT_EQ(later.GetSize(), first.GetSize());
        // Counts the differing pixels. `differing++` yields the old count, so `at` is set at the
        // first difference, when that is 0, and kept from then on.
        int differing = 0;
        wxPoint at;
        for (int y = 0; y < first.GetHeight(); ++y)
            for (int x = 0; x < first.GetWidth(); ++x)
                if (first.GetRed(x, y) != later.GetRed(x, y) ||
                    first.GetGreen(x, y) != later.GetGreen(x, y) ||
                    first.GetBlue(x, y) != later.GetBlue(x, y))
                    at = differing++ ? at : wxPoint(x, y);
        EXPECT_EQ(differing, 0) << "capture " << capture << " differs from the first, first at (" << at.x
                                << ", " << at.y << ")";
    }
}

} // namespace
} // namespace ZymUITest
