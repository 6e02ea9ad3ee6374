// AuInput: the mapping of wx mouse and key events to the views' context events.
#pragma once

#include <ZymDataView/AContextEvent.h>

class wxEvent;

namespace ZymCore
{

// Which editor-manager handler an event goes to; None for events the view does not forward (key up,
// double clicks, middle-button presses, which reach the editors only as moves carrying MiddleButton).
enum class AuInputKind
{
    None,
    LButtonDown,
    LButtonUp,
    MouseMove,
    RButtonDown,
    RButtonUp,
    MouseWheel,
    KeyDown,
    Char
};

struct AuInput
{
    AuInputKind kind = AuInputKind::None;
    AContextEvent event;
};

// Mouse events: client x, y and the button and modifier bits; the wheel: the delta in WheelNotch steps
// per notch, up positive. Key down: KeyEscape, the arrow keys, letters and digits as upper-case ASCII,
// other keys as wx gives them, with the modifier bits. Char: the character code with the modifier bits.
AuInput MapInput(const wxEvent& event);

} // namespace ZymCore
