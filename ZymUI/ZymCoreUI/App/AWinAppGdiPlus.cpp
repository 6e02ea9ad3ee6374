// AWinAppGdiPlus: the wx application base of the shell's programs.
#include <ZymCoreUI/AWinAppGdiPlus.h>

AWinAppGdiPlus::AWinAppGdiPlus() : m_nAppLook(0), m_bHiColorIcons(true) {}

AWinAppGdiPlus::~AWinAppGdiPlus() {}

bool AWinAppGdiPlus::OnInit()
{
    return true;
}

int AWinAppGdiPlus::OnExit()
{
    return wxApp::OnExit();
}
