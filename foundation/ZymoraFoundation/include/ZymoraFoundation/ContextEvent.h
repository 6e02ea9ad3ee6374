// ContextEvent: one mouse, wheel or key message of a host's window, as a View3d passes it to the
// view's editors.
#pragma once

#include <cstdint>

namespace Zymora
{
namespace API
{

// A plain record; every field is zero when made. The host maps its toolkit's messages onto the
// numbers below, which are those the editors test.
struct ContextEvent
{
    // Button and modifier bits of `flags` for mouse and wheel messages.
    static constexpr std::int32_t LeftButton = 0x1;
    static constexpr std::int32_t RightButton = 0x2;
    static constexpr std::int32_t Shift = 0x4;
    static constexpr std::int32_t Control = 0x8;
    static constexpr std::int32_t MiddleButton = 0x10;

    // Cursor position in window client pixels, y downwards.
    double x = 0;
    double y = 0;
    // Mouse and wheel messages: the bits above; key and character messages: the key message's flags.
    std::int32_t flags = 0;
    // Key or character code.
    std::int32_t keyCode = 0;
    // Copied through; read by no editor.
    std::int32_t spare = 0;
    // The wheel rotation, 120 a notch.
    std::int16_t wheelDelta = 0;
};

} // namespace API
} // namespace Zymora
