// ZymMakeTextures: draws the textures of the texture folder (the six sides of the "cloudy_noon"
// sky box) from a procedural sky, so the build needs no image files from anywhere else.
// Usage: ZymMakeTextures <texture folder>
#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace
{

struct Vec3
{
    double x, y, z;
};

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on the integer lattice with a fixed hash, so every build draws the same pixels.
double Lattice(int x, int y, int z)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double Noise(double x, double y, double z)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
              iz = static_cast<int>(std::floor(z));
    const double fx = x - ix, fy = y - iy, fz = z - iz;
    const double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy), w = fz * fz * (3 - 2 * fz);
    double c[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d)
                c[a][b][d] = Lattice(ix + a, iy + b, iz + d);
    const double x00 = Mix(c[0][0][0], c[1][0][0], u), x10 = Mix(c[0][1][0], c[1][1][0], u);
    const double x01 = Mix(c[0][0][1], c[1][0][1], u), x11 = Mix(c[0][1][1], c[1][1][1], u);
    return Mix(Mix(x00, x10, v), Mix(x01, x11, v), w);
}

double Clouds(double x, double y, double z)
{
    double sum = 0, amplitude = 0.5, frequency = 1;
    for (int octave = 0; octave < 6; ++octave)
    {
        sum += amplitude * Noise(x * frequency, y * frequency, z * frequency);
        amplitude *= 0.5;
        frequency *= 2.03;
    }
    return sum;
}

// The colour seen in a direction (z up): a blue sky with clouds above the horizon, haze and ground
// below it. It depends on the direction only, so the sides meet without seams.
Vec3 Sky(Vec3 d)
{
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    d = {d.x / length, d.y / length, d.z / length};
    const double e = d.z;
    if (e < 0)
    {
        const double t = std::pow(-e, 0.5);
        return {Mix(0.66, 0.36, t), Mix(0.68, 0.39, t), Mix(0.66, 0.31, t)};
    }
    const double t = std::pow(e, 0.6);
    Vec3 colour{Mix(0.80, 0.33, t), Mix(0.85, 0.52, t), Mix(0.91, 0.82, t)};
    // Clouds on a layer above the viewer: the direction meets it at (x, y) / height.
    const double scale = 1.6 / (e + 0.12);
    const double px = d.x * scale, py = d.y * scale;
    const double density = Clouds(px, py, 3.7);
    const double cover = SmoothStep(0.40, 0.66, density) * SmoothStep(0.0, 0.18, e);
    const double shade = Mix(0.72, 1.0, SmoothStep(0.3, 0.8, Clouds(px * 1.7 + 11.0, py * 1.7, 9.1)));
    colour.x = Mix(colour.x, 0.96 * shade, cover);
    colour.y = Mix(colour.y, 0.96 * shade, cover);
    colour.z = Mix(colour.z, 0.98 * shade, cover);
    return colour;
}

// The direction of texture coordinates (s, t) on each side, as the sky box cube maps them; t runs
// from the bottom row of the image.
Vec3 Direction(const std::string& side, double s, double t)
{
    if (side == "FR")
        return {-1 + 2 * s, 1, -1 + 2 * t};
    if (side == "LF")
        return {-1, -1 + 2 * s, -1 + 2 * t};
    if (side == "BK")
        return {1 - 2 * s, -1, -1 + 2 * t};
    if (side == "RT")
        return {1, 1 - 2 * s, -1 + 2 * t};
    if (side == "UP")
        return {1 - 2 * t, 1 - 2 * s, 1};
    return {-1 + 2 * t, -1 + 2 * s, -1}; // DN
}

BYTE ToByte(double value)
{
    return static_cast<BYTE>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

bool MakeFolder(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

bool WriteSide(const std::string& folder, const std::string& side)
{
    const int size = 512;
    FIBITMAP* bitmap = FreeImage_Allocate(size, size, 24);
    if (!bitmap)
        return false;
    for (int row = 0; row < size; ++row)
    {
        BYTE* pixel = FreeImage_GetScanLine(bitmap, row);
        for (int column = 0; column < size; ++column, pixel += 3)
        {
            const Vec3 colour = Sky(Direction(side, (column + 0.5) / size, (row + 0.5) / size));
            pixel[FI_RGBA_RED] = ToByte(colour.x);
            pixel[FI_RGBA_GREEN] = ToByte(colour.y);
            pixel[FI_RGBA_BLUE] = ToByte(colour.z);
        }
    }
    const std::string path = folder + "/cloudy_noon_" + side + ".jpg";
    const bool saved = FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), JPEG_QUALITYGOOD) != FALSE;
    FreeImage_Unload(bitmap);
    if (!saved)
        std::fprintf(stderr, "ZymMakeTextures: cannot write %s\n", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: ZymMakeTextures <texture folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/skybox";
    if (!MakeFolder(folder))
    {
        std::fprintf(stderr, "ZymMakeTextures: cannot make %s\n", folder.c_str());
        return 1;
    }
    FreeImage_Initialise(FALSE);
    bool ok = true;
    for (const char* side : {"FR", "BK", "LF", "RT", "UP", "DN"})
        ok = WriteSide(folder, side) && ok;
    FreeImage_DeInitialise();
    return ok ? 0 : 1;
}
