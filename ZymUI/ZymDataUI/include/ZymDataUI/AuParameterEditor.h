// AuParameterEditor: adding, deleting and redefining the parameters of a set, shared by the dialogs
// that manage an element's parameters.
#pragma once

#include <memory>

namespace ZymCore
{
class AParameterItem;
class AParameterItemSet;
} // namespace ZymCore
class AuParameterGridCtrl;
class wxEvtHandler;
class wxPGProperty;

// The set is shared with its owner, so every change lands there at once. Questions and messages go
// through the prompt service, the add dialog through the modal service. UI thread only.
class AuParameterEditor
{
public:
    typedef std::shared_ptr<ZymCore::AParameterItem> ItemPtr;
    typedef std::shared_ptr<ZymCore::AParameterItemSet> SetPtr;

    virtual ~AuParameterEditor();

    // Asks for a new parameter and files it; true when one was added.
    bool AddParameter();
    // Asks the user, by the item's caption, and removes the item; true when removed. The items that
    // named it as their group are then in no group.
    bool DeleteParameter(const ItemPtr& item);
    // Replaces the definition set with the seven rows describing the item; always true. The type row
    // names the data type as the add dialog offers it ("Double"), else the value's class name.
    bool ShowDefinition(const ItemPtr& item);
    // Writes one edited definition row back into the item's definition; always true. An unknown group
    // id, or the item's own id, is refused with a message and the row shows the item's group id again.
    bool ApplyDefinitionChange(const ItemPtr& row, const ItemPtr& item);

    // The definition grid follows the property selected in the parameter grid: the selected item's
    // rows, or nothing without a selection.
    void ShowSelectedDefinition(AuParameterGridCtrl& parameters, AuParameterGridCtrl& definitions,
                                const wxPGProperty* property);
    // Writes the edited definition row back into the parameter selected in the parameter grid; that
    // item, or null (with an assertion) when nothing is selected or the row is unknown. The caller
    // refills the parameter grid once the definition grid is done with its event.
    ItemPtr ApplyDefinitionEdit(AuParameterGridCtrl& parameters, AuParameterGridCtrl& definitions,
                                const wxPGProperty* property);
    // ApplyDefinitionEdit, then the refill: once the window is done with the definition grid's event
    // (which the refill would pull from under it), the parameter grid shows the set again with the
    // item selected. Nothing is refilled when the edit was refused.
    void ApplyDefinitionEditAndRefill(wxEvtHandler& window, AuParameterGridCtrl& parameters,
                                      AuParameterGridCtrl& definitions, const wxPGProperty* property);

    SetPtr m_pParameterSet;
    SetPtr m_pDefinitionSet;
};
