// AuParameterEditor: adding, deleting and redefining the parameters of a set, shared by the dialogs
// that manage an element's parameters.
#pragma once

#include <memory>

namespace ZymCore
{
class AParameterItem;
class AParameterItemSet;
} // namespace ZymCore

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
    // Asks the user, by the item's caption, and removes the item; true when removed.
    bool DeleteParameter(const ItemPtr& item);
    // Replaces the definition set with the seven rows describing the item; always true.
    bool ShowDefinition(const ItemPtr& item);
    // Writes one edited definition row back into the item's definition; always true. An unknown group
    // id is refused with a message and the row shows the item's group id again.
    bool ApplyDefinitionChange(const ItemPtr& row, const ItemPtr& item);

    SetPtr m_pParameterSet;
    SetPtr m_pDefinitionSet;
};
