// AuParameterEditor: the add, delete, show-definition and apply-definition operations on a parameter set.
#include <ZymDataUI/AuParameterEditor.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataUI/AuAddParameterDlg.h>
#include <ZymUICore/AParameterPropertyFunctor.h>
#include <ZymUICore/AuParameterGridCtrl.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/defs.h>
#include <wx/event.h>

using namespace ZymCore;

namespace
{

// Carries out edits on a shared parameter set for a pair of grids, one listing the parameters and
// one showing the definition of the selected parameter. ShowDefinition turns a definition into a
// second set with one row per field, and ApplyDefinitionChange maps an edited row back to its
// field by the row's id. The id strings in these two methods must therefore stay equal. The
// methods that take grids look up the selected items and call these two, and the parameter grid is
// refilled after a change.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;

const wchar_t* const kCaption = L"Zymora";

void Tell(const std::wstring& text)
{
    AuPromptService::Message(text, kCaption, AuPromptService::Ok);
}

// Files one definition row: caption = its id, visible, with the description.
template <class V>
void AddRow(AParameterItemSet& set, const std::wstring& id, const typename V::ValueType& value,
            const std::wstring& description, bool readOnly)
{
    AdParamDef def;
    def.SetCaption(id);
    def.SetDescription(description);
    def.SetVisible(true);
    def.SetReadOnly(readOnly);
    set.AddParameter(std::make_shared<AParameterItem>(id, std::make_shared<V>(value), def));
}

// The row's string, or its bool; the neutral value when the row holds another type.
std::wstring RowText(const AParameterItem& row)
{
    return row.GetValueType() == AValue::VT_STRING ? row.GetStringValue() : std::wstring();
}

bool RowFlag(const AParameterItem& row)
{
    return row.GetValueType() == AValue::VT_BOOL ? row.GetTypedValue<BoolValue>() : false;
}

} // namespace

AuParameterEditor::~AuParameterEditor() {}

bool AuParameterEditor::AddParameter()
{
    // Without a set there is nothing to add to: the user is not asked.
    if (!AcAssert::Assert(m_pParameterSet != nullptr, "Parameter set is NULL!", __FILE__, __LINE__))
        return false;
    AuAddParameterDlg dialog(nullptr);
    if (AuModalService::Run(dialog) != wxID_OK)
        return false;
    const std::wstring& id = dialog.GetIdentifier();
    // A taken id ends the call with a message before anything is created; the dialog is not shown
    // again.
    if (m_pParameterSet->FindParameter(id))
    {
        Tell(L"Parameter " + id + L" already exist!");
        return false;
    }
    // The dialog's type code selects the function that makes the item, for example 3 for "Double".
    // A code without such a function leaves the set as it was.
    const PropertyFunctor functor = AParameterPropertyFunctor::Instance().Find(dialog.GetDataType());
    if (!functor.IsValid() || !functor.m_AddParameter)
    {
        Tell(L"Doesn't support!");
        return false;
    }
    const ItemPtr item = functor.m_AddParameter(m_pParameterSet, id);
    if (!AcAssert::Assert(item != nullptr, "Failed to create paramter item", __FILE__, __LINE__))
        return false;
    // The creating function receives only the set and the id, so the caption is filled in
    // afterwards. It may be empty, as the dialog checks only the identifier.
    item->GetParamDef().SetCaption(dialog.GetCaption());
    return true;
}

bool AuParameterEditor::DeleteParameter(const ItemPtr& item)
{
    if (!item || !m_pParameterSet)
        return false;
    const std::wstring text = L"Do you want to delete parameter: " + item->GetParamDef().GetCaption() + L"?";
    if (AuPromptService::Message(text, kCaption, AuPromptService::OkCancel) != AuPromptService::AnswerOk)
        return false;
    // The id is copied first because the loop below still compares against it once the item has
    // left the set. After "Size" is deleted, a parameter whose group id is "Size" gets an empty
    // group id.
    const std::wstring id = item->GetId();
    m_pParameterSet->RemoveParameter(id);
    // A member of a group that is gone would be shown nowhere: it joins the top level.
    for (const auto& entry : *m_pParameterSet)
    {
        AdParamDef& def = entry.second->GetParamDef();
        if (def.GetGroupId() == id)
            def.SetGroupId(std::wstring());
    }
    return true;
}

bool AuParameterEditor::ShowDefinition(const ItemPtr& item)
{
    // A new set is made on each call, so a null item leaves an empty set and not the rows of the
    // previous parameter.
    m_pDefinitionSet = std::make_shared<AParameterItemSet>();
    if (!item)
        return true;
    const AdParamDef& def = item->GetParamDef();
    const std::shared_ptr<AValue> value = item->GetValue();
    // The type as the add dialog names it; a type the dialog does not offer by its class name.
    std::wstring type = value ? AuAddParameterDlg::DataTypeName(value->GetType()) : std::wstring();
    if (type.empty() && value)
        type = value->GetRuntimeClassId().GetName();
    AParameterItemSet& rows = *m_pDefinitionSet;
    // Identifier and Type are read-only rows, and ApplyDefinitionChange has no branch for them.
    AddRow<StringValue>(rows, L"Identifier", item->GetId(), L"Unique String Id of the parameter", true);
    AddRow<StringValue>(rows, L"Type", type, L"Data Type", true);
    AddRow<StringValue>(rows, L"Caption", def.GetCaption(), L"User visible name", false);
    AddRow<BoolValue>(rows, L"Read Only", def.IsReadOnly(), L"If user can modify it", false);
    AddRow<StringValue>(rows, L"Description", def.GetDescription(), L"More information about this parameter",
                        false);
    AddRow<StringValue>(rows, L"Group Id", def.GetGroupId(), L"The Group Id", false);
    AddRow<BoolValue>(rows, L"Is Group", def.IsGroup(), L"Set this parameter to be Group", false);
    return true;
}

// The result is true even when a group id is refused; the user learns of that from the message,
// and the definition keeps its old group.
bool AuParameterEditor::ApplyDefinitionChange(const ItemPtr& row, const ItemPtr& item)
{
    if (!row || !item)
        return true;
    AdParamDef& def = item->GetParamDef();
    const std::wstring& id = row->GetId();
    if (id == L"Caption")
        def.SetCaption(RowText(*row));
    else if (id == L"Read Only")
        def.SetReadOnly(RowFlag(*row));
    else if (id == L"Description")
        def.SetDescription(RowText(*row));
    else if (id == L"Group Id")
    {
        const std::wstring text = RowText(*row);
        // An empty text is accepted without a lookup, since it means the top level. The lookup
        // asks only that the id exists in the set, not that the parameter is marked as a group.
        const bool unknown = !text.empty() && (!m_pParameterSet || !m_pParameterSet->FindParameter(text));
        // A parameter in its own group would be shown nowhere.
        const bool itself = !text.empty() && text == item->GetId();
        if (unknown || itself)
        {
            Tell(unknown ? L"Can't Find the group name!" : L"A parameter cannot be its own group!");
            // The refused text is replaced by the group id still in force, so that the row and the
            // definition agree again.
            if (row->GetValueType() == AValue::VT_STRING)
                row->SetTypedValue<StringValue>(def.GetGroupId());
        }
        else
            def.SetGroupId(text);
    }
    else if (id == L"Is Group")
        def.SetGroup(RowFlag(*row));
    return true;
}

void AuParameterEditor::ShowSelectedDefinition(AuParameterGridCtrl& parameters,
                                               AuParameterGridCtrl& definitions, const wxPGProperty* property)
{
    // No property means that nothing is selected, so the definition grid is emptied.
    if (property == nullptr)
    {
        definitions.SetParameterSet(nullptr);
        return;
    }
    const ItemPtr item = parameters.FindParameterItem(AuParameterGridCtrl::GetPropertyData(property));
    if (!AcAssert::Assert(item != nullptr, "Can't find Parameter!", __FILE__, __LINE__))
        return;
    ShowDefinition(item);
    definitions.SetParameterSet(m_pDefinitionSet);
}

// The target comes from the current selection of the parameter grid, while the edited row comes
// from the definition grid. The two belong together only as long as the definition rows were made
// for that selection.
AuParameterEditor::ItemPtr AuParameterEditor::ApplyDefinitionEdit(AuParameterGridCtrl& parameters,
                                                                  AuParameterGridCtrl& definitions,
                                                                  const wxPGProperty* property)
{
    const ItemPtr item = parameters.GetSelectedItem();
    if (!AcAssert::Assert(item != nullptr, "No Selection!", __FILE__, __LINE__))
        return ItemPtr();
    const ItemPtr row = definitions.FindParameterItem(AuParameterGridCtrl::GetPropertyData(property));
    if (!AcAssert::Assert(row != nullptr, "Can't Find parameter item", __FILE__, __LINE__))
        return ItemPtr();
    // The item is returned even if the change was refused, so a caller refills its grid in that
    // case too.
    ApplyDefinitionChange(row, item);
    return item;
}

// Puts the refill off until the current event has been handled, so that the grids are not rebuilt
// while one of them is still reporting the edit. The pending call refers to this editor and to the
// parameter grid, so both have to live as long as the window.
void AuParameterEditor::ApplyDefinitionEditAndRefill(wxEvtHandler& window, AuParameterGridCtrl& parameters,
                                                     AuParameterGridCtrl& definitions,
                                                     const wxPGProperty* property)
{
    const ItemPtr item = ApplyDefinitionEdit(parameters, definitions, property);
    if (!item)
        return;
    // The grids are the window's children: a call still pending when it goes is dropped with it.
    window.CallAfter(
        [this, &parameters, item]
        {
            // The refill shows a changed caption or group, after which the edited item is selected
            // again. The lambda holds its own shared pointer, which keeps the item alive until
            // then.
            parameters.SetParameterSet(m_pParameterSet);
            parameters.SelectItem(item);
        });
}
