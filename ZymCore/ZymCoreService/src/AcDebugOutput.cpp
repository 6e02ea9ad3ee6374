// AcDebugOutput: lines on the standard output as UTF-8 bytes, after a banner on first use.
#include <ZymCoreService/AcDebugOutput.h>

#include "FdWrite.h"

#include <ZymCoreStr/AStringUtil.h>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace ZymCore
{
namespace
{

const char* const kBanner = "************************************************************\n"
                            "*               Zymora Console v2010                       *\n"
                            "*               Zymora Component Designer developers       *\n"
                            "************************************************************\n";

std::mutex& OutputMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

void WriteBytes(const std::string& bytes)
{
    WriteAllToFd(STDOUT_FILENO, bytes.data(), bytes.size());
}

void WriteLine(const std::string& text)
{
    static bool s_Opened = false;
    std::lock_guard<std::mutex> lock(OutputMutex());
    // Text the program wrote through the C stream comes first.
    std::fflush(stdout);
    if (!s_Opened)
    {
        s_Opened = true;
        WriteBytes(kBanner);
    }
    WriteBytes(text + "\n");
}

} // namespace

void AcDebugOutput::Output(const std::wstring& text)
{
    WriteLine(AStringUtil::W2Utf8(text));
}

void AcDebugOutput::Output(const std::string& text)
{
    WriteLine(text);
}

} // namespace ZymCore
