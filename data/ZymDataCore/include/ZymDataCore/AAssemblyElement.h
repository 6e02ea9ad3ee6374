// AAssemblyElement: a group of instance elements, arranged by an optional assembly script, shown as one group
// node.
#pragma once

#include <ZymDataCore/ASceneNodeElement.h>

#include <memory>
#include <set>

namespace ZymCore
{

class AScriptContent;

// The script content is never null; copies share it and the cached node, and copy the id set. The
// assembly reports no relations: the instances it groups stay ordinary document elements.
class AAssemblyElement : public ASceneNodeElement
{
    ZYM_OBJECT(AAssemblyElement, ASceneNodeElement)

public:
    AAssemblyElement();
    AAssemblyElement(const AAssemblyElement& other);
    AAssemblyElement& operator=(const AAssemblyElement& other);
    ~AAssemblyElement() override;

    // 6 (geometry and style) for a parameter of the element's own set, else 0.
    unsigned int GetRegenHint(const std::shared_ptr<AParameterItem>& item) const override;
    void Regenerate(unsigned int hints) override;
    // The instance ids follow the map; ids the map lacks are dropped. Never throws.
    void RemapElementId(const std::map<AObjectId, AObjectId>& idMap) override;

    void AddInstance(AObjectId id) { m_InstanceIds.insert(id); }
    const std::set<AObjectId>& GetInstanceIds() const { return m_InstanceIds; }
    const std::shared_ptr<AScriptContent>& GetGeometryScript() const { return m_CreateScript; }

protected:
    // No ids: an empty pointer, and no script runs. Otherwise the instances in ascending id order
    // (missing ones asserted "pInstanceElem is NULL!" and skipped) are handed to the valid script,
    // whose failure (an exception out of the engine included) is logged "Faild to run assembly
    // script!" at level 2, and their group nodes are
    // gathered into a new group, whatever the script's result.
    std::shared_ptr<ASceneNode> CreateSceneNode(AModelContext& context) override;

private:
    std::shared_ptr<AScriptContent> m_CreateScript;
    std::set<AObjectId> m_InstanceIds;
};

} // namespace ZymCore
