// ATopoShape: the handle through which every library holds one B-rep shape of the kernel.
#pragma once

#include <AMath/AxisAlignedBox.h>

#include <memory>

namespace ZymCore
{

class ATopoShapeImpl;

// The kinds of B-rep shape, numbered as the kernel numbers them. Callers compare them
// numerically: a kind up to TOPO_FACE can contain faces, one up to TOPO_EDGE edges.
enum TopoShapeType
{
    TOPO_COMPOUND = 0,
    TOPO_COMPSOLID = 1,
    TOPO_SOLID = 2,
    TOPO_SHELL = 3,
    TOPO_FACE = 4,
    TOPO_WIRE = 5,
    TOPO_EDGE = 6,
    TOPO_VERTEX = 7,
    // What a null handle reports: larger than every real kind, so it contains nothing.
    TOPO_SHAPE = 8
};

// Copies and assignments share one holder: a shape set through one handle is seen through all
// handles that share it. Kernel operations pass handles around as std::shared_ptr<ATopoShape>;
// an empty pointer means failure or no shape, while a non-empty one may still hold a null shape.
class ATopoShape
{
public:
    // A new holder with a null shape.
    ATopoShape();
    ATopoShape(const ATopoShape& other);
    ATopoShape& operator=(const ATopoShape& other);
    ~ATopoShape();

    // True when the held shape has no topology.
    bool IsNull() const;
    // True when the held shape is a compound (or compound solid) that holds no other kind of shape at
    // any depth: what a Boolean that removes everything gives. False for a null shape.
    bool IsEmpty() const;
    // The held shape's kind; TOPO_SHAPE for a null handle.
    TopoShapeType GetShapeType() const;
    // The kernel's bounding box of the shape, tolerance gap included; the finite unit box from
    // (0, 0, 0) to (1, 1, 1) when the shape has no geometry to bound. Geometry that no finite box
    // holds (a corner at NaN or past the range of a double) gives the infinite box, which nothing
    // shows, fits or measures: never a finite box. Geometry that reaches past the kernel's infinity,
    // 1e100, or has no end (an unbounded plane or line) is bounded there.
    AMath::AxisAlignedBox GetBBox() const;
    // How far the shape reaches: the largest size of a coordinate of the kernel's box as GetBBox
    // finds it, not bounded at 1e100; +infinity when no finite box holds the shape, 0 when it has no
    // geometry to bound (or a spent budget stopped the measure).
    double GetReach() const;

private:
    friend class ATopoShapeImpl;

    // The kernel's box as its six corner values (minimum x, y, z, then maximum); false when the shape
    // has no geometry to bound or a spent budget stopped the measure.
    bool KernelBox(double corner[6]) const;

    std::shared_ptr<ATopoShapeImpl> m_Impl; // never empty
};

} // namespace ZymCore
