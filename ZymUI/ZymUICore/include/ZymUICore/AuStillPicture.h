// AuStillPicture: puts out of sight what a window shows differently from moment to moment (carets,
// blinking, animations), so that a picture taken of it does not depend on when it is taken.
#pragma once

class wxImage;
class wxWindow;

namespace ZymCore
{

class AuStillPicture
{
public:
    // From now on no GTK widget of the process draws or blinks a caret (entries, text views, search
    // boxes, combo boxes, grid editors) and no CSS transition or animation runs. Once per process;
    // nothing under another port.
    static void StillToolkit();

    // Hides the carets wx draws itself in the window and its descendants (the styled text control's
    // and a window's own wxCaret); whether one was shown or could blink.
    static bool HideCarets(wxWindow& window);

    // The window's client area as the X server shows it now; parts off the screen stay black. An
    // empty image without an X display or for an empty window.
    static wxImage ReadFromScreen(wxWindow& window);
};

} // namespace ZymCore
