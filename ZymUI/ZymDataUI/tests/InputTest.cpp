// The mapping of wx mouse and key events to context events.
#include <ZymDataUI/AuInput.h>

#include <gtest/gtest.h>

#include <wx/event.h>

namespace ZymTest
{
namespace
{

using namespace ZymCore;
typedef AContextEvent E;

// Builds an event with button and modifier state given outright, so the results do not depend on
// the real mouse or keyboard. The buttons are the state after the event: a left-up event is passed
// with left false.
wxMouseEvent Mouse(wxEventType type, int x, int y, bool left, bool middle, bool right, bool shift,
                   bool control)
{
    wxMouseEvent event(type);
    event.SetX(x);
    event.SetY(y);
    event.SetLeftDown(left);
    event.SetMiddleDown(middle);
    event.SetRightDown(right);
    event.SetShiftDown(shift);
    event.SetControlDown(control);
    return event;
}

TEST(InputMapping, MouseEventsCarryPositionButtonsAndModifiers)
{
    struct Case
    {
        wxMouseEvent event;
        AuInputKind kind;
        // Not looked at when the kind is None.
        uint32_t flags;
    };
    // The flags are a bit set taken from the event's state, not from its type: the left-up row
    // carries Shift alone, and the fourth row combines two buttons with both modifiers. The middle
    // button shows up as a flag of a move, but pressing it maps to None, as does a left double
    // click.
    const Case cases[] = {
        {Mouse(wxEVT_LEFT_DOWN, 10, 20, true, false, false, false, false), AuInputKind::LButtonDown,
         E::LeftButton},
        {Mouse(wxEVT_LEFT_UP, 10, 20, false, false, false, true, false), AuInputKind::LButtonUp, E::Shift},
        {Mouse(wxEVT_MOTION, 10, 20, false, true, false, false, false), AuInputKind::MouseMove,
         E::MiddleButton},
        {Mouse(wxEVT_MOTION, 10, 20, true, false, true, true, true), AuInputKind::MouseMove,
         E::LeftButton | E::RightButton | E::Shift | E::Control},
        {Mouse(wxEVT_RIGHT_DOWN, 10, 20, false, false, true, false, false), AuInputKind::RButtonDown,
         E::RightButton},
        {Mouse(wxEVT_RIGHT_UP, 10, 20, false, false, false, false, true), AuInputKind::RButtonUp, E::Control},
        {Mouse(wxEVT_MIDDLE_DOWN, 10, 20, false, true, false, false, false), AuInputKind::None, 0},
        {Mouse(wxEVT_LEFT_DCLICK, 10, 20, true, false, false, false, false), AuInputKind::None, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.event.GetEventType());
        const AuInput input = MapInput(c.event);
        EXPECT_EQ(input.kind, c.kind);
        // An event that maps to None promises nothing about its other fields.
        if (c.kind == AuInputKind::None)
            continue;
        EXPECT_EQ(input.event.x, 10);
        EXPECT_EQ(input.event.y, 20);
        EXPECT_EQ(input.event.flags, c.flags);
    }
}

TEST(InputMapping, WheelGivesOneNotchPerDetentWithItsSign)
{
    // A full detent, two detents the other way and half a detent. With a delta of 120 they give
    // WheelNotch, -2 * WheelNotch and half of WheelNotch.
    for (int rotation : {120, -240, 60})
    {
        wxMouseEvent event = Mouse(wxEVT_MOUSEWHEEL, 3, 4, false, false, false, false, false);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        const AuInput input = MapInput(event);
        EXPECT_EQ(input.kind, AuInputKind::MouseWheel);
        // Multiplies before dividing; in integers 60 / 120 would be 0 and the half detent would be
        // lost.
        EXPECT_EQ(input.event.wheelDelta, rotation * E::WheelNotch / 120);
    }
}

TEST(InputMapping, KeysAreTheViewsCodes)
{
    struct Case
    {
        wxEventType type;
        int code;
        bool shift;
        AuInputKind kind;
        uint32_t keyCode;
    };
    // Codes name keys, not characters: 'a' becomes 'A' without Shift, and '7' with Shift stays '7'
    // instead of the symbol above it. Shift is reported through the flags. Releasing a key maps to
    // None.
    const Case cases[] = {
        {wxEVT_KEY_DOWN, WXK_ESCAPE, false, AuInputKind::KeyDown, E::KeyEscape},
        {wxEVT_KEY_DOWN, WXK_LEFT, false, AuInputKind::KeyDown, E::KeyLeft},
        {wxEVT_KEY_DOWN, WXK_UP, false, AuInputKind::KeyDown, E::KeyUp},
        {wxEVT_KEY_DOWN, WXK_RIGHT, false, AuInputKind::KeyDown, E::KeyRight},
        {wxEVT_KEY_DOWN, WXK_DOWN, false, AuInputKind::KeyDown, E::KeyDown},
        {wxEVT_KEY_DOWN, 'a', false, AuInputKind::KeyDown, 'A'},
        {wxEVT_KEY_DOWN, '7', true, AuInputKind::KeyDown, '7'},
        {wxEVT_KEY_UP, 'A', false, AuInputKind::None, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        wxKeyEvent event(c.type);
        event.m_keyCode = c.code;
        event.SetShiftDown(c.shift);
        const AuInput input = MapInput(event);
        EXPECT_EQ(input.kind, c.kind);
        if (c.kind == AuInputKind::None)
            continue;
        EXPECT_EQ(input.event.keyCode, c.keyCode);
        EXPECT_EQ(input.event.flags, c.shift ? E::Shift : 0u);
    }
}

TEST(InputMapping, CharGivesTheUnicodeCharacter)
{
    // The key code and the Unicode character differ on purpose. The expected 0xE9 is the code of
    // U+00E9, so a mapping that read m_keyCode would give 'e' and fail.
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = 'e';
    event.m_uniChar = L'\u00e9';
    const AuInput input = MapInput(event);
    EXPECT_EQ(input.kind, AuInputKind::Char);
    EXPECT_EQ(input.event.keyCode, 0xE9u);
}

} // namespace
} // namespace ZymTest
