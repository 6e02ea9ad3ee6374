// The mapping of wx mouse and key events to the views' context events.
#include <ZymDataUI/AuInput.h>

#include <wx/event.h>

namespace ZymCore
{

namespace
{

// Only Shift and Control are reported. wxKeyboardState is a base of both wxMouseEvent and
// wxKeyEvent, so both branches of MapInput can use this.
uint32_t Modifiers(const wxKeyboardState& state)
{
    uint32_t flags = 0;
    if (state.ShiftDown())
        flags |= AContextEvent::Shift;
    if (state.ControlDown())
        flags |= AContextEvent::Control;
    return flags;
}

// wx event types are run-time values, which cannot be case labels, hence the chain of ifs. A type
// not listed, such as a middle button press, gives None.
AuInputKind MouseKind(const wxEventType type)
{
    if (type == wxEVT_LEFT_DOWN)
        return AuInputKind::LButtonDown;
    if (type == wxEVT_LEFT_UP)
        return AuInputKind::LButtonUp;
    if (type == wxEVT_MOTION)
        return AuInputKind::MouseMove;
    if (type == wxEVT_RIGHT_DOWN)
        return AuInputKind::RButtonDown;
    if (type == wxEVT_RIGHT_UP)
        return AuInputKind::RButtonUp;
    if (type == wxEVT_MOUSEWHEEL)
        return AuInputKind::MouseWheel;
    return AuInputKind::None;
}

// Numpad arrows are folded into the plain arrows and small letters into capitals: 'c' gives 99 -
// 97 + 65 = 67. Other codes pass unchanged, except that a negative one becomes 0 rather than a
// huge unsigned value.
uint32_t KeyCode(int code)
{
    switch (code)
    {
    case WXK_ESCAPE:
        return AContextEvent::KeyEscape;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return AContextEvent::KeyLeft;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return AContextEvent::KeyUp;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return AContextEvent::KeyRight;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return AContextEvent::KeyDown;
    default:
        break;
    }
    if (code >= 'a' && code <= 'z')
        return static_cast<uint32_t>(code - 'a' + 'A');
    return code < 0 ? 0u : static_cast<uint32_t>(code);
}

} // namespace

// The event's class picks the branch. An event of another class, or a key event that is neither
// key-down nor char, comes back as a default AuInput.
AuInput MapInput(const wxEvent& event)
{
    AuInput input;
    if (const wxMouseEvent* mouse = dynamic_cast<const wxMouseEvent*>(&event))
    {
        input.kind = MouseKind(mouse->GetEventType());
        if (input.kind == AuInputKind::None)
            return input;
        input.event.x = mouse->GetX();
        input.event.y = mouse->GetY();
        uint32_t flags = Modifiers(*mouse);
        if (mouse->LeftIsDown())
            flags |= AContextEvent::LeftButton;
        if (mouse->RightIsDown())
            flags |= AContextEvent::RightButton;
        if (mouse->MiddleIsDown())
            flags |= AContextEvent::MiddleButton;
        input.event.flags = flags;
        if (input.kind == AuInputKind::MouseWheel)
        {
            // A delta of zero or less would break the division below, so 120 stands in for it.
            const int delta = mouse->GetWheelDelta() > 0 ? mouse->GetWheelDelta() : 120;
            // Multiplying before dividing keeps part notches: a rotation of 60 with a delta of 120
            // gives half of WheelNotch, where dividing first would give 0.
            long notches = static_cast<long>(mouse->GetWheelRotation()) * AContextEvent::WheelNotch / delta;
            // Sideways scrolling is still reported as MouseWheel, but with no movement.
            if (mouse->GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
                notches = 0;
            // The limits must come before the narrowing cast: 40000 would otherwise turn into
            // -25536 and reverse the direction.
            if (notches > INT16_MAX)
                notches = INT16_MAX;
            if (notches < INT16_MIN)
                notches = INT16_MIN;
            input.event.wheelDelta = static_cast<int16_t>(notches);
        }
        return input;
    }
    if (const wxKeyEvent* key = dynamic_cast<const wxKeyEvent*>(&event))
    {
        if (key->GetEventType() == wxEVT_KEY_DOWN)
        {
            input.kind = AuInputKind::KeyDown;
            input.event.keyCode = KeyCode(key->GetKeyCode());
        }
        else if (key->GetEventType() == wxEVT_CHAR)
        {
            input.kind = AuInputKind::Char;
            const wxChar c = key->GetUnicodeKey();
            // A key without a Unicode character reports WXK_NONE; its plain key code is used
            // instead, without the folding done by KeyCode.
            input.event.keyCode =
                c != WXK_NONE ? static_cast<uint32_t>(c) : static_cast<uint32_t>(key->GetKeyCode());
        }
        else
            return input;
        input.event.flags = Modifiers(*key);
    }
    return input;
}

} // namespace ZymCore
