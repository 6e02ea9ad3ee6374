// BrepText: the native B-rep text format, written whole or not at all and read without trusting the file.
#pragma once

#include <TopoDS_Shape.hxx>

#include <string>

namespace ZymCore
{

// Writes the shape (format version 3, with the triangulations its faces carry) to a temporary
// file beside the path and moves it over the path only when it is complete. What the kernel
// raises while it formats the shape passes to the caller.
__attribute__((visibility("hidden"))) bool WriteBrepText(const TopoDS_Shape& shape, const std::wstring& path);

// Reads the shape of a native B-rep file. False for anything that is not a complete, well-formed
// file: missing, not a regular file, larger than the file cap, empty, cut short, garbled, holding
// numbers that are not finite or meshes the tessellators could not use, or one that makes the
// kernel's reader fail in any way, crashing and hanging included. The checking program in the
// program folder parses the file first; without it no file is read (and that is logged).
__attribute__((visibility("hidden"))) bool ReadBrepText(const std::wstring& path, TopoDS_Shape& shape);

} // namespace ZymCore
