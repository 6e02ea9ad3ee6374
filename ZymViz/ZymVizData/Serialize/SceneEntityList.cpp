// SceneEntityList: entity lists through the "AEntity" collector.
#include <ZymVizData/SceneEntityList.h>

#include <ZymVizData/AEntity.h>
#include <ZymVizData/TScenePtrCollector.h>

namespace ZymCore
{

// Passes entity lists to the context's reference lists with AEntity as the family; writer and
// reader must name the same one to find the same collector.
void WriteEntityList(const std::list<std::shared_ptr<AEntity>>& entities, ASceneSerializeContext& context)
{
    context.WriteReferenceList<AEntity>(entities);
}

void ReadEntityList(std::list<std::shared_ptr<AEntity>>& entities, ASceneSerializeContext& context)
{
    context.ReadReferenceList<AEntity>(entities);
}

} // namespace ZymCore
