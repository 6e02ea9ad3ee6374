// AWorkingPlane: the grid's defaults, its cell counts and its widening to the scene.
#include <ZymVizData/AWorkingPlane.h>

namespace ZymCore
{

namespace
{

const double kMargin = 100.0;

} // namespace

AWorkingPlane::AWorkingPlane()
    : m_StartPos(-500.0, -500.0, -0.0), m_EndPos(500.0, 500.0, 0.0), m_CellSize(100.0, 100.0, 1.0),
      m_InnerCellCount(5.0, 5.0, 1.0), m_Tag(0), m_ZoomFactor(1.0f), m_DynamicAdjust(true)
{
}

AMath::Vector3 AWorkingPlane::GetCellCount() const
{
    AMath::Vector3 count;
    for (int i = 0; i < 3; ++i)
        count[i] = m_CellSize[i] != 0.0 ? (m_EndPos[i] - m_StartPos[i]) / m_CellSize[i] : 0.0;
    return count;
}

AMath::Vector3 AWorkingPlane::GetInnerCellSize() const
{
    // A grid drawn in steps of a zero minor cell would never end.
    AMath::Vector3 size = m_CellSize;
    for (int i = 0; i < 3; ++i)
        if (m_InnerCellCount[i] > 0.0)
            size[i] /= m_InnerCellCount[i];
    return size;
}

void AWorkingPlane::AdjustPlane(const AMath::AxisAlignedBox& box)
{
    if (!box.isFinite())
        return;
    const AMath::Vector3& lo = box.getMinimum();
    const AMath::Vector3& hi = box.getMaximum();
    if (m_EndPos.x < hi.x)
        m_EndPos.x = hi.x + kMargin;
    if (m_EndPos.y < hi.y)
        m_EndPos.y = hi.y + kMargin;
    if (m_StartPos.x > lo.x)
        m_StartPos.x = lo.x - kMargin;
    if (m_StartPos.y > lo.y)
        m_StartPos.y = lo.y - kMargin;
}

} // namespace ZymCore
