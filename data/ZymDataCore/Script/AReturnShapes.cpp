// AReturnShapes: the shapes, style rows and annotation nodes of one geometry script run.
#include <ZymDataCore/AReturnShapes.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

// Collects what a script run returns: shapes, a row of styles for each shape, and a group node of
// annotations. Shapes and style rows are parallel lists joined by index, so they grow together in
// AddShape and are emptied together in ClearShapes, while annotations are cleared separately.
AReturnShapes::AReturnShapes()
    : m_pAnnotations(std::make_shared<AGroupSceneNode>()), m_bClosedToScripts(false)
{
}

// Member-wise: the copy gets its own lists but shares the annotation group, so annotations added
// to or cleared from one show in the other.
AReturnShapes::AReturnShapes(const AReturnShapes& other) = default;

AReturnShapes& AReturnShapes::operator=(const AReturnShapes& other) = default;

AReturnShapes::~AReturnShapes() {}

// Returns the index that SetStyle and GetStyles take: 0 for the first shape, 1 for the second, and
// -1 for a null shape, which adds nothing.
int AReturnShapes::AddShape(const std::shared_ptr<ATopoShape>& shape)
{
    if (!AcAssert::Assert(static_cast<bool>(shape), "Shape is NULL!", __FILE__, __LINE__))
        return -1;
    m_Shapes.push_back(shape);
    m_Styles.push_back(StyleRow(ASceneNode::StyleCount));
    return GetSize() - 1;
}

void AReturnShapes::SetStyle(int index, AStyleIndex slot, const std::shared_ptr<ANodeStyle>& style)
{
    if (!AcAssert::Assert(index >= 0 && index < GetSize(), "Invalid Shape index!", __FILE__, __LINE__))
        return;
    const int slotIndex = static_cast<int>(slot);
    if (!AcAssert::Assert(slotIndex >= 0 && slotIndex < ASceneNode::StyleCount, "Invalid Style index!",
                          __FILE__, __LINE__))
        return;
    m_Styles[index][slotIndex] = style;
}

const AReturnShapes::StyleRow& AReturnShapes::GetStyles(int index) const
{
    // Static because the method returns a reference, which must stay valid after a refused index.
    static const StyleRow s_EmptyRow(ASceneNode::StyleCount);
    if (!AcAssert::Assert(index >= 0 && index < GetSize(), "Invalid Shape index!", __FILE__, __LINE__))
        return s_EmptyRow;
    return m_Styles[index];
}

void AReturnShapes::ClearShapes()
{
    m_Shapes.clear();
    m_Styles.clear();
}

void AReturnShapes::AddAnnotationNode(const std::shared_ptr<ASceneNode>& node)
{
    m_pAnnotations->AddChildNode(node);
}

void AReturnShapes::ClearAnnotations()
{
    m_pAnnotations->ClearChildren();
}

} // namespace ZymCore
