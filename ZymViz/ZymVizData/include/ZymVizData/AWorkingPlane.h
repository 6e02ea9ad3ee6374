// AWorkingPlane: the construction grid of a view: its extent, cell size and minor division.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Vector3.h>

namespace ZymCore
{

// The grid runs from the start to the end position in cells of the cell size, each divided into the
// inner cell count of minor cells. By default it spans -500..500 in x and y with 100-unit cells.
class AWorkingPlane
{
public:
    AWorkingPlane();
    AWorkingPlane(const AWorkingPlane& other) = default;
    AWorkingPlane& operator=(const AWorkingPlane& other) = default;

    void SetStartPos(const AMath::Vector3& start) { m_StartPos = start; }
    const AMath::Vector3& GetStartPos() const { return m_StartPos; }
    const AMath::Vector3& GetCellSize() const { return m_CellSize; }
    // Sets the cell size.
    void SetCellCount(const AMath::Vector3& cellSize) { m_CellSize = cellSize; }
    const AMath::Vector3& GetInnerCellCount() const { return m_InnerCellCount; }
    void SetInnerCellCount(const AMath::Vector3& count) { m_InnerCellCount = count; }
    void SetZoomFactor(float factor) { m_ZoomFactor = factor; }
    float GetZoomFactor() const { return m_ZoomFactor; }
    // Whether the render core widens the plane to the scene with AdjustPlane.
    void SetDynamicAdjust(bool adjust) { m_DynamicAdjust = adjust; }
    bool IsDynamicAdjust() const { return m_DynamicAdjust; }

    // Cells along each axis; an axis with a zero cell size has none.
    AMath::Vector3 GetCellCount() const;
    // The minor cell size along each axis; an axis with no minor division keeps the whole cell.
    AMath::Vector3 GetInnerCellSize() const;

    // Widens the plane in x and y so that it covers the box with 100 units to spare; it never
    // shrinks and its z stays. Null and infinite boxes leave the plane as it is.
    void AdjustPlane(const AMath::AxisAlignedBox& box);

private:
    AMath::Vector3 m_StartPos;
    AMath::Vector3 m_EndPos;
    AMath::Vector3 m_CellSize;
    AMath::Vector3 m_InnerCellCount;
    [[maybe_unused]] int m_Tag; // kept in the record; nothing reads it yet
    float m_ZoomFactor;
    bool m_DynamicAdjust;
};

} // namespace ZymCore
