// Adding, deleting and redefining parameters, and the add-parameter dialog on screen.
#include "UICoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataUI/AuAddParameterDlg.h>
#include <ZymDataUI/AuParameterEditor.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cstdint>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;

// Plays the user against the parameter editor and checks the set, the item definitions and the
// messages that come of it. The fixture installs scripted prompt and modal services; a test queues
// its answers first, then calls the editor, because the editor asks through those services during
// the call. Added parameters are found in the editor's parameter set, and a definition is shown as
// rows in a second set, from which single rows are applied back to an item. The last test uses
// neither the editor nor the scripted answers: it runs the add dialog itself in a modal loop.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;

// Fills the dialog's controls and presses its OK button as a click would.
void FillAndOk(wxDialog& dialog, const wxString& identifier, const wxString& caption, int typeIndex)
{
    // The casts are unchecked, so each id must belong to a control of the class named here.
    static_cast<wxTextCtrl*>(dialog.FindWindow(AuAddParameterDlg::IdIdentifier))->SetValue(identifier);
    static_cast<wxTextCtrl*>(dialog.FindWindow(AuAddParameterDlg::IdCaption))->SetValue(caption);
    // wxChoice::SetSelection sends no event, so the dialog learns the type only by reading the
    // control.
    static_cast<wxChoice*>(dialog.FindWindow(AuAddParameterDlg::IdDataType))->SetSelection(typeIndex);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    // The event is handed to the button and, being a command event, travels up to the dialog. It
    // is handled before ProcessWindowEvent returns, so the caller can check at once whether the
    // dialog accepted the input.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->ProcessWindowEvent(click);
}

class ParameterEditorTest : public ::testing::Test
{
protected:
    // Both services are new for each test, so no queued answer or recorded question carries over
    // from the test before.
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        prompts = std::make_shared<ScriptedPromptService>();
        modal = std::make_shared<ScriptedModalService>();
        AuPromptService::SetService(prompts);
        AuModalService::SetService(modal);
        editor.m_pParameterSet = std::make_shared<AParameterItemSet>();
    }
    // The services sit in global slots, so they are withdrawn here to keep them from outliving
    // their test.
    void TearDown() override
    {
        AuPromptService::SetService(nullptr);
        AuModalService::SetService(nullptr);
    }

    // The dialog answers OK after being filled with these texts and the type at the index.
    void ScriptAdd(const wxString& identifier, const wxString& caption, int typeIndex = 0)
    {
        // The texts are captured by value because the lambda runs later, inside AddParameter, when
        // this method has long returned. Each call replaces the lambda but adds to the answers, so
        // pair one ScriptAdd with one AddParameter.
        modal->drive = [=](wxDialog& dialog) { FillAndOk(dialog, identifier, caption, typeIndex); };
        modal->answers.push_back(wxID_OK);
    }

    // Reads the definition shown last, so ShowDefinition has to come first. The row must exist, as
    // the found pointer is used unchecked.
    std::wstring Row(const std::wstring& id)
    {
        return editor.m_pDefinitionSet->FindParameter(id)->GetStringValue();
    }

    // Its list of questions grows over the whole test, which is why later checks expect running
    // totals such as 2.
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedModalService> modal;
    AuParameterEditor editor;
};

TEST_F(ParameterEditorTest, AddTrimsTheIdentifierAndKeepsTheCaption)
{
    ScriptAdd("  width  ", " Width ");
    ASSERT_TRUE(editor.AddParameter());
    auto item = editor.m_pParameterSet->FindParameter(L"width");
    ASSERT_NE(item, nullptr);
    // Only the identifier loses its outer blanks: "  width  " is stored as "width", while " Width
    // " keeps both of its spaces.
    EXPECT_EQ(item->GetParamDef().GetCaption(), L" Width ");
    EXPECT_EQ(editor.m_pParameterSet->GetSize(), 1);

    // The same id again, as another type: the message names it and nothing is added.
    ScriptAdd("width", "Other", 2);
    EXPECT_FALSE(editor.AddParameter());
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0], L"Parameter width already exist!");
    // Comparing pointers shows that the first item is still there and was not swapped for one of
    // the other type.
    EXPECT_EQ(editor.m_pParameterSet->FindParameter(L"width"), item);

    // Cancelled: nothing.
    modal->drive = nullptr;
    EXPECT_FALSE(editor.AddParameter());
    EXPECT_EQ(editor.m_pParameterSet->GetSize(), 1);

    // No set: an assertion, and the user is not asked.
    const int shown = modal->shown;
    // The count of shown dialogs is taken before the set goes away, so an unchanged count proves
    // that the missing set is noticed before any dialog opens.
    editor.m_pParameterSet.reset();
    ZymTest::LogCapture log;
    EXPECT_FALSE(editor.AddParameter());
    EXPECT_EQ(log.Count("Parameter set is NULL!"), 1);
    EXPECT_EQ(modal->shown, shown);
}

TEST_F(ParameterEditorTest, EachDataTypeAddsAnItemOfItsValueClassShownByTheTypesName)
{
    // Each row ties a position in the type list to the value class it creates and to the name
    // shown for it. Position 2, for example, makes an ANumeric3, yet the Type row must read
    // "Double".
    const struct
    {
        int index;
        const wchar_t* id;
        const wchar_t* valueClass;
        const wchar_t* typeRow; // the name the user chose it by
    } cases[] = {
        {0, L"t0", L"AStringValue", L"String"},       {1, L"t1", L"ANumeric2", L"Boolean"},
        {2, L"t2", L"ANumeric3", L"Double"},          {3, L"t3", L"AFileUrlValue", L"File"},
        {4, L"t4", L"ADirectoryUrlValue", L"Folder"}, {5, L"t5", L"AMathZero8", L"Vector3"},
        {6, L"t6", L"ANumeric1", L"Integer"},         {7, L"t7", L"AMathZero11", L"Quaternion"},
        {8, L"t8", L"AMathZero10", L"Color"},         {9, L"t9", L"ConnectPort", L"Connect Point"},
    };
    // All ten items go into the same set, so each case needs an id of its own; a repeated one
    // would be refused as a duplicate.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        ScriptAdd(c.id, c.id, c.index);
        ASSERT_TRUE(editor.AddParameter());
        auto item = editor.m_pParameterSet->FindParameter(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetValue()->GetRuntimeClassId().GetName(), c.valueClass);
        // Showing the item refills the definition rows, so the two checks below read this item and
        // not the one from the previous round.
        editor.ShowDefinition(item);
        EXPECT_EQ(Row(L"Type"), c.typeRow);
        EXPECT_EQ(Row(L"Identifier"), c.id);
    }
    EXPECT_TRUE(prompts->asked.empty());

    // A type the add dialog does not offer is named by its value class.
    auto plane = std::make_shared<AParameterItem>(
        L"m", std::make_shared<AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>>>(),
        AdParamDef());
    // The item was never added to the editor's set; ShowDefinition works from the item it is
    // given.
    editor.ShowDefinition(plane);
    EXPECT_EQ(Row(L"Type"), plane->GetValue()->GetRuntimeClassId().GetName());
    // Without this check, two empty names would satisfy the comparison above.
    EXPECT_NE(Row(L"Type"), L"");
}

TEST_F(ParameterEditorTest, DeleteAsksWithTheCaption)
{
    // The id "w" and the caption "Width" differ on purpose, so the question's text reveals which
    // of them it uses.
    auto item = AParameterItemSet::AddParameterValue<StringValue>(*editor.m_pParameterSet, L"w", L"");
    item->GetParamDef().SetCaption(L"Width");
    prompts->messageAnswers.push_back(AuPromptService::AnswerCancel);
    EXPECT_FALSE(editor.DeleteParameter(item));
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0], L"Do you want to delete parameter: Width?");
    EXPECT_EQ(editor.m_pParameterSet->FindParameter(L"w"), item);

    // The refusal changed nothing, so the same item can be offered for deletion again, this time
    // with consent.
    prompts->messageAnswers.push_back(AuPromptService::AnswerOk);
    EXPECT_TRUE(editor.DeleteParameter(item));
    EXPECT_EQ(editor.m_pParameterSet->FindParameter(L"w"), nullptr);
}

TEST_F(ParameterEditorTest, DeletingAGroupBringsItsMembersToTheTopLevel)
{
    auto& set = *editor.m_pParameterSet;
    auto group = AParameterItemSet::AddParameterValue<StringValue>(set, L"size", L"");
    group->GetParamDef().SetGroup(true);
    auto other = AParameterItemSet::AddParameterValue<StringValue>(set, L"look", L"");
    other->GetParamDef().SetGroup(true);
    auto width = AParameterItemSet::AddParameterValue<StringValue>(set, L"width", L"");
    auto depth = AParameterItemSet::AddParameterValue<StringValue>(set, L"depth", L"");
    auto colour = AParameterItemSet::AddParameterValue<StringValue>(set, L"colour", L"");
    // Membership is only the group's id kept as text in the member's definition. Deleting the
    // group therefore has to clear that text in its members, or they would name a group that no
    // longer exists.
    width->GetParamDef().SetGroupId(L"size");
    depth->GetParamDef().SetGroupId(L"size");
    colour->GetParamDef().SetGroupId(L"look");

    prompts->messageAnswers.push_back(AuPromptService::AnswerOk);
    ASSERT_TRUE(editor.DeleteParameter(group));
    EXPECT_EQ(set.FindParameter(L"size"), nullptr);
    EXPECT_EQ(width->GetParamDef().GetGroupId(), L"");
    EXPECT_EQ(depth->GetParamDef().GetGroupId(), L"");
    EXPECT_EQ(colour->GetParamDef().GetGroupId(), L"look") << "another group keeps its members";
}

TEST_F(ParameterEditorTest, DefinitionRowsShowAndApply)
{
    auto& set = *editor.m_pParameterSet;
    // This item has to be in the set, since a group id is checked against the ids found there.
    AParameterItemSet::AddParameterValue<StringValue>(set, L"grp", L"");
    auto item = AParameterItemSet::AddParameterValue<BoolValue>(set, L"flag", true);
    AdParamDef def;
    def.SetCaption(L"Flag");
    def.SetDescription(L"A switch");
    def.SetGroupId(L"grp");
    // The group is set directly on the item, which gives the refused edits below a non-empty old
    // value to return to.
    item->SetParamDef(def);

    editor.ShowDefinition(item);
    const struct
    {
        const wchar_t* id;
        bool readOnly;
        const wchar_t* description;
    } rows[] = {
        {L"Identifier", true, L"Unique String Id of the parameter"},
        {L"Type", true, L"Data Type"},
        {L"Caption", false, L"User visible name"},
        {L"Read Only", false, L"If user can modify it"},
        {L"Description", false, L"More information about this parameter"},
        {L"Group Id", false, L"The Group Id"},
        {L"Is Group", false, L"Set this parameter to be Group"},
    };
    // The size and the loop work together: seven different ids are all found among seven rows, so
    // there is no extra row.
    EXPECT_EQ(editor.m_pDefinitionSet->GetSize(), 7);
    for (const auto& row : rows)
    {
        auto found = editor.m_pDefinitionSet->FindParameter(row.id);
        ASSERT_NE(found, nullptr) << wxString(row.id);
        EXPECT_EQ(found->GetParamDef().IsReadOnly(), row.readOnly) << wxString(row.id);
        EXPECT_EQ(found->GetParamDef().GetCaption(), row.id);
        EXPECT_EQ(found->GetParamDef().GetDescription(), row.description);
        EXPECT_TRUE(found->GetParamDef().IsVisible());
    }
    EXPECT_EQ(Row(L"Caption"), L"Flag");
    EXPECT_EQ(Row(L"Group Id"), L"grp");

    // Edited rows land in the definition; the identifier stays.
    auto rowOf = [&](const wchar_t* id) { return editor.m_pDefinitionSet->FindParameter(id); };
    // Setting a row's value alters only the row. The item follows when ApplyDefinitionChange is
    // called with that row.
    rowOf(L"Caption")->SetTypedValue<StringValue>(L"Switch");
    rowOf(L"Read Only")->SetTypedValue<BoolValue>(true);
    // The row is marked read-only for the user, but code can still set it. Applying it reports
    // success and yet leaves the item's id at "flag".
    rowOf(L"Identifier")->SetTypedValue<StringValue>(L"renamed");
    for (const wchar_t* id : {L"Caption", L"Read Only", L"Identifier"})
        EXPECT_TRUE(editor.ApplyDefinitionChange(rowOf(id), item));
    EXPECT_EQ(item->GetParamDef().GetCaption(), L"Switch");
    EXPECT_TRUE(item->GetParamDef().IsReadOnly());
    EXPECT_EQ(item->GetId(), L"flag");

    // An unknown group: the message, the row shows the old group, the definition keeps it.
    rowOf(L"Group Id")->SetTypedValue<StringValue>(L"nowhere");
    editor.ApplyDefinitionChange(rowOf(L"Group Id"), item);
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0], L"Can't Find the group name!");
    EXPECT_EQ(Row(L"Group Id"), L"grp");
    EXPECT_EQ(item->GetParamDef().GetGroupId(), L"grp");

    // Its own id: refused the same way, with the reason.
    rowOf(L"Group Id")->SetTypedValue<StringValue>(L"flag");
    // "flag" is an id in the set, so the test for an unknown name would let it pass;
    // self-reference needs its own check.
    editor.ApplyDefinitionChange(rowOf(L"Group Id"), item);
    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[1], L"A parameter cannot be its own group!");
    EXPECT_EQ(Row(L"Group Id"), L"grp");
    EXPECT_EQ(item->GetParamDef().GetGroupId(), L"grp");

    // An empty group id clears the group.
    rowOf(L"Group Id")->SetTypedValue<StringValue>(L"");
    editor.ApplyDefinitionChange(rowOf(L"Group Id"), item);
    EXPECT_EQ(item->GetParamDef().GetGroupId(), L"");
    // The count stays at 2 because an empty id is accepted as "no group" and is not looked up as a
    // name.
    EXPECT_EQ(prompts->asked.size(), 2u);
}

TEST_F(ParameterEditorTest, AddDialogOnScreen)
{
    AuAddParameterDlg* dialog = new AuAddParameterDlg(nullptr);
    dialog->SetPosition(wxPoint(60, 60));
    auto* choice = static_cast<wxChoice*>(dialog->FindWindow(AuAddParameterDlg::IdDataType));
    const char* names[] = {"String",  "Boolean", "Double",     "File",  "Folder",
                           "Vector3", "Integer", "Quaternion", "Color", "Connect Point"};
    // Runs parallel to the names above: position 3 is "File" with code 17. Changing the order of
    // one list means changing the other.
    const int codes[] = {4, 2, 3, 17, 18, 8, 1, 11, 10, 19};
    ASSERT_EQ(choice->GetCount(), 10u);
    for (unsigned int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(choice->GetString(i), names[i]);
        // The code is stored in the client data pointer itself, so it is read back as an integer
        // of pointer width and nothing is dereferenced.
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(choice->GetClientData(i)), codes[i]);
    }
    EXPECT_EQ(choice->GetSelection(), 0);
    // GetDataType returns the code and not the position: selection 0 gives 4.
    EXPECT_EQ(dialog->GetDataType(), 4);

    ShowAndSettle(*dialog);
    Idle();
    ShowAndSettle(*dialog);
    ExpectImageNear(CaptureWindow(*dialog), ZymTest::GoldenPath("add_parameter.png"));

    // The dialog is hidden first so that the modal loop below shows it anew.
    dialog->Hide();

    // In a real modal loop: a blank identifier keeps the dialog open and says why, a word ends it
    // with OK.
    wxWindow* message = dialog->FindWindow(AuAddParameterDlg::IdMessage);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->IsShown());
    bool openAfterBlank = false;
    wxString said;
    bool messageFits = false;
    // ShowModalAtMost blocks until the dialog ends, so the user's actions are queued beforehand
    // and run inside the loop. The captured locals outlive that call.
    dialog->CallAfter(
        [dialog, message, &openAfterBlank, &said, &messageFits]
        {
            // Three blanks trim to nothing, which takes the refusal path. Its effects are recorded
            // before the second attempt, because that one ends the dialog.
            FillAndOk(*dialog, "   ", "Caption", 5);
            openAfterBlank = dialog->IsModal() && dialog->IsShown();
            said = message->IsShown() ? message->GetLabel() : wxString();
            // The message is hidden at first, so the layout has to make room for it once it
            // appears.
            messageFits = dialog->GetClientRect().Contains(message->GetRect());
            FillAndOk(*dialog, " length", "Length", 5);
        });
    // Should OK fail to end the loop, the test ends it itself rather than wait for ever.
    EXPECT_EQ(ShowModalAtMost(*dialog), wxID_OK);
    EXPECT_TRUE(openAfterBlank);
    EXPECT_EQ(said, "Enter an identifier: it cannot be empty.");
    EXPECT_TRUE(messageFits);
    EXPECT_EQ(dialog->GetIdentifier(), L"length");
    EXPECT_EQ(dialog->GetCaption(), L"Length");
    // Position 5 is "Vector3", whose code in the list above is 8.
    EXPECT_EQ(dialog->GetDataType(), 8);
    // Comes last because the dialog's results are read from it after the loop has ended.
    dialog->Destroy();
}

} // namespace
} // namespace ZymUITest
