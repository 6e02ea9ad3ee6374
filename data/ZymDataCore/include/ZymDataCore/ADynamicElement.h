// ADynamicElement: a geometry element built by a build manager from the element's own parameters.
#pragma once

#include <ZymDataCore/AGeometryElement.h>
#include <ZymGeomCore/ATopoShape.h>

#include <list>
#include <memory>

namespace ZymCore
{

class ABuildManager;

// A new element holds an empty build manager. The XML form adds the element "ADynamicElement"
// holding the pointer member m_BuildManager (left out while there is none); a manager read back has
// its builders' inputs resolved at once. The shapes of the last build are never saved. Copies copy
// the shape list and share the manager.
class ADynamicElement : public AGeometryElement
{
    ZYM_OBJECT(ADynamicElement, AGeometryElement)

public:
    typedef std::list<std::shared_ptr<ATopoShape>> ShapeList;

    ADynamicElement();
    ADynamicElement(const ADynamicElement& other);
    ADynamicElement& operator=(const ADynamicElement& other);
    ~ADynamicElement() override;

    // 2 (Geometry) for one of the element's own parameters, else 0 (also for the name).
    unsigned int GetRegenHint(const std::shared_ptr<AParameterItem>& item) const override;
    // Reports no relation.
    void GetRelations(ARelationContext& context) const override;

    const std::shared_ptr<ABuildManager>& GetBuildManager() const { return m_BuildManager; }
    void SetBuildManager(const std::shared_ptr<ABuildManager>& manager) { m_BuildManager = manager; }
    // The shapes of the last build that gave any.
    const ShapeList& GetShapes() const { return m_Shapes; }

protected:
    // Builds with the element's parameter set. No manager asserts "Build Manager is NULL!", a build
    // without shapes "Build Result is zero!"; a refused build gives nothing silently. One shape
    // gives its topology entity, several a group entity tagged by shape index.
    std::shared_ptr<AEntity> CreateEntity(AModelContext& context) override;

private:
    ShapeList m_Shapes;
    std::shared_ptr<ABuildManager> m_BuildManager;
};

} // namespace ZymCore
