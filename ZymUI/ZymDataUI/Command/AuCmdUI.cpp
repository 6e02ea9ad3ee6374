// AuCmdUI: enabled and checked states onto a wx update event.
#include <ZymDataUI/AuCmdUI.h>

namespace ZymCore
{

AuCmdUI::~AuCmdUI() {}

void AuCmdUI::Enable(bool enable)
{
    m_Event.Enable(enable);
}

void AuCmdUI::SetCheck(int check)
{
    m_Event.Check(check != 0);
}

} // namespace ZymCore
