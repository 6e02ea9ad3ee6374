// The built-in selection commands: start the click or band select editor.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymDataView/ASelectByClickCommand.h>
#include <ZymDataView/ASelectByRectCommand.h>
#include <ZymDataView/ASelectCommand.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymDataView/ASelectEditorByRect.h>
#include <ZymDataView/AViewContext.h>

namespace ZymCore
{

namespace
{

// The view's top editor; empty, after an assertion, without a view context.
std::shared_ptr<AEditor> TopEditor(AViewContext* context, int line)
{
    // The line comes from the caller through __LINE__, so the assertion points at the command that
    // had no context and not at this helper.
    if (!AcAssert::Assert(context != nullptr, "ViewContext is NULL!", __FILE__, line))
        return nullptr;
    AEditorMgr* manager = context->GetEditorMgr();
    return manager ? manager->TopEditor() : nullptr;
}

// An empty pointer gives false, so the result of TopEditor can be passed on without a check.
// Classes derived from Editor match too.
template <class Editor> bool Is(const std::shared_ptr<AEditor>& editor)
{
    return dynamic_cast<Editor*>(editor.get()) != nullptr;
}

} // namespace

// Checked while either select editor is on top, whichever method is stored; the two commands below
// each answer for one editor only.
bool ASelectCommand::IsChecked()
{
    const std::shared_ptr<AEditor> top = TopEditor(GetViewContext(), __LINE__);
    return Is<ASelectEditor>(top) || Is<ASelectEditorByRect>(top);
}

// The stored method decides: 1 gives the rectangle editor, any other value the click editor.
// Without a window the default state's method is used.
std::shared_ptr<AEditor> ASelectCommand::LoadEditor()
{
    if (ARenderStateCommand::GetSelectMethod(GetViewContext()) == 1)
        return std::make_shared<ASelectEditorByRect>();
    return std::make_shared<ASelectEditor>();
}

bool ASelectByClickCommand::IsChecked()
{
    return Is<ASelectEditor>(TopEditor(GetViewContext(), __LINE__));
}

// Stores method 0 before making the editor, so that a later ASelectCommand starts the click editor
// again. The answer of the setter is not used: the editor is made even when there is no window to
// store in.
std::shared_ptr<AEditor> ASelectByClickCommand::LoadEditor()
{
    ARenderStateCommand::SetSelectMethod(0, GetViewContext());
    return std::make_shared<ASelectEditor>();
}

bool ASelectByRectCommand::IsChecked()
{
    return Is<ASelectEditorByRect>(TopEditor(GetViewContext(), __LINE__));
}

// The counterpart for the rectangle: the 1 stored here is the value that
// ASelectCommand::LoadEditor compares with.
std::shared_ptr<AEditor> ASelectByRectCommand::LoadEditor()
{
    ARenderStateCommand::SetSelectMethod(1, GetViewContext());
    return std::make_shared<ASelectEditorByRect>();
}

} // namespace ZymCore
