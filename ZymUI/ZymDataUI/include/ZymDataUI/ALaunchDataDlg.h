// ALaunchDataDlg: the entry points of the document UI's modal dialogs.
#pragma once

#include <memory>
#include <string>

class wxWindow;

namespace ZymCore
{

class AParameterItemSet;

class ALaunchDataDlg
{
public:
    ALaunchDataDlg() = delete;

    // Runs the parameter manager, with the document UI's resources current, over a copy of the set,
    // which takes the copy's content only when the user pressed OK: 1 then, 2 when the dialog ended
    // otherwise (Cancel, Escape, closed), with the set as it was. Changed, when given, tells whether
    // the set's content changed. An export proposes the file name `name` (the component's), else
    // "Parameter".
    static int ParameterManager(const std::shared_ptr<AParameterItemSet>& set, wxWindow* parent,
                                bool* changed = nullptr, const std::wstring& name = std::wstring());
};

} // namespace ZymCore
