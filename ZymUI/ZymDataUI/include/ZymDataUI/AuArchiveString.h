// AuArchiveString: the wide-string form of component files, written and read through an AFileArchive.
#pragma once

#include <cstdint>
#include <string>

namespace ZymCore
{

class AFileArchive;

// Stored form: the byte 0xFF and the 16-bit value 0xFFFE (UTF-16 follows), then the length in UTF-16
// code units as one byte below 255, else 0xFF and a 16-bit length below 0xFFFE, else 0xFF, 0xFFFF and
// a 32-bit length; then the code units, little-endian, without terminator. Characters that are not
// Unicode scalar values are stored as U+FFFD.
void WriteArchiveString(AFileArchive& archive, const std::wstring& text);

// Reads either the form above or the unmarked 8-bit form (a length as above, then that many bytes of
// UTF-8). `remaining` is the count of bytes left in the file: a length beyond it, a repeated marker
// or a 64-bit length throws AFileArchiveException(genericException) before anything is allocated; a
// file that ends early throws AFileArchiveException(endOfFile). Unpaired surrogates read as U+FFFD.
std::wstring ReadArchiveString(AFileArchive& archive, uint64_t remaining);

} // namespace ZymCore
