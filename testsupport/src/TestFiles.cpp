// TestFiles: file bytes and the golden-file comparison.
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ZymTest
{

// Reads and writes whole files as bytes and compares bytes with a golden file. The comparison
// either rewrites the file, when the environment asks for it, or reads it back and reports the
// first difference as a test failure that does not stop the test.
std::string SourceFolder()
{
    return ZYM_SOURCE_DIR;
}

std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives the same empty vector as an empty file.
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check makes a failed write of buffered bytes show in the result.
    return static_cast<bool>(out.flush());
}

namespace
{

// The first differing offset, or the shorter size when one is a prefix of the other.
size_t FirstDifference(const std::vector<char>& a, const std::vector<char>& b)
{
    // For "abc" against "abcd" no byte differs within 3, so the offset is 3.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return n;
}

} // namespace

void ExpectMatchesGoldenFile(const std::vector<char>& bytes, const std::string& path)
{
    const char* update = std::getenv("ZYM_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites; "0" or "yes" still compares.
    if (update && std::strcmp(update, "1") == 0)
    {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        EXPECT_TRUE(WriteFileBytes(path, bytes)) << "cannot rewrite " << path;
        return;
    }
    // Tested before reading, since a missing file would otherwise read as empty and match empty
    // bytes.
    if (!std::filesystem::is_regular_file(path))
    {
        ADD_FAILURE() << "no golden file " << path << " (run with ZYM_UPDATE_GOLDEN=1 to make it)";
        return;
    }
    const std::vector<char> golden = ReadFileBytes(path);
    if (golden != bytes)
        ADD_FAILURE() << path << ": " << bytes.size() << " bytes against " << golden.size()
                      << " golden bytes, first difference at offset " << FirstDifference(bytes, golden)
                      << " (ZYM_UPDATE_GOLDEN=1 rewrites it after a deliberate change)";
}

} // namespace ZymTest
