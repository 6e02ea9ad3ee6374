// ASimpleEntity: an entity holding exactly one sub-entity of one draw kind.
#pragma once

#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASubEntity.h>
#include <ZymVizData/DrawTrait.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <memory>

namespace ZymCore
{

// Header code shared by every library that builds, draws or picks entities; only the named classes
// derived from its instances (AMeshEntity ...) are made and filed. The item is shared.
template <class Trait> class ASimpleEntity : public AEntity
{
    ZYM_SCENE_SERIALIZE(AEntity)
public:
    typedef typename Trait::Item Item;

    ASimpleEntity() {}
    ASimpleEntity(const ASimpleEntity& other) = default;
    ASimpleEntity& operator=(const ASimpleEntity& other) = default;
    ~ASimpleEntity() override {}

    // Replaces the item; the entity's box becomes a copy of the item's box (a null item leaves it).
    void SetItem(const std::shared_ptr<Item>& item)
    {
        m_Item = item;
        if (item)
            m_BBox = item->GetBBox();
    }

    // Nothing when the filter lacks the trait's bit or there is no item; otherwise what the visitor
    // returns for the item.
    bool Visit(AEntityVisitor& visitor) override
    {
        if ((visitor.GetFilter() & Trait::Filter) == 0 || !m_Item)
            return true;
        return Trait::Visit(visitor, m_Item);
    }

private:
    std::shared_ptr<Item> m_Item;
};

// The base part, then the item as one reference through the "ASubEntity" collector; on reading the
// item is what comes back, empty when it is null or of another kind.
template <class Trait> void ASimpleEntity<Trait>::Serialize(ASceneSerializeContext& context)
{
    AEntity::Serialize(context);
    context.Reference<ASubEntity>(m_Item);
}

} // namespace ZymCore
