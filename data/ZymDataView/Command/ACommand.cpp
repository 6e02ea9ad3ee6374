// The command bases, the selection-count enable test and the command-UI item base.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataView/ACmdUI.h>
#include <ZymDataView/ACommand.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AEditorCommand.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewCommand.h>
#include <ZymDataView/AViewContext.h>
#include <ZymDataView/SelectedElementCount.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

ACmdUI::~ACmdUI() {}

// Id 0 and no context are placeholders until the manager maps the command and the route hands it a
// view.
ACommand::ACommand() : m_Id(0), m_pViewContext(nullptr) {}

ACommand::~ACommand() {}

// With true, the route shows the command as disabled when there is no context, without asking
// IsEnabled.
bool ACommand::NeedViewContext()
{
    return true;
}

bool ACommand::IsVisible()
{
    return true;
}

bool ACommand::IsEnabled()
{
    return true;
}

bool ACommand::IsChecked()
{
    return false;
}

bool ACommand::IsReturnEditor()
{
    return false;
}

bool ACommand::Execute()
{
    return true;
}

// Has to be overridden wherever IsReturnEditor gives true, as the route refuses a null editor.
std::shared_ptr<AEditor> ACommand::LoadEditor()
{
    return std::shared_ptr<AEditor>();
}

void ACommand::Update() {}

AViewCommand::~AViewCommand() {}

bool AViewCommand::IsEnabled()
{
    return GetViewContext() != nullptr;
}

AEditorCommand::~AEditorCommand() {}

bool AEditorCommand::IsEnabled()
{
    return GetViewContext() != nullptr;
}

bool AEditorCommand::IsChecked()
{
    AViewContext* context = GetViewContext();
    if (!AcAssert::Assert(context != nullptr, "ViewContext is NULL!", __FILE__, __LINE__))
        return false;
    AEditorMgr* manager = context->GetEditorMgr();
    if (!manager)
        return false;
    std::shared_ptr<AEditor> top = manager->TopEditor();
    // The route copies the command's id to the editor it pushes, so equal ids mean that this
    // command's editor is the active one.
    return top && top->GetId() == GetId();
}

// Makes the route call LoadEditor and push the result instead of calling Execute.
bool AEditorCommand::IsReturnEditor()
{
    return true;
}

bool IsElementEditorEnabled(SelectedElementCount count, AViewContext* context)
{
    if (!context)
        return false;
    // Answered before the scene is looked at, so it holds with an empty selection and even without
    // a scene manager.
    if (count == AnySelection)
        return true;
    ASceneManager* scene = context->GetSceneManager();
    if (!scene)
        return false;
    const size_t selected = scene->GetSelectedNodes(ASceneManager::SelectionLayer).size();
    if (selected == 0)
        return false;
    // The selection is not empty here. With 3 nodes selected, SeveralSelected and SomeSelected
    // give true, OneSelected and TwoSelected false.
    switch (count)
    {
    case OneSelected:
        return selected == 1;
    case TwoSelected:
        return selected == 2;
    case SeveralSelected:
        return selected > 1;
    case SomeSelected:
        return true;
    default:
        return false;
    }
}

} // namespace ZymCore
