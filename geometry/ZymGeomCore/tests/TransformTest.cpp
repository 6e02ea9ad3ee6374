// The shape transforms: the copies, the refused inputs, and the in-place forms on a shared handle.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include "GeomTestUtil.h"

#include <AMath/Math.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Quaternion.h>

#include <functional>
#include <limits>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Matrix4;
using AMath::Quaternion;
using AMath::Vector3;

namespace
{

// NaN compares false with everything, itself included, so a check such as x == 0 lets it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The angle is in radians, whereas the axis form of AFeatureTools::Rotation takes degrees.
const Quaternion kQuarterAboutZ(AMath::Math::HALF_PI, Z);

// Every transform starts from this box.
const Vector3 kMin(1, 0, 0), kMax(2, 2, 3);
// The sides are 1, 2 and 3 long and x starts at 1, so swapped axes, a wrong sign or a wrong centre
// show up in the bounding box.
ShapePtr Brick()
{
    return BoxBetween(kMin, kMax);
}

// A matrix whose upper 3 x 3 block is the given one and whose fourth column is the translation.
Matrix4 WithBlock(const AMath::Matrix3& block, const Vector3& translation = O)
{
    // The arguments run row by row, so each translation component closes its row. The last row 0 0
    // 0 1 keeps the matrix affine.
    return Matrix4(block[0][0], block[0][1], block[0][2], translation.x, block[1][0], block[1][1],
                   block[1][2], translation.y, block[2][0], block[2][1], block[2][2], translation.z, 0, 0, 0,
                   1);
}

// Equal entries give a uniform scale and (-1, 1, 1) a reflection in the plane x = 0, both accepted
// by Transform. Unequal magnitudes such as (2, 1, 1) are among the refused cases.
AMath::Matrix3 Diagonal(double x, double y, double z)
{
    return AMath::Matrix3(x, 0, 0, 0, y, 0, 0, 0, z);
}

// A quarter turn about Z computed in floating point: its zeros are only nearly zero.
AMath::Matrix3 QuarterTurnBlock()
{
    AMath::Matrix3 block;
    // The cosine of the rounded HALF_PI is tiny but not 0, and that residue stays on the diagonal.
    // Transform has to accept the block as a rotation all the same.
    block.FromAxisAngle(Z, AMath::Math::HALF_PI);
    return block;
}

// One copying transform of the brick: the result's box, the brick left where it was.
struct CopyCase
{
    const char* name;
    std::function<ShapePtr(ShapePtr)> transform;
    // Corners of the box expected around the result, worked out by hand from kMin and kMax.
    Vector3 min, max;
};

// GoogleTest prints a parameter through this operator; without it, a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CopyCase& c)
{
    return out << c.name;
}

// Where a transform flips an axis, the expected minimum comes from the brick's maximum. Scaling by
// 0.5 about (1, 1, 1) maps p to 1 + 0.5 * (p - 1), so z from 0 to 3 becomes 0.5 to 2. The plane z
// = -1 maps z to -2 - z, so 0 to 3 becomes -5 to -2. MakeMirror takes two points on the line, and
// their distance of 5 has no effect on the result.
const CopyCase kCopyCases[] = {
    {"Translate", [](ShapePtr s) { return AFeatureTools::Translate(s, Vector3(10, 0, 0)); },
     Vector3(11, 0, 0), Vector3(12, 2, 3)},
    {"ScaleAboutTheOrigin", [](ShapePtr s) { return AFeatureTools::Scale(s, O, 2); }, Vector3(2, 0, 0),
     Vector3(4, 4, 6)},
    {"ScaleAboutACentre", [](ShapePtr s) { return AFeatureTools::Scale(s, Vector3(1, 1, 1), 0.5); },
     Vector3(1, 0.5, 0.5), Vector3(1.5, 1.5, 2)},
    // A quarter turn about the vertical line through (10, 0, 0) takes (x, y) to (10 - y, x - 10).
    {"RotationAboutAnAxisInDegrees",
     [](ShapePtr s) { return AFeatureTools::Rotation(s, Vector3(10, 0, 0), Z, 90); }, Vector3(8, -9, 0),
     Vector3(10, -8, 3)},
    // The quaternion turns about the origin: (x, y) to (-y, x).
    {"RotationByAQuaternionAboutTheOrigin",
     [](ShapePtr s) { return AFeatureTools::Rotation(s, kQuarterAboutZ); }, Vector3(-2, 1, 0),
     Vector3(0, 2, 3)},
    // A half turn about the Y axis: (x, z) to (-x, -z).
    {"MirrorAboutALine", [](ShapePtr s) { return AFeatureTools::MakeMirror(s, O, Vector3(0, 5, 0)); },
     Vector3(-2, 0, -3), Vector3(-1, 2, 0)},
    {"MirrorInAPlane", [](ShapePtr s) { return AFeatureTools::MakeMirrorPlane(s, Vector3(0, 0, -1), Z); },
     Vector3(1, 0, -5), Vector3(2, 2, -2)},
    {"MatrixTranslation",
     [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(Diagonal(1, 1, 1), Vector3(1, 2, 3))); },
     Vector3(2, 2, 3), Vector3(3, 4, 6)},
    {"MatrixRotationInFloatingPoint",
     [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(QuarterTurnBlock())); }, Vector3(-2, 1, 0),
     Vector3(0, 2, 3)},
    {"MatrixUniformScale",
     [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(Diagonal(2, 2, 2))); }, Vector3(2, 0, 0),
     Vector3(4, 4, 6)},
    {"MatrixReflection",
     [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(Diagonal(-1, 1, 1))); }, Vector3(-2, 0, 0),
     Vector3(-1, 2, 3)},
};

class TransformCopy : public ::testing::TestWithParam<CopyCase>
{
};

TEST_P(TransformCopy, GivesTheMovedShapeAndLeavesTheGivenOne)
{
    const CopyCase& c = GetParam();
    const ShapePtr brick = Brick();
    // Starts capturing after the brick is built, so that the check at the end concerns the
    // transform and the inspection of its result.
    LogCapture log;
    const ShapePtr moved = c.transform(brick);
    // Asserted, not expected, because the checks below need a usable shape.
    ASSERT_TRUE(IsValidShape(moved, TOPO_SOLID));
    // Compares the pointers: the result must be a new handle, not the given one handed back.
    EXPECT_NE(moved, brick);
    EXPECT_TRUE(HasBox(moved, c.min, c.max, 1e-6));
    // Six faces, twelve edges and eight vertices, as in any box: the transform may move the
    // topology but not split or merge it.
    EXPECT_TRUE(HasTopology(moved, 6, 12, 8));
    EXPECT_TRUE(HasBox(brick, kMin, kMax, 1e-6));
    EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Transforms, TransformCopy, ::testing::ValuesIn(kCopyCases), CaseName());

// Has no expected box, because a refused transform yields no shape to measure.
struct RefusedCase
{
    const char* name;
    std::function<ShapePtr(ShapePtr)> transform;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.name;
}

// Each input leaves no usable similarity transform. Two equal points define no line, and a zero
// vector gives neither a plane normal nor an axis. Diagonal(2, 1, 1) scales the axes differently,
// and the shear's second column (0.5, 1, 0) is not perpendicular to its first, with a dot product
// of 0.5. NaN and infinity have no finite result. The last two cases ignore the brick and pass an
// empty pointer and a handle without a shape, which are separate conditions.
const RefusedCase kRefusedCases[] = {
    {"ScaleByZero", [](ShapePtr s) { return AFeatureTools::Scale(s, O, 0); }},
    {"MirrorAboutAPoint", [](ShapePtr s) { return AFeatureTools::MakeMirror(s, X, X); }},
    {"MirrorInAPlaneWithoutANormal", [](ShapePtr s) { return AFeatureTools::MakeMirrorPlane(s, X, O); }},
    {"RotationAboutNoDirection", [](ShapePtr s) { return AFeatureTools::Rotation(s, O, O, 90); }},
    {"MatrixStretchingOnlyX",
     [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(Diagonal(2, 1, 1))); }},
    {"MatrixShear", [](ShapePtr s)
     { return AFeatureTools::Transform(s, WithBlock(AMath::Matrix3(1, 0.5, 0, 0, 1, 0, 0, 0, 1))); }},
    {"MatrixOfZeros", [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(Diagonal(0, 0, 0))); }},
    {"MatrixWithNaN",
     [](ShapePtr s) { return AFeatureTools::Transform(s, WithBlock(Diagonal(1, kNaN, 1))); }},
    {"TranslateByNaN", [](ShapePtr s) { return AFeatureTools::Translate(s, Vector3(0, kNaN, 0)); }},
    {"RotationByInfiniteDegrees",
     [](ShapePtr s) { return AFeatureTools::Rotation(s, O, Z, std::numeric_limits<double>::infinity()); }},
    {"TranslateNoShape", [](ShapePtr) { return AFeatureTools::Translate(ShapePtr(), X); }},
    {"TranslateANullHandle",
     [](ShapePtr) { return AFeatureTools::Translate(std::make_shared<ATopoShape>(), X); }},
};

class TransformRefusal : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(TransformRefusal, GivesTheEmptyPointerSilently)
{
    const ShapePtr brick = Brick();
    LogCapture log;
    // The empty list stands for no expected messages: a refusal shows only in the returned
    // pointer, so callers have to test it.
    EXPECT_TRUE(FailedWith(GetParam().transform(brick), log, {}));
    EXPECT_TRUE(HasBox(brick, kMin, kMax, 1e-6));
}

INSTANTIATE_TEST_SUITE_P(Transforms, TransformRefusal, ::testing::ValuesIn(kRefusedCases), CaseName());

// Two handles sharing one holder, and a third that only shares the kernel shape.
class TransformInPlace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Handle = Brick();
        // Copying the handle joins its holder, so a change made through either one is visible
        // through both.
        m_Sharing = std::make_shared<ATopoShape>(*m_Handle);
        // Takes the kernel shape out and puts it into a new holder, which in-place changes to the
        // first holder must not reach.
        m_Separate = Wrap(Occ(m_Handle));
    }

    ShapePtr m_Handle, m_Sharing, m_Separate;
};

TEST_F(TransformInPlace, ChangesTheShapeEveryHandleOfTheHolderSees)
{
    struct Case
    {
        const char* name;
        std::function<bool(ShapePtr)> transform;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"Translate", [](ShapePtr s) { return AFeatureTools::TranslateInplace(s, Vector3(0, 0, 5)); },
         Vector3(1, 0, 5), Vector3(2, 2, 8)},
        {"Scale", [](ShapePtr s) { return AFeatureTools::ScaleInplace(s, O, 2); }, Vector3(2, 0, 0),
         Vector3(4, 4, 6)},
        {"Rotation", [](ShapePtr s) { return AFeatureTools::RotationInplace(s, kQuarterAboutZ); },
         Vector3(-2, 1, 0), Vector3(0, 2, 3)},
    };
    for (const Case& c : cases)
    {
        // The fixture has already run this once, but each pass alters the shared holder. Without a
        // fresh brick the Scale case would start from z 5 to 8 and end at 10 to 16 instead of 0 to
        // 6.
        SetUp();
        // The change goes in through one handle and is checked through the other as well, which
        // would fail if the transform gave m_Sharing a new holder.
        ASSERT_TRUE(c.transform(m_Sharing)) << c.name;
        EXPECT_TRUE(HasBox(m_Handle, c.min, c.max, 1e-6)) << c.name;
        EXPECT_TRUE(HasBox(m_Sharing, c.min, c.max, 1e-6)) << c.name;
        EXPECT_TRUE(IsValidShape(m_Handle, TOPO_SOLID)) << c.name;
        // A handle of its own keeps its shape, even when it shares the kernel's topology.
        EXPECT_TRUE(HasBox(m_Separate, kMin, kMax, 1e-6)) << c.name;
    }
}

TEST_F(TransformInPlace, FailsLeavingTheShapeAsItWas)
{
    // Copying a TopoDS_Shape copies a reference to the underlying shape with its location and
    // orientation, so this records the state before the calls without duplicating geometry.
    const TopoDS_Shape before = Occ(m_Handle);
    LogCapture log;
    EXPECT_FALSE(AFeatureTools::ScaleInplace(m_Handle, O, 0));
    EXPECT_FALSE(AFeatureTools::TranslateInplace(m_Handle, Vector3(kNaN, 0, 0)));
    EXPECT_FALSE(AFeatureTools::RotationInplace(m_Handle, Quaternion(kNaN, 0, 0, 1)));
    EXPECT_TRUE(log.Messages().empty());
    // IsEqual wants the same underlying shape, location and orientation. It is stricter than the
    // box check below, which a rebuilt but identical brick would also pass.
    EXPECT_TRUE(Occ(m_Sharing).IsEqual(before));
    EXPECT_TRUE(HasBox(m_Sharing, kMin, kMax, 1e-6));

    EXPECT_FALSE(AFeatureTools::TranslateInplace(ShapePtr(), X));
    const ShapePtr null = std::make_shared<ATopoShape>();
    EXPECT_FALSE(AFeatureTools::TranslateInplace(null, X));
    // A failed call must not leave a shape in a handle that had none.
    EXPECT_TRUE(null->IsNull());
}

} // namespace

// The half turn about the Y axis takes (x, y, z) to (-x, y, -z), so the ends (1, 1, 0) and (2, 1,
// 0) go to (-1, 1, 0) and (-2, 1, 0). The first end must stay first, so a reversed edge fails too.
TEST(TransformMirror, TurnsAnEdgeAboutTheLineThroughTwoPoints)
{
    const ShapePtr edge = ABrepTools::MakeLine(Vector3(1, 1, 0), Vector3(2, 1, 0));
    const ShapePtr mirrored = AFeatureTools::MakeMirror(edge, O, Vector3(0, 1, 0));
    ASSERT_TRUE(IsValidShape(mirrored, TOPO_EDGE));
    const auto ends = EdgeEnds(mirrored);
    // Compares points directly, so 1e-9 is possible where the bounding box checks, which have to
    // absorb the tolerance gap, use 1e-6.
    EXPECT_TRUE(Near(ends.first, Vector3(-1, 1, 0), 1e-9)) << Str(ends.first);
    EXPECT_TRUE(Near(ends.second, Vector3(-2, 1, 0), 1e-9)) << Str(ends.second);
}

TEST(TransformMirror, ThePlaneFormReflectsWhereTheLineFormTurns)
{
    // Off the plane that holds the line, the two differ: the half turn about Y also negates z.
    const ShapePtr vertex = ABrepTools::MakeVertex(Vector3(1, 2, 3));
    const ShapePtr turned = AFeatureTools::MakeMirror(vertex, O, Vector3(0, 1, 0));
    // The plane through the origin with normal X negates x alone, giving (-1, 2, 3), while the
    // turn above gives (-1, 2, -3).
    const ShapePtr reflected = AFeatureTools::MakeMirrorPlane(vertex, O, X);
    ASSERT_TRUE(turned && reflected);
    // The box of a single vertex shrinks to a point, so the expected minimum and maximum are the
    // same and the check reads the vertex position.
    EXPECT_TRUE(HasBox(turned, Vector3(-1, 2, -3), Vector3(-1, 2, -3), 1e-6));
    EXPECT_TRUE(HasBox(reflected, Vector3(-1, 2, 3), Vector3(-1, 2, 3), 1e-6));
}
