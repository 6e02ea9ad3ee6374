// ASceneSerializeCollector: one fresh collector per registered family for each stream.
#include <ZymVizData/ASceneSerializeCollector.h>

#include <ZymVizData/AScenePtrCollectorFactory.h>

namespace ZymCore
{

// Begin fills a map with a new collector from each non-null factory entry and resets the last key;
// End releases them, so nothing collected in one stream is looked up in the next.
AScenePtrCollector::~AScenePtrCollector() {}

void ASceneSerializeCollector::Begin()
{
    m_LastKey = 0;
    const AScenePtrCollectorFactory& factory = TSingleton<AScenePtrCollectorFactory>::Instance();
    for (const auto& entry : factory)
    {
        if (entry.second)
            m_Collectors[entry.first] = std::shared_ptr<AScenePtrCollector>(entry.second->Create());
    }
}

void ASceneSerializeCollector::End()
{
    m_Collectors.clear();
}

} // namespace ZymCore
