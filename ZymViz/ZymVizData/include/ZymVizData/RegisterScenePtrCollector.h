// RegisterScenePtrCollector: files the pointer collector of one family of scene objects while its
// library loads.
#pragma once

#include <ZymCoreData/TObjectCreator.h>
#include <ZymVizData/AScenePtrCollectorFactory.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <memory>

namespace ZymCore
{

// T is the family's base class; the collector is filed under T's class-id string. A taken name
// keeps its first collector.
template <class T> class RegisterScenePtrCollector
{
public:
    RegisterScenePtrCollector()
    {
        typedef TScenePtrCollector<std::shared_ptr<T>> Collector;
        std::shared_ptr<TObjectCreatorBase<AScenePtrCollector>> creator(
            new TObjectCreator<Collector, TObjectCreatorBase<AScenePtrCollector>>());
        TSingleton<AScenePtrCollectorFactory>::Instance().RegisterObject(T::GetClassId().GetName(), creator);
    }
};

} // namespace ZymCore
