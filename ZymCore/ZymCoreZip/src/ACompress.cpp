// ACompress over zlib.
#include <ZymCoreZip/ACompress.h>

#include <algorithm>
#include <zlib.h>

namespace ZymCore
{
// Wraps zlib's one-shot compression and a single inflate call over caller-owned vectors. Compress
// sizes its output itself, while Uncompress works within the size it is given. Each failure path
// leaves no partial data behind.
bool ACompress::Compress(const std::vector<char>& in, std::vector<char>& out)
{
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.assign(size, 0);
    const int rc =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                  static_cast<uLong>(in.size()), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
    {
        out.clear();
        return false;
    }
    // compressBound gave the worst case; compress2 has since put the real length in size.
    out.resize(size);
    return true;
}

bool ACompress::Uncompress(const std::vector<char>& in, std::vector<char>& out, size_t* produced)
{
    // Set first, so every failing return below reports 0.
    if (produced)
        *produced = 0;
    // Even an empty text needs at least one byte of room in out.
    if (in.empty() || out.empty())
    {
        std::fill(out.begin(), out.end(), 0);
        return false;
    }

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
    {
        std::fill(out.begin(), out.end(), 0);
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for the whole stream in one call, so input that ends early or output that
    // fills up gives something other than Z_STREAM_END.
    const int rc = inflate(&stream, Z_FINISH);
    const size_t total = stream.total_out;
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
    {
        // inflate may have written part of the text before it failed.
        std::fill(out.begin(), out.end(), 0);
        return false;
    }
    // Only the bytes past the data are cleared: the output is written once, not twice.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(total), out.end(), 0);
    if (produced)
        *produced = total;
    return true;
}

} // namespace ZymCore
