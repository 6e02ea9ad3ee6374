// AReturnShapesCache: the process-wide results of geometry scripts, shared by type GUID.
#pragma once

#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>
#include <ZymDataCore/AReturnShapes.h>

#include <memory>

namespace ZymCore
{

// Stable procedural elements of one type GUID file the first result under that GUID and take it
// from here afterwards, without running their script. Nothing removes an entry but an explicit
// RemoveObject or Clear; entries live until the process ends.
class AReturnShapesCache : public TObjectPtrManager<std::shared_ptr<AReturnShapes>>,
                           public TSingleton<AReturnShapesCache>
{
public:
    AReturnShapesCache() {}
    virtual ~AReturnShapesCache() {}
};

extern template class TSingleton<AReturnShapesCache>;

} // namespace ZymCore
