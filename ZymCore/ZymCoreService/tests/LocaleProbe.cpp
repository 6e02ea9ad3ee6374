// Prints the locale the service library chose at load and how numbers are written and read under
// it, then logs a non-ASCII line. Output lines: the C library's LC_CTYPE and LC_NUMERIC, the decimal
// point of the user's own locale ("?" when it is not installed), printf's %g of 0.5, strtod of "0.5"
// printed again with %g, a wide stream in the global locale given 0.5 and 1000, the log file's path.
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AStringUtil.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <stdexcept>

int main()
{
    std::printf("%s\n", std::setlocale(LC_CTYPE, nullptr));
    std::printf("%s\n", std::setlocale(LC_NUMERIC, nullptr));
    try
    {
        std::printf("%c\n", std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
    }
    catch (const std::runtime_error&)
    {
        std::printf("?\n");
    }
    std::printf("%g\n", 0.5);
    std::printf("%g\n", std::strtod("0.5", nullptr));
    std::wostringstream stream;
    stream << 0.5 << L' ' << 1000;
    std::printf("%s\n", ZymCore::AStringUtil::W2Utf8(stream.str()).c_str());
    ZymCore::ALog& log = ZymCore::ALog::Instance();
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, L"Gr\u00FC\u00DFe").Raise();
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, L"next").Raise();
    std::printf("%s\n", ZymCore::AStringUtil::W2Utf8(log.GetFileName()).c_str());
    return 0;
}
