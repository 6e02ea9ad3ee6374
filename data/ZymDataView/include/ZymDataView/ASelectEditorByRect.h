// ASelectEditorByRect: selection by a rubber band: nodes whose whole box lies in the band are selected.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

#include <list>
#include <memory>

namespace ZymCore
{

class ARectangleWidget;
class ASceneManager;
class NodePrj2d;

// The window projections of the scene layer's node boxes are taken once, when the editor starts, so
// a band move costs eight comparisons per node. While the left button is held the band follows the
// cursor in node layer 1 and the pre-selection (selected layer 1) is every node whose eight projected
// corners all lie in the band, edges included, and whose element the document still holds. The
// release removes the band and makes the pre-selection the selection, whatever the modifier keys;
// no selection event is raised. Moves without a band only move the anchor and draw nothing.
class ASelectEditorByRect : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ASelectEditorByRect, AViewEditor)

public:
    typedef std::list<std::shared_ptr<NodePrj2d>> ProjectionList;

    ASelectEditorByRect();
    // The band is not taken out of node layer 1.
    ~ASelectEditorByRect() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;

    const ProjectionList& GetProjections() const { return m_Projections; }
    const std::shared_ptr<ARectangleWidget>& GetBand() const { return m_pBand; }
    bool IsDragging() const { return m_Dragging; }

protected:
    // Projects the scene layer's nodes with finite boxes, visible or not.
    int OnStart() override;

private:
    // Selected layer 1 becomes the nodes inside the band from the anchor to (x, y).
    void PreSelectInside(double x, double y);

    ProjectionList m_Projections;
    std::shared_ptr<ARectangleWidget> m_pBand;
    bool m_Dragging;
    ASceneManager* m_pSceneManager;
};

} // namespace ZymCore
