// AuDataUIResource: the one AuDllObject of the document UI's resource library.
#include "Resource/AuDataUIResource.h"

#include <ZymUICore/AuDllObject.h>

namespace ZymCore
{

ASwitchRes::ResourceHandle DataUIResourceHandle()
{
    static AuDllObject s_Library(L"ZymDataUIRes.dll");
    static const bool s_Loaded = s_Library.LoadLibraryW();
    (void)s_Loaded;
    return s_Library.GetHandle();
}

} // namespace ZymCore
