// Prints the process-wide locale the service library chose at load, then logs a non-ASCII line.
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AStringUtil.h>

#include <iostream>
#include <locale>

int main()
{
    std::cout << std::locale().name() << std::endl;
    ZymCore::ALog& log = ZymCore::ALog::Instance();
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, L"Gr\u00FC\u00DFe").Raise();
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, L"next").Raise();
    std::cout << ZymCore::AStringUtil::W2Utf8(log.GetFileName()) << std::endl;
    return 0;
}
