// The modal services: what a missing service answers, and the file dialog's filter and extension rules.
#include "UICoreTestUtil.h"

#include <ZymCoreService/AFileDialogService.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymUICore/AuFileDialogService.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/commandlinkbutton.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
using ZymTest::LogCapture;

TEST(ServiceTest, WithoutAServiceEveryPromptIsAnsweredAsCancelled)
{
    ZYM_REQUIRE_WX();
    // The services sit in static slots shared by the whole test program, so they are emptied here
    // instead of relying on what an earlier test left.
    AuPromptService::SetService(nullptr);
    AuModalService::SetService(nullptr);
    AFileDialogService::SetService(nullptr);
    {
        // A capture of its own for each call keeps the message of one service from counting for
        // the next.
        LogCapture log;
        EXPECT_TRUE(
            ZymTest::FailedWith(AuPromptService::Message(L"Save?", L"Zymora", AuPromptService::OkCancel) ==
                                    AuPromptService::AnswerCancel,
                                log, {"Prompt service is NULL!"}));
    }
    {
        LogCapture log;
        EXPECT_TRUE(ZymTest::FailedWith(AuPromptService::Ask(L"Open", L"", {L"A", L"B"}) == -1, log,
                                        {"Prompt service is NULL!"}));
    }
    {
        LogCapture log;
        // The dialog exists but must not appear: without a service, Run answers wxID_CANCEL and
        // leaves it hidden.
        wxDialog dialog(nullptr, wxID_ANY, "Never shown");
        EXPECT_TRUE(
            ZymTest::FailedWith(AuModalService::Run(dialog) == wxID_CANCEL, log, {"Modal service is NULL!"}));
        EXPECT_FALSE(dialog.IsShown());
    }
    {
        LogCapture log;
        AFileDialogService::Request request;
        request.mode = AFileDialogService::Folder;
        std::wstring path = L"unchanged";
        EXPECT_TRUE(ZymTest::FailedWith(!AFileDialogService::Ask(request, path), log,
                                        {"File dialog service is NULL!"}));
    }
}

TEST(ServiceTest, RegisteredServicesAnswer)
{
    ZYM_REQUIRE_WX();
    // The test keeps its own shared pointers beside those in the slots, so it can read what the
    // scripted services recorded after the calls.
    auto prompts = std::make_shared<ScriptedPromptService>();
    prompts->messageAnswers = {AuPromptService::AnswerOk};
    prompts->choiceAnswers = {1};
    auto modal = std::make_shared<ScriptedModalService>();
    modal->answers = {wxID_OK};
    AuPromptService::SetService(prompts);
    AuModalService::SetService(modal);
    wxDialog dialog(nullptr, wxID_ANY, "Scripted");
    EXPECT_EQ(AuPromptService::Message(L"Save?", L"Zymora", AuPromptService::OkCancel),
              AuPromptService::AnswerOk);
    EXPECT_EQ(AuPromptService::Ask(L"Open", L"", {L"A", L"B"}), 1);
    EXPECT_EQ(AuModalService::Run(dialog), wxID_OK);
    // Messages and choices take their answers from separate lists but are recorded in one, in the
    // order asked, by the first text passed to each call.
    EXPECT_EQ(prompts->asked, (std::vector<std::wstring>{L"Save?", L"Open"}));
    EXPECT_EQ(modal->shown, 1);
    // Emptying the slots keeps the scripted answers from reaching tests that run later in the same
    // process.
    AuPromptService::SetService(nullptr);
    AuModalService::SetService(nullptr);
}

// Runs each dialog in a real modal loop and does its step there, which ends it; a dialog still open
// after five seconds is ended with wxID_ABORT.
class SteppedModalService : public AuModalService
{
public:
    // Steps are keyed by the dialog's address and looked up when the loop already runs, so a step
    // has to be entered before its dialog is run.
    std::map<wxDialog*, std::function<void()>> steps;
    int RunModal(wxDialog& dialog) override
    {
        // The step is queued before the loop starts and runs once the loop handles pending events.
        // Capturing the dialog by reference is sound because RunModal does not return until the
        // loop has ended. A dialog without a step simply stays open until the time limit.
        dialog.CallAfter(
            [this, &dialog]
            {
                if (steps.count(&dialog))
                    steps[&dialog]();
            });
        return ShowModalAtMost(dialog);
    }
};

// A dialog asked for belongs to the innermost dialog run, whichever of the dialogs was made last: the
// front dialog was once the last made of those shown modally, so that a dialog run from one made after
// it went behind that one.
TEST(ServiceTest, TheFrontDialogIsTheInnermostRun)
{
    ZYM_REQUIRE_WX();
    // Both passes run the same nesting and swap only which dialog was created first, so an answer
    // based on creation order would fail one of them.
    for (const bool innerMadeFirst : {true, false})
    {
        SCOPED_TRACE(innerMadeFirst ? "the inner dialog made first" : "the inner dialog made last");
        auto modal = std::make_shared<SteppedModalService>();
        AuModalService::SetService(modal);
        wxDialog* first = new wxDialog(nullptr, wxID_ANY, "First");
        wxDialog* second = new wxDialog(nullptr, wxID_ANY, "Second");
        wxDialog* outer = innerMadeFirst ? second : first;
        wxDialog* inner = innerMadeFirst ? first : second;
        EXPECT_EQ(AuModalService::FrontDialog(), nullptr);
        std::vector<wxDialog*> fronts;
        // Traced through: the outer step records outer, then runs the inner dialog, whose own step
        // records inner and ends it; back here outer is recorded again before it ends itself. That
        // gives outer, inner, outer.
        modal->steps[outer] = [&]
        {
            fronts.push_back(AuModalService::FrontDialog());
            // This call blocks in a nested loop until the inner step calls EndModal, so the line
            // after it sees the front dialog as it is once the inner one has ended.
            EXPECT_EQ(AuModalService::Run(*inner), wxID_OK);
            fronts.push_back(AuModalService::FrontDialog());
            outer->EndModal(wxID_OK);
        };
        modal->steps[inner] = [&]
        {
            fronts.push_back(AuModalService::FrontDialog());
            inner->EndModal(wxID_OK);
        };
        EXPECT_EQ(AuModalService::Run(*outer), wxID_OK);
        EXPECT_EQ(fronts, (std::vector<wxDialog*>{outer, inner, outer}));
        // With the outermost run over, no dialog is in front, just as before the first run.
        EXPECT_EQ(AuModalService::FrontDialog(), nullptr);
        first->Destroy();
        second->Destroy();
        // The stored steps refer to local variables of this pass, so the service leaves the slot
        // before those go out of scope.
        AuModalService::SetService(nullptr);
    }
}

// The modal dialog on screen, once its loop runs.
wxDialog* ModalDialog()
{
    // Walks the toolkit's global list of top-level windows and takes the first modal dialog. With
    // nested modal dialogs that need not be the innermost, so it suits tests that show one at a
    // time.
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

// Clicks the command link of the label in the modal dialog, or cancels it without a label.
void AnswerChoice(const wxString& label)
{
    // Call this before the dialog is shown: showing blocks, and the queued answer runs inside its
    // modal loop. The label is captured by value because the callback runs after this function has
    // returned.
    wxTheApp->CallAfter(
        [label]
        {
            wxDialog* dialog = ModalDialog();
            if (!dialog)
            {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            for (wxWindow* child : dialog->GetChildren())
            {
                auto* link = dynamic_cast<wxCommandLinkButton*>(child);
                if (link && link->GetMainLabel() == label)
                {
                    // The click is made as an event and processed on the spot, without moving the
                    // pointer. The link is set as the event's object so that a handler can tell
                    // which one was clicked, and an event not handled by the link travels up to
                    // the dialog.
                    wxCommandEvent click(wxEVT_BUTTON, link->GetId());
                    click.SetEventObject(link);
                    link->ProcessWindowEvent(click);
                    return;
                }
            }
            // Reached with an empty label, and also when no link carries the label asked for. A
            // misspelt label therefore ends the dialog as cancelled instead of leaving the test
            // hanging, and shows up as -1 in the caller.
            dialog->EndModal(wxID_CANCEL);
        });
}

TEST(ServiceTest, TheWxChoiceAnswersTheIndexOfTheClickedLink)
{
    ZYM_REQUIRE_WX();
    AuWxPromptService prompts;
    const std::vector<std::wstring> links = {L"New component", L"Open component", L"Open recent"};
    // The answer is the position in the list passed in, counted from zero: "Open component" is the
    // second link, hence 1, and "Open recent" the third, hence 2. Cancelling gives -1.
    AnswerChoice("Open component");
    EXPECT_EQ(prompts.Choose(L"Start", L"What next?", links), 1);
    AnswerChoice("Open recent");
    EXPECT_EQ(prompts.Choose(L"Start", L"", links), 2);
    AnswerChoice("");
    EXPECT_EQ(prompts.Choose(L"Start", L"What next?", links), -1);
}

struct FilterCase
{
    std::string name;
    // Pairs of description and globs separated by bars, usually closed by two bars; several globs
    // of one pair are separated by semicolons.
    std::wstring filter;
    std::wstring wx;
};

class FilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterTest, BecomesWxsForm)
{
    EXPECT_EQ(AuFileDialogService::ToWxFilter(GetParam().filter).ToStdWstring(), GetParam().wx);
}

// Letters of an extension become brackets with both cases and digits stay, so *.3ds turns into
// *.3[dD][sS]; globs such as x* and *.* are left alone. Iges and step also gain their other
// spelling, igs and stp, unless the filter lists it already. The closing bars are dropped, a
// description without globs gets *, and a filter with nothing in it becomes a bare *.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        FilterCase{"OnePair", L"Iges Files (*.Iges)|*.Iges||",
                   L"Iges Files (*.Iges)|*.[iI][gG][eE][sS];*.[iI][gG][sS]"},
        FilterCase{"TwoPairs", L"Model (*.zsmm)|*.zsmm|All Files (*.*)|*.*||",
                   L"Model (*.zsmm)|*.[zZ][sS][mM][mM]|All Files (*.*)|*.*"},
        FilterCase{"SeveralGlobs", L"Images|*.png;*.jpg||", L"Images|*.[pP][nN][gG];*.[jJ][pP][gG]"},
        FilterCase{"WithoutClosingBars", L"Step|*.stp", L"Step|*.[sS][tT][pP];*.[sS][tT][eE][pP]"},
        FilterCase{"BothSpellingsGiven", L"Step|*.STEP;*.stp||", L"Step|*.[sS][tT][eE][pP];*.[sS][tT][pP]"},
        FilterCase{"DigitsAndOtherGlobs", L"Scenes|*.3ds;x*;*.*||", L"Scenes|*.3[dD][sS];x*;*.*"},
        FilterCase{"DescriptionOnly", L"Anything||", L"Anything|*"}, FilterCase{"Empty", L"", L"*"},
        FilterCase{"OnlyBars", L"||", L"*"}),
    ZymTest::CaseName());

// The toolkit's own filters, reached through the functions the toolkit library exports (the test has
// no toolkit headers): what a file dialog lists is what its current filter lets through.
struct GtkFilterInfo
{
    // The members keep the order and types of the toolkit's own GtkFileFilterInfo, because a
    // pointer to this structure is handed straight to it. The flags tell which of the pointers
    // below are filled in.
    int contains; // 4: the display name is set
    const char* filename;
    const char* uri;
    const char* displayName;
    const char* mimeType;
};

struct GtkSList
{
    // Data first, then the link, as in GLib's GSList, whose nodes are read through this type.
    void* data;
    GtkSList* next;
};

// Searches the libraries already loaded into the process and gives null for a name that is not
// exported. Nothing checks F against the real function, so the signature at each call must match
// the toolkit's.
template <class F> F GtkFunction(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

struct ListedCase
{
    // Serves twice: it names the case and is also the extension of the proposed file, as in
    // "box.iges".
    std::string name;
    std::wstring filter;
    std::string shownAs;
    std::vector<std::string> listed;
    std::vector<std::string> hidden;
};

class FilterListingTest : public ::testing::TestWithParam<ListedCase>
{
};

// Built as the service builds it, the toolkit's dialog keeps the filter's text and lists both spellings
// of the format's extension in any case; a save dialog keeps the proposed name.
TEST_P(FilterListingTest, ListsEveryFileOfTheFormat)
{
    ZYM_REQUIRE_WX();
    const auto listFilters = GtkFunction<GtkSList* (*)(void*)>("gtk_file_chooser_list_filters");
    const auto freeList = GtkFunction<void (*)(GtkSList*)>("g_slist_free");
    const auto filterName = GtkFunction<const char* (*)(void*)>("gtk_file_filter_get_name");
    const auto lets = GtkFunction<int (*)(void*, const GtkFilterInfo*)>("gtk_file_filter_filter");
    const auto currentName = GtkFunction<char* (*)(void*)>("gtk_file_chooser_get_current_name");
    const auto freeText = GtkFunction<void (*)(void*)>("g_free");
    // Checked together before the first call, since a name that was not found would otherwise be
    // called through a null pointer.
    ASSERT_TRUE(listFilters && freeList && filterName && lets && currentName && freeText);

    for (const long style : {long(wxFD_OPEN | wxFD_FILE_MUST_EXIST), long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT)})
    {
        SCOPED_TRACE(style & wxFD_SAVE ? "save" : "open");
        // The dialog is built but not shown; its native chooser already carries the filters and
        // the proposed name.
        wxFileDialog dialog(nullptr, "Open", wxGetHomeDir(), "box." + GetParam().name,
                            AuFileDialogService::ToWxFilter(GetParam().filter), style);
        GtkSList* filters = listFilters(dialog.GetHandle());
        ASSERT_NE(filters, nullptr);
        // The chooser owns the filters, while the list around them is a fresh copy for the caller.
        // The filter is taken out and the next link read before the list is freed, and the filter
        // stays valid as long as the dialog lives.
        void* filter = filters->data;
        EXPECT_EQ(filters->next, nullptr);
        freeList(filters);
        EXPECT_STREQ(filterName(filter), GetParam().shownAs.c_str());
        const auto listed = [&](const std::string& file)
        {
            // Just the display name is supplied, with its flag, so no file has to exist: the
            // toolkit matches the filter's patterns against this text.
            const GtkFilterInfo info = {4, nullptr, nullptr, file.c_str(), nullptr};
            return lets(filter, &info) != 0;
        };
        for (const std::string& file : GetParam().listed)
            EXPECT_TRUE(listed(file)) << file;
        for (const std::string& file : GetParam().hidden)
            EXPECT_FALSE(listed(file)) << file;
        if (style & wxFD_SAVE)
        {
            // The current name is defined for save choosers only. It comes back as a newly
            // allocated string, so it has to be released with the toolkit's own function.
            char* name = currentName(dialog.GetHandle());
            EXPECT_STREQ(name, ("box." + GetParam().name).c_str());
            freeText(name);
        }
    }
}

// The hidden names lie close to the listed ones: a longer extension (a.igesx), a shorter one
// (a.ig), the extension without a stem or point (iges) and the extensions of other formats. Stl
// has one spelling, so its cases vary in letter case alone.
INSTANTIATE_TEST_SUITE_P(
    Formats, FilterListingTest,
    ::testing::Values(ListedCase{"iges",
                                 L"Iges Files (*.Iges)|*.Iges||",
                                 "Iges Files (*.Iges)",
                                 {"a.iges", "a.IGES", "a.Iges", "a.igs", "a.IGS", "A.Igs"},
                                 {"a.step", "a.stl", "a.igesx", "iges", "a.ig"}},
                      ListedCase{"step",
                                 L"Step Files (*.Step)|*.Step||",
                                 "Step Files (*.Step)",
                                 {"a.step", "a.STEP", "a.Step", "a.stp", "X.STP", "a.Stp"},
                                 {"a.stl", "a.iges", "a.steps", "a.st"}},
                      ListedCase{"stl",
                                 L"Stl Files (*.Stl)|*.Stl||",
                                 "Stl Files (*.Stl)",
                                 {"a.stl", "a.STL", "a.Stl", "b.sTl"},
                                 {"a.step", "a.stp", "a.stla"}}),
    ZymTest::CaseName());

struct ProposalCase
{
    std::string name;
    AFileDialogService::Request request;
    // The bare file name the dialog is expected to show, without a folder.
    std::string proposed;
};

class SaveProposalTest : public ::testing::TestWithParam<ProposalCase>
{
};

// The save dialog on screen proposes the format's plain extension, whatever globs its filter lists the
// format's files with; Save with that name answers it in the folder shown, and the scripted service
// answers the same path for a user who keeps the proposal.
TEST_P(SaveProposalTest, TheDialogProposesThePlainExtensionAndSaveAnswersIt)
{
    ZYM_REQUIRE_WX();
    ZymTest::TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    AFileDialogService::Request request = GetParam().request;
    request.mode = AFileDialogService::Save;
    AuFileDialogService service;
    // Remembering a path inside the temporary folder makes the dialog start there, since the
    // folder part of a saved file is what is kept; no file called "last" has to exist. This must
    // come before Show, or the answer would land in another folder than the one expected below.
    service.Remember(folder.WFile("last"), AFileDialogService::Save);
    std::string proposed;
    ZymUITest::RealFileDialogDriver driver;
    // Queued before Show because Show blocks: the action runs while the dialog is open, reads the
    // proposed name before anything changes it, then confirms the dialog.
    driver.Queue(
        [&proposed](wxFileDialog& dialog)
        {
            proposed = ZymUITest::RealFileDialogDriver::CurrentName(dialog);
            return ZymUITest::RealFileDialogDriver::Press(dialog, true);
        });
    std::wstring path;
    ASSERT_TRUE(service.Show(request, path));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(proposed, GetParam().proposed);
    const std::wstring expected = folder.WFile(GetParam().proposed);
    EXPECT_EQ(path, expected);

    ZymUITest::ScriptedFileDialogService scripted;
    // The scripted path ends with a slash, so it names just a folder, and the scripted service has
    // to complete it with the same proposed name the real dialog showed.
    scripted.paths = {AStringUtil::Utf82W(folder.Path() + "/")};
    std::wstring answered;
    ASSERT_TRUE(scripted.Show(request, answered));
    EXPECT_EQ(answered, expected);
}

// Leaves the mode at its default; the test sets it to Save on its own copy of the request.
AFileDialogService::Request SaveRequest(const std::wstring& initialName, const std::wstring& extension,
                                        const std::wstring& filter)
{
    AFileDialogService::Request request;
    request.initialName = initialName;
    request.defaultExtension = extension;
    request.filter = filter;
    return request;
}

// "/nowhere/Valve" loses its folder, giving "Valve.zsmm" in the remembered one. "Box.step" already
// has its extension and does not become "Box.step.step". Without a default extension the name
// stays "Box", even though the filter lists stl files.
INSTANTIATE_TEST_SUITE_P(
    Requests, SaveProposalTest,
    ::testing::Values(
        ProposalCase{"NewComponent", SaveRequest(L"ZymComponent1", L"zcmp", L"Component (*.zcmp)|*.zcmp||"),
                     "ZymComponent1.zcmp"},
        ProposalCase{"ParameterSet",
                     SaveRequest(L"Parameter", L"zparam", L"Parameter Files (*.zparam)|*.zparam||"),
                     "Parameter.zparam"},
        ProposalCase{"ModelWithAllFiles",
                     SaveRequest(L"/nowhere/Valve", L"zsmm", L"Model (*.zsmm)|*.zsmm|All Files (*.*)|*.*||"),
                     "Valve.zsmm"},
        ProposalCase{"ExportNamed", SaveRequest(L"Box.step", L"step", L"Step Files (*.step)|*.step||"),
                     "Box.step"},
        ProposalCase{"NoDefaultExtension", SaveRequest(L"Box", L"", L"Stl Files (*.stl)|*.stl||"), "Box"}),
    ZymTest::CaseName());

struct PlainCase
{
    std::string name;
    std::wstring path;
    std::wstring plain;
};

class PlainExtensionTest : public ::testing::TestWithParam<PlainCase>
{
};

TEST_P(PlainExtensionTest, ReplacesOnlyAGlobExtension)
{
    EXPECT_EQ(AuFileDialogService::WithPlainExtension(GetParam().path), GetParam().plain);
}

// An extension made of bracketed letter pairs, with digits allowed between them, is reduced to
// plain lower case: 3[dD][sS] gives 3ds. A bracket with two different letters, as in [ab], or a
// plain letter beside a bracket, as in x[zZ], marks an ordinary name that must stay as it is.
INSTANTIATE_TEST_SUITE_P(Paths, PlainExtensionTest,
                         ::testing::Values(PlainCase{"AsListed", L"/tmp/a.[zZ][cC][mM][pP]", L"/tmp/a.zcmp"},
                                           PlainCase{"Lowered", L"/tmp/a.[zz][cc][mm][pp]", L"/tmp/a.zcmp"},
                                           PlainCase{"WithDigit", L"/tmp/a.3[dD][sS]", L"/tmp/a.3ds"},
                                           PlainCase{"Plain", L"/tmp/a.zcmp", L"/tmp/a.zcmp"},
                                           PlainCase{"NoExtension", L"/tmp/v.1/a", L"/tmp/v.1/a"},
                                           PlainCase{"OtherBrackets", L"/tmp/a.[ab]", L"/tmp/a.[ab]"},
                                           PlainCase{"MixedText", L"/tmp/a.x[zZ]", L"/tmp/a.x[zZ]"}),
                         ZymTest::CaseName());

struct ExtensionCase
{
    std::string name;
    std::wstring path;
    std::wstring extension;
    std::wstring completed;
};

class ExtensionTest : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(ExtensionTest, IsAddedUnlessTheNameEndsWithIt)
{
    EXPECT_EQ(AuFileDialogService::WithDefaultExtension(GetParam().path, GetParam().extension),
              GetParam().completed);
}

// What matters is how the name ends, not whether it contains a point: "v1.2" still gets ".zcmp",
// and so does "plate.zcmp.bak". The comparison ignores case and accepts the format's other
// spelling, so "bolt.STP" stands for step, but "bolt.stp" becomes "bolt.stp.iges" for iges. A name
// that is nothing but the extension counts as having none, a closing point is reused instead of
// doubled, and a path ending in a slash is left alone.
INSTANTIATE_TEST_SUITE_P(
    Names, ExtensionTest,
    ::testing::Values(ExtensionCase{"Bare", L"/tmp/valve", L"zsmm", L"/tmp/valve.zsmm"},
                      ExtensionCase{"AnotherExtension", L"/tmp/valve.step", L"zsmm", L"/tmp/valve.step.zsmm"},
                      ExtensionCase{"VersionNumber", L"/tmp/v1.2", L"zcmp", L"/tmp/v1.2.zcmp"},
                      ExtensionCase{"ItsOwn", L"/tmp/part.zcmp", L"zcmp", L"/tmp/part.zcmp"},
                      ExtensionCase{"ItsOwnInAnyCase", L"/tmp/Upper.ZCMP", L"zcmp", L"/tmp/Upper.ZCMP"},
                      ExtensionCase{"ItsOwnInside", L"/tmp/plate.zcmp.bak", L"zcmp",
                                    L"/tmp/plate.zcmp.bak.zcmp"},
                      ExtensionCase{"OtherSpelling", L"/tmp/bolt.STP", L"step", L"/tmp/bolt.STP"},
                      ExtensionCase{"OtherFormatsSpelling", L"/tmp/bolt.stp", L"iges", L"/tmp/bolt.stp.iges"},
                      ExtensionCase{"OnlyTheExtension", L"/tmp/.zcmp", L"zcmp", L"/tmp/.zcmp.zcmp"},
                      ExtensionCase{"Folder", L"/tmp/", L"zcmp", L"/tmp/"},
                      ExtensionCase{"PointInFolder", L"/tmp/v1.0/valve", L"zsmm", L"/tmp/v1.0/valve.zsmm"},
                      ExtensionCase{"Hidden", L"/tmp/.valve", L"zsmm", L"/tmp/.valve.zsmm"},
                      ExtensionCase{"TrailingPoint", L"/tmp/valve.", L"zsmm", L"/tmp/valve.zsmm"},
                      ExtensionCase{"NoExtensionToAdd", L"/tmp/valve", L"", L"/tmp/valve"}),
    ZymTest::CaseName());

TEST(FileDialogTitle, AnUntitledRequestGetsTheUsualTitleOfItsMode)
{
    struct Case
    {
        AFileDialogService::Mode mode;
        std::wstring title;
        std::wstring shown;
    };
    // The usual title fills in for an empty one only; the last case shows that a title given in
    // the request stands.
    const std::vector<Case> cases = {{AFileDialogService::Save, L"", L"Save As"},
                                     {AFileDialogService::Open, L"", L"Open"},
                                     {AFileDialogService::Folder, L"", L"Select Folder"},
                                     {AFileDialogService::Save, L"Export", L"Export"}};
    for (const Case& c : cases)
    {
        AFileDialogService::Request request;
        request.mode = c.mode;
        request.title = c.title;
        // The mode is printed as a number so that a failure tells which row of the table it
        // belongs to.
        EXPECT_EQ(AuFileDialogService::TitleOf(request), c.shown) << static_cast<int>(c.mode);
    }
}

// Where the dialogs start: never the program's working folder, but the folder last answered while it
// exists, else the user's home; a name that carries an existing folder starts there.
TEST(FileDialogFolder, StartsInTheLastFolderUsedElseTheHomeFolder)
{
    ZymTest::TempFolder used;
    ZymTest::TempFolder other;
    const std::wstring home = wxGetHomeDir().ToStdWstring();
    const std::wstring usedPath = ZymCore::AStringUtil::Utf82W(used.Path());
    const std::wstring otherPath = ZymCore::AStringUtil::Utf82W(other.Path());
    AuFileDialogService service;
    AFileDialogService::Request save;
    save.mode = AFileDialogService::Save;
    save.initialName = L"Box.stl";
    // Nothing has been remembered yet, and the bare name "Box.stl" carries no folder, so the home
    // folder is what remains.
    EXPECT_EQ(service.StartFolder(save), home);

    service.Remember(usedPath + L"/Box.stl", AFileDialogService::Save);
    EXPECT_EQ(service.StartFolder(save), usedPath);
    AFileDialogService::Request open;
    // One folder is remembered for the modes together: what a save dialog answered is also where
    // an open dialog starts.
    EXPECT_EQ(service.StartFolder(open), usedPath);

    AFileDialogService::Request named = save;
    // A folder in the proposed name goes before the remembered one, for that request alone.
    named.initialName = otherPath + L"/Box.stl";
    EXPECT_EQ(service.StartFolder(named), otherPath);

    // In folder mode the answer is itself the folder to keep, whereas for a saved file the last
    // part of the path is cut off.
    service.Remember(otherPath, AFileDialogService::Folder);
    EXPECT_EQ(service.StartFolder(save), otherPath);
    // A cancelled dialog answers nothing and changes nothing.
    service.Remember(L"", AFileDialogService::Open);
    EXPECT_EQ(service.StartFolder(save), otherPath);

    // No folder called "gone" was made, so the remembered folder does not exist. The service then
    // goes to the home folder and does not fall back on the one remembered before it.
    service.Remember(ZymCore::AStringUtil::Utf82W(other.File("gone")) + L"/Box.stl",
                     AFileDialogService::Save);
    EXPECT_EQ(service.StartFolder(save), home);
}

// The folder last used outlives the session: a service of the next session, reading the same settings
// file, starts there; without it, or once the folder is gone, in the home folder.
TEST(FileDialogFolder, TheFolderLastUsedIsKeptInTheSettingsAcrossSessions)
{
    ZymTest::TempFolder settings;
    // Held by pointer so that it can be removed in the middle of the test, while the settings file
    // lives on in a folder of its own.
    auto used = std::make_unique<ZymTest::TempFolder>();
    const std::wstring usedPath = ZymCore::AStringUtil::Utf82W(used->Path());
    const wxString file = wxString::FromUTF8(settings.File("ZymComponent.conf"));
    const std::wstring home = wxGetHomeDir().ToStdWstring();
    AFileDialogService::Request save;
    save.mode = AFileDialogService::Save;
    save.initialName = L"Box.stl";
    struct Session
    {
        explicit Session(const wxString& file)
        {
            // Set installs the new configuration as the global one and returns the former, which
            // the caller then owns and deletes. The local-file flag alone keeps system-wide
            // settings out of the test.
            delete wxConfigBase::Set(new wxFileConfig("ZymComponent", wxEmptyString, file, wxEmptyString,
                                                      wxCONFIG_USE_LOCAL_FILE));
        }
        // Deleting a wxFileConfig writes its pending changes to the file. That is how what the
        // first session remembered gets to the second one.
        ~Session() { delete wxConfigBase::Set(nullptr); }
    };
    {
        Session first(file);
        // Declared after the session and so destroyed before it, which keeps the configuration in
        // place for the service's whole life.
        AuFileDialogService service;
        EXPECT_EQ(service.StartFolder(save), home);
        service.Remember(usedPath + L"/Box.stl", AFileDialogService::Save);
    }
    {
        Session second(file);
        AuFileDialogService service;
        EXPECT_EQ(service.StartFolder(save), usedPath);
    }
    // Without the settings the service knows nothing of earlier sessions.
    EXPECT_EQ(AuFileDialogService().StartFolder(save), home);
    // The settings still name this folder, so the third session reads it back, finds that it no
    // longer exists and starts in the home folder.
    used.reset();
    {
        Session third(file);
        EXPECT_EQ(AuFileDialogService().StartFolder(save), home);
    }
}

} // namespace
} // namespace ZymUITest
