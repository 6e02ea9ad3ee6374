// AShapeOccurrences: how many times sub-shapes occur in a kernel shape, counted without walking them.
#pragma once

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ZymCore
{

// A shape holds its sub-shapes by reference, so a compound of compounds may hold one sphere a hundred
// million times in a few kilobytes: a walk over the occurrences (TopExp_Explorer, TopExp::MapShapes,
// BRepBndLib) visits each. This counts them from the distinct sub-shapes, each visited once and its
// count kept, saturating at the largest value. Of(shape) with the kind TopAbs_SHAPE counts every
// occurrence, the shape's own included; with another kind, the occurrences of that kind that
// TopExp_Explorer(shape, kind) finds.
class AShapeOccurrences
{
public:
    explicit AShapeOccurrences(TopAbs_ShapeEnum kind = TopAbs_SHAPE) : m_Kind(kind) {}

    std::uint64_t Of(const TopoDS_Shape& shape)
    {
        if (shape.IsNull())
            return 0;
        if (const std::uint64_t* known = Known(shape))
            return *known;
        // Depth first without recursion: compounds nest as deep as a script makes them.
        std::vector<Frame> stack;
        stack.push_back(Start(shape));
        for (;;)
        {
            Frame& top = stack.back();
            if (top.child.More())
            {
                const TopoDS_Shape child = top.child.Value();
                top.child.Next();
                if (const std::uint64_t* known = Known(child))
                    top.count = Sum(top.count, *known);
                else
                    stack.push_back(Start(child));
                continue;
            }
            const std::uint64_t count = top.count;
            m_Counts.emplace(top.shape.TShape().get(), count);
            stack.pop_back();
            if (stack.empty())
                return count;
            stack.back().count = Sum(stack.back().count, count);
        }
    }

private:
    struct Frame
    {
        TopoDS_Shape shape;
        TopoDS_Iterator child; // the sub-shapes still to count
        std::uint64_t count;
    };

    // A shape of the kind counts once and is not entered, as the explorer finds it; one simpler than
    // the kind holds none.
    Frame Start(const TopoDS_Shape& shape) const
    {
        if (m_Kind == TopAbs_SHAPE)
            return {shape, TopoDS_Iterator(shape, false, false), 1};
        if (shape.ShapeType() == m_Kind)
            return {shape, TopoDS_Iterator(), 1};
        if (shape.ShapeType() > m_Kind)
            return {shape, TopoDS_Iterator(), 0};
        return {shape, TopoDS_Iterator(shape, false, false), 0};
    }

    const std::uint64_t* Known(const TopoDS_Shape& shape) const
    {
        const auto found = m_Counts.find(shape.TShape().get());
        return found == m_Counts.end() ? nullptr : &found->second;
    }
    static std::uint64_t Sum(std::uint64_t a, std::uint64_t b)
    {
        return b > UINT64_MAX - a ? UINT64_MAX : a + b;
    }

    TopAbs_ShapeEnum m_Kind;
    std::unordered_map<const TopoDS_TShape*, std::uint64_t> m_Counts;
};

} // namespace ZymCore
