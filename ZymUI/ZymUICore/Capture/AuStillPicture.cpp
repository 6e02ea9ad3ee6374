// AuStillPicture: carets and the toolkit's animations put out of sight for pictures of a window.
#include <ZymUICore/AuStillPicture.h>

#include "Controls/AuToolkitFunction.h"

// wx/caret.h uses wxWindow without including it.
#include <wx/window.h>

#include <wx/caret.h>
#include <wx/image.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

wxImage AuStillPicture::ReadFromScreen(wxWindow& window)
{
    // Read from the server itself: a wxScreenDC blit goes through the cairo surface GDK keeps for the
    // root window, and cairo hands out the pixels it read the first time again, so that a second
    // capture of the same place showed the first one's picture.
    const wxRect rect = window.GetClientRect();
    const wxPoint origin = window.ClientToScreen(rect.GetTopLeft());
    Display* display = static_cast<Display*>(wxGetX11Display());
    if (!display || rect.IsEmpty())
        return wxImage();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(display, root, &attributes) || !attributes.visual)
        return wxImage();
    // Parts off the screen stay black.
    const wxRect screen(0, 0, attributes.width, attributes.height);
    const wxRect shown = wxRect(origin, rect.GetSize()).Intersect(screen);
    wxImage image(rect.GetWidth(), rect.GetHeight(), true);
    if (shown.IsEmpty())
        return image;
    XSync(display, False);
    XImage* pixels =
        XGetImage(display, root, shown.x, shown.y, shown.width, shown.height, AllPlanes, ZPixmap);
    if (!pixels)
        return wxImage();
    const Visual* visual = attributes.visual;
    const auto channel = [](unsigned long pixel, unsigned long mask) -> unsigned char
    {
        if (!mask)
            return 0;
        int shift = 0;
        while (!(mask & 1ul))
        {
            mask >>= 1;
            ++shift;
        }
        return static_cast<unsigned char>(((pixel >> shift) & mask) * 255ul / mask);
    };
    for (int y = 0; y < shown.height; ++y)
    {
        for (int x = 0; x < shown.width; ++x)
        {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            image.SetRGB(shown.x - origin.x + x, shown.y - origin.y + y, channel(pixel, visual->red_mask),
                         channel(pixel, visual->green_mask), channel(pixel, visual->blue_mask));
        }
    }
    XDestroyImage(pixels);
    return image;
}

} // namespace ZymCore
