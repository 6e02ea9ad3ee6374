// AcDebugOutput: developer lines on the process's standard output, under a banner.
#pragma once

#include <string>

namespace ZymCore
{

// The first Output of either overload writes the banner first; every Output writes its text, an
// end of line, and flushes. Wide text is written as UTF-8 and narrow text as it is, both as bytes
// on the standard output's descriptor, so neither depends on the C stream's orientation. Lines
// from several threads are not interleaved. A line that cannot be written (standard output is a
// closed pipe, say) is dropped: the write raises no SIGPIPE that could end the process, and the
// process's signal handling and the calling thread's signal mask stay as they were.
class AcDebugOutput
{
public:
    AcDebugOutput() {}
    ~AcDebugOutput() {}
    AcDebugOutput& operator=(const AcDebugOutput&) { return *this; }

    static void Output(const std::wstring& text);
    static void Output(const std::string& text);
};

} // namespace ZymCore
