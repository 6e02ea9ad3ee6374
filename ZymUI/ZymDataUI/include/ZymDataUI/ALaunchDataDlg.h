// ALaunchDataDlg: the entry points of the document UI's modal dialogs.
#pragma once

#include <memory>

class wxWindow;

namespace ZymCore
{

class AParameterItemSet;

class ALaunchDataDlg
{
public:
    ALaunchDataDlg() = delete;

    // Runs the parameter manager over the set, which it edits in place, with the document UI's
    // resources current; 1 however the dialog ended.
    static int ParameterManager(const std::shared_ptr<AParameterItemSet>& set, wxWindow* parent);
};

} // namespace ZymCore
