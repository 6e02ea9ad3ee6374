// AContextEvent: one mouse, wheel or key event of a view, as the editors receive it.
#pragma once

#include <cstdint>

namespace ZymCore
{

// A plain record; every field is zero when made. The UI host maps its toolkit's events onto the
// numbers below, which are those the editors test.
class AContextEvent
{
public:
    // Button and modifier bits of `flags` for mouse and wheel events.
    static constexpr uint32_t LeftButton = 0x1;
    static constexpr uint32_t RightButton = 0x2;
    static constexpr uint32_t Shift = 0x4;
    static constexpr uint32_t Control = 0x8;
    static constexpr uint32_t MiddleButton = 0x10;
    // Key codes of key-down and key-up events; letters and digits are their upper-case ASCII codes.
    static constexpr uint32_t KeyEscape = 27;
    static constexpr uint32_t KeyLeft = 37;
    static constexpr uint32_t KeyUp = 38;
    static constexpr uint32_t KeyRight = 39;
    static constexpr uint32_t KeyDown = 40;
    // The wheel rotation of one notch.
    static constexpr int16_t WheelNotch = 120;

    AContextEvent() : x(0), y(0), flags(0), keyCode(0), spare(0), wheelDelta(0) {}

    // Cursor position in window client pixels, y downwards (mouse and wheel events).
    double x;
    double y;
    // Mouse and wheel events: the bits above. Key and character events: the key message's flags.
    uint32_t flags;
    // Key-down and key-up: the key code; character events: the character code.
    uint32_t keyCode;
    // Read by no editor.
    uint32_t spare;
    // Wheel events: the rotation, in WheelNotch steps.
    int16_t wheelDelta;
};

} // namespace ZymCore
