// AuCmdUI: a routed command's state applied to the wx item being updated.
#pragma once

#include <ZymDataView/ACmdUI.h>

#include <wx/event.h>

namespace ZymCore
{

// Wraps the update event of one menu entry, tool or button for the length of its handler.
class AuCmdUI : public ACmdUI
{
public:
    explicit AuCmdUI(wxUpdateUIEvent& event) : m_Event(event) {}
    ~AuCmdUI() override;

    void Enable(bool enable) override;
    void SetCheck(int check) override;

private:
    wxUpdateUIEvent& m_Event;
};

} // namespace ZymCore
