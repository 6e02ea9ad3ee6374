// AContextFormatGL: a plain record of thirteen context-format integers, kept for the exported interface.
#pragma once

#include <cstdint>

namespace ZymCore
{

// Nothing in the system reads it.
struct AContextFormatGL
{
    AContextFormatGL();
    AContextFormatGL(const AContextFormatGL& other) = default;
    AContextFormatGL& operator=(const AContextFormatGL& other);

    int32_t m_Values[13];
};

} // namespace ZymCore
