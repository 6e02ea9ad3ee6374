// SceneEntityList: a list of shared entities in the binary scene stream.
#pragma once

#include <list>
#include <memory>

namespace ZymCore
{

class AEntity;
class ASceneSerializeContext;

// An int32 count, then each entity as a reference through the "AEntity" collector.
void WriteEntityList(const std::list<std::shared_ptr<AEntity>>& entities, ASceneSerializeContext& context);
// Appends the entities read (the list is not emptied first); an entry that comes back empty is
// asserted "Failed to read item!" and left out.
void ReadEntityList(std::list<std::shared_ptr<AEntity>>& entities, ASceneSerializeContext& context);

} // namespace ZymCore
