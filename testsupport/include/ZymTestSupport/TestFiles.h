// TestFiles: whole-file reads and writes, and golden files that pin byte layouts.
#pragma once

#include <string>
#include <vector>

namespace ZymTest
{

std::vector<char> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<char>& bytes);

// The checkout the tests were built from.
std::string SourceFolder();

// A committed golden file of the test program: <library>/tests/golden/<name>; zym_tests gives each
// test program that folder, relative to the checkout, as ZYM_GOLDEN_DIR (a relative path keeps the
// compile command the same in every clone, so ccache serves a clone in another folder).
inline std::string GoldenPath(const std::string& name)
{
#ifdef ZYM_GOLDEN_DIR
    return SourceFolder() + "/" ZYM_GOLDEN_DIR "/" + name;
#else
    return "golden/" + name;
#endif
}

// The bytes equal the file at `path`. With ZYM_UPDATE_GOLDEN=1 in the environment the file is
// rewritten from the bytes instead (and the expectation holds), so a deliberate format change is
// one run and one reviewed diff.
void ExpectMatchesGoldenFile(const std::vector<char>& bytes, const std::string& path);

// The bytes (or text) equal the test program's golden file `name`.
inline void ExpectMatchesGolden(const std::vector<char>& bytes, const std::string& name)
{
    ExpectMatchesGoldenFile(bytes, GoldenPath(name));
}
inline void ExpectMatchesGolden(const std::string& text, const std::string& name)
{
    ExpectMatchesGoldenFile(std::vector<char>(text.begin(), text.end()), GoldenPath(name));
}

} // namespace ZymTest
