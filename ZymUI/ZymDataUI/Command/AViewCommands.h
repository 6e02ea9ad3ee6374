// The document UI's own command classes: standard views, pick filters, display styles, the workplane
// and the editor-loading templates.
#pragma once

#include <ZymDataView/AEditorCommand.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymDataView/AViewCommand.h>
#include <ZymDataView/SelectedElementCount.h>

#include <memory>

namespace ZymCore
{

// Standard view N (1 front ... 7 isometric); never checked.
template <int N> class ASetStdViewCommand : public AViewCommand
{
public:
    bool Execute() override { return ARenderStateCommand::SetStdCamera(N, GetViewContext()); }
};

// Pick filter N (1 faces, 2 edges, 4 vertices, 15 whole nodes); checked while the filter is exactly N.
template <int N> class ASetSelectFilterCommand : public AViewCommand
{
public:
    bool Execute() override { return ARenderStateCommand::SetSelectFilter(N, GetViewContext()); }
    bool IsChecked() override { return ARenderStateCommand::GetSelectFilter(GetViewContext()) == N; }
};

// Toggles display-style bit N (1 faces, 4 edges, 16 materials, 32 annotations); checked while it is set.
template <int N> class ASetDisplayStyleCommand : public AViewCommand
{
public:
    bool Execute() override
    {
        ARenderStateCommand::SetDisplayStyle(ARenderStateCommand::GetDisplayStyle(GetViewContext()) ^ N,
                                             GetViewContext());
        return true;
    }
    bool IsChecked() override { return (ARenderStateCommand::GetDisplayStyle(GetViewContext()) & N) != 0; }
};

// Toggles the workplane; checked while it is shown.
class AShowWorkplaneCommand : public AViewCommand
{
public:
    bool Execute() override
    {
        ARenderStateCommand::SetWorkplaneOn(!ARenderStateCommand::IsWorkplaneOn(GetViewContext()),
                                            GetViewContext());
        return true;
    }
    bool IsChecked() override { return ARenderStateCommand::IsWorkplaneOn(GetViewContext()); }
};

// An editor command enabled by the selection count N (0: whenever there is a view).
template <int N> class TElementEditorCommand : public AEditorCommand
{
public:
    bool IsEnabled() override
    {
        return IsElementEditorEnabled(static_cast<SelectedElementCount>(N), GetViewContext());
    }
};

// B's command loading a new editor E.
template <class E, class B> class TViewEditorCommand : public B
{
public:
    std::shared_ptr<AEditor> LoadEditor() override { return std::make_shared<E>(); }
};

} // namespace ZymCore
