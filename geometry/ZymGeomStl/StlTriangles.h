// StlTriangles: how many triangles an STL file holds, told from its bytes before the translator
// reads it, and how long its read may take.
#pragma once

#include "../ExchangeShared/TranslatorCheck.h"

#include <cstdint>
#include <string>

namespace ZymCore
{
namespace Exchange
{

// The translator builds a face of some 13 KB for each triangle and sews them all, in a time that
// grows faster than their count: this program reads at most this many triangles from one file, and
// refuses a file holding more before it is read.
const uint64_t kStlTriangleCap = 200000;

// The time an STL read may take, whatever the file's size and count: the checking minute
// (CheckSeconds). A file the translator has not built by then is refused with a reason naming it,
// "the file holds more than this reader can build in N s".
CheckDeadline StlReadDeadline();

// False, with the reason, for a file of `size` bytes on the descriptor that must not be read: a
// binary file whose length is not that of the count in its header, one (binary or text) with more
// than kStlTriangleCap triangles, or one with none (a binary count of 0, a text "solid" without a
// facet). The translator takes a file as binary when a byte of its first 134 lies above '~', and as
// text otherwise. `triangles`, when given, receives the count.
bool CheckStlTriangles(int fd, uint64_t size, std::string& reason, uint64_t* triangles = nullptr);

} // namespace Exchange
} // namespace ZymCore
