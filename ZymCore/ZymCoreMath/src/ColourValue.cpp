// Colour constants and the packing of colours into 32-bit words.
#include <AMath/ColourValue.h>

namespace AMath
{

// Defines the named colours and converts between float components and packed words. Both getters
// go through toByte and both setters through fromByte, so the two layouts differ only in their
// shifts.
const ColourValue ColourValue::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const ColourValue ColourValue::Black(0.0f, 0.0f, 0.0f, 1.0f);
const ColourValue ColourValue::White(1.0f, 1.0f, 1.0f, 1.0f);
const ColourValue ColourValue::Red(1.0f, 0.0f, 0.0f, 1.0f);
const ColourValue ColourValue::Green(0.0f, 1.0f, 0.0f, 1.0f);
const ColourValue ColourValue::Blue(0.0f, 0.0f, 1.0f, 1.0f);

namespace
{

// Clamping first keeps out-of-range and NaN components from overflowing the byte.
std::uint32_t toByte(float component)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(component > 0.0f))
        return 0;
    if (component >= 1.0f)
        return 255;
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<std::uint32_t>(component * 255.0f + 0.5f);
}

float fromByte(std::uint32_t word, int shift)
{
    // Dividing by 255 maps 0xFF to exactly 1.
    return static_cast<float>((word >> shift) & 0xFFu) / 255.0f;
}

} // namespace

std::uint32_t ColourValue::getAsRGBA() const
{
    return (toByte(r) << 24) | (toByte(g) << 16) | (toByte(b) << 8) | toByte(a);
}

std::uint32_t ColourValue::getAsARGB() const
{
    return (toByte(a) << 24) | (toByte(r) << 16) | (toByte(g) << 8) | toByte(b);
}

void ColourValue::setAsRGBA(std::uint32_t word)
{
    r = fromByte(word, 24);
    g = fromByte(word, 16);
    b = fromByte(word, 8);
    a = fromByte(word, 0);
}

void ColourValue::setAsARGB(std::uint32_t word)
{
    a = fromByte(word, 24);
    r = fromByte(word, 16);
    g = fromByte(word, 8);
    b = fromByte(word, 0);
}

} // namespace AMath
