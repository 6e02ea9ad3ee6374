// The New Procedural Element command through the command route: the editor, then the element and
// its instance in the view's document.
#include "DataViewTestUtil.h"
#include "TestScriptService.h"
#include "UICoreTestUtil.h"

#include "../Command/ANewProceduralElemCommand.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuProceduralElementEditorDlg.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymUICore/ACommandIds.h>

#include <typeinfo>

namespace ZymTest
{
namespace
{

typedef ACommandIds C;

// A view over a recording window on a document of one database view and one box type; the editor
// dialog is answered by a scripted modal service.
class NewProceduralElemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        modal = std::make_shared<ZymUITest::ScriptedModalService>();
        ZymCore::AuModalService::SetService(modal);
        view.reset(new AView3d());
        view->SetDocument(&document.document);
        view->Initialize(nullptr);
        view->OnSize(200, 200);
        view->Draw();
    }
    void TearDown() override
    {
        ZymCore::AuModalService::SetService(nullptr);
        if (view)
            view->Destroy();
    }

    bool Run() { return ACommandRoute::Instance().OnCommand(C::NewProceduralElemId, view->GetViewContext()); }

    // The dialog gets a box script in the test language and is accepted.
    void Accept(const std::wstring& script)
    {
        modal->drive = [script](wxDialog& dialog)
        {
            auto& editor = dynamic_cast<AuProceduralElementEditorDlg&>(dialog);
            editor.GetElement()->GetGeometryScript()->m_Language = kTestLanguage;
            editor.GetElement()->GetGeometryScript()->m_Content = script;
        };
        modal->answers.push_back(wxID_OK);
    }

    ScopedRecordingService service;
    ScopedTestScripts scripts;
    BoxDocument document;
    std::unique_ptr<AView3d> view;
    std::shared_ptr<ZymUITest::ScriptedModalService> modal;
};

TEST_F(NewProceduralElemTest, FiledByNameAndNumber)
{
    ACommand* command = ACommandManager::Instance().findCommand(C::NewProceduralElem);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(ACommandManager::Instance().findCommand(6032u), command);
    EXPECT_EQ(typeid(*command), typeid(ANewProceduralElemCommand));
}

TEST_F(NewProceduralElemTest, EachAcceptedDialogAddsAnElementAndItsInstance)
{
    const long first = long(document.document.GetId()) + 1;
    Accept(L"box 0");
    Accept(L"box 50");
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Run());
    EXPECT_EQ(modal->shown, 2);
    ASSERT_EQ(long(document.document.GetId()), first + 3);
    for (long id = first; id < first + 4; id += 2)
    {
        SCOPED_TRACE(id);
        auto element =
            std::dynamic_pointer_cast<AProceduralElement>(document.document.FindElement(AObjectId(id)));
        auto instance = std::dynamic_pointer_cast<AGeometryInstanceElement>(
            document.document.FindElement(AObjectId(id + 1)));
        ASSERT_NE(element, nullptr);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(element->GetName(), L"ProGeom");
        EXPECT_EQ(instance->GetName(), L"ProInstance");
        EXPECT_EQ(long(instance->GetTypeElementId()), id);
    }
    // The element the dialog edited is the one the document holds.
    auto last =
        std::dynamic_pointer_cast<AProceduralElement>(document.document.FindElement(AObjectId(first + 2)));
    EXPECT_EQ(last->GetGeometryScript()->m_Content, L"box 50");

    // The view filed both instances and shows their boxes.
    view->Draw();
    EXPECT_EQ(LayerIds(*view->GetSceneManager(), ASceneManager::SceneLayer),
              std::to_string(first + 1) + " " + std::to_string(first + 3));
    EXPECT_EQ(document.Listed(), std::to_string(first + 1) + " " + std::to_string(first + 3));
    EXPECT_GE(scripts.Runs(), 2);
}

TEST_F(NewProceduralElemTest, CancelAddsNothingAndStillAnswersTrue)
{
    const AObjectId before = document.document.GetId();
    EXPECT_TRUE(Run());
    EXPECT_EQ(modal->shown, 1);
    EXPECT_EQ(document.document.GetId(), before);
}

TEST_F(NewProceduralElemTest, DisabledWithoutAViewContext)
{
    RecordingCmdUI ui;
    EXPECT_TRUE(ACommandRoute::Instance().OnUpdateCommandUI(C::NewProceduralElemId, &ui, nullptr));
    EXPECT_EQ(ui.enabled, 0);
    Accept(L"box 0");
    const AObjectId before = document.document.GetId();
    ACommandRoute::Instance().OnCommand(C::NewProceduralElemId, nullptr);
    EXPECT_EQ(modal->shown, 0);
    EXPECT_EQ(document.document.GetId(), before);
}

} // namespace
} // namespace ZymTest
