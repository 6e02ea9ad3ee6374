// AMath::ColourValue: a colour of four single-precision components red, green, blue and alpha.
#pragma once

#include <cstdint>

namespace AMath
{

// Packed 32-bit colour words: setAsRGBA/getAsRGBA put red in the highest byte and alpha in the
// lowest (0xRRGGBBAA); setAsARGB/getAsARGB put alpha highest (0xAARRGGBB). Packing clamps each
// component to 0..1 and rounds to the nearest of the 256 steps, so unpacking and packing again
// gives the same word.
class ColourValue
{
public:
    float r, g, b, a;

    static const ColourValue ZERO;  // 0, 0, 0, 0
    static const ColourValue Black; // 0, 0, 0, 1
    static const ColourValue White; // 1, 1, 1, 1
    static const ColourValue Red;   // 1, 0, 0, 1
    static const ColourValue Green; // 0, 1, 0, 1
    static const ColourValue Blue;  // 0, 0, 1, 1

    // The default colour is opaque white.
    constexpr ColourValue() : r(1.0f), g(1.0f), b(1.0f), a(1.0f) {}
    constexpr ColourValue(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    bool operator==(const ColourValue& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColourValue& c) const { return !(*this == c); }

    std::uint32_t getAsRGBA() const;
    std::uint32_t getAsARGB() const;
    void setAsRGBA(std::uint32_t word);
    void setAsARGB(std::uint32_t word);
};

} // namespace AMath
