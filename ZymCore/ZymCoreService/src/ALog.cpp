// ALog: the log file of this run, fed by the log event.
#include <ZymCoreService/ALog.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <boost/bind/bind.hpp>

#include <cerrno>
#include <codecvt>
#include <ctime>
#include <fcntl.h>
#include <locale>
#include <unistd.h>

namespace ZymCore
{

template class TSingleton<ALog>;

namespace
{

uint32_t TickCount()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

// Claims a log file name no other run holds: Zymora.<tick>.log, or the next free tick.
std::wstring ClaimLogFileName()
{
    const std::wstring folder = AFileUtil::tempDirectory();
    uint32_t tick = TickCount();
    for (int attempt = 0; attempt < 1000; ++attempt, ++tick)
    {
        const std::wstring name = folder + L"Zymora." + std::to_wstring(tick) + L".log";
        const int fd =
            ::open(AStringUtil::W2Utf8(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return name;
    }
    return folder + L"Zymora." + std::to_wstring(tick) + L".log";
}

std::wstring Sanitized(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
    {
        const unsigned long v = static_cast<unsigned int>(c);
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            c = 0xFFFD;
    }
    return out;
}

} // namespace

ALog::ALog()
{
    m_LogFileName = ClaimLogFileName();
    // UTF-8 whatever the global locale is, so no character can put the stream in a failed state.
    m_Stream.imbue(std::locale(std::locale(), new std::codecvt_utf8<wchar_t>));
    m_Stream.open(AStringUtil::W2Utf8(m_LogFileName).c_str(), std::ios::out | std::ios::trunc);
    m_EventHandle =
        ALogEvent::RegisterObserver(boost::bind(&ALog::OnLogEvent, this, boost::placeholders::_1));
}

ALog::~ALog()
{
    m_EventHandle.Disconnect();
    m_Stream.close();
}

void ALog::Output(const std::wstring& text)
{
    if (!m_Stream.is_open())
        return;
    m_Stream.clear();
    m_Stream << Sanitized(text) << L'\n';
    m_Stream.flush();
}

void ALog::Output(const std::string& text)
{
    Output(AStringUtil::a2w(text));
}

void ALog::endl()
{
    Instance().Output(std::wstring());
}

std::wofstream& ALog::GetStream()
{
    return m_Stream;
}

void ALog::OnLogEvent(ALogEvent& event)
{
    Output(event.GetMessage());
}

} // namespace ZymCore
