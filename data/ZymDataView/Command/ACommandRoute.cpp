// The command route: finds, enables, logs and runs commands for a view.
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataView/ACmdUI.h>
#include <ZymDataView/ACommand.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>

namespace ZymCore
{

template class TSingleton<ACommandRoute>;

namespace
{

ACommand* Lookup(const ACommandManager::IdMap& ids, unsigned int id)
{
    auto found = ids.find(id);
    return found == ids.end() ? nullptr : found->second;
}

// Both questions are put to the command even when there is no item to update.
void UpdateItem(ACommand* command, ACmdUI* ui)
{
    const bool enabled = command->IsEnabled();
    const bool checked = command->IsChecked();
    if (ui)
    {
        ui->Enable(enabled);
        ui->SetCheck(checked ? 1 : 0);
    }
}

} // namespace

ACommandRoute::ACommandRoute() : m_DefaultCommand(0) {}

ACommandRoute::~ACommandRoute() {}

// False means an unknown id or a command that did not run; the caller cannot tell these apart.
bool ACommandRoute::OnCommand(unsigned int id, const std::shared_ptr<AViewContext>& context)
{
    ACommand* command = Lookup(ACommandManager::Instance().GetCommandIds(), id);
    if (!command)
        return false;
    // Set again on each call because a command mapped to several ids remembers the last one
    // mapped, and an editor it opens takes over this id.
    command->SetId(id);
    // A plain pointer that does not keep the context alive. It may be null, in which case the base
    // view and editor commands report themselves disabled.
    command->SetViewContext(context.get());
    return RunCommand(command);
}

bool ACommandRoute::OnUpdateCommandUI(unsigned int id, ACmdUI* ui,
                                      const std::shared_ptr<AViewContext>& context)
{
    ACommand* command = Lookup(ACommandManager::Instance().GetCommandIds(), id);
    if (!command)
        return false;
    if (command->NeedViewContext())
    {
        if (!context)
        {
            if (ui)
            {
                ui->Enable(false);
                ui->SetCheck(0);
            }
            // The id is known and its item has been dealt with, so the answer is true although the
            // command is disabled.
            return true;
        }
        // Set before UpdateItem, since IsEnabled and IsChecked may read the context. Commands that
        // need none keep what they had.
        command->SetViewContext(context.get());
    }
    UpdateItem(command, ui);
    return true;
}

bool ACommandRoute::FindCommand(unsigned int id) const
{
    return Lookup(ACommandManager::Instance().GetCommandIds(), id) != nullptr;
}

bool ACommandRoute::ExecuteCommand(const std::wstring& name, const std::shared_ptr<AViewContext>& context)
{
    ACommand* command = ACommandManager::Instance().findCommand(name);
    if (!command)
        return false;
    // No id is involved here, so the command keeps the one it already has.
    command->SetViewContext(context.get());
    return RunCommand(command);
}

bool ACommandRoute::FindSysCommand(unsigned int id) const
{
    return Lookup(ACommandManager::Instance().GetSysCommandIds(), id) != nullptr;
}

bool ACommandRoute::OnSysCommand(unsigned int id)
{
    ACommand* command = Lookup(ACommandManager::Instance().GetSysCommandIds(), id);
    if (!command)
        return false;
    command->SetId(id);
    return RunCommand(command);
}

bool ACommandRoute::OnUpdateSysCommand(unsigned int id, ACmdUI* ui)
{
    ACommand* command = Lookup(ACommandManager::Instance().GetSysCommandIds(), id);
    if (!command)
        return false;
    UpdateItem(command, ui);
    return true;
}

// Expects a command that already has its context and id. True means that it was run or its editor
// was pushed.
bool ACommandRoute::RunCommand(ACommand* command)
{
    // Tested before the log line, so a disabled command leaves no trace in the log.
    if (!command->IsEnabled())
        return false;
    ALog::Instance().Output(L"[Command] " + command->GetName());
    if (!command->IsReturnEditor())
    {
        // The result of Execute is not passed on: true tells the caller that the command was run,
        // not that it achieved something.
        command->Execute();
        return true;
    }
    // An enabled editor command may still come without a view (a subclass that enables itself
    // otherwise): there is no stack to push onto then.
    AViewContext* context = command->GetViewContext();
    AView* view = context ? context->GetView() : nullptr;
    AEditorMgr* manager = view ? view->GetEditorMgr() : nullptr;
    // The editor is made before the manager is checked, so LoadEditor can be called with no view
    // and has to cope with that.
    std::shared_ptr<AEditor> editor = command->LoadEditor();
    if (!AcAssert::Assert(editor != nullptr, "No Editor Returned", __FILE__, __LINE__))
        return false;
    if (!AcAssert::Assert(manager != nullptr, "ViewContext is NULL!", __FILE__, __LINE__))
        return false;
    // The id goes in before the push, as AEditorCommand::IsChecked compares it with that of the
    // top editor.
    editor->SetId(command->GetId());
    // Reached after both checks, so a failed command leaves the running editors alone. Otherwise
    // they all go, and the new editor starts on an empty stack.
    manager->ClearAllEditors();
    manager->PushEditor(editor);
    return true;
}

} // namespace ZymCore
