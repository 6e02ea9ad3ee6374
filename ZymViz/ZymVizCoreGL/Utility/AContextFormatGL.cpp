// AContextFormatGL: the context-format record's defaults.
#include <ZymVizCoreGL/AContextFormatGL.h>

#include <algorithm>

namespace ZymCore
{

// Holds thirteen values: the constructor fills in the defaults, and assignment copies all thirteen
// from the other object.
AContextFormatGL::AContextFormatGL() : m_Values{24, 8, 8, 8, 8, 8, 0, 0, 0, 0, 16, 256, 0} {}

AContextFormatGL& AContextFormatGL::operator=(const AContextFormatGL& other)
{
    std::copy(other.m_Values, other.m_Values + 13, m_Values);
    return *this;
}

} // namespace ZymCore
