// BrepParse: the checked parse of native B-rep text, shared by the kernel and its checking program.
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <string>

namespace ZymCore
{

// Files above this size are refused before anything is read: the size of the largest archive.
const std::size_t kBrepFileCap = static_cast<std::size_t>(512) << 20;

// The checking program's file name in the program folder. It reads the text from its standard input
// and writes its verdict on AHelperProgram::VerdictFd, one byte 1 for a text that parses.
const char* const kBrepCheckProgram = "ZymBrepCheck";

// One shape from the text, raising for anything that is not a complete, well-formed file: words
// too long for the kernel's reader, numbers that are not finite, a record the reader cannot take,
// and stored triangulations or polygons on them whose node numbers or normals the tessellators
// could not use. The kernel's reader trusts what it reads: a garbled record can still crash or
// hang it, so text from outside goes first through the checking program.
__attribute__((visibility("hidden"))) TopoDS_Shape ParseBrep(std::string& text);

} // namespace ZymCore
