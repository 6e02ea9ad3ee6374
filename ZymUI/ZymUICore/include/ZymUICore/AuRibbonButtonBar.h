// AuRibbonButtonBar: a ribbon button bar that can say whether a button is enabled and checked.
#pragma once

#include <wx/ribbon/buttonbar.h>

#include <map>

namespace ZymCore
{

// wx's button bar keeps its buttons' states to itself; this one records them as they are set
// (by update handlers or code). Every button starts enabled and not checked.
class AuRibbonButtonBar : public wxRibbonButtonBar
{
public:
    explicit AuRibbonButtonBar(wxWindow* parent, wxWindowID id = wxID_ANY);

    void EnableButton(int button_id, bool enable = true) override;
    void ToggleButton(int button_id, bool checked) override;

    bool IsButtonEnabled(int button_id) const;
    bool IsButtonChecked(int button_id) const;

private:
    std::map<int, bool> m_Disabled;
    std::map<int, bool> m_Checked;
};

} // namespace ZymCore
