// AListEntity: an entity holding any number of sub-entities of one draw kind.
#pragma once

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASubEntity.h>
#include <ZymVizData/DrawTrait.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <list>
#include <memory>

namespace ZymCore
{

// Header code shared by every library that builds, draws or picks entities; only the named classes
// derived from its instances (AMeshListEntity ...) are made and filed. The items are shared.
template <class Trait> class AListEntity : public AEntity
{
    ZYM_SCENE_SERIALIZE(AEntity)
public:
    typedef typename Trait::Item Item;
    typedef std::list<std::shared_ptr<Item>> ItemList;

    AListEntity() {}
    AListEntity(const AListEntity& other) = default;
    AListEntity& operator=(const AListEntity& other) = default;
    ~AListEntity() override {}

    // Appends the item and merges its box into the entity's; a null item is asserted and not added.
    void AddItem(const std::shared_ptr<Item>& item)
    {
        if (!AcAssert::Assert(item != nullptr, "Item is NULL!", __FILE__, __LINE__))
            return;
        m_Items.push_back(item);
        m_BBox.merge(item->GetBBox());
    }

    // Callers may fill or replace the list; the entity's box is not touched by that.
    ItemList& GetItems() { return m_Items; }
    const ItemList& GetItems() const { return m_Items; }

    // Nothing when the filter lacks the trait's bit; otherwise every item in order until one visit
    // returns false, which is returned. Null items are passed over.
    bool Visit(AEntityVisitor& visitor) override
    {
        if ((visitor.GetFilter() & Trait::Filter) == 0)
            return true;
        for (const std::shared_ptr<Item>& item : m_Items)
        {
            if (item && !Trait::Visit(visitor, item))
                return false;
        }
        return true;
    }

private:
    ItemList m_Items;
};

// The base part, then the items through the "ASubEntity" collector; an item read back that is not of
// the trait's kind is asserted "Failed to read item!" and left out. The box is the one stored.
template <class Trait> void AListEntity<Trait>::Serialize(ASceneSerializeContext& context)
{
    AEntity::Serialize(context);
    context.ReferenceList<ASubEntity>(m_Items);
}

} // namespace ZymCore
