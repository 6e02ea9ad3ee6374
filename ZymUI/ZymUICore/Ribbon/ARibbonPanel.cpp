// ARibbonPanel: the wx panels, bars and buttons of the ribbon plan.
#include <ZymUICore/ARibbonPanel.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/AuResourceManager.h>
#include <ZymUICore/AuRibbonButtonBar.h>

#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/sizer.h>

namespace ZymCore
{

namespace
{

// Also the width and height of one cell in a strip image, so changing it changes how strips are
// cut.
const int SmallSize = 16;
const int LargeSize = 32;

// A transparent square, where the library has no image.
wxBitmap EmptyIcon(int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    // InitAlpha makes the image opaque, so the alpha has to be cleared for the square to be
    // invisible.
    std::fill_n(image.GetAlpha(), size * size, 0);
    return wxBitmap(image);
}

// Reads the current library, so an ASwitchRes must be in force. The result is a valid bitmap of
// the asked size even when the icon is missing, which keeps the layout the same.
wxBitmap Icon(unsigned int id, int size)
{
    const wxBitmapBundle bundle = AuResource::LoadIcon(id, size);
    return bundle.IsOk() ? bundle.GetBitmap(wxSize(size, size)) : EmptyIcon(size);
}

// Cells lie side by side from the left, in the top 16 rows. Index 3 covers x from 48 up to 64 and
// so needs a strip at least 64 wide; a cell that is only partly there gives the transparent
// square.
wxBitmap StripCell(const wxImage& strip, int index)
{
    if (!strip.IsOk() || index < 0 || strip.GetHeight() < SmallSize ||
        (index + 1) * SmallSize > strip.GetWidth())
        return EmptyIcon(SmallSize);
    return wxBitmap(strip.GetSubImage(wxRect(index * SmallSize, 0, SmallSize, SmallSize)));
}

wxString Text(unsigned int id)
{
    return id ? wxString(AuResource::LoadString(id)) : wxString();
}

wxString Tooltip(const ARibbonPlan::Entry& entry)
{
    const wxString tooltip = Text(entry.tooltipId);
    const wxString description = Text(entry.descriptionId);
    // Many plan entries use one string id for both tooltip and description; the comparison keeps
    // the same text from showing twice.
    if (description.empty() || description == tooltip)
        return tooltip;
    return tooltip + "\n" + description;
}

// A click on a button of the panel, sent on from the bar as the menu command of its id. Every button
// is a toggle button so that it can show a checked state; the flip of the click is taken back, since
// the checked state is the command's, set by the update handlers.
void SendAsMenu(wxCommandEvent& event)
{
    // The event carries the state after the click. For a button shown as checked it is 0, so the
    // calls below set it back to true.
    const bool flipped = event.GetInt() != 0;
    wxWindow* bar = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!bar)
        return;
    if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(bar))
        buttons->ToggleButton(event.GetId(), !flipped);
    else if (auto* tools = dynamic_cast<wxRibbonToolBar*>(bar))
        tools->ToggleTool(event.GetId(), !flipped);
    // The checked state is restored before this point, so the command's handlers run with the
    // button as it was before the click. The menu event is a command event and travels up through
    // the parent windows until one handles it.
    wxCommandEvent menu(wxEVT_MENU, event.GetId());
    menu.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(menu);
}

// Walks the entries, opening a new bar wherever the kind of bar changes or a separator ends one.
class PanelBuilder
{
public:
    // The strip is loaded once here, from the current library, and cut up later by the Strip
    // entries. The sizer has no owner until Finish hands it to the panel, so Finish must follow.
    PanelBuilder(wxRibbonPanel* panel, const ARibbonPlan::Panel& plan)
        : m_pPanel(panel), m_pSizer(new wxBoxSizer(wxHORIZONTAL)),
          m_Strip(plan.stripId ? AuResource::LoadImage(plan.stripId) : wxImage())
    {
    }

    void Add(const ARibbonPlan::Entry& entry)
    {
        typedef ARibbonPlan::Entry Entry;
        switch (entry.kind)
        {
        case Entry::Separator:
            // A separator is only remembered and takes effect with the next button. One at the
            // start or end of a panel therefore shows nothing, and several in a row count as one.
            m_SeparatorPending = true;
            return;
        case Entry::Large:
        {
            AuRibbonButtonBar* bar = ButtonBar();
            bar->AddButton(entry.commandId, Text(entry.textId), Icon(entry.iconId, LargeSize),
                           Icon(entry.iconId, SmallSize), wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_TOGGLE,
                           Tooltip(entry));
            // Setting the smallest allowed class to large keeps the bar from shrinking this button
            // when the ribbon gets narrow.
            bar->SetButtonMinSizeClass(entry.commandId, wxRIBBON_BUTTONBAR_BUTTON_LARGE);
            return;
        }
        case Entry::SmallIcon:
            // The text id decides the kind of bar: a labelled button goes to a button bar, one
            // with only an icon to a tool bar.
            if (entry.textId)
            {
                AuRibbonButtonBar* bar = ButtonBar();
                bar->AddButton(entry.commandId, Text(entry.textId), wxNullBitmap,
                               Icon(entry.iconId, SmallSize), wxNullBitmap, wxNullBitmap,
                               wxRIBBON_BUTTON_TOGGLE, Tooltip(entry));
                // With the same class as both maximum and minimum, the button keeps its medium
                // form at every ribbon width.
                bar->SetButtonMaxSizeClass(entry.commandId, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
                bar->SetButtonMinSizeClass(entry.commandId, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
            }
            else
                ToolBar()->AddToggleTool(entry.commandId, Icon(entry.iconId, SmallSize), Tooltip(entry));
            return;
        case Entry::Strip:
            ToolBar()->AddToggleTool(entry.commandId, StripCell(m_Strip, entry.index), Tooltip(entry));
            return;
        }
    }

    void Finish()
    {
        // The panel takes ownership of the sizer and deletes it.
        m_pPanel->SetSizer(m_pSizer);
        // Clicks are command events that rise from the bars to their parent, so binding once on
        // the panel covers all its bars, however many were opened.
        m_pPanel->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, SendAsMenu);
        m_pPanel->Bind(wxEVT_RIBBONTOOLBAR_CLICKED, SendAsMenu);
    }

private:
    AuRibbonButtonBar* ButtonBar()
    {
        // A separator between large buttons is made by starting another bar. In the camera plan
        // the six large buttons fill one button bar, the view buttons a tool bar, and the
        // projection buttons, if planned, a second button bar.
        if (!m_pButtonBar || m_SeparatorPending)
        {
            m_pButtonBar = new AuRibbonButtonBar(m_pPanel);
            m_pSizer->Add(m_pButtonBar, 0, wxALIGN_CENTER_VERTICAL);
            // Forgetting the tool bar makes the next tool open a new one to the right; reusing the
            // old one would put the tool ahead of buttons added before it.
            m_pToolBar = nullptr;
            m_SeparatorPending = false;
        }
        return m_pButtonBar;
    }

    wxRibbonToolBar* ToolBar()
    {
        // A tool bar can draw a separator itself, so the same bar goes on. When a new bar has to
        // be opened, the change of bar is already the break and the pending separator is simply
        // dropped.
        if (m_pToolBar && m_SeparatorPending)
            m_pToolBar->AddSeparator();
        else if (!m_pToolBar)
        {
            m_pToolBar = new wxRibbonToolBar(m_pPanel);
            m_pSizer->Add(m_pToolBar, 0, wxALIGN_CENTER_VERTICAL);
            m_pButtonBar = nullptr;
        }
        m_SeparatorPending = false;
        return m_pToolBar;
    }

    wxRibbonPanel* m_pPanel;
    wxBoxSizer* m_pSizer;
    wxImage m_Strip;
    // At most one of these two is set: the bar that entries are now being added to. Both bars are
    // children of the panel, which destroys them.
    AuRibbonButtonBar* m_pButtonBar = nullptr;
    wxRibbonToolBar* m_pToolBar = nullptr;
    bool m_SeparatorPending = false;
};

} // namespace

void ARibbonPanel::LoadEditorPanel(wxRibbonPage* category)
{
    Load(ARibbonPlan::EditorPanel, category);
}

void ARibbonPanel::LoadCameraPanel(wxRibbonPage* category)
{
    Load(ARibbonPlan::CameraPanel, category);
}

void ARibbonPanel::LoadStylePanel(wxRibbonPage* category)
{
    Load(ARibbonPlan::StylePanel, category);
}

void ARibbonPanel::LoadWindowPanel(wxRibbonPage* category)
{
    Load(ARibbonPlan::WindowPanel, category);
}

void ARibbonPanel::Load(ARibbonPlan::PanelKind kind, wxRibbonPage* category)
{
    const AUISettings& settings = AUISettings::Instance();
    ARibbonPlan::Panel plan;
    // Without a page, or when the masks leave this panel out, nothing is created.
    if (!category || !ARibbonPlan::PlanPanel(kind, settings.GetRibbon(), settings.GetPanels(), plan))
        return;
    // Must stay alive until BuildPanel returns, since Text, Icon and the strip loading all read
    // the current library. Its destructor brings back the previous one on every way out.
    ASwitchRes resources(AuResourceManager::Instance().GetResourceHandler());
    BuildPanel(category, plan);
}

// Expects the library with the plan's strings and images to be current already. The page owns the
// new panel as its child; the returned pointer must not be deleted while the page still holds it.
wxRibbonPanel* ARibbonPanel::BuildPanel(wxRibbonPage* page, const ARibbonPlan::Panel& plan)
{
    wxRibbonPanel* panel = new wxRibbonPanel(page, wxID_ANY, Text(plan.titleId));
    PanelBuilder builder(panel, plan);
    for (const ARibbonPlan::Entry& entry : plan.entries)
        builder.Add(entry);
    builder.Finish();
    return panel;
}

} // namespace ZymCore
