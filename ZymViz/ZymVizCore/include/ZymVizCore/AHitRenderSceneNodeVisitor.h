// AHitRenderSceneNodeVisitor: draws selection records in colours that name what each pixel shows.
#pragma once

#include <ZymVizData/ASceneNodeVisitor.h>

namespace ZymCore
{

class ARenderContext;

// Only selection records are drawn: each record's picked entity through an AHitRenderEntityVisitor
// with the record's id, else its child records. Scene nodes are not its business: visiting one is
// asserted and draws nothing.
class AHitRenderSceneNodeVisitor : public ASceneNodeVisitor
{
public:
    explicit AHitRenderSceneNodeVisitor(ARenderContext& context) : m_Context(context) {}
    AHitRenderSceneNodeVisitor(const AHitRenderSceneNodeVisitor& other) = default;
    ~AHitRenderSceneNodeVisitor() override;

    void OnVisit(ASelectedNode* record) override;
    void OnVisit(ATopoSceneNode* node) override;
    void OnVisit(AGroupSceneNode* node) override;
    void OnVisit(AEntitySceneNode* node) override;
    void OnCustomVisit(ASceneNode* node) override;

private:
    ARenderContext& m_Context;
};

} // namespace ZymCore
