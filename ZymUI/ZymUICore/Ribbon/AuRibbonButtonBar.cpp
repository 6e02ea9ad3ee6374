// AuRibbonButtonBar: the button states as the bar last set them.
#include <ZymUICore/AuRibbonButtonBar.h>

namespace ZymCore
{

// Keeps a record of the enabled and checked states by button id beside the wx bar's own; the
// setters write it before passing the call on, and the queries answer from it alone.
AuRibbonButtonBar::AuRibbonButtonBar(wxWindow* parent, wxWindowID id) : wxRibbonButtonBar(parent, id) {}

void AuRibbonButtonBar::EnableButton(int button_id, bool enable)
{
    m_Disabled[button_id] = !enable;
    wxRibbonButtonBar::EnableButton(button_id, enable);
}

void AuRibbonButtonBar::ToggleButton(int button_id, bool checked)
{
    m_Checked[button_id] = checked;
    wxRibbonButtonBar::ToggleButton(button_id, checked);
}

bool AuRibbonButtonBar::IsButtonEnabled(int button_id) const
{
    const auto found = m_Disabled.find(button_id);
    // The map holds the disabled flag, so an id without an entry counts as enabled.
    return found == m_Disabled.end() || !found->second;
}

bool AuRibbonButtonBar::IsButtonChecked(int button_id) const
{
    const auto found = m_Checked.find(button_id);
    return found != m_Checked.end() && found->second;
}

} // namespace ZymCore
