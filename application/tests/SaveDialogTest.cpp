// Saving through the toolkit's own file dialog and opening the file again, the name every dialog that
// saves writes for what a person typed, and the file commands with the Help page in front.
#include "ProgramTestKit.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuParameterManagerDlg.h>
#include <ZymDataUI/AuProceduralElementEditorDlg.h>
#include <ZymDataUI/AuScriptEditorCtrl.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AExportCommand.h>
#include <ZymDataView/AView.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/ShownWindows.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/AuFileDialogService.h>
#include <ZymUICore/AuModalService.h>

#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>

#include <X11/Xlib.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using ZymProgramTest::ActiveTab;
using ZymProgramTest::App;
using ZymProgramTest::Command;
using ZymProgramTest::Frame;
using ZymProgramTest::Settle;
using ZymProgramTest::TabTitles;
using ZymUITest::RealFileDialogDriver;

// The names of the files in the folder.
std::vector<std::string> FilesIn(const ZymTest::TempFolder& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The program with the file dialog a user meets, starting in a folder of the test's own.
class SaveDialog : public ZymProgramTest::StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (SetUpStopped())
            return;
        ASSERT_TRUE(m_Folder.IsMade());
        auto service = std::make_shared<ZymCore::AuFileDialogService>(&Frame());
        service->Remember(m_Folder.WFile("last"), ZymCore::AFileDialogService::Save);
        ZymCore::AFileDialogService::SetService(service);
    }

    std::vector<std::string> Files() const { return FilesIn(m_Folder); }

    ZymTest::TempFolder m_Folder;
};

// File Save on a new component: the dialog proposes the name with the format's plain extension, Save
// writes that file, and File Open lists it under its filter and opens it.
TEST_F(SaveDialog, ANewComponentSavedUnderTheProposedNameOpensAgain)
{
    const std::wstring script = Script().GetEditor()->GetText().ToStdWstring();
    RealFileDialogDriver driver;
    std::string proposed;
    driver.Queue(
        [&proposed](wxFileDialog& dialog)
        {
            proposed = RealFileDialogDriver::CurrentName(dialog);
            return RealFileDialogDriver::Press(dialog, true);
        });
    Command(wxID_SAVE);
    Settle(5);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(proposed, "ZymComponent1.zcmp");
    EXPECT_EQ(Files(), (std::vector<std::string>{"ZymComponent1.zcmp"}));
    EXPECT_EQ(ActiveTab(), "ZymComponent1.zcmp");

    Command(wxID_CLOSE);
    Settle(5);
    ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));

    // The user looks for the file the dialog wrote, picks it and clicks Open.
    const std::string path = m_Folder.File("ZymComponent1.zcmp");
    const std::vector<std::string> saved = Files();
    std::vector<std::string> listed;
    driver.Queue(
        [&](wxFileDialog& dialog)
        {
            listed.clear();
            for (const std::string& file : saved)
                if (RealFileDialogDriver::Lists(dialog, file))
                    listed.push_back(file);
            // A file that is not there, or that the filter hides, cannot be picked: Cancel then.
            if (listed != saved || !std::filesystem::exists(path))
                return RealFileDialogDriver::Press(dialog, false);
            return RealFileDialogDriver::Select(dialog, path) && RealFileDialogDriver::Press(dialog, true);
        });
    Command(wxID_OPEN);
    Settle(5);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(listed, saved);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help", "ZymComponent1.zcmp"}));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetFilename().utf8_string(), path);
    EXPECT_EQ(Script().GetEditor()->GetText().ToStdWstring(), script);
}

// Names typed into Save As, through the toolkit's own dialog: the file written carries the component's
// extension unless the name already ends with it, in any case; it is the recent list's first entry, and
// File Open lists it under its filter and opens it.
TEST_F(SaveDialog, ANameTypedWithAPointGetsTheExtensionAndOpensAgain)
{
    const struct
    {
        const char* typed;
        const char* written;
    } rows[] = {{"v1.2", "v1.2.zcmp"},
                {"part.stl", "part.stl.zcmp"},
                {"plate.zcmp.bak", "plate.zcmp.bak.zcmp"},
                {"Upper.ZCMP", "Upper.ZCMP"}};
    wxFileHistory* history = App()->GetDocManager()->GetFileHistory();
    RealFileDialogDriver driver;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        const std::string path = m_Folder.File(row.written);
        driver.Queue(
            [&row](wxFileDialog& dialog)
            {
                if (!RealFileDialogDriver::Ready(dialog))
                    return false;
                if (RealFileDialogDriver::CurrentName(dialog) != row.typed)
                    RealFileDialogDriver::Type(dialog, row.typed);
                return RealFileDialogDriver::Press(dialog, true);
            });
        Command(wxID_SAVEAS);
        Settle(5);
        ASSERT_TRUE(driver.Done());
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << ::testing::PrintToString(Files());
        EXPECT_EQ(ActiveTab(), row.written);
        ASSERT_GT(history->GetCount(), 0u);
        EXPECT_EQ(history->GetHistoryFile(0).utf8_string(), path);

        Command(wxID_CLOSE);
        Settle(5);
        ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
        bool listed = false;
        driver.Queue(
            [&](wxFileDialog& dialog)
            {
                listed = RealFileDialogDriver::Lists(dialog, row.written);
                if (!listed || !std::filesystem::exists(path))
                    return RealFileDialogDriver::Press(dialog, false);
                return RealFileDialogDriver::Select(dialog, path) &&
                       RealFileDialogDriver::Press(dialog, true);
            });
        Command(wxID_OPEN);
        Settle(5);
        ASSERT_TRUE(driver.Done());
        EXPECT_TRUE(listed);
        ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help", row.written}));
        ASSERT_NE(Document(), nullptr);
        EXPECT_EQ(Document()->GetFilename().utf8_string(), path);
    }
}

// One way the program saves a file, reached as a person reaches it; the file dialog it opens is the
// test's.
struct Saver
{
    const char* dialog;
    std::string extension;
    std::function<void()> save;
    // A name that ends with the format's other spelling of its extension; none when it has one.
    std::string otherSpelling;
    // What a failed write calls the file.
    std::string kind;
};

// The program with the file dialog answered by the test as a person types a name, and the exchange
// plug-ins loaded.
class EverySaveDialog : public ZymProgramTest::StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (SetUpStopped())
            return;
        ASSERT_TRUE(m_Folder.IsMade());
        ZymCore::ADllManager& plugins = ZymCore::ADllManager::Instance();
        for (const wchar_t* plugin : {L"ZymGeomStl", L"ZymGeomStep", L"ZymGeomIges"})
        {
            if (!plugins.FindDll(plugin))
                plugins.RegisterDll(
                    std::make_shared<ZymCore::ADllObject>(std::wstring(plugin) + L".dll", plugin));
            plugins.LoadDll(plugin);
        }
    }

    void TearDown() override
    {
        StartedProgram::TearDown();
        ZymCore::AuModalService::SetService(nullptr);
    }

    static ZymCore::AViewContext* Context() { return View()->GetView()->GetViewContext().get(); }

    // Runs the dialog's own window (the parameter manager, the element editor) with `drive` in place of
    // its modal loop, then Cancel.
    static void Driving(const std::function<void(wxDialog&)>& drive)
    {
        auto modal = std::make_shared<ZymUITest::ScriptedModalService>();
        modal->drive = drive;
        ZymCore::AuModalService::SetService(modal);
    }

    // Every dialog that saves: documents, parameters, the exchange formats, packed files and scripts.
    static std::vector<Saver> Savers();

    ZymTest::TempFolder m_Folder;
};

// Whether the filter's first entry (the format's own, which the matching open dialog shows first)
// lists a file of the name, as the toolkit's dialog matches it (its globs are shell patterns).
bool FirstFilterLists(const std::wstring& filter, const std::string& name)
{
    wxStringTokenizer fields(ZymCore::AuFileDialogService::ToWxFilter(filter), "|");
    fields.GetNextToken();
    wxStringTokenizer globs(fields.GetNextToken(), ";");
    while (globs.HasMoreTokens())
        if (::fnmatch(globs.GetNextToken().utf8_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

std::vector<Saver> EverySaveDialog::Savers()
{
    const auto context = &EverySaveDialog::Context;
    const auto parameters = []
    {
        Driving(
            [](wxDialog& dialog)
            {
                if (auto* manager = dynamic_cast<ZymCore::AuParameterManagerDlg*>(&dialog))
                    manager->OnExport();
            });
        wxCommandEvent tool(wxEVT_TOOL, CScriptPanel::ID_PARAMETERS);
        Script().ProcessWindowEvent(tool);
    };
    const auto script = []
    {
        Driving(
            [](wxDialog& dialog)
            {
                if (auto* editor = dynamic_cast<AuProceduralElementEditorDlg*>(&dialog))
                {
                    editor->GetScriptEditor()->SetText("return 1");
                    editor->OnSaveAs();
                }
            });
        ZymCore::ACommandRoute::Instance().ExecuteCommand(ZymCore::ACommandIds::NewProceduralElem,
                                                          View()->GetView()->GetViewContext());
    };
    const auto assembly = [context]
    {
        const ZymCore::AObjectId id =
            Document()->GetDocument()->AddElement(std::make_shared<ZymCore::AAssemblyElement>(), true);
        ZymCore::ExportAssemblyElement(context(), id);
    };
    return {
        {"Component", "zcmp", [] { Command(wxID_SAVEAS); }, "", "component"},
        {"Parameters", "zparam", parameters, "", "parameter"},
        {"Stl", "stl", [context] { ZymCore::ExportTopoElement(L"Stl", context(), Element()->GetId()); }, "",
         "STL"},
        {"Step", "step", [context] { ZymCore::ExportTopoElement(L"Step", context(), Element()->GetId()); },
         "bolt.STP", "STEP"},
        {"Iges", "iges", [context] { ZymCore::ExportTopoElement(L"Iges", context(), Element()->GetId()); },
         "bolt.igs", "IGES"},
        {"Model", "zsmm", [context] { ZymCore::ExportProceduralElement(context(), Element()->GetId()); }, "",
         "packed model"},
        {"Assembly", "zsam", assembly, "", "packed assembly"},
        {"Script", "lua", script, "", "script"},
    };
}

// Every dialog that saves, answered with names as a person types them: the file written carries the
// format's extension unless the name already ends with it (or its other spelling) in any case, and the
// format's own filter lists it.
TEST_F(EverySaveDialog, WritesTheTypedNameWithTheFormatsExtension)
{
    const std::vector<Saver> dialogs = Savers();
    for (const auto& dialog : dialogs)
    {
        std::string upper = dialog.extension;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // What is typed, and the name written: the extension appended unless the name ends with it.
        std::vector<std::pair<std::string, std::string>> names = {
            {"v1.2", "v1.2." + dialog.extension},
            {"bolt.v2", "bolt.v2." + dialog.extension},
            {"part.stl", dialog.extension == "stl" ? "part.stl" : "part.stl." + dialog.extension},
            {"plate." + dialog.extension + ".bak", "plate." + dialog.extension + ".bak." + dialog.extension},
            {"Upper." + upper, "Upper." + upper}};
        if (!dialog.otherSpelling.empty())
            names.push_back({dialog.otherSpelling, dialog.otherSpelling});
        for (const auto& name : names)
        {
            SCOPED_TRACE(std::string(dialog.dialog) + " " + name.first);
            const std::size_t asked = m_pFileDialog->asked.size();
            m_pFileDialog->paths.assign(1, m_Folder.WFile(name.first));
            dialog.save();
            Settle(3);
            ASSERT_EQ(m_pFileDialog->asked.size(), asked + 1);
            EXPECT_TRUE(m_pFileDialog->paths.empty());
            EXPECT_EQ(m_pFileDialog->asked.back().mode, ZymCore::AFileDialogService::Save);
            EXPECT_TRUE(std::filesystem::is_regular_file(m_Folder.File(name.second)))
                << ::testing::PrintToString(FilesIn(m_Folder));
            EXPECT_TRUE(FirstFilterLists(m_pFileDialog->asked.back().filter, name.second))
                << ZymCore::AuFileDialogService::ToWxFilter(m_pFileDialog->asked.back().filter);
        }
    }
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
}

// Every writer that cannot write its file says so in one form, naming the file and the system's reason:
// a component saved into a folder that does not exist, whose parent is a file, or that refuses writes,
// an export there, parameters, a packed model or a script. The user is shown the same line where the
// writer asks the user (Save As, Save Parameters, the script's Save As).
TEST_F(EverySaveDialog, AFailedWriteNamesTheFileAndTheSystemsReason)
{
    ASSERT_TRUE(std::ofstream(m_Folder.File("plain")).good());
    std::vector<std::pair<std::string, std::string>> folders = {
        {m_Folder.File("missing"), "No such file or directory"}, {m_Folder.File("plain"), "Not a directory"}};
    if (::geteuid() != 0)
    {
        std::filesystem::create_directory(m_Folder.File("locked"));
        std::filesystem::permissions(m_Folder.File("locked"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        folders.push_back({m_Folder.File("locked"), "Permission denied"});
    }
    const std::set<std::string> asking = {"Component", "Parameters", "Script"};
    for (const Saver& saver : Savers())
        for (const auto& folder : folders)
        {
            SCOPED_TRACE(std::string(saver.dialog) + " into " + folder.first);
            const std::string path = folder.first + "/part." + saver.extension;
            const std::string line =
                "Cannot write the " + saver.kind + " file " + path + ": " + folder.second;
            m_pPrompts->asked.clear();
            m_pFileDialog->paths.assign(1, wxString::FromUTF8(folder.first + "/part").ToStdWstring());
            ZymTest::LogCapture log;
            saver.save();
            Settle(3);
            EXPECT_TRUE(m_pFileDialog->paths.empty());
            // The assembly is added to the document outside an undo step, which the document notes.
            std::vector<std::string> told = log.Messages();
            told.erase(std::remove(told.begin(), told.end(), "Transaction is empty!"), told.end());
            EXPECT_EQ(told, std::vector<std::string>{line});
            if (asking.count(saver.dialog))
                EXPECT_EQ(m_pPrompts->asked,
                          std::vector<std::wstring>{wxString::FromUTF8(line).ToStdWstring()});
            else
                EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    if (::geteuid() != 0)
        std::filesystem::permissions(m_Folder.File("locked"), std::filesystem::perms::owner_all);
}

// Save Parameters proposes the component's name, as an export does, not a fixed one.
TEST_F(EverySaveDialog, ParametersAreProposedUnderTheComponentsName)
{
    const std::string title = ActiveTab();
    ASSERT_FALSE(title.empty());
    Driving(
        [](wxDialog& dialog)
        {
            if (auto* manager = dynamic_cast<ZymCore::AuParameterManagerDlg*>(&dialog))
                manager->OnExport();
        });
    wxCommandEvent tool(wxEVT_TOOL, CScriptPanel::ID_PARAMETERS);
    Script().ProcessWindowEvent(tool);
    Settle(3);
    ASSERT_EQ(m_pFileDialog->asked.size(), 1u);
    EXPECT_EQ(ZymCore::AFileDialogService::ProposedName(m_pFileDialog->asked[0]),
              wxString::FromUTF8(title + ".zparam").ToStdWstring());
}

// The names of the shown top-level windows of the X server, in its stacking order, the lowest first.
std::vector<std::string> StackedWindows()
{
    std::vector<std::string> names;
    for (const ZymTest::ShownWindow& window :
         ZymTest::ShownTopLevelWindows(static_cast<Display*>(wxGetX11Display())))
        if (!window.overlay && !window.name.empty())
            names.push_back(window.name);
    return names;
}

// The name of the window that the shown top-level window of the name belongs to (the owner a window
// manager keeps it above and gives the focus back to when it closes); empty when it names none.
std::string OwnerOf(const std::string& name)
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    for (const ZymTest::ShownWindow& window : ZymTest::ShownTopLevelWindows(display))
        if (window.name == name && window.owner)
            return ZymTest::WindowName(display, window.owner);
    return std::string();
}

// Where the window of the name stands in the stacking order; -1 when it is not shown.
int StackedAt(const std::vector<std::string>& stack, const std::string& name)
{
    const auto found = std::find(stack.begin(), stack.end(), name);
    return found == stack.end() ? -1 : static_cast<int>(found - stack.begin());
}

// Save Parameters through the toolkit's own file dialog, from the Parameter Manager run in its own modal
// loop: the file dialog belongs to the manager, which belongs to the main window, and once the file is
// written the manager is still in front of the main window, where the user goes on with it, whether the
// file dialog service was given the main window or no window (as the program registers it). The file
// dialog once belonged to the main window, which a window manager raised over the manager as it closed.
TEST_F(SaveDialog, TheParameterManagerStaysInFrontAfterItsSaveDialog)
{
    const struct
    {
        const char* name;
        bool parented;
        const char* file;
    } services[] = {{"no parent", false, "alone"}, {"the main window as parent", true, "parented"}};
    const std::string main = Frame().GetTitle().utf8_string();
    for (const auto& service : services)
    {
        SCOPED_TRACE(service.name);
        auto files = std::make_shared<ZymCore::AuFileDialogService>(service.parented ? &Frame() : nullptr);
        files->Remember(m_Folder.WFile("last"), ZymCore::AFileDialogService::Save);
        ZymCore::AFileDialogService::SetService(files);
        RealFileDialogDriver driver;
        std::string dialogOwner;
        driver.Queue(
            [&service, &dialogOwner](wxFileDialog& dialog)
            {
                // The toolkit's dialog keeps its title to itself: the service's for a save.
                dialogOwner = OwnerOf("Save As");
                RealFileDialogDriver::Type(dialog, service.file);
                return RealFileDialogDriver::Press(dialog, true);
            });
        std::vector<std::string> before, after;
        std::string managerOwner;
        bool driven = false;
        // Runs inside the manager's modal loop, once it is shown.
        Frame().CallAfter(
            [&]
            {
                ZymCore::AuParameterManagerDlg* manager = nullptr;
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<ZymCore::AuParameterManagerDlg*>(window))
                        manager = dialog;
                if (!manager)
                    return;
                Settle(5);
                before = StackedWindows();
                managerOwner = OwnerOf("Parameter Manager");
                manager->OnExport();
                Settle(10);
                after = StackedWindows();
                driven = true;
                manager->EndModal(wxID_CANCEL);
            });
        wxCommandEvent tool(wxEVT_TOOL, CScriptPanel::ID_PARAMETERS);
        Script().ProcessWindowEvent(tool);
        Settle(5);
        ASSERT_TRUE(driven);
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(std::filesystem::is_regular_file(m_Folder.File(std::string(service.file) + ".zparam")))
            << ::testing::PrintToString(Files());
        ASSERT_GE(StackedAt(before, main), 0) << ::testing::PrintToString(before);
        EXPECT_GT(StackedAt(before, "Parameter Manager"), StackedAt(before, main))
            << ::testing::PrintToString(before);
        // The file dialog belongs to the manager it was asked from, the manager to the main window: a
        // window manager gives the focus back to, and raises, the owner of a dialog that closes.
        EXPECT_EQ(dialogOwner, "Parameter Manager");
        EXPECT_EQ(managerOwner, main);
        EXPECT_GT(StackedAt(after, "Parameter Manager"), StackedAt(after, main))
            << ::testing::PrintToString(after);
    }
}

// With the Help page in front the File commands that would save or print a document are greyed in the
// menu bar as wx updates it, and Save As or Save asked for anyway (their menu events) open no dialog,
// write no file and add nothing to the recent files.
TEST_F(SaveDialog, SaveAndPrintAreGreyedWithTheHelpPageInFront)
{
    wxMenuBar* bar = Frame().GetMenuBar();
    const struct
    {
        int command;
        bool withHelp;
    } items[] = {{wxID_NEW, true},    {wxID_OPEN, true},     {wxID_SAVE, false}, {wxID_SAVEAS, false},
                 {wxID_PRINT, false}, {wxID_PREVIEW, false}, {wxID_CLOSE, true}, {wxID_PRINT_SETUP, true}};
    const auto enabled = [bar](int command)
    {
        bar->UpdateMenus();
        return bar->IsEnabled(command);
    };
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    for (const int tab : {1, 0, 1})
    {
        tabs->SetSelection(static_cast<std::size_t>(tab));
        Settle(5);
        ASSERT_EQ(ActiveTab(), tab == 0 ? "Help" : "ZymComponent1");
        for (const auto& item : items)
            EXPECT_EQ(enabled(item.command), tab == 1 || item.withHelp)
                << ActiveTab() << " " << bar->GetLabel(item.command);
    }

    tabs->SetSelection(0);
    Settle(5);
    ASSERT_EQ(ActiveTab(), "Help");
    wxFileHistory* history = App()->GetDocManager()->GetFileHistory();
    const std::size_t recent = history->GetCount();
    // Should a dialog come, it is counted and cancelled.
    RealFileDialogDriver driver;
    int dialogs = 0;
    const auto cancel = [&dialogs](wxFileDialog& dialog)
    {
        ++dialogs;
        return RealFileDialogDriver::Press(dialog, false);
    };
    // (The print commands would open the toolkit's print dialog, which no step answers.)
    for (const int command : {wxID_SAVEAS, wxID_SAVE})
    {
        driver.Queue(cancel);
        Command(command);
        Settle(5);
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Files(), std::vector<std::string>());
    EXPECT_EQ(history->GetCount(), recent);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help", "ZymComponent1"}));
}

} // namespace
