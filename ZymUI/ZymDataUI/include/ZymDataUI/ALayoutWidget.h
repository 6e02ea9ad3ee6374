// ALayoutWidget: a dialog whose anchored controls follow its edges as it is resized, never below its
// first size; ALayoutPlace, the placement of one control, as a pure function.
#pragma once

#include <wx/dialog.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include <list>
#include <utility>

// Anchor bits: keep the distance to an edge; Hide while the new rectangle leaves the client area.
enum ALayoutAnchor
{
    ALAYOUT_LEFT = 1,
    ALAYOUT_RIGHT = 2,
    ALAYOUT_TOP = 4,
    ALAYOUT_BOTTOM = 8,
    ALAYOUT_HIDE = 16
};

// A rectangle by its edges; right and bottom lie one past the last pixel.
struct ALayoutRect
{
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const ALayoutRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct ALayoutPlacement
{
    ALayoutRect rect;
    bool visible; // false: hidden (only with ALAYOUT_HIDE)
};

// Where a control anchored at `anchored` (its rectangle when anchored) goes when the client area
// grows from `initialClient` to `client`; `current` is its rectangle now, whose size a control
// anchored to one side keeps. Left and right (top and bottom) stretch; one side moves with that side;
// neither keeps the current position.
inline ALayoutPlacement ALayoutPlace(int flags, const ALayoutRect& anchored, const ALayoutRect& current,
                                     const ALayoutRect& initialClient, const ALayoutRect& client)
{
    ALayoutRect r = current;
    const int dx = client.right - initialClient.right;
    const int dy = client.bottom - initialClient.bottom;
    const int width = current.Width();
    const int height = current.Height();
    if ((flags & ALAYOUT_LEFT) && (flags & ALAYOUT_RIGHT))
    {
        r.left = anchored.left;
        r.right = anchored.right + dx;
    }
    else if (flags & ALAYOUT_RIGHT)
    {
        r.right = anchored.right + dx;
        r.left = r.right - width;
    }
    else if (flags & ALAYOUT_LEFT)
    {
        r.left = anchored.left;
        r.right = r.left + width;
    }
    if ((flags & ALAYOUT_TOP) && (flags & ALAYOUT_BOTTOM))
    {
        r.top = anchored.top;
        r.bottom = anchored.bottom + dy;
    }
    else if (flags & ALAYOUT_TOP)
    {
        r.top = anchored.top;
        r.bottom = r.top + height;
    }
    else if (flags & ALAYOUT_BOTTOM)
    {
        r.bottom = anchored.bottom + dy;
        r.top = r.bottom - height;
    }
    bool visible = true;
    if (flags & ALAYOUT_HIDE)
        visible = r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                  r.bottom <= client.bottom;
    return {r, visible};
}

// Base: a wxDialog (ADialog). The derived dialog builds its controls, anchors them with AddAnchor and
// then calls OnInitDialog (wx sends it when the dialog is first shown): the sizes it finds then are
// the minimum size and the origin of every later layout.
template <class Base> class ALayoutWidget : public Base
{
public:
    template <class... Args> explicit ALayoutWidget(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        this->Bind(wxEVT_SIZE, &ALayoutWidget::OnSizeEvent, this);
        this->Bind(wxEVT_INIT_DIALOG, &ALayoutWidget::OnInitDialogEvent, this);
    }

    virtual bool OnInitDialog()
    {
        if (m_bInitialised)
            return true;
        m_bInitialised = true;
        m_InitialClient = this->GetClientSize();
        m_InitialWindow = this->GetSize();
        this->SetWindowStyleFlag(this->GetWindowStyleFlag() | wxCLIP_CHILDREN);
        this->SetMinSize(m_InitialWindow);
        return true;
    }

    // Records the control with its rectangle in its parent's client area; a null control, one
    // without a parent, or flags 0 is not anchored.
    void AddAnchor(wxWindow* control, int flags)
    {
        if (!control || !control->GetParent() || flags == 0)
            return;
        const wxRect r = control->GetRect();
        m_Anchors.push_back({flags, control, {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1}});
    }

    // Places every anchored control for the current client size.
    virtual bool LayoutAnchors()
    {
        const wxSize size = this->GetClientSize();
        const ALayoutRect client{0, 0, size.x, size.y};
        const ALayoutRect initial{0, 0, m_InitialClient.x, m_InitialClient.y};
        for (const Anchor& anchor : m_Anchors)
        {
            const wxRect now = anchor.window->GetRect();
            const ALayoutRect current{now.GetLeft(), now.GetTop(), now.GetRight() + 1, now.GetBottom() + 1};
            const ALayoutPlacement place =
                ALayoutPlace(anchor.flags, anchor.anchored, current, initial, client);
            if (!place.visible)
            {
                anchor.window->Hide();
                continue;
            }
            anchor.window->SetSize(place.rect.left, place.rect.top, place.rect.Width(), place.rect.Height(),
                                   wxSIZE_ALLOW_MINUS_ONE);
            if (!anchor.window->IsShown())
                anchor.window->Show();
        }
        this->Refresh();
        return true;
    }

    // While suspended, resizing lays nothing out.
    void SuspendLayout(bool suspend) { m_bSuspended = suspend; }

protected:
    struct Anchor
    {
        int flags;
        wxWindow* window;
        ALayoutRect anchored;
    };

private:
    void OnInitDialogEvent(wxInitDialogEvent& event)
    {
        event.Skip();
        OnInitDialog();
    }

    void OnSizeEvent(wxSizeEvent& event)
    {
        event.Skip();
        if (m_bSuspended || !m_bInitialised)
            return;
        LayoutAnchors();
        // Group boxes repaint cleanly only when redrawn with their background.
        for (wxWindow* child : this->GetChildren())
            if (dynamic_cast<wxStaticBox*>(child))
                child->Refresh(true);
    }

    wxSize m_InitialClient;
    wxSize m_InitialWindow;
    std::list<Anchor> m_Anchors;
    bool m_bSuspended = false;
    bool m_bInitialised = false;
};

// The layout dialog of the procedural element editor; adds nothing.
template <class Base> class ALayoutWindow : public ALayoutWidget<Base>
{
public:
    using ALayoutWidget<Base>::ALayoutWidget;
};
