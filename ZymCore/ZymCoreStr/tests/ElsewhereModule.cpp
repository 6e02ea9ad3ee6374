// A module built into a folder of its own that reports the program folder as a library sees it.
#include <ZymCoreStr/AFileUtil.h>

#include <string>

extern "C" __attribute__((visibility("default"))) void ElsewhereModuleDirectory(std::wstring* out)
{
    *out = ZymCore::AFileUtil::moduleDirectory();
}
