// CPropertiesWnd: the properties pane's controls, its element tracking and its requests.
#include <ZymCoreUI/CPropertiesWnd.h>

#include <ZymDataCore/AElement.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymDataUI/AuChoiceSink.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>

namespace
{

// The group of the parameters that name none, the element's own parameters beside "Foundation".
const wchar_t* const kUngroupedCaption = L"Parameters";

// The toolkit draws its menus in the theme's font, which is the one it reports as the GUI font.
wxFont MenuFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

} // namespace

// An element id of -1 stands for "no element" throughout the class. The observers can fire before
// Create; ListParameters then returns at once because there is no grid, but the id they set is
// kept.
CPropertiesWnd::CPropertiesWnd()
    : m_pTypes(nullptr), m_pToolBar(nullptr), m_pGrid(nullptr), m_ElementId(-1), m_Alphabetic(false)
{
    m_PanelFlag = ZymCore::AUISettings::PropertiesPanel;
    if (!(ZymCore::AUISettings::Instance().GetPanels() & ZymCore::AUISettings::PropertiesPanel))
        return;
    m_hSelectEvent = ZymCore::ASelectElementEvent::RegisterObserver(
        [this](ZymCore::ASelectElementEvent& event)
        {
            const std::set<ZymCore::AObjectId>& ids = event.GetElementIds();
            // The pane follows a single element only: a selection of {7} gives 7, while {7, 9} and
            // an empty selection both give -1.
            m_ElementId = ids.size() == 1 ? long(*ids.begin()) : -1;
            ListParameters();
        });
    m_hElementEvent = ZymCore::AUpdateElementPropertyEvent::RegisterObserver(
        [this](ZymCore::AUpdateElementPropertyEvent& event)
        {
            // The element named by the event becomes the tracked one, even if another was selected
            // before; an event without an element clears the tracking.
            m_ElementId = event.GetElement() ? long(event.GetElement()->GetId()) : -1;
            ListParameters();
        });
    m_hRemoveEvent = ZymCore::ARemoveElementEvent::RegisterObserver(
        [this](ZymCore::ARemoveElementEvent& event)
        {
            // The removal of any other element leaves the grid alone. The id is reset before the
            // listing because MakeContext reads it from the member.
            if (!event.GetElement() || long(event.GetElement()->GetId()) != m_ElementId)
                return;
            m_ElementId = -1;
            ListParameters();
        });
}

CPropertiesWnd::~CPropertiesWnd()
{
    // The observers' lambdas capture this, so they must be disconnected before the members they
    // use are destroyed.
    m_hSelectEvent.Disconnect();
    m_hElementEvent.Disconnect();
    m_hRemoveEvent.Disconnect();
}

bool CPropertiesWnd::Create(wxWindow* parent, wxWindowID id)
{
    if (!AuDockingPanel::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                                wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    m_pTypes = new wxChoice(this, ID_TYPES);
    {
        // The sink puts each type's data beside its entry in the choice; MakeContext reads that
        // data back through the same class.
        ZymCore::AuItemContainerSink types(*m_pTypes);
        ZymCore::AuProductManager::Instance().GetCurrentProduct()->InitializePropertyTypes(types);
    }
    // Selecting from code sends no wxEVT_CHOICE, so this does not start a listing while the grid
    // is still missing.
    if (m_pTypes->GetCount() > 0)
        m_pTypes->SetSelection(0);

    m_pToolBar = new ZymCore::AuPanelToolBar();
    if (!m_pToolBar->Create(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER))
        return false;
    // The bitmap size has to be set before the tools are realized to take effect.
    m_pToolBar->SetToolBitmapSize(wxSize(16, 16));
    m_pToolBar->AddTool(ID_EXPAND_ALL, "Expand",
                        wxArtProvider::GetBitmapBundle(wxART_PLUS, wxART_TOOLBAR, wxSize(16, 16)),
                        "Expand All");
    m_pToolBar->AddCheckTool(ID_SORT_ALPHABETIC, "Alphabetic",
                             wxArtProvider::GetBitmapBundle(wxART_LIST_VIEW, wxART_TOOLBAR, wxSize(16, 16)),
                             wxBitmapBundle(), "Alphabetical");
    m_pToolBar->AddTool(ID_PARAMETER_MANAGER, "Parameters",
                        wxArtProvider::GetBitmapBundle(wxART_REPORT_VIEW, wxART_TOOLBAR, wxSize(16, 16)),
                        "Parameters");
    m_pToolBar->Realize();

    m_pGrid = new AuParameterGridCtrl();
    if (!m_pGrid->Create(this, ID_GRID, wxDefaultPosition, wxDefaultSize,
                         wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxTAB_TRAVERSAL))
        return false;
    m_pGrid->SetUngroupedCaption(kUngroupedCaption);

    Bind(wxEVT_SIZE, &CPropertiesWnd::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CPropertiesWnd::OnSetFocus, this);
    // In wxWidgets wxEVT_TOOL is the same event type as wxEVT_MENU, so OnCommand is bound twice. A
    // command it handles must not be skipped, or the second binding would run it again and, for
    // example, flip the sort order back.
    Bind(wxEVT_TOOL, &CPropertiesWnd::OnCommand, this);
    Bind(wxEVT_MENU, &CPropertiesWnd::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CPropertiesWnd::OnUpdateCommand, this);
    Bind(wxEVT_PG_CHANGED, &CPropertiesWnd::OnPropertyChanged, this);
    // The toolkit's notice that the theme or its fonts changed.
    Bind(wxEVT_SYS_COLOUR_CHANGED, &CPropertiesWnd::OnSettingChange, this);
    m_pTypes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ListParameters(); });
    // Comes last because it needs both the choice and the grid; through AdjustLayout it also gives
    // the three controls their first positions.
    UpdateFont();
    return true;
}

// Combines two fonts: the face of the regular one with the size, weight and style of the menu one.
// A regular Sans 10 normal and a menu Serif 11 bold give Sans 11 bold. If either font is invalid,
// the regular one is returned unchanged. UpdateFont at present passes the system GUI font for
// both, so there the result equals its input.
wxFont CPropertiesWnd::PaneFont(const wxFont& regular, const wxFont& menu)
{
    wxFont font(regular);
    if (!font.IsOk() || !menu.IsOk())
        return font;
    font.SetFractionalPointSize(menu.GetFractionalPointSize());
    font.SetNumericWeight(menu.GetNumericWeight());
    font.SetStyle(menu.GetStyle());
    return font;
}

void CPropertiesWnd::UpdateFont()
{
    // Both controls are needed: the grid is created last, and a change of settings must not reach
    // a null pointer.
    if (!m_pTypes || !m_pGrid)
        return;
    const wxFont font = PaneFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), MenuFont());
    m_pGrid->SetFont(font);
    m_pTypes->SetFont(font);
    // The choice's height follows its font.
    m_pTypes->InvalidateBestSize();
    // A new font changes the best height of the choice, and with it the place of the bar and the
    // grid below.
    AdjustLayout();
}

void CPropertiesWnd::OnSettingChange(wxSysColourChangedEvent& event)
{
    // Skipping lets wxWidgets go on with its own handling of the change.
    event.Skip();
    UpdateFont();
}

// Collects what the panel manager and the product need to know about the pane at this moment.
// Without a view or a selected type, the matching fields keep the defaults of AuPropertyContext.
// The property is set only for an edit.
ZymCore::AuPropertyContext CPropertiesWnd::MakeContext(wxPGProperty* property) const
{
    ZymCore::AuPropertyContext context;
    if (m_pCurrentView && m_pCurrentView->GetView())
        context.m_ViewContext = m_pCurrentView->GetView()->GetViewContext();
    context.m_GridCtrl = m_pGrid;
    context.m_Property = property;
    context.m_ElementId = m_ElementId;
    const int selection = m_pTypes ? m_pTypes->GetSelection() : wxNOT_FOUND;
    // What is passed on is the data stored with the selected entry, not its position, so the order
    // of the types in the choice carries no meaning.
    if (selection != wxNOT_FOUND)
        context.m_PropertyType =
            int(ZymCore::AuItemContainerSink::GetData(*m_pTypes, static_cast<unsigned int>(selection)));
    return context;
}

// The one way the grid is filled: the pane states its element, type and form, and the panel
// manager does the listing. It is called for the id -1 too, so that losing the element also
// reaches the grid.
void CPropertiesWnd::ListParameters()
{
    if (!m_pGrid)
        return;
    ZymCore::AuPropertyContext context = MakeContext();
    // The form is set first, so that the listing that follows fills the grid in it.
    m_pGrid->SetFlat(m_Alphabetic);
    ZymCore::AuPanelManager::Instance().ListParameters(context);
}

void CPropertiesWnd::RefreshGrid()
{
    // With no element tracked there are no values to bring up to date, so the listing is left out.
    if (m_ElementId != -1)
        ListParameters();
}

void CPropertiesWnd::OnUpdatePanel(ZymCore::AuPanelView* sender, long hint, wxObject* object)
{
    if (hint == HintViewClosing && m_pCurrentView)
    {
        // View and id are cleared before the listing, so the context built for it no longer refers
        // to the closing view. The base class then gets the hint with the current view already
        // null.
        m_pCurrentView = nullptr;
        m_ElementId = -1;
        ListParameters();
    }
    AuDockingPanel::OnUpdatePanel(sender, hint, object);
}

void CPropertiesWnd::OnActiveNewView()
{
    // The tracked id belongs to the view that was in front before; it must not be looked up for
    // the new one. The grid shows no element until the next select or property event.
    m_ElementId = -1;
    ListParameters();
}

void CPropertiesWnd::OnPropertyChanged(wxPropertyGridEvent& event)
{
    // Changes from a grid with another id, or without a property, are left to other handlers.
    if (!event.GetProperty() || event.GetId() != ID_GRID)
    {
        event.Skip();
        return;
    }
    // An edit that regenerates runs the component's script, which the script pane reports as a run.
    ZymCore::AuPropertyContext context = MakeContext(event.GetProperty());
    // The context holds the edited property together with the element and type, which tells the
    // manager what changed and where.
    ZymCore::AuPanelManager::Instance().OnParameterChanged(context);
    // Listing rebuilds the grid, which must not happen while the grid is still inside this event.
    CallAfter([this] { ListParameters(); });
}

void CPropertiesWnd::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_EXPAND_ALL:
        m_pGrid->ExpandAll();
        break;
    case ID_SORT_ALPHABETIC:
        m_Alphabetic = !m_Alphabetic;
        // Listed again in the other form: the grouped form keeps the grid's own order.
        ListParameters();
        break;
    case ID_PARAMETER_MANAGER:
    {
        // The dialog is opened for the tracked element, without a property, since no single row is
        // being edited.
        ZymCore::AuPropertyContext context = MakeContext();
        ZymCore::AuPanelManager::Instance().OnCallPropertyGridDlg(context);
        break;
    }
    default:
        event.Skip();
    }
}

void CPropertiesWnd::OnUpdateCommand(wxUpdateUIEvent& event)
{
    switch (event.GetId())
    {
    // Without a component in front (the start page) the grid lists nothing to expand or sort.
    case ID_EXPAND_ALL:
        event.Enable(m_pCurrentView != nullptr);
        break;
    case ID_SORT_ALPHABETIC:
        event.Enable(m_pCurrentView != nullptr);
        event.Check(m_Alphabetic);
        break;
    case ID_PARAMETER_MANAGER:
        // The view is tested first, so the product is asked only while a component is in front.
        // This runs at each UI update, so what it calls should stay cheap.
        event.Enable(m_pCurrentView != nullptr &&
                     ZymCore::AuProductManager::Instance().GetCurrentProduct()->IsManageParameterEnabled(
                         MakeContext()));
        break;
    default:
        event.Skip();
    }
}

// Stacks the choice, the bar and the grid from the top, each over the full width. In a client area
// of 300 by 500 with a choice 30 high and a bar 34 high, the grid starts at y = 64 and is 436
// high; a pane lower than 64 gives it a height of 0, not a negative one.
void CPropertiesWnd::AdjustLayout()
{
    if (!m_pTypes || !m_pToolBar || !m_pGrid)
        return;
    const wxSize client = GetClientSize();
    const int typeHeight = m_pTypes->GetBestSize().GetHeight();
    const int toolHeight = m_pToolBar->GetBestSize().GetHeight();
    m_pTypes->SetSize(0, 0, client.GetWidth(), typeHeight);
    m_pToolBar->SetSize(0, typeHeight, client.GetWidth(), toolHeight);
    m_pGrid->SetSize(0, typeHeight + toolHeight, client.GetWidth(),
                     std::max(0, client.GetHeight() - typeHeight - toolHeight));
}

void CPropertiesWnd::OnSize(wxSizeEvent& event)
{
    event.Skip();
    AdjustLayout();
}

void CPropertiesWnd::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    // The pane has nothing of its own to type into, so the focus is handed to the grid.
    if (m_pGrid)
        m_pGrid->SetFocus();
}
