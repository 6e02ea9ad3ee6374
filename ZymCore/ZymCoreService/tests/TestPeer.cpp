// A library other than the service library that reports through the log event and Assert.
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>

#ifdef ZYM_TEST_PLUGIN
#define ZYM_PEER_ENTRY(name) extern "C" __attribute__((visibility("default"))) void Plugin##name
#else
#define ZYM_PEER_ENTRY(name) extern "C" __attribute__((visibility("default"))) void Peer##name
#endif

ZYM_PEER_ENTRY(Report)(const wchar_t* logMessage, const char* assertMessage)
{
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, logMessage).Raise();
    ZymCore::AcAssert::Assert(false, std::string(assertMessage), __FILE__, __LINE__);
}

ZYM_PEER_ENTRY(LogAddress)(const void** address)
{
    *address = &ZymCore::ALog::Instance();
}
