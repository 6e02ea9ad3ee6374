// The shape handle: shared holders, null handles, kinds and bounding boxes.
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include "GeomTestUtil.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

using namespace ZymCore;
using namespace GeomTest;

namespace
{

TopoDS_Shape Box(double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
}

// A unit square on the XY plane, since a default gp_Pln is the plane through the origin with
// normal Z. Its kind differs from that of Box(), so a test can tell which of the two a handle
// holds.
TopoDS_Shape Face()
{
    return BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape();
}

} // namespace

// The tolerance of 0.0 demands the exact unit box, not one widened by a gap.
TEST(TopoShape, DefaultHandleIsNullWithTheUnitBox)
{
    ATopoShape handle;
    EXPECT_TRUE(handle.IsNull());
    EXPECT_EQ(handle.GetShapeType(), TOPO_SHAPE);
    EXPECT_TRUE(BoxNear(handle.GetBBox(), AMath::Vector3::ZERO, AMath::Vector3::UNIT_SCALE, 0.0));
}

TEST(TopoShape, CopiesShareOneHolder)
{
    auto first = std::make_shared<ATopoShape>();
    ATopoShape copy(*first);
    ATopoShapeImpl::SetShape(&copy, Face());
    ASSERT_FALSE(first->IsNull());
    EXPECT_EQ(first->GetShapeType(), TOPO_FACE);

    // Assignment joins the other holder and leaves the previous one to its other sharers.
    ATopoShape other;
    // Joins the holder of other before the assignment below, so that the abandoned holder can
    // still be inspected afterwards.
    ATopoShape oldSharer(other);
    other = copy;
    ATopoShapeImpl::SetShape(&other, Box(1, 1, 1));
    EXPECT_EQ(first->GetShapeType(), TOPO_SOLID);
    // Still null, so neither the assignment nor the later SetShape wrote into the holder that
    // other had left.
    EXPECT_TRUE(oldSharer.IsNull());
}

TEST(TopoShape, SelfAssignmentKeepsTheShape)
{
    ATopoShape handle;
    ATopoShapeImpl::SetShape(&handle, Box(1, 2, 3));
    ATopoShape& alias = handle;
    // An assignment that let go of its own holder before taking the source's would lose the box
    // here.
    handle = alias;
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(handle.GetShapeType(), TOPO_SOLID);
    EXPECT_TRUE(BoxNear(handle.GetBBox(), AMath::Vector3(0, 0, 0), AMath::Vector3(1, 2, 3), 1e-6));
}

TEST(TopoShape, KindsFollowTheKernelNumbering)
{
    ATopoShape handle;
    ATopoShapeImpl::SetShape(&handle, Box(1, 1, 1));
    // Plain numbers instead of the enumerators: reordering the TOPO_ constants would still satisfy
    // a comparison with TOPO_SOLID, but not this one.
    EXPECT_EQ(handle.GetShapeType(), 2);
    ATopoShapeImpl::SetShape(&handle, Face());
    EXPECT_EQ(handle.GetShapeType(), 4);
}

TEST(TopoShape, BoxOfASolidIsWidenedByTheToleranceGapOnly)
{
    ATopoShape handle;
    ATopoShapeImpl::SetShape(&handle, Box(10, 20, 30));
    const AMath::AxisAlignedBox box = handle.GetBBox();
    EXPECT_TRUE(BoxNear(box, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30), 1e-6));
    // The strict comparisons need some widening, while the check above caps it at 1e-6.
    EXPECT_LT(box.getMinimum().x, 0.0);
    EXPECT_GT(box.getMaximum().z, 30.0);
}

TEST(TopoShape, EmptyCompoundIsACompoundWithTheUnitBox)
{
    TopoDS_Compound compound;
    // Until MakeCompound runs, the TopoDS_Compound has no underlying shape and is itself null.
    BRep_Builder().MakeCompound(compound);
    ATopoShape handle;
    ATopoShapeImpl::SetShape(&handle, compound);
    EXPECT_FALSE(handle.IsNull());
    EXPECT_EQ(handle.GetShapeType(), TOPO_COMPOUND);
    // Not null, yet without geometry to measure, so the box is the same exact unit box that a null
    // handle gives.
    EXPECT_TRUE(BoxNear(handle.GetBBox(), AMath::Vector3::ZERO, AMath::Vector3::UNIT_SCALE, 0.0));
}

TEST(TopoShape, ShapeReferenceOutlivesTheOtherHandles)
{
    auto keeper = std::make_shared<ATopoShape>();
    TopoDS_Shape* shape = nullptr;
    {
        auto creator = std::make_shared<ATopoShape>();
        ATopoShapeImpl::SetShape(creator.get(), Box(1, 1, 1));
        *keeper = *creator;
        // Points into the holder, not at a copy. It stays valid after the block because keeper
        // joined that holder before creator was destroyed.
        shape = &ATopoShapeImpl::GetShape(creator.get());
    }
    ASSERT_FALSE(shape->IsNull());
    // A write through the reference is what every sharing handle sees.
    *shape = Face();
    EXPECT_EQ(keeper->GetShapeType(), TOPO_FACE);
    ATopoShapeImpl holder(*shape);
    // IsSame compares the underlying shape and its location and ignores orientation.
    EXPECT_TRUE(static_cast<TopoDS_Shape&>(holder).IsSame(*shape));
}
