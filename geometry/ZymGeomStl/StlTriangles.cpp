// StlTriangles: the triangle count of binary STL headers and of text STL facets.
#include "StlTriangles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace ZymCore
{
namespace Exchange
{

namespace
{

const uint64_t kHeaderSize = 84;
const uint64_t kFacetSize = 50;
const uint64_t kProbeSize = kHeaderSize + kFacetSize;

// Reads up to `count` bytes at the offset; the count read, or -1.
ssize_t ReadAt(int fd, char* buffer, size_t count, uint64_t offset)
{
    size_t done = 0;
    while (done < count)
    {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// ASCII letters in lower case, whatever the locale.
char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text starts, after blank space, with the word "solid" in any case: a text STL file's first line.
bool StartsWithSolid(const char* text, size_t size)
{
    static const char kWord[] = "solid";
    size_t at = 0;
    while (at < size && (IsLineSpace(text[at]) || text[at] == '\n'))
        ++at;
    for (size_t i = 0; i + 1 < sizeof kWord; ++i, ++at)
        if (at >= size || LowerCase(text[at]) != kWord[i])
            return false;
    return true;
}

// The refusal of a file above kStlTriangleCap triangles: the cap is this program's, not a fault of the file.
std::string TooMany(uint64_t count)
{
    return "the file holds " + std::to_string(count) + " triangles, and this program reads at most " +
           std::to_string(kStlTriangleCap) +
           " from one STL file: the translator builds a face for each triangle and sews them all";
}

// The lines whose first word starts with "facet", in any case: the triangles the text reader takes.
bool CountTextFacets(int fd, uint64_t size, uint64_t& facets)
{
    static const char kWord[] = "facet";
    const size_t wordLength = sizeof(kWord) - 1;
    // -1: skipping the line's leading space; 0..4: letters of the word matched; 5: in the line's rest.
    int state = -1;
    std::vector<char> chunk(1 << 20);
    facets = 0;
    for (uint64_t offset = 0; offset < size;)
    {
        const ssize_t n = ReadAt(fd, chunk.data(), chunk.size(), offset);
        if (n <= 0)
            return n == 0;
        for (ssize_t i = 0; i < n; ++i)
        {
            const char c = LowerCase(chunk[static_cast<size_t>(i)]);
            if (c == '\n')
                state = -1;
            else if (state == -1 && IsLineSpace(c))
                continue;
            else if (state < static_cast<int>(wordLength))
            {
                const int at = state < 0 ? 0 : state;
                state = c == kWord[at] ? at + 1 : static_cast<int>(wordLength) + 1;
                if (state == static_cast<int>(wordLength))
                {
                    ++facets;
                    state = static_cast<int>(wordLength) + 1;
                }
            }
        }
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// Every coordinate of a binary file's facets is a finite number: the translator hangs on a facet
// with an infinite or NaN corner, so such a file is refused before it reads anything.
bool BinaryFacetsFinite(int fd, uint64_t count)
{
    std::vector<char> chunk(kFacetSize * 4096);
    for (uint64_t facet = 0; facet < count;)
    {
        const uint64_t facets = std::min<uint64_t>(count - facet, 4096);
        const size_t bytes = static_cast<size_t>(facets * kFacetSize);
        if (ReadAt(fd, chunk.data(), bytes, kHeaderSize + facet * kFacetSize) != static_cast<ssize_t>(bytes))
            return false;
        for (uint64_t i = 0; i < facets; ++i)
            for (int value = 0; value < 12; ++value)
            {
                float number;
                std::memcpy(&number, chunk.data() + i * kFacetSize + static_cast<size_t>(value) * 4,
                            sizeof number);
                if (!std::isfinite(number))
                    return false;
            }
        facet += facets;
    }
    return true;
}

} // namespace

CheckDeadline StlReadDeadline()
{
    const std::chrono::seconds seconds = CheckSeconds();
    return {seconds,
            "the file holds more than this reader can build in " + std::to_string(seconds.count()) + " s"};
}

bool CheckStlTriangles(int fd, uint64_t size, std::string& reason, uint64_t* triangles)
{
    char probe[kProbeSize];
    const ssize_t probed = ReadAt(fd, probe, sizeof probe, 0);
    if (probed < 0)
    {
        reason = "cannot read it";
        return false;
    }
    bool binary = false;
    if (static_cast<uint64_t>(probed) == kProbeSize)
        for (const char c : probe)
            binary = binary || static_cast<unsigned char>(c) > static_cast<unsigned char>('~');

    // A text file of the right length could still be taken as binary: its count is checked too.
    bool lengthMatches = false;
    uint64_t count = 0;
    if (static_cast<uint64_t>(probed) >= kHeaderSize)
    {
        const unsigned char* c = reinterpret_cast<const unsigned char*>(probe) + 80;
        count = uint64_t(c[0]) | uint64_t(c[1]) << 8 | uint64_t(c[2]) << 16 | uint64_t(c[3]) << 24;
        lengthMatches = size == kHeaderSize + kFacetSize * count;
    }
    if (binary && !lengthMatches)
    {
        reason = "the length of the binary file does not match its triangle count";
        return false;
    }
    if (lengthMatches && count > kStlTriangleCap)
    {
        reason = TooMany(count);
        return false;
    }
    if (binary || lengthMatches)
    {
        if (lengthMatches && !BinaryFacetsFinite(fd, count))
        {
            reason = "a facet holds a number that is not finite";
            return false;
        }
        if (binary)
        {
            if (triangles)
                *triangles = count;
            return true;
        }
    }
    uint64_t facets = 0;
    if (!CountTextFacets(fd, size, facets))
    {
        reason = "cannot read it";
        return false;
    }
    if (facets > kStlTriangleCap)
    {
        reason = TooMany(facets);
        return false;
    }
    // A binary file with a count of 0, or a text file with no facet: the translator finds no mesh
    // in either, and would call it unreadable.
    if (facets == 0 && ((lengthMatches && count == 0) ||
                        StartsWithSolid(probe, static_cast<size_t>(std::max<ssize_t>(probed, 0)))))
    {
        reason = "the file holds no triangle";
        return false;
    }
    if (triangles)
        *triangles = lengthMatches ? std::max(count, facets) : facets;
    return true;
}

} // namespace Exchange
} // namespace ZymCore
