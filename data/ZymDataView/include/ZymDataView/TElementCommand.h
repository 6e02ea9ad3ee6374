// TElementCommand: the base of view commands enabled by how many instances are selected.
#pragma once

#include <ZymDataView/AViewCommand.h>
#include <ZymDataView/SelectedElementCount.h>

namespace ZymCore
{

// N is a SelectedElementCount value: 4 for commands that need several selected instances (align),
// 5 for those that need at least one (delete).
template <int N> class TElementCommand : public AViewCommand
{
public:
    bool IsEnabled() override
    {
        return IsElementEditorEnabled(static_cast<SelectedElementCount>(N), GetViewContext());
    }
};

} // namespace ZymCore
