// ExplorFaceOptions: how a face is tessellated and how its texture coordinates are mapped.
#pragma once

#include <AMath/Vector2.h>

namespace ZymCore
{

struct ExplorFaceOptions
{
    ExplorFaceOptions();

    // Linear deflection handed to the mesher, in model units.
    double m_Deflection;
    // True: u' = ((u - umin) * scale.x / (umax - umin) - offset.x) / divisor.x, likewise v';
    // false: the raw surface parameters.
    bool m_NormalizeUV;
    AMath::Vector2 m_UVOffset;
    AMath::Vector2 m_UVScale;
    AMath::Vector2 m_UVDivisor;
    // Written by the tessellator: the parameter range of the face last tessellated.
    AMath::Vector2 m_UVMin;
    AMath::Vector2 m_UVMax;
};

} // namespace ZymCore
