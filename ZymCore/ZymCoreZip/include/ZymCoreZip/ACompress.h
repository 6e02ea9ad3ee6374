// ACompress: lossless compression of byte vectors (zlib stream format).
#pragma once

#include <cstddef>
#include <vector>

namespace ZymCore
{

class ACompress
{
public:
    // Replaces `out` with the compressed form of `in`; false when compression failed
    // (out is then empty).
    static bool Compress(const std::vector<char>& in, std::vector<char>& out);

    // Inflates `in` into `out`, whose size on entry is the room the caller expects to need
    // (it is never grown: a text larger than that fails). On success the text stands at the
    // start of `out`, the bytes after it are zero, and `out` keeps its size. False when the
    // data is damaged, truncated, or does not fit; `out` then holds zero bytes only.
    // `produced`, when given, receives the count of text bytes (0 on failure).
    static bool Uncompress(const std::vector<char>& in, std::vector<char>& out, size_t* produced = nullptr);
};

} // namespace ZymCore
