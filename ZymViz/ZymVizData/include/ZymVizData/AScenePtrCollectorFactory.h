// AScenePtrCollectorFactory: the process-wide registry of pointer-collector creators by family name.
#pragma once

#include <ZymCoreData/TObjectCreatorBase.h>
#include <ZymCoreData/TObjectFactory.h>
#include <ZymCoreService/TSingleton.h>
#include <ZymVizData/AScenePtrCollector.h>

#include <string>

namespace ZymCore
{

// The one instance is TSingleton<AScenePtrCollectorFactory>::Instance(), instantiated in ZymVizData.
// Each family of shared scene objects files one creator under its family class's class-id string
// while its library loads; every scene stream makes one fresh collector from each creator.
class AScenePtrCollectorFactory : public TObjectFactory<std::wstring, TObjectCreatorBase<AScenePtrCollector>>,
                                  public TSingleton<AScenePtrCollectorFactory>
{
public:
    AScenePtrCollectorFactory() {}
    AScenePtrCollectorFactory(const AScenePtrCollectorFactory& other) : TObjectFactory(other), TSingleton() {}
    AScenePtrCollectorFactory& operator=(const AScenePtrCollectorFactory& other)
    {
        TObjectFactory::operator=(other);
        return *this;
    }
    virtual ~AScenePtrCollectorFactory();
};

extern template class TSingleton<AScenePtrCollectorFactory>;

} // namespace ZymCore
