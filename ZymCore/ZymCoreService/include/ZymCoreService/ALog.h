// ALog: this run's plain-text log file, which records every log event as one line.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/TSingleton.h>

#include <fstream>
#include <string>

namespace ZymCore
{

// The file is <temporary folder>Zymora.<tick>.log, UTF-8 text, one line per message ending in
// '\n', with no level or time stamp. The tick is the milliseconds since boot; when a file of
// that name exists already (another process started in the same millisecond), the next free
// number is taken, so no run overwrites another run's log. A file that cannot be opened drops
// the text silently. Characters that are not Unicode scalar values are written as U+FFFD, so a
// line never stops the lines after it.
class ALog : public TSingleton<ALog>
{
public:
    ALog();
    ~ALog();

    void Output(const std::wstring& text);
    void Output(const std::string& text);

    // Ends the line composed through GetStream() and flushes.
    static void endl();
    std::wofstream& GetStream();
    const std::wstring& GetFileName() const { return m_LogFileName; }

    void OnLogEvent(ALogEvent& event);

private:
    std::wstring m_LogFileName;
    std::wofstream m_Stream;
    AEventHandle m_EventHandle;
};

extern template class TSingleton<ALog>;

} // namespace ZymCore
