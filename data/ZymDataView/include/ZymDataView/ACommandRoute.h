// ACommandRoute: the one door through which commands run against a view.
#pragma once

#include <ZymCoreService/TSingleton.h>

#include <memory>
#include <string>

namespace ZymCore
{

class ACmdUI;
class ACommand;
class AViewContext;

// Finds the command in the command manager, gives it the id and the view context, checks that it
// is enabled, writes "[Command] <name>" to the log file, then runs it or, for an editor command,
// makes its editor the view's only editor. Keeps no state but the unused default command id.
class ACommandRoute : public TSingleton<ACommandRoute>
{
public:
    ACommandRoute();
    ACommandRoute(const ACommandRoute&) = delete;
    ACommandRoute& operator=(const ACommandRoute&) = delete;
    ~ACommandRoute();

    // False when no command has the id or the run refused; the host then routes the message on.
    bool OnCommand(unsigned int id, const std::shared_ptr<AViewContext>& context);
    // Sets the item's enabled and checked state; false when no command has the id. A command that
    // needs a view is disabled and unchecked without being asked when the context is empty.
    bool OnUpdateCommandUI(unsigned int id, ACmdUI* ui, const std::shared_ptr<AViewContext>& context);
    bool FindCommand(unsigned int id) const;
    // Runs the command of the name with the id it has.
    bool ExecuteCommand(const std::wstring& name, const std::shared_ptr<AViewContext>& context);

    bool FindSysCommand(unsigned int id) const;
    bool OnSysCommand(unsigned int id);
    bool OnUpdateSysCommand(unsigned int id, ACmdUI* ui);

    int GetDefaultCommand() const { return m_DefaultCommand; }
    void SetDefaultCommand(int id) { m_DefaultCommand = id; }

protected:
    // False for a disabled command (nothing logged); false when an editor command gives no editor;
    // otherwise true, whatever Execute answers.
    bool RunCommand(ACommand* command);

private:
    int m_DefaultCommand;
};

extern template class TSingleton<ACommandRoute>;

} // namespace ZymCore
