// AProceduralElement: the type element whose geometry a geometry script makes.
#pragma once

#include <ZymDataCore/ATopoShapeElement.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AReturnShapes;
class AScriptContent;

// Regenerating with the Geometry hint runs the geometry script through the script engine with an
// element script context over the element's parameters, and converts the returned shapes into one
// display entity. A stable element with a type GUID takes its result from the process-wide
// returned-shapes cache when the GUID is filed there, and otherwise files its own result there: from
// then on no script runs for that GUID, whatever changes to the script or the parameters follow.
// The XML form adds the element "AProceduralElement" holding m_GeomScriptContent; the returned
// shapes, the entity and the shapes are not saved. Copies share the script content and the
// returned shapes.
class AProceduralElement : public ATopoShapeElement
{
    ZYM_OBJECT(AProceduralElement, ATopoShapeElement)

public:
    AProceduralElement();
    AProceduralElement(const AProceduralElement& other);
    AProceduralElement& operator=(const AProceduralElement& other);
    ~AProceduralElement() override;

    // The generic element's parameters, then "Stable" (a visible bool in "FoundationGroup").
    void ListParameters(std::shared_ptr<AParameterItemSet>& set) const override;
    // 6 (Geometry and Style) for one of the element's own parameters, else 0.
    unsigned int GetRegenHint(const std::shared_ptr<AParameterItem>& item) const override;
    // The annotation group of the returned shapes when it has a child, else none.
    std::shared_ptr<ASceneNode> GetAnnotationNode() override;
    // Gives the i-th child of the group node the style row of the i-th returned shape, for as many
    // children and shapes as there are. Nothing without returned shapes; a node that is not a group
    // asserts "Not Group Node !".
    void ApplyNodeStyle(const std::shared_ptr<ASceneNode>& node) override;

    // Never empty; the script is changed by changing the content object.
    const std::shared_ptr<AScriptContent>& GetGeometryScript() const { return m_GeomScriptContent; }
    // What the last run (or the cache) gave; empty after a failed run and before any.
    const std::shared_ptr<AReturnShapes>& GetReturnShapes() const { return m_pReturnShapes; }
    // The line of the failure the script did not handle that failed its last run (the engine's
    // m_RunFailure); empty after a run that did not fail so, and before any.
    const std::wstring& GetRunFailure() const { return m_RunFailure; }

protected:
    // Invalid content asserts "Geometry Script content is invalid!"; an engine run that fails logs
    // "Failed to run procedural element!" (level 2); a script that reports failure logs nothing.
    // All three give an empty entity and keep the shapes of the last successful run.
    std::shared_ptr<AEntity> CreateEntity(AModelContext& context) override;

private:
    std::shared_ptr<AScriptContent> m_GeomScriptContent;
    std::shared_ptr<AReturnShapes> m_pReturnShapes;
    std::wstring m_RunFailure;
};

} // namespace ZymCore
