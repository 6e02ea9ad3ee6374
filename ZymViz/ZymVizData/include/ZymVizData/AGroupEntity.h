// AGroupEntity: an entity made of child entities, shared with whoever else holds them.
#pragma once

#include <ZymVizData/AEntity.h>

#include <list>
#include <memory>

namespace ZymCore
{

class AGroupEntity : public AEntity
{
    ZYM_OBJECT_IDENTITY(AGroupEntity, AEntity)
    ZYM_SCENE_SERIALIZE(AEntity)
public:
    AGroupEntity() {}
    AGroupEntity(const AGroupEntity& other) = default;
    AGroupEntity& operator=(const AGroupEntity& other) = default;
    ~AGroupEntity() override;

    // Merges the child's box into the group's and appends the child; a null child is asserted and
    // not added.
    void AddEntity(const std::shared_ptr<AEntity>& entity);
    const std::list<std::shared_ptr<AEntity>>& GetAll() const { return m_Entities; }

    // Visits the children in order and stops at the first that returns false; the children apply
    // the filter.
    bool Visit(AEntityVisitor& visitor) override;

private:
    std::list<std::shared_ptr<AEntity>> m_Entities;
};

} // namespace ZymCore
