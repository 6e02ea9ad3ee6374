// AReturnShapes: what a geometry script hands back: shapes, a style row per shape, annotation nodes,
// and the display entity made from the shapes.
#pragma once

#include <ZymGeomCore/ATopoShape.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ANodeStyle.h>
#include <ZymVizData/ASceneNode.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// There is always one style row per shape, each of exactly four slots indexed by AStyleIndex (face
// style, line style, and two slots passed along unread), all empty when the shape is added. The
// annotation nodes are the children of a group node that exists from construction on. Copies copy
// the name, the shape list and the rows, and share the shapes, the styles, the entity and the
// annotation group. Closed once its run has ended, for scripts: the API then treats it as empty, so a
// script that kept it cannot change a result shown or cached since.
class AReturnShapes
{
public:
    typedef std::list<std::shared_ptr<ATopoShape>> ShapeList;
    typedef std::vector<std::shared_ptr<ANodeStyle>> StyleRow;

    AReturnShapes();
    AReturnShapes(const AReturnShapes& other);
    AReturnShapes& operator=(const AReturnShapes& other);
    ~AReturnShapes();

    // The index of the new shape. An empty pointer asserts "Shape is NULL!" and gives -1.
    int AddShape(const std::shared_ptr<ATopoShape>& shape);
    // An index outside the shapes asserts "Invalid Shape index!", a slot outside the four
    // "Invalid Style index!"; either changes nothing.
    void SetStyle(int index, AStyleIndex slot, const std::shared_ptr<ANodeStyle>& style);
    // Drops the shapes and their rows.
    void ClearShapes();
    int GetSize() const { return static_cast<int>(m_Shapes.size()); }
    const ShapeList& GetShapes() const { return m_Shapes; }
    const std::vector<StyleRow>& GetStyleData() const { return m_Styles; }
    // The row of a shape. An index outside the shapes asserts "Invalid Shape index!" and gives a
    // row of four empty slots.
    const StyleRow& GetStyles(int index) const;

    // An empty node asserts "SceneNode is NULL!" and is not added.
    void AddAnnotationNode(const std::shared_ptr<ASceneNode>& node);
    void ClearAnnotations();
    int GetAnnotationNodeCount() const { return m_pAnnotations->GetChildCount(); }
    const std::shared_ptr<AGroupSceneNode>& GetAnnotationNodes() const { return m_pAnnotations; }

    // The name is empty, or the type GUID the result is cached under.
    void SetName(const std::wstring& name) { m_Name = name; }
    const std::wstring& GetName() const { return m_Name; }
    void SetEntity(const std::shared_ptr<AEntity>& entity) { m_pEntity = entity; }
    std::shared_ptr<AEntity> GetEntity() const { return m_pEntity; }

    void CloseToScripts() { m_bClosedToScripts = true; }
    bool IsClosedToScripts() const { return m_bClosedToScripts; }

private:
    std::wstring m_Name;
    std::shared_ptr<AEntity> m_pEntity;
    ShapeList m_Shapes;
    std::vector<StyleRow> m_Styles;
    std::shared_ptr<AGroupSceneNode> m_pAnnotations;
    bool m_bClosedToScripts;
};

} // namespace ZymCore
