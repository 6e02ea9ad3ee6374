// Quaternion: a rotation as w, x, y, z; the default is the identity.
#pragma once

namespace Zymora
{
namespace API
{

struct Quaternion
{
    double w, x, y, z;

    Quaternion() : w(1.0), x(0.0), y(0.0), z(0.0) {}
    Quaternion(double fw, double fx, double fy, double fz) : w(fw), x(fx), y(fy), z(fz) {}
};

} // namespace API
} // namespace Zymora
