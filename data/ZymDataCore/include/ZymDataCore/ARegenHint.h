// ARegenHint: the regeneration hint bits that say what an element rebuilds.
#pragma once

namespace ZymCore
{

// Hints are an unsigned bit set passed by value; 0 asks for nothing. A document regenerates every
// element after loading with Geometry | Style | Transform | Unbuilt (30).
struct ARegenHint
{
    enum : unsigned int
    {
        // A property that needs no new geometry, such as the name.
        Generic = 1,
        Geometry = 2,
        Style = 4,
        Transform = 8,
        // Instance elements whose scene node already has children do nothing.
        Unbuilt = 16,
    };
};

} // namespace ZymCore
