// AScriptServiceManager: the process-wide registry of script services by language name.
#pragma once

#include <ZymCoreData/AScriptService.h>
#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>

#include <memory>

namespace ZymCore
{

// A script plug-in files its service with AddObject when it loads and removes it by name with
// RemoveObject when it unloads. Names compare case-sensitively.
class AScriptServiceManager : public TObjectPtrManager<std::shared_ptr<AScriptService>>,
                              public TSingleton<AScriptServiceManager>
{
public:
    virtual ~AScriptServiceManager() {}
};

extern template class TSingleton<AScriptServiceManager>;

} // namespace ZymCore
