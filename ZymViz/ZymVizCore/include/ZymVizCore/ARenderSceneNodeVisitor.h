// ARenderSceneNodeVisitor: draws scene nodes and selection records with their styles.
#pragma once

#include <ZymVizData/ANodeStyle.h>
#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/ASceneNodeVisitor.h>

#include <memory>

namespace ZymCore
{

class AEntity;
class AFaceStyle;
class ALineStyle;
class ARenderContext;

// The style slots are the styles in force: a node's own style wins over them, and a group puts its
// styles into them for its children only. Slot 0 starts as a default face style, slot 1 as a default
// line style. A style of the wrong kind in a node's slot counts as no style.
class ARenderSceneNodeVisitor : public ASceneNodeVisitor
{
public:
    explicit ARenderSceneNodeVisitor(ARenderContext* context);
    ARenderSceneNodeVisitor(const ARenderSceneNodeVisitor& other) = default;
    ARenderSceneNodeVisitor& operator=(const ARenderSceneNodeVisitor& other) = default;
    ~ARenderSceneNodeVisitor() override;

    // The picked entity of the record, else its child records, in the current colour.
    void OnVisit(ASelectedNode* record) override;
    // Faces and edges in the current colour, without styles.
    void OnVisit(ATopoSceneNode* node) override;
    void OnVisit(AGroupSceneNode* node) override;
    void OnVisit(AEntitySceneNode* node) override;
    // Stock nodes draw themselves; any other kind defined outside the scene data is asserted and skipped.
    void OnCustomVisit(ASceneNode* node) override;

    // An index outside the four slots is asserted; GetStyle then gives an empty style.
    void SetStyle(AStyleIndex index, const std::shared_ptr<ANodeStyle>& style);
    const std::shared_ptr<ANodeStyle>& GetStyle(AStyleIndex index) const;

private:
    void DrawFaces(AEntity& entity, AFaceStyle& style);
    void DrawEdges(AEntity& entity, const ALineStyle& style);

    static const int SlotCount = 4;
    ARenderContext* m_pContext;
    std::shared_ptr<ANodeStyle> m_Styles[SlotCount];
};

} // namespace ZymCore
