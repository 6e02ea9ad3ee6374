// SkpMath: the matrix arithmetic of the model walk and the path rules of the import.
#include "SkpMath.h"

namespace ZymCore
{

// Works on matrices of 16 doubles stored row by row and applied to row vectors, so in a product
// the left matrix acts on a point first. The result is written while the inputs are still being
// read, so c must not be a or b. The path functions split at the last '/' and turn to '\' only
// when there is no '/', and the name check then refuses any separator left over.
void MultiplyMatrix(const double* a, const double* b, double* c)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
            c[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] +
                           a[4 * i + 3] * b[12 + j];
    }
}

void TransformPoint(const double* m, const double* p, double* out)
{
    // Copied first, so that out may be the same array as p.
    const double x = p[0], y = p[1], z = p[2];
    // With m[0] = 1, m[12] = 10 and m[15] = 0.5, x = 2 gives (2 + 10) * 0.5 = 6.
    out[0] = (x * m[0] + y * m[4] + z * m[8] + m[12]) * m[15];
    out[1] = (x * m[1] + y * m[5] + z * m[9] + m[13]) * m[15];
    out[2] = (x * m[2] + y * m[6] + z * m[10] + m[14]) * m[15];
}

void IdentityMatrix(double* m)
{
    // The diagonal lies at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; ++k)
        m[k] = k % 5 == 0 ? 1.0 : 0.0;
}

std::wstring SkpModelFolder(const std::wstring& path)
{
    std::wstring::size_type at = path.rfind(L'/');
    if (at == std::wstring::npos)
        at = path.rfind(L'\\');
    // The separator is kept, so a file name can be appended directly.
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

std::wstring SkpTextureName(const std::wstring& fileName)
{
    std::wstring::size_type at = fileName.rfind(L'/');
    if (at == std::wstring::npos)
        at = fileName.rfind(L'\\');
    // "C:\tex/wood.jpg" gives "wood.jpg", but "a/b\c.png" gives "b\c.png", which
    // SkpIsImageFileName refuses.
    return at == std::wstring::npos ? fileName : fileName.substr(at + 1);
}

bool SkpIsImageFileName(const std::wstring& name)
{
    // Refusing a leading dot also ensures that the last dot found below has a stem before it.
    if (name.empty() || name[0] == L'.')
        return false;
    for (wchar_t c : name)
    {
        if (c < 0x20 || c == 0x7F || c == L'/' || c == L'\\')
            return false;
    }
    const std::wstring::size_type dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    // For "a." this is empty and matches nothing in the list.
    std::wstring extension = name.substr(dot + 1);
    for (wchar_t& c : extension)
    {
        // Only A to Z are folded, whatever the locale.
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    for (const wchar_t* image :
         {L"bmp", L"dib", L"gif", L"jpg", L"jpeg", L"png", L"ppm", L"tga", L"tif", L"tiff"})
    {
        if (extension == image)
            return true;
    }
    return false;
}

} // namespace ZymCore
