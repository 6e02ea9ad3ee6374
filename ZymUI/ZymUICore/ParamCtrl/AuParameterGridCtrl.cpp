// AuParameterGridCtrl: filling the grid from a parameter set, applying edits and telling the host.
#include <ZymUICore/AuParameterGridCtrl.h>

#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AValue.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymUICore/AParameterPropertyFunctor.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/propgrid/props.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace ZymCore;

wxDEFINE_EVENT(wxEVT_AU_PROPERTY_SELECTED, wxCommandEvent);

wxIMPLEMENT_CLASS(AuParameterGridCtrl, wxPropertyGrid);

namespace
{

const unsigned long kNoData = 0xFFFFFFFFul;

// Orders ids held elsewhere as the ids themselves.
struct IdLess
{
    bool operator()(const std::wstring* a, const std::wstring* b) const { return *a < *b; }
};

// The functor of the item's value type when it is usable; else the user is told and false comes back.
bool UsableFunctor(const AParameterItem& item, PropertyFunctor& functor)
{
    functor = AParameterPropertyFunctor::Instance().Find(static_cast<int>(item.GetValueType()));
    if (functor.IsValid())
        return true;
    AuPromptService::Message(L"Not Implemented yet", L"Zymora", AuPromptService::Ok);
    return false;
}

// Puts a group member under its group, both in the grid: wx only takes children of a property that is
// shown. A value property taking members becomes a plain parent first, so its own value stays its own.
void AddMember(wxPropertyGrid& grid, wxPGProperty* group, wxPGProperty* member)
{
    if (!group->IsCategory())
        group->SetParentalType(wxPG_PROP_MISC_PARENT);
    grid.AppendIn(group, member);
}

// The frame with a status bar the window is in, or that a dialog holding it belongs to (the main
// window for a dialog made without a parent); null when there is none.
wxFrame* StatusFrame(wxWindow* window)
{
    for (; window != nullptr; window = window->GetParent())
    {
        wxFrame* frame = dynamic_cast<wxFrame*>(window);
        if (frame != nullptr && frame->GetStatusBar() != nullptr)
            return frame;
        if (window->IsTopLevel() && window->GetParent() == nullptr && wxTheApp != nullptr &&
            wxTheApp->GetTopWindow() != window)
            return StatusFrame(wxTheApp->GetTopWindow());
    }
    return nullptr;
}

// Puts the line where the user looks: a refusal told only in Messages went below what the pane showed.
void ShowInStatusBar(wxWindow* window, const wxString& line)
{
    if (wxFrame* frame = StatusFrame(window))
        frame->SetStatusText(line.BeforeFirst('\n'), 0);
}

// Appends the part so that no two lists of parts give one text: its length as one character (wide
// characters hold any length a text has here), then the part.
void AddPart(std::wstring& to, const std::wstring& part)
{
    to += static_cast<wchar_t>(part.size());
    to += part;
}

// The properties below the property, at every depth: what an iterator over all of them meets, without
// the iterator's tests of each one's flags.
std::size_t CountBelow(const wxPGProperty* property)
{
    std::size_t count = property->GetChildCount();
    for (unsigned int i = 0; i < property->GetChildCount(); ++i)
        count += CountBelow(property->Item(i));
    return count;
}

// The property's names from the top level down: a property's name is unique among its siblings only.
wxString PathOf(const wxPGProperty* property)
{
    wxString path = property->GetBaseName();
    for (const wxPGProperty* parent = property->GetParent(); parent && !parent->IsRoot();
         parent = parent->GetParent())
        path = parent->GetBaseName() + "\n" + path;
    return path;
}

// The scroll position in pixels.
int ScrollY(const wxScrolled<wxControl>& window)
{
    int unitX = 0, unitY = 0, startX = 0, startY = 0;
    window.GetScrollPixelsPerUnit(&unitX, &unitY);
    window.GetViewStart(&startX, &startY);
    return startY * unitY;
}

void ScrollTo(wxScrolled<wxControl>& window, int y)
{
    int unitX = 0, unitY = 0;
    window.GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY > 0)
        window.Scroll(-1, y / unitY);
}

// Puts the scroll position back as it goes: the grid scrolls the selected row into view whenever it
// selects it again to show a value, which moves the rows under the pointer.
class ScrollKept
{
public:
    explicit ScrollKept(wxScrolled<wxControl>& window) : m_Window(window), m_Y(ScrollY(window)) {}
    ~ScrollKept()
    {
        if (ScrollY(m_Window) != m_Y)
            ScrollTo(m_Window, m_Y);
    }
    ScrollKept(const ScrollKept&) = delete;
    ScrollKept& operator=(const ScrollKept&) = delete;

private:
    wxScrolled<wxControl>& m_Window;
    const int m_Y;
};

} // namespace

struct AuParameterGridCtrl::ViewState
{
    // Whether each property holding others was unfolded.
    std::map<wxString, bool> unfolded;
    wxString selected;
    // The row at the top of the pane and how far it was scrolled past; the position itself for a grid
    // without that row.
    wxString top;
    int pastTop = 0;
    int scrollY = 0;
    bool shown = false;
};

AuParameterGridCtrl::AuParameterGridCtrl() : m_LastDataId(0), m_ShowAll(true)
{
    Bind(wxEVT_PG_CHANGED, &AuParameterGridCtrl::OnPgChanged, this);
    Bind(wxEVT_PG_SELECTED, &AuParameterGridCtrl::OnPgSelected, this);
    // Bound handlers run before the grid's own, which selects the row clicked.
    Bind(wxEVT_LEFT_DOWN, &AuParameterGridCtrl::OnLeftDown, this);
}

AuParameterGridCtrl::AuParameterGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style)
    : AuParameterGridCtrl()
{
    Create(parent, id, pos, size, style);
}

AuParameterGridCtrl::~AuParameterGridCtrl()
{
    m_ItemMap.clear();
    m_pParameterSet.reset();
}

void AuParameterGridCtrl::Initialize(bool showAll)
{
    m_ShowAll = showAll;
}

unsigned long AuParameterGridCtrl::GetPropertyData(const wxPGProperty* property)
{
    if (!property)
        return kNoData;
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(property->GetClientData()));
}

void AuParameterGridCtrl::LayoutOf(const AParameterItemSet& set, std::wstring& layout) const
{
    layout.clear();
    AddPart(layout, std::wstring(m_ShowAll ? L"all" : L"visible") + (m_Flat ? L" flat" : L" grouped"));
    AddPart(layout, m_UngroupedCaption);
    for (auto it = set.begin(); it != set.end(); ++it)
    {
        const ItemPtr& item = it->second;
        if (!item)
        {
            AddPart(layout, L"-");
            continue;
        }
        const AdParamDef& def = item->GetParamDef();
        AddPart(layout, item->GetId());
        layout += static_cast<wchar_t>(item->GetValueType());
        AddPart(layout, def.GetCaption());
        AddPart(layout, def.GetGroupId());
        AddPart(layout, def.GetDescription());
        layout += static_cast<wchar_t>((def.IsGroup() ? 1 : 0) | (def.IsVisible() ? 2 : 0) |
                                       (def.IsReadOnly() ? 4 : 0));
    }
}

std::size_t AuParameterGridCtrl::CountProperties() const
{
    return CountBelow(GetRoot());
}

void AuParameterGridCtrl::SetParameterSet(const SetPtr& set)
{
    // The layout is written into a buffer kept from the last call: a filling's text is as long as a
    // set's ids, captions and descriptions together, and growing and freeing it anew each time cost
    // as much as a tenth of a filling.
    if (set)
        LayoutOf(*set, m_NextLayout);
    // Only a grid holding what its filling put there is taken in place: a host may have changed it since.
    if (set && m_pParameterSet && m_NextLayout == m_Layout && CountProperties() == m_FilledCount)
    {
        TakeValues(set);
        return;
    }
    // Where the user left the grid matters only to a filling that follows at once.
    const ViewState state = set ? SaveView() : ViewState();
    m_LastDataId = 0;
    m_ItemMap.clear();
    m_ShownValues.clear();
    Clear();
    m_pParameterSet = set;
    m_FilledCount = 0;
    if (!m_pParameterSet)
    {
        m_Layout.clear();
        Refresh();
        return;
    }
    m_Layout.swap(m_NextLayout);
    Fill();
    m_FilledCount = CountProperties();
    RestoreView(state);
}

void AuParameterGridCtrl::TakeValues(const SetPtr& set)
{
    const ScrollKept kept(*this);
    m_pParameterSet = set;
    for (ItemPtr& item : m_ItemMap)
        if (item)
            item = set->FindParameter(item->GetId());
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
    {
        wxPGProperty* property = *it;
        const ItemPtr item = FindParameterItem(GetPropertyData(property));
        if (!item || property->IsCategory())
            continue;
        const PropertyFunctor functor =
            AParameterPropertyFunctor::Instance().Find(static_cast<int>(item->GetValueType()));
        if (!functor.IsValid())
            continue;
        // Drawn again only where the value differs from the one the row shows.
        const unsigned long data = GetPropertyData(property);
        const std::shared_ptr<AValue> shown =
            data <= m_ShownValues.size() ? m_ShownValues[data - 1] : nullptr;
        if (!shown || !item->GetValue() || !shown->IsEqual(*item->GetValue()))
        {
            functor.m_UpdateProperty(property, item);
            NoteShown(data, item);
        }
        // An edit's bold mark goes with the listing after it, as it went with a filling.
        ClearModified(property);
    }
}

void AuParameterGridCtrl::ClearModified(wxPGProperty* property)
{
    if (!property->HasFlag(wxPG_PROP_MODIFIED))
        return;
    property->SetModifiedStatus(false);
    DrawItem(property);
    // The open editor takes the row's font again.
    if (property == GetSelection())
        RefreshEditor();
}

void AuParameterGridCtrl::NoteShown(unsigned long dataId, const ItemPtr& item) const
{
    if (dataId == 0 || dataId == kNoData)
        return;
    if (m_ShownValues.size() < dataId)
        m_ShownValues.resize(dataId);
    m_ShownValues[dataId - 1] = item && item->GetValue() ? item->GetValue()->Clone() : nullptr;
}

AuParameterGridCtrl::ViewState AuParameterGridCtrl::SaveView() const
{
    ViewState state;
    if (!m_pParameterSet)
        return state;
    state.shown = true;
    for (wxPropertyGridConstIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        if ((*it)->GetChildCount() > 0)
            state.unfolded[PathOf(*it)] = (*it)->IsExpanded();
    if (const wxPGProperty* selected = GetSelection())
        state.selected = PathOf(selected);
    state.scrollY = ScrollY(*this);
    if (const wxPGProperty* top = GetItemAtY(state.scrollY))
    {
        state.top = PathOf(top);
        state.pastTop = state.scrollY - top->GetY();
    }
    return state;
}

void AuParameterGridCtrl::RestoreView(const ViewState& state)
{
    if (!state.shown)
        return;
    std::map<wxString, wxPGProperty*> byPath;
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        byPath[PathOf(*it)] = *it;
    for (const auto& entry : state.unfolded)
    {
        const auto found = byPath.find(entry.first);
        if (found == byPath.end() || found->second->GetChildCount() == 0)
            continue;
        if (entry.second)
            Expand(found->second);
        else
            Collapse(found->second);
    }
    const auto selected = byPath.find(state.selected);
    if (!state.selected.empty() && selected != byPath.end() && selected->second->IsVisible())
        DoSelectProperty(selected->second, wxPG_SEL_NONVISIBLE | wxPG_SEL_DONT_SEND_EVENT);
    const auto top = byPath.find(state.top);
    const int y =
        top != byPath.end() && top->second->IsVisible() ? top->second->GetY() + state.pastTop : state.scrollY;
    RecalculateVirtualSize();
    ScrollTo(*this, y);
    Refresh();
}

void AuParameterGridCtrl::Fill()
{
    // Freezing keeps the grid from laying itself out once per added property.
    Freeze();
    // The top-level properties by item or group id; members wait until their group is in the grid.
    // Keys point into the items of the set, which the grid holds for the whole filling. The set holds
    // its items in the order of their ids, so nearly every id comes after the last one filed and is
    // appended to `inOrder` without a search; the others (a group filed by a member ahead of its own
    // item) go into a tree, so that no order of ids costs more than a tree's search each. Every id in
    // the tree comes before the last one in `inOrder`.
    typedef std::pair<const std::wstring*, wxPGProperty*> Filed;
    std::vector<Filed> inOrder;
    inOrder.reserve(static_cast<std::size_t>(m_pParameterSet->GetSize()));
    std::map<const std::wstring*, wxPGProperty*, IdLess> outOfOrder;
    const auto after = [&inOrder](const std::wstring& id)
    { return inOrder.empty() || *inOrder.back().first < id; };
    const auto filed = [&](const std::wstring& id) -> wxPGProperty*
    {
        if (after(id))
            return nullptr;
        const auto at =
            std::lower_bound(inOrder.begin(), inOrder.end(), id,
                             [](const Filed& entry, const std::wstring& key) { return *entry.first < key; });
        if (at != inOrder.end() && *at->first == id)
            return at->second;
        const auto found = outOfOrder.find(&id);
        return found == outOfOrder.end() ? nullptr : found->second;
    };
    const auto file = [&](const std::wstring& id, wxPGProperty* property)
    {
        if (after(id))
            inOrder.emplace_back(&id, property);
        else
            outOfOrder.emplace(&id, property);
    };
    std::vector<std::pair<wxPGProperty*, wxPGProperty*>> members;
    for (auto it = m_pParameterSet->begin(); it != m_pParameterSet->end(); ++it)
    {
        const ItemPtr& item = it->second;
        if (!item)
            continue;
        // Nothing is filed under the item's id until the item is.
        if (filed(item->GetId()))
            continue;
        const AdParamDef& def = item->GetParamDef();
        if (!m_ShowAll && !def.IsVisible())
            continue;
        wxPGProperty* property = CreateProperty(item);
        if (!AcAssert::Assert(property != nullptr, "Failed to create Grid Property", __FILE__, __LINE__))
            continue;
        property->Enable(!def.IsReadOnly());

        // Groups sit at the top level only: wx nests a category in nothing but a category.
        const std::wstring& groupId = def.GetGroupId();
        if (groupId.empty() || property->IsCategory())
        {
            file(item->GetId(), property);
            continue;
        }
        if (wxPGProperty* group = filed(groupId))
        {
            members.emplace_back(group, property);
            continue;
        }
        const ItemPtr groupItem = m_pParameterSet->FindParameter(groupId);
        if (!AcAssert::Assert(groupItem != nullptr, "Invalid Group Id", __FILE__, __LINE__))
        {
            delete property;
            continue;
        }
        wxPGProperty* groupProperty = CreateProperty(groupItem);
        if (!AcAssert::Assert(groupProperty != nullptr, "Failed to create Group Grid Property", __FILE__,
                              __LINE__))
        {
            delete property;
            continue;
        }
        file(groupId, groupProperty);
        members.emplace_back(groupProperty, property);
    }
    std::vector<Filed> topLevel;
    if (outOfOrder.empty())
        topLevel.swap(inOrder);
    else
    {
        topLevel.reserve(inOrder.size() + outOfOrder.size());
        std::merge(inOrder.begin(), inOrder.end(), outOfOrder.begin(), outOfOrder.end(),
                   std::back_inserter(topLevel),
                   [](const auto& a, const auto& b) { return *a.first < *b.first; });
    }
    // Appended to the root: Append would put whatever follows a category into that category.
    if (m_Flat)
    {
        // The categories stay out of the grid; their members stand at the top level.
        std::vector<wxPGProperty*> unused;
        for (auto& entry : topLevel)
        {
            if (entry.second->IsCategory())
                unused.push_back(entry.second);
            else
                AppendIn(GetRoot(), entry.second);
        }
        for (auto& member : members)
        {
            if (member.first->IsCategory())
                AppendIn(GetRoot(), member.second);
            else
                AddMember(*this, member.first, member.second);
        }
        for (wxPGProperty* category : unused)
            delete category;
        Sort(wxPG_SORT_TOP_LEVEL_ONLY);
        Thaw();
        Refresh();
        return;
    }
    bool anyGroup = false;
    for (const auto& entry : topLevel)
        anyGroup = anyGroup || entry.second->IsCategory();
    std::vector<wxPGProperty*> ungrouped;
    for (auto& entry : topLevel)
    {
        if (anyGroup && !m_UngroupedCaption.empty() && !entry.second->IsCategory())
            ungrouped.push_back(entry.second);
        else
            AppendIn(GetRoot(), entry.second);
    }
    if (!ungrouped.empty())
    {
        // Its own name, so that it never meets the name of a parameter's category.
        wxPGProperty* group = AppendIn(
            GetRoot(), new wxPropertyCategory(wxString(m_UngroupedCaption), "ZymUngroupedParameters"));
        for (wxPGProperty* property : ungrouped)
            AppendIn(group, property);
    }
    for (auto& member : members)
        AddMember(*this, member.first, member.second);
    Thaw();
    Refresh();
}

wxPGProperty* AuParameterGridCtrl::CreateProperty(const ItemPtr& item)
{
    ++m_LastDataId;
    const unsigned long dataId = static_cast<unsigned long>(m_LastDataId);
    wxPGProperty* property = nullptr;
    const AdParamDef& def = item->GetParamDef();
    if (def.IsGroup())
    {
        property = new wxPropertyCategory(wxString(def.GetCaption()));
        property->SetClientData(reinterpret_cast<void*>(static_cast<std::uintptr_t>(dataId)));
    }
    else
    {
        PropertyFunctor functor;
        if (!UsableFunctor(*item, functor))
            return nullptr;
        property = functor.m_CreateProperty(item, m_LastDataId);
    }
    if (!AcAssert::Assert(property != nullptr, "NULL Property!", __FILE__, __LINE__))
        return nullptr;
    // wx wants a property's name unique among its siblings; captions repeat (two parameters alike, a
    // parameter captioned as a Foundation row), ids do not. The caption is the label only.
    property->SetName(wxString(item->GetId()));
    if (m_ItemMap.size() < dataId)
        m_ItemMap.resize(dataId);
    m_ItemMap[dataId - 1] = item;
    NoteShown(dataId, item);
    return property;
}

AuParameterGridCtrl::ItemPtr AuParameterGridCtrl::FindParameterItem(unsigned long dataId) const
{
    if (dataId == 0 || dataId > m_ItemMap.size())
        return ItemPtr();
    return m_ItemMap[dataId - 1];
}

AuParameterGridCtrl::ItemPtr AuParameterGridCtrl::GetSelectedItem() const
{
    const wxPGProperty* selection = GetSelection();
    return selection ? FindParameterItem(GetPropertyData(selection)) : ItemPtr();
}

unsigned long AuParameterGridCtrl::GetItemData(const ItemPtr& item) const
{
    if (!item)
        return kNoData;
    for (size_t i = 0; i < m_ItemMap.size(); ++i)
        if (m_ItemMap[i] && m_ItemMap[i]->GetId() == item->GetId())
            return static_cast<unsigned long>(i + 1);
    return kNoData;
}

void AuParameterGridCtrl::SelectItem(const ItemPtr& item)
{
    const unsigned long data = GetItemData(item);
    if (data == kNoData)
        return;
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
    {
        if (GetPropertyData(*it) != data)
            continue;
        // Selecting through the API raises no wxEVT_PG_SELECTED; the parent is told as after a click.
        SelectProperty(*it);
        OnChangeSelection(*it);
        return;
    }
}

void AuParameterGridCtrl::UpdateProperty(wxPGProperty* property) const
{
    const ItemPtr item = FindParameterItem(GetPropertyData(property));
    if (!AcAssert::Assert(item != nullptr, "Can't find AParameterItemPtr", __FILE__, __LINE__))
        return;
    PropertyFunctor functor;
    if (!UsableFunctor(*item, functor))
        return;
    functor.m_UpdateProperty(property, item);
    NoteShown(GetPropertyData(property), item);
}

void AuParameterGridCtrl::UpdateProperties() const
{
    wxPGProperty* root = GetRoot();
    for (unsigned int i = 0; i < root->GetChildCount(); ++i)
    {
        wxPGProperty* property = root->Item(i);
        // A group's category shows no value: there is nothing to refresh in it.
        if (property->IsCategory())
            continue;
        UpdateProperty(property);
    }
}

ApplyResult AuParameterGridCtrl::OnPropertyChanged(wxPGProperty* property) const
{
    if (!AcAssert::Assert(m_pParameterSet != nullptr, "Parameter Manger is not initialized", __FILE__,
                          __LINE__))
        return false;
    const ItemPtr item = FindParameterItem(GetPropertyData(property));
    if (!AcAssert::Assert(item != nullptr, "Can't find AParameterItemPtr", __FILE__, __LINE__))
        return false;
    PropertyFunctor functor;
    if (!UsableFunctor(*item, functor))
        return false;
    // Either way the row shows the value stored: the one typed as the value's type writes it ("1e2" as
    // 100), or the one kept.
    const ApplyResult applied = functor.m_ApplyProperty(property, m_pParameterSet, item->GetId());
    functor.m_UpdateProperty(property, item);
    NoteShown(GetPropertyData(property), item);
    return applied;
}

void AuParameterGridCtrl::OnChangeSelection(wxPGProperty* newSelection)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_AU_PROPERTY_SELECTED, GetId());
    event.SetEventObject(this);
    event.SetInt(GetId());
    event.SetClientData(newSelection);
    parent->GetEventHandler()->ProcessEvent(event);
}

void AuParameterGridCtrl::DoShowPropertyError(wxPGProperty* property, const wxString& message)
{
    const wxString name = property ? property->GetLabel() : wxString();
    const wxString line = name.empty() ? message : name + ": " + message;
    ALogEvent(LOG_ERROR, line.ToStdWstring()).Raise();
    ShowInStatusBar(this, line);
}

void AuParameterGridCtrl::DoHidePropertyError(wxPGProperty*) {}

void AuParameterGridCtrl::OnPgChanged(wxPropertyGridEvent& event)
{
    // Accepted: the event goes on to the owner; refused: it stops here, and the line that says why
    // shows in the status bar as well as in Messages. Every value type's refusal passes here.
    const ScrollKept kept(*this);
    const ApplyResult applied = OnPropertyChanged(event.GetProperty());
    if (applied)
        event.Skip();
    else
    {
        // The row keeps its value: nothing was changed to mark.
        ClearModified(event.GetProperty());
        if (!applied.refusal.empty())
            ShowInStatusBar(this, applied.refusal);
    }
}

void AuParameterGridCtrl::OnPgSelected(wxPropertyGridEvent& event)
{
    // The grid scrolls a row selected partly out of sight into view: after a click that moves the
    // rows under the pointer, and the next click at the same place lands on another row.
    if (m_ClickScrollY >= 0 && ScrollY(*this) != m_ClickScrollY)
        ScrollTo(*this, m_ClickScrollY);
    OnChangeSelection(event.GetProperty());
}

void AuParameterGridCtrl::OnLeftDown(wxMouseEvent& event)
{
    m_ClickScrollY = ScrollY(*this);
    CallAfter([this] { m_ClickScrollY = -1; });
    event.Skip();
}
