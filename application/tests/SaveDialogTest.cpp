// Saving through the toolkit's own file dialog and opening the file again, and the file commands with the
// Help page in front.
#include "ProgramTestKit.h"

#include <ZymCoreService/AFileDialogService.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymUICore/AuFileDialogService.h>

#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include <filesystem>
#include <memory>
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

    // The files in the test's folder.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
            files.push_back(entry.path().filename().string());
        return files;
    }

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
