// ATopoShape: the shared handle, its kind and bounding box, and MakeTopoShape.
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include "MakeTopoShape.h"

#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/AShapeOccurrences.h>

#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ZymCore
{

namespace
{

// Where the kernel puts the faces of a box open in a direction (geometry without end).
const double kUnbounded = 1e100;

// The box of a shape that has no geometry to bound.
AMath::AxisAlignedBox UnitBox()
{
    return AMath::AxisAlignedBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_SCALE);
}

// A shape of at most this many occurrences of sub-shapes is bounded by the kernel in one call; a larger
// one is bounded a part of about this size at a time, with the budget in force asked between two.
constexpr std::uint64_t kOccurrencesAtOnce = 4096;

// Adds the shape's box to `box` as BRepBndLib::Add does, a part at a time: the parts are the
// occurrences of at most kOccurrencesAtOnce below a compound, solid, shell or wire that has more, each
// handed to the kernel in a compound of its own, so that each is explored as it is in the whole shape
// (faces and edges are never split). A container placed again where it was is walked once. False, with
// the box unfinished, once a budget in force is spent.
bool AddInParts(const TopoDS_Shape& shape, Bnd_Box& box, AShapeOccurrences& occurrences)
{
    BRep_Builder builder;
    TopTools_MapOfShape walked;
    std::uint64_t sinceAsked = 0;
    std::vector<TopoDS_Shape> pending{shape};
    while (!pending.empty())
    {
        const TopoDS_Shape s = pending.back();
        pending.pop_back();
        const std::uint64_t count = occurrences.Of(s);
        const TopAbs_ShapeEnum kind = s.ShapeType();
        const bool container = kind == TopAbs_COMPOUND || kind == TopAbs_COMPSOLID || kind == TopAbs_SOLID ||
                               kind == TopAbs_SHELL || kind == TopAbs_WIRE;
        if (container && count > kOccurrencesAtOnce)
        {
            if (!walked.Add(s))
                continue;
            for (TopoDS_Iterator child(s); child.More(); child.Next())
                pending.push_back(child.Value());
            sinceAsked += std::uint64_t(s.NbChildren()) + 1;
        }
        else
        {
            TopoDS_Compound part;
            builder.MakeCompound(part);
            builder.Add(part, s);
            BRepBndLib::Add(part, box);
            sinceAsked += count;
        }
        if (sinceAsked >= kOccurrencesAtOnce)
        {
            sinceAsked = 0;
            if (AKernelBudget::Interrupted())
                return false;
        }
    }
    return true;
}

} // namespace

ATopoShape::ATopoShape() : m_Impl(std::make_shared<ATopoShapeImpl>()) {}

ATopoShape::ATopoShape(const ATopoShape& other) : m_Impl(other.m_Impl) {}

ATopoShape& ATopoShape::operator=(const ATopoShape& other)
{
    m_Impl = other.m_Impl;
    return *this;
}

ATopoShape::~ATopoShape() {}

bool ATopoShape::IsNull() const
{
    return m_Impl->GetShape().IsNull();
}

namespace
{
// Compounds are walked without recursion, so that a deep nest of them takes no stack, and each shared
// one once; the walk ends at the first shape of another kind.
bool HoldsOnlyCompounds(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> pending{shape};
    TopTools_MapOfShape seen;
    while (!pending.empty())
    {
        const TopoDS_Shape next = pending.back();
        pending.pop_back();
        if (next.ShapeType() != TopAbs_COMPOUND && next.ShapeType() != TopAbs_COMPSOLID)
            return false;
        if (!seen.Add(next.Located(TopLoc_Location())))
            continue;
        for (TopoDS_Iterator child(next); child.More(); child.Next())
            pending.push_back(child.Value());
    }
    return true;
}
} // namespace

bool ATopoShape::IsEmpty() const
{
    const TopoDS_Shape& shape = m_Impl->GetShape();
    return !shape.IsNull() && HoldsOnlyCompounds(shape);
}

TopoShapeType ATopoShape::GetShapeType() const
{
    const TopoDS_Shape& shape = m_Impl->GetShape();
    if (shape.IsNull())
        return TOPO_SHAPE;
    return static_cast<TopoShapeType>(shape.ShapeType());
}

bool ATopoShape::KernelBox(double corner[6]) const
{
    try
    {
        Bnd_Box box;
        const TopoDS_Shape& shape = m_Impl->GetShape();
        AShapeOccurrences occurrences;
        if (!AKernelBudget::Current() || shape.IsNull() || occurrences.Of(shape) <= kOccurrencesAtOnce)
            BRepBndLib::Add(shape, box);
        else if (!AddInParts(shape, box, occurrences))
            return false;
        box.Get(corner[0], corner[1], corner[2], corner[3], corner[4], corner[5]);
        return true;
    }
    catch (...)
    {
        // A void box (no shape, or nothing with geometry) makes the kernel raise.
        return false;
    }
}

AMath::AxisAlignedBox ATopoShape::GetBBox() const
{
    double corner[6];
    if (!KernelBox(corner))
        return UnitBox();
    for (double& value : corner)
    {
        // Geometry at NaN, or past the range of a double, has no place: no finite box holds it.
        if (!std::isfinite(value))
            return AMath::AxisAlignedBox::BOX_INFINITE;
        // Geometry far beyond what anything shows reaches as far as an unbounded box does.
        value = std::max(-kUnbounded, std::min(value, kUnbounded));
    }
    return AMath::AxisAlignedBox(AMath::Vector3(corner[0], corner[1], corner[2]),
                                 AMath::Vector3(corner[3], corner[4], corner[5]));
}

double ATopoShape::GetReach() const
{
    double corner[6];
    if (!KernelBox(corner))
        return 0.0;
    double reach = 0.0;
    for (const double value : corner)
    {
        if (!std::isfinite(value))
            return std::numeric_limits<double>::infinity();
        reach = std::max(reach, std::fabs(value));
    }
    return reach;
}

std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
}

} // namespace ZymCore
