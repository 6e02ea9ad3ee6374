// AuRibbonWatch: an application event filter over the ribbon's groups and their popups.
#include <ZymUICore/AuRibbonWatch.h>

#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ZymCore
{

namespace
{

std::vector<wxRibbonPanel*> Groups(wxRibbonBar& bar)
{
    std::vector<wxRibbonPanel*> groups;
    for (size_t i = 0; i < bar.GetPageCount(); ++i)
        for (wxWindow* child : bar.GetPage(i)->GetChildren())
            if (auto* group = dynamic_cast<wxRibbonPanel*>(child))
                groups.push_back(group);
    return groups;
}

// wx realizes a group whose popup closed while its buttons are hidden, which leaves it the size of no
// buttons (a sliver, or an empty group once the bar grew). The group is realized again with its
// buttons shown, which it keeps unless it is collapsed, and its page laid out again.
void RepairGroup(wxRibbonPanel& group)
{
    if (group.GetExpandedPanel())
        return;
    // Its buttons came back from the popup still holding the hover of the pointer that chose in it,
    // which no leave will clear while they are hidden: they hear the leave they missed.
    const wxPoint mouse = wxGetMousePosition();
    for (wxWindow* child : group.GetChildren())
        if (!child->IsShownOnScreen() || !child->GetScreenRect().Contains(mouse))
            AuRibbonWatch::SendLeave(*child, mouse);
    std::vector<wxWindow*> hidden;
    for (wxWindow* child : group.GetChildren())
        if (!child->IsShown())
        {
            hidden.push_back(child);
            child->Show();
        }
    group.Realize();
    if (group.IsMinimised())
        for (wxWindow* child : hidden)
            child->Hide();
    if (wxWindow* page = group.GetParent())
        page->Layout();
    group.Refresh();
}

// The groups of the bar that are not collapsed but lost their buttons.
void RepairOpenGroups(wxRibbonBar& bar)
{
    for (wxRibbonPanel* group : Groups(bar))
    {
        if (group->IsMinimised() || group->GetExpandedPanel())
            continue;
        for (wxWindow* child : group->GetChildren())
            if (!child->IsShown())
            {
                RepairGroup(*group);
                break;
            }
    }
}

class GroupWatch : public wxEventFilter
{
public:
    explicit GroupWatch(wxRibbonBar& bar) : m_pBar(&bar) { wxEvtHandler::AddFilter(this); }
    ~GroupWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN)
        {
            if (static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE && ClosePopups(nullptr))
                return Event_Processed;
        }
        else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN)
        {
            if (wxWindow* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                ClosePopups(window);
        }
        else if (type == wxEVT_SIZE && event.GetEventObject() == m_pBar)
        {
            ClosePopups(nullptr);
            // Once the bar has laid its groups out at the new size.
            wxRibbonBar* bar = m_pBar;
            bar->CallAfter([bar] { RepairOpenGroups(*bar); });
        }
        else if (type == wxEVT_DESTROY)
        {
            // A popup closed by wx itself (a button chosen in it, the focus gone elsewhere).
            auto* popup = dynamic_cast<wxRibbonPanel*>(event.GetEventObject());
            wxRibbonPanel* group = popup ? popup->GetExpandedDummy() : nullptr;
            if (group && IsGroup(group))
            {
                wxRibbonBar* bar = m_pBar;
                bar->CallAfter(
                    [this, group]
                    {
                        if (IsGroup(group))
                            RepairGroup(*group);
                    });
            }
        }
        else if (type == wxEVT_RIBBONBUTTONBAR_CLICKED || type == wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED ||
                 type == wxEVT_RIBBONTOOLBAR_CLICKED || type == wxEVT_RIBBONTOOLBAR_DROPDOWN_CLICKED)
        {
            // A command chosen in a popup: the popup closes once the command has run, and not while a
            // menu or dialog the command opened runs its own loop over it.
            auto* bar = dynamic_cast<wxWindow*>(event.GetEventObject());
            auto* popup = bar ? dynamic_cast<wxRibbonPanel*>(bar->GetParent()) : nullptr;
            wxRibbonPanel* group = popup ? popup->GetExpandedDummy() : nullptr;
            if (group && IsGroup(group))
            {
                m_Chosen.emplace_back(group, wxEventLoopBase::GetActive());
                m_pBar->CallAfter([this] { CloseChosen(); });
            }
        }
        else if (type == wxEVT_IDLE && !m_Chosen.empty())
            CloseChosen();
        else if (type == wxEVT_MOTION)
        {
            if (wxWindow* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                ClearHover(window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()));
        }
        return Event_Skip;
    }

private:
    // Closes every open popup but the one the pressed window lies in and the one of the pressed group;
    // whether one was open.
    bool ClosePopups(wxWindow* pressed)
    {
        bool closed = false;
        for (wxRibbonPanel* group : Groups(*m_pBar))
        {
            wxRibbonPanel* popup = group->GetExpandedPanel();
            if (!popup)
                continue;
            if (pressed && (pressed == group || wxGetTopLevelParent(pressed) == wxGetTopLevelParent(popup)))
                continue;
            Close(*group);
            closed = true;
        }
        return closed;
    }

    void Close(wxRibbonPanel& group)
    {
        group.HideExpanded();
        RepairGroup(group);
    }

    // Closes the popups whose command was chosen in the loop running now.
    void CloseChosen()
    {
        std::vector<std::pair<wxRibbonPanel*, wxEventLoopBase*>> chosen;
        chosen.swap(m_Chosen);
        for (const auto& entry : chosen)
        {
            if (!IsGroup(entry.first))
                continue;
            if (entry.second != wxEventLoopBase::GetActive())
                m_Chosen.push_back(entry);
            else if (entry.first->GetExpandedPanel())
                Close(*entry.first);
        }
    }

    bool IsGroup(wxRibbonPanel* group)
    {
        const std::vector<wxRibbonPanel*> groups = Groups(*m_pBar);
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }

    // The mouse at the screen point: a group still drawn hovered that does not hold it hears the leave
    // it missed.
    void ClearHover(const wxPoint& mouse)
    {
        for (wxRibbonPanel* group : Groups(*m_pBar))
        {
            if (group->IsHovered() && !group->GetScreenRect().Contains(mouse))
                AuRibbonWatch::SendLeave(*group, mouse);
        }
    }

    wxRibbonBar* m_pBar;
    // Groups whose popup closes once their command is done, with the event loop it was chosen in.
    std::vector<std::pair<wxRibbonPanel*, wxEventLoopBase*>> m_Chosen;
};

} // namespace

void AuRibbonWatch::SendLeave(wxWindow& window, const wxPoint& mouse)
{
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    const wxPoint at = window.ScreenToClient(mouse);
    leave.m_x = at.x;
    leave.m_y = at.y;
    leave.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(leave);
}

void AuRibbonWatch::Watch(wxRibbonBar& bar)
{
    GroupWatch* watch = new GroupWatch(bar);
    wxRibbonBar* watched = &bar;
    // Destroy events of the bar's children pass by on their way up.
    bar.Bind(wxEVT_DESTROY,
             [watch, watched](wxWindowDestroyEvent& event)
             {
                 if (event.GetEventObject() == watched)
                     delete watch;
                 event.Skip();
             });
}

} // namespace ZymCore
