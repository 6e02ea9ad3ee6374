// A child process of the console tests: writes lines through AcDebugOutput in the order its
// argument names.
#include <ZymCoreService/AcDebugOutput.h>

#include <cstdio>
#include <cwchar>
#include <string>

using namespace ZymCore;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string order = argv[1];
    if (order == "after-wide-stream")
    {
        std::fwide(stdout, 1);
        std::wprintf(L"from the wide stream\n");
    }
    if (order == "wide-first")
        AcDebugOutput::Output(std::wstring(L"zwei Gr\u00fc\u00dfe \u00e9t\u00e9"));
    AcDebugOutput::Output(std::string("eins"));
    AcDebugOutput::Output(std::wstring(L"zwei Gr\u00fc\u00dfe \u00e9t\u00e9"));
    AcDebugOutput::Output(std::string());
    AcDebugOutput::Output(std::string("drei"));
    return 0;
}
