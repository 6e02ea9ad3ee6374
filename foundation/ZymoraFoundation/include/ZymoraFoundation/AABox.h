// AABox: an axis-aligned box given by its smallest and largest corner.
#pragma once

#include <ZymoraFoundation/Vector3.h>

namespace Zymora
{
namespace API
{

struct AABox
{
    Vector3 minPt;
    Vector3 maxPt;

    AABox() {}
    AABox(const Vector3& minimum, const Vector3& maximum) : minPt(minimum), maxPt(maximum) {}
};

} // namespace API
} // namespace Zymora
