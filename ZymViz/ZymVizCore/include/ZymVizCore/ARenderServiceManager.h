// ARenderServiceManager: the process-wide registry of render services by name.
#pragma once

#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>
#include <ZymVizCore/ARenderService.h>

#include <memory>

namespace ZymCore
{

// A renderer plug-in files its service when it loads and removes it by name when it unloads; the
// registry shares ownership of what is filed. Names compare case-sensitively.
class ARenderServiceManager : public TSingleton<ARenderServiceManager>,
                              public TObjectPtrManager<std::shared_ptr<ARenderService>>
{
public:
    virtual ~ARenderServiceManager();
};

extern template class TSingleton<ARenderServiceManager>;

} // namespace ZymCore
