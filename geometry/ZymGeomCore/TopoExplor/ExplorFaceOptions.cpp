// ExplorFaceOptions: the defaults of face tessellation.
#include <ZymGeomCore/ExplorFaceOptions.h>

namespace ZymCore
{

ExplorFaceOptions::ExplorFaceOptions()
    : m_Deflection(0.1), m_NormalizeUV(false), m_UVOffset(AMath::Vector2::ZERO),
      m_UVScale(AMath::Vector2::UNIT_SCALE), m_UVDivisor(AMath::Vector2::UNIT_SCALE)
{
}

} // namespace ZymCore
