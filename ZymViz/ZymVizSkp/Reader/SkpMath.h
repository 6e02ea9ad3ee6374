// SkpMath: the matrix arithmetic of the model walk and the path rules of the import.
#pragma once

#include <string>

namespace ZymCore
{

// C = A x B over 16 doubles, row i of A against column j of B.
void MultiplyMatrix(const double* a, const double* b, double* c);
// Carries a point by the matrix: elements 12 to 14 translate, element 15 multiplies the result.
void TransformPoint(const double* m, const double* p, double* out);
void IdentityMatrix(double* m);

// The model's folder: the path up to and including its last '/', else its last '\', else empty.
std::wstring SkpModelFolder(const std::wstring& path);
// A texture's name: what follows the last '/' of its file name, else the last '\', else the whole.
std::wstring SkpTextureName(const std::wstring& fileName);
// Whether a texture's name may become a file beside the model: a plain image file name (bmp, dib,
// gif, jpg, jpeg, png, ppm, tga, tif or tiff in any case after a non-empty stem), not hidden, with
// no control character and no separator.
bool SkpIsImageFileName(const std::wstring& name);

} // namespace ZymCore
