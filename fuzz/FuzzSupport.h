// FuzzSupport: what every fuzz program shares: its seed-writing mode, scratch files and failure report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Every fuzz program is also its own seed maker: run as `<program> -write_seeds=<folder>` it calls
// ZymFuzz::WriteSeeds(folder) and exits. Otherwise the log file is closed at start, so that millions
// of refused inputs do not fill the disk (log events are still raised and formatted).
namespace ZymFuzz
{

// Defined by each fuzz program: writes valid inputs, made with the system's own writers, into the
// folder through WriteSeed.
void WriteSeeds(const std::string& folder);

void WriteSeed(const std::string& folder, const std::string& name, const std::vector<char>& bytes);
void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes);

// The path of this process's scratch file of that name in the temporary folder; the file is
// removed when the program ends.
std::wstring ScratchPath(const std::string& name);
// Replaces the scratch file's content by the bytes; gives its path.
std::wstring WriteScratch(const std::string& name, const uint8_t* data, size_t size);
// The whole content of a file; empty when it cannot be read.
std::vector<char> ReadFileBytes(const std::wstring& path);

// A reader broke one of its promises: says which on stderr and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* promise);

} // namespace ZymFuzz
