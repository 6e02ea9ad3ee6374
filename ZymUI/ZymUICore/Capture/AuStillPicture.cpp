// AuStillPicture: carets and the toolkit's animations put out of sight for pictures of a window.
#include <ZymUICore/AuStillPicture.h>

#include "Controls/AuToolkitFunction.h"

// wx/caret.h uses wxWindow without including it.
#include <wx/window.h>

#include <wx/caret.h>
#include <wx/stc/stc.h>

namespace ZymCore
{

using Detail::ToolkitFunction;

void AuStillPicture::StillToolkit()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    const auto settings = ToolkitFunction<void* (*)()>("gtk_settings_get_default");
    const auto set = ToolkitFunction<void (*)(void*, const char*, ...)>("g_object_set");
    if (settings && set && settings())
        set(settings(), "gtk-cursor-blink", 0, "gtk-enable-animations", 0, nullptr);
    const auto newProvider = ToolkitFunction<void* (*)()>("gtk_css_provider_new");
    const auto load =
        ToolkitFunction<int (*)(void*, const char*, long, void**)>("gtk_css_provider_load_from_data");
    const auto screen = ToolkitFunction<void* (*)()>("gdk_screen_get_default");
    const auto add =
        ToolkitFunction<void (*)(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
    if (!newProvider || !load || !screen || !add || !screen())
        return;
    // Above the theme and the program's own styles (GTK_STYLE_PROVIDER_PRIORITY_USER); kept for the
    // process.
    const unsigned userPriority = 800;
    void* provider = newProvider();
    const char css[] = "* { caret-color: transparent; -gtk-secondary-caret-color: transparent; }";
    if (provider && load(provider, css, -1, nullptr))
        add(screen(), provider, userPriority);
}

bool AuStillPicture::HideCarets(wxWindow& window)
{
    bool changed = false;
    if (auto* editor = dynamic_cast<wxStyledTextCtrl*>(&window))
    {
        if (editor->GetCaretStyle() != wxSTC_CARETSTYLE_INVISIBLE || editor->GetCaretPeriod() != 0 ||
            editor->GetAdditionalCaretsVisible())
        {
            editor->SetCaretPeriod(0);
            editor->SetCaretStyle(wxSTC_CARETSTYLE_INVISIBLE);
            editor->SetAdditionalCaretsVisible(false);
            editor->Refresh();
            changed = true;
        }
    }
    if (wxCaret* caret = window.GetCaret())
        if (caret->IsVisible())
        {
            caret->Hide();
            changed = true;
        }
    for (wxWindow* child : window.GetChildren())
        changed = HideCarets(*child) || changed;
    return changed;
}

} // namespace ZymCore
