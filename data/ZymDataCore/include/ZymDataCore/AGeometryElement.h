// AGeometryElement: the base of type elements whose geometry is shown as a cached display entity.
#pragma once

#include <ZymDataCore/ATypeElement.h>

#include <memory>

namespace ZymCore
{

class AEntity;
class AModelContext;
class ASceneNode;

// The entity is made on demand by CreateEntity and kept until the next regeneration with the
// Geometry hint; it is never saved, so a loaded element rebuilds it when the document regenerates.
// The XML form adds the empty element "AGeometryElement". Copies share the cached entity.
class AGeometryElement : public ATypeElement
{
    ZYM_OBJECT(AGeometryElement, ATypeElement)

public:
    AGeometryElement();
    AGeometryElement(const AGeometryElement& other);
    AGeometryElement& operator=(const AGeometryElement& other);
    ~AGeometryElement() override;

    // The cached entity, made first when the cache is empty; an empty result stays uncached, so the
    // next call tries again. After a regeneration that made no entity it does not: what failed is
    // tried again at the next regeneration, not by each instance that asks (one run, one report).
    const std::shared_ptr<AEntity>& GetEntity(AModelContext& context);
    // Whether the last regeneration made no entity (the failure was reported where it happened).
    bool RegenMadeNothing() const { return m_bRegenMadeNothing; }
    // With the Geometry bit (2) the entity is made anew and replaces the cache, also when the new
    // one is empty; without it nothing happens.
    void Regenerate(unsigned int hints) override;

    // The scene node of the annotations the element's instances show; none here.
    virtual std::shared_ptr<ASceneNode> GetAnnotationNode();
    // Styles the node an instance built for the element's entity; nothing here.
    virtual void ApplyNodeStyle(const std::shared_ptr<ASceneNode>& node);

protected:
    virtual std::shared_ptr<AEntity> CreateEntity(AModelContext& context) = 0;

private:
    std::shared_ptr<AEntity> m_pEntity;
    // Set by a regeneration that made no entity; cleared when the cache is filled.
    bool m_bRegenMadeNothing;
};

} // namespace ZymCore
