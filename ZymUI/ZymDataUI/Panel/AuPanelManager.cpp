// AuPanelManager: broadcasts to the registered panels and the panels' requests to the product type.
#include <ZymDataUI/ALaunchDataDlg.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuPropertyContext.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymDataView/AViewContext.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/docview.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

namespace ZymCore
{

template class TSingleton<AuPanelManager>;

AuPanelManager::AuPanelManager() {}

AuPanelManager::AuPanelManager(const AuPanelManager& other)
    : TSingleton<AuPanelManager>(), m_Panels(other.m_Panels)
{
}

AuPanelManager& AuPanelManager::operator=(const AuPanelManager& other)
{
    m_Panels = other.m_Panels;
    return *this;
}

AuPanelManager::~AuPanelManager() {}

void AuPanelManager::AddDockingPanel(AuPanelView* panel)
{
    if (!AcAssert::Assert(panel != nullptr, "Panel is NULL!", __FILE__, __LINE__))
        return;
    m_Panels.push_back(panel);
}

void AuPanelManager::RemoveDockingPanel(AuPanelView* panel)
{
    m_Panels.remove(panel);
}

void AuPanelManager::ClearPanels()
{
    m_Panels.clear();
}

void AuPanelManager::UpdateAllPanel(AuPanelView* sender, long hint, wxObject* object)
{
    const std::uint32_t mask = AUISettings::Instance().GetPanels();
    // A panel's handler may close a pane, which takes it out of the list while this runs.
    const std::vector<AuPanelView*> panels(m_Panels.begin(), m_Panels.end());
    for (AuPanelView* panel : panels)
    {
        // Asked first: a panel taken out is gone, and not even its flag may be read.
        if (std::find(m_Panels.begin(), m_Panels.end(), panel) == m_Panels.end())
            continue;
        if (panel == sender || (panel->GetPanelFlag() & mask) == 0)
            continue;
        panel->OnUpdatePanel(sender, hint, object);
    }
}

void AuPanelManager::ListParameters(AuPropertyContext& context)
{
    AuProductManager::Instance().GetCurrentProduct()->OnListParameters(context);
}

void AuPanelManager::OnParameterChanged(AuPropertyContext& context)
{
    AuProductManager::Instance().GetCurrentProduct()->OnChangeParameters(context);
}

namespace
{

// The title of the open document holding the core document, without its extension ("Bracket" for
// Bracket.zcmp, a new document's own name for one never saved); empty when none holds it.
std::wstring DocumentTitle(const ADocument* core)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !core)
        return std::wstring();
    for (wxDocument* document : manager->GetDocumentsVector())
    {
        const auto* held = dynamic_cast<AuDocument*>(document);
        if (!held || held->GetDocument() != core)
            continue;
        const wxString title = held->GetUserReadableName();
        const wxString extension = wxFileName(title).GetExt();
        return (extension.empty() ? title : title.Left(title.length() - extension.length() - 1))
            .ToStdWstring();
    }
    return std::wstring();
}

} // namespace

int AuPanelManager::OnCallPropertyGridDlg(AuPropertyContext& context)
{
    long id = context.m_ElementId;
    if (context.m_PropertyType == 3)
        id = AuProductManager::Instance().GetCurrentProduct()->GetCurrentTypeElement();

    std::shared_ptr<AGenericElement> element;
    if (context.m_ViewContext != nullptr)
        element =
            std::dynamic_pointer_cast<AGenericElement>(context.m_ViewContext->FindElement(AObjectId(id)));
    if (!AcAssert::Assert(element != nullptr, "Not GenericElement", __FILE__, __LINE__))
        return 2;

    // The element's own set takes the dialog's changes on OK; the element takes the values at its
    // next regeneration.
    bool changed = false;
    const int result = ALaunchDataDlg::ParameterManager(
        element->GetParameters(), nullptr, &changed,
        DocumentTitle(context.m_ViewContext ? context.m_ViewContext->GetDocument() : nullptr));
    AuParameterGridCtrl* grid = dynamic_cast<AuParameterGridCtrl*>(context.m_GridCtrl);
    if (result == 1 && grid != nullptr)
    {
        std::shared_ptr<AParameterItemSet> set = std::make_shared<AParameterItemSet>();
        element->ListParameters(set);
        grid->SetParameterSet(set);
    }
    // The document learns of the change as of any property edit: it is marked modified.
    if (changed)
        AUpdateElementPropertyEvent(context.m_ViewContext->GetDocument(), element).Raise();
    return 1;
}

} // namespace ZymCore
