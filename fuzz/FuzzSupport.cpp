// FuzzSupport: the seed-writing mode, the closed log, scratch files and failure reports of fuzz programs.
#include "FuzzSupport.h"

#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace ZymFuzz
{

namespace
{

// A set, so a name asked for on every run keeps one entry and the list does not grow with the
// number of inputs.
std::set<std::string>& ScratchFiles()
{
    static std::set<std::string> s_Files;
    return s_Files;
}

// Runs as an exit handler, thus after std::exit or a return from main but not after the std::abort
// in Fail. A listed path that was never written just makes std::remove fail, which is ignored.
void RemoveScratchFiles()
{
    for (const std::string& file : ScratchFiles())
        std::remove(file.c_str());
}

void WriteBytes(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    // Tested after close, so that a failed flush of buffered bytes counts as well as a failed open
    // or write.
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace

void WriteSeed(const std::string& folder, const std::string& name, const std::vector<char>& bytes)
{
    WriteBytes(folder + "/" + name, bytes.data(), bytes.size());
}

void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes)
{
    WriteBytes(folder + "/" + name, bytes.data(), bytes.size());
}

std::wstring ScratchPath(const std::string& name)
{
    // The process id keeps parallel fuzz processes apart: "input.stl" in process 42 becomes
    // "zymfuzz.42.input.stl".
    const std::string path = ZymCore::AStringUtil::W2Utf8(ZymCore::AFileUtil::tempDirectory()) + "zymfuzz." +
                             std::to_string(::getpid()) + "." + name;
    // Entries are never erased, so the set is empty only on the first call and the handler is
    // registered once. This call also constructs the static set before std::atexit, so the set is
    // destroyed after the handler has used it.
    if (ScratchFiles().empty())
        std::atexit(RemoveScratchFiles);
    ScratchFiles().insert(path);
    return ZymCore::AStringUtil::Utf82W(path);
}

std::wstring WriteScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::wstring path = ScratchPath(name);
    WriteBytes(ZymCore::AStringUtil::W2Utf8(path), reinterpret_cast<const char*>(data), size);
    return path;
}

std::vector<char> ReadFileBytes(const std::wstring& path)
{
    std::ifstream in(ZymCore::AStringUtil::W2Utf8(path), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const char* promise)
{
    std::fprintf(stderr, "==%d== broken promise: %s\n", static_cast<int>(::getpid()), promise);
    std::abort();
}

} // namespace ZymFuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char flag[] = "-write_seeds=";
    for (int i = 1; i < *argc; ++i)
    {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, flag, sizeof(flag) - 1) != 0)
            continue;
        // The array size counts the closing zero, so 13 characters are skipped: "-write_seeds=out"
        // gives "out".
        const std::string folder = arg + sizeof(flag) - 1;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
        {
            std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            std::exit(1);
        }
        ZymFuzz::WriteSeeds(folder);
        // A normal exit, so the scratch files used for the seeds are removed and no fuzzing
        // starts.
        std::exit(0);
    }
    ZymCore::ALog& log = ZymCore::TSingleton<ZymCore::ALog>::Instance();
    // Closed before the removal, since an unlinked file that is still open keeps its disk space.
    log.GetStream().close();
    std::remove(ZymCore::AStringUtil::W2Utf8(log.GetFileName()).c_str());
    return 0;
}
