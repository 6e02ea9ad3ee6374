// AuParameterGridCtrl: the property grid that shows a parameter set and writes the user's edits into it.
#pragma once

#include <ZymUICore/PropertyFunctor.h>

#include <wx/event.h>
#include <wx/propgrid/propgrid.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{
class AParameterItem;
class AParameterItemSet;
class AValue;
} // namespace ZymCore

// Sent synchronously to the grid's parent when the selected property changes: the int is the grid's
// window id, the client data the newly selected property (null when the selection was cleared).
wxDECLARE_EVENT(wxEVT_AU_PROPERTY_SELECTED, wxCommandEvent);

// Each property made for an item carries a data id (1, 2, 3 ... per filling, groups included) as its
// client data; the grid files the item under it. A property is named after its item's id and labelled
// with the item's caption, which may repeat. Top-level properties are sorted by item id, or by
// group id for groups; an item whose group id names another item sits under that item's property (a
// group item, shown as a category, always sits at the top level). An accepted edit lands in the set
// before the owner hears wxEVT_PG_CHANGED; a refused one shows the stored value again, the owner
// hears nothing, and the line the apply refused it with goes to the status bar of the frame the grid
// (or the dialog holding it) belongs to, as the log got it. A filling leaves the grid where the user
// left it: its scroll position, folded groups and selected row stay as they were, and a click that
// selects a row partly out of sight does not scroll it into view, so that the row under the pointer
// stays the one clicked. A value type without a property functor is named through the prompt
// service ("Not Implemented yet") and the item is left out. UI thread only.
class AuParameterGridCtrl : public wxPropertyGrid
{
public:
    typedef std::shared_ptr<ZymCore::AParameterItem> ItemPtr;
    typedef std::shared_ptr<ZymCore::AParameterItemSet> SetPtr;

    // The window is made by Create (two-step creation, as wxPropertyGrid's).
    AuParameterGridCtrl();
    // Makes the window at once.
    AuParameterGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxPG_DEFAULT_STYLE);
    ~AuParameterGridCtrl() override;

    // Whether items whose definition is invisible are shown by later fillings (true until called).
    // Placement is left to the host's sizer.
    void Initialize(bool showAll);
    bool IsShowAll() const { return m_ShowAll; }
    // With a caption, later fillings that hold any group put the items of no group into a group of
    // that caption after the others: wx shows a top-level property that follows a category as one of
    // its members. Without one (the default) they stand among the groups.
    void SetUngroupedCaption(const std::wstring& caption) { m_UngroupedCaption = caption; }
    // Flat, later fillings show no groups: the members of a group shown as a category stand at the
    // top level, and the top level is sorted by caption (a parameter that holds members keeps them).
    void SetFlat(bool flat) { m_Flat = flat; }

    // Shows the set; an empty pointer leaves the grid empty. A set laid out as the one shown (the same
    // items in the same groups, with the same definitions and types) takes the rows in place: the
    // properties stay, the rows whose value differs are drawn again. Any other set fills the grid
    // afresh, and the rows named as before keep their folding, the selection and the row at the top.
    void SetParameterSet(const SetPtr& set);
    const SetPtr& GetParameterSet() const { return m_pParameterSet; }

    // The item filed under the data id; empty when there is none.
    ItemPtr FindParameterItem(unsigned long dataId) const;
    // The item of the selected property; empty without a selection.
    ItemPtr GetSelectedItem() const;
    // Selects the property showing the item with the same id (and tells the parent); nothing when
    // no such item is shown.
    void SelectItem(const ItemPtr& item);
    // Shows the set's current values again in the top-level properties.
    void UpdateProperties() const;

    // The data id of a property (its client data).
    static unsigned long GetPropertyData(const wxPGProperty* property);

protected:
    // The property of one item, the item filed under a new data id; null on failure.
    wxPGProperty* CreateProperty(const ItemPtr& item);
    // The data id of the shown item with the same id; 0xFFFFFFFF when none.
    unsigned long GetItemData(const ItemPtr& item) const;
    // Shows the current value of the property's item again.
    void UpdateProperty(wxPGProperty* property) const;

    // Applies a user's edit: stored, or refused with the line that says why.
    virtual ZymCore::ApplyResult OnPropertyChanged(wxPGProperty* property) const;
    // Tells the parent of a new selection.
    virtual void OnChangeSelection(wxPGProperty* newSelection);

    // A value a property refuses itself is told as a refused edit is, in a line naming the parameter:
    // the toolkit would show a message box of its own, which no test or service answers.
    void DoShowPropertyError(wxPGProperty* property, const wxString& message) override;
    void DoHidePropertyError(wxPGProperty* property) override;
    // An editor taking the focus (a click into the one open) leaves the rows where they are: the
    // scroll that shows all of it moved another row under the pointer.
    bool ShouldScrollToChildOnFocus(wxWindow*) override { return false; }

private:
    // Where the user left the grid, by property name.
    struct ViewState;

    void OnPgChanged(wxPropertyGridEvent& event);
    void OnPgSelected(wxPropertyGridEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    // Writes into `layout` the text naming the layout the set would be shown in; the same for two sets
    // that differ only in values.
    void LayoutOf(const ZymCore::AParameterItemSet& set, std::wstring& layout) const;
    // The properties in the grid, members and sub-properties included.
    std::size_t CountProperties() const;
    // Takes the items of a set laid out as the one shown; the rows whose value differs are drawn again.
    void TakeValues(const SetPtr& set);
    void Fill();
    // Takes away the bold mark the grid gives a row the user changed.
    void ClearModified(wxPGProperty* property);
    // Notes the value the row of the data id now shows, the item's.
    void NoteShown(unsigned long dataId, const ItemPtr& item) const;
    ViewState SaveView() const;
    void RestoreView(const ViewState& state);

    int m_LastDataId;
    bool m_ShowAll;
    std::wstring m_UngroupedCaption;
    bool m_Flat = false;
    SetPtr m_pParameterSet;
    // The item behind data id n at index n - 1; empty where an id was used up without an item.
    std::vector<ItemPtr> m_ItemMap;
    // A copy of the value the row of data id n shows, at index n - 1: the item's when the row last took it.
    mutable std::vector<std::shared_ptr<ZymCore::AValue>> m_ShownValues;
    // LayoutOf the set shown; empty while none is.
    std::wstring m_Layout;
    // LayoutOf the set given last, its buffer kept for the next.
    std::wstring m_NextLayout;
    // The properties the filling put into the grid, groups and members included.
    std::size_t m_FilledCount = 0;
    // The scroll position when a click on the rows began, in pixels; -1 outside a click.
    int m_ClickScrollY = -1;

    wxDECLARE_CLASS(AuParameterGridCtrl);
};
