// Vector arithmetic, normalisation, angles and the id set's cursor protocol.
#include <ZymoraFoundation/ObjectIdSet.h>
#include <ZymoraFoundation/Vector3.h>
#include <ZymoraFoundation/Vector3List.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Zymora::API;

namespace
{

// Gives the ids in cursor order. The cursor goes back to the set that made it, even when the loop
// never ran, and must not be used after that.
std::vector<long> Walk(const ObjectIdSet& set)
{
    std::vector<long> ids;
    void* cursor = set.begin();
    for (; !set.isEnd(cursor); set.next(cursor))
        ids.push_back(set.To(cursor));
    set.free(cursor);
    return ids;
}

void ExpectVector(const Vector3& v, double x, double y, double z)
{
    // Equality here allows a few units in the last place, so 0.6 need not match bit for bit; a NaN
    // would fail even against NaN.
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

} // namespace

TEST(Vector3Test, NormalizeScalesOnlyAboveTheThreshold)
{
    // The return value is the length before scaling. 2e-8 is scaled to a unit vector, while 1e-9
    // comes back unchanged and still reports its length.
    struct Case
    {
        Vector3 in;
        double length;
        Vector3 out;
    } cases[] = {
        {Vector3(3, 0, 4), 5.0, Vector3(0.6, 0, 0.8)},
        {Vector3(1e-9, 0, 0), 1e-9, Vector3(1e-9, 0, 0)},
        {Vector3(0, 0, 0), 0.0, Vector3(0, 0, 0)},
        {Vector3(0, -2e-8, 0), 2e-8, Vector3(0, -1, 0)},
    };
    for (const Case& c : cases)
    {
        // normalize() works in place, so it runs on a copy of the const case.
        Vector3 v = c.in;
        EXPECT_DOUBLE_EQ(v.normalize(), c.length);
        ExpectVector(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Vector3Test, AngleBetweenClampsAndFloorsItsCosine)
{
    const double pi = std::acos(-1.0);
    // A vector whose cosine with itself rounds above 1.
    const Vector3 odd(0.7, 0.8, 0.1);
    const double rounded = odd.dotProduct(odd) / (odd.length() * odd.length());
    // Keeps the second case below meaningful: without the clamp, acos of a value above 1 is NaN,
    // not 0.
    EXPECT_GT(rounded, 1.0);

    // The zero vector would give 0/0, yet a right angle is expected. For the opposed pair, -2 / (1
    // * 2) = -1, hence pi.
    struct Case
    {
        Vector3 a, b;
        double angle;
    } cases[] = {
        {Vector3(0, 0, 0), Vector3(1, 2, 3), pi / 2},
        {odd, odd, 0.0},
        {Vector3(1, 0, 0), Vector3(-2, 0, 0), pi},
        {Vector3(1, 0, 0), Vector3(0, 5, 0), pi / 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.a.angleBetween(c.b), c.angle);
}

TEST(Vector3Test, Arithmetic)
{
    const Vector3 a(1, 2, 3), b(4, 5, 6);
    ExpectVector(a * b, 4, 10, 18);
    ExpectVector(a + b, 5, 7, 9);
    ExpectVector(b - a, 3, 3, 3);
    ExpectVector(a * 2.0, 2, 4, 6);
    ExpectVector(Vector3(1, 0, 0).crossProduct(Vector3(0, 1, 0)), 0, 0, 1);
    // The sum of the componentwise products above: 4 + 10 + 18.
    EXPECT_DOUBLE_EQ(a.dotProduct(b), 32.0);
    EXPECT_DOUBLE_EQ(Vector3(1, 1, 1).distance(Vector3(4, 5, 1)), 5.0);

    const Vector3 q = Vector3(1, -1, 0) / 0.0;
    EXPECT_TRUE(std::isinf(q.x) && q.x > 0);
    EXPECT_TRUE(std::isinf(q.y) && q.y < 0);
    // 0 / 0 is NaN, which equals nothing, so it needs isnan.
    EXPECT_TRUE(std::isnan(q.z));
}

TEST(Vector3ListTest, KeepsOrderInOneArray)
{
    Vector3List list;
    EXPECT_EQ(list.Size(), 0);
    list.Add(Vector3(1, 0, 0));
    list.Add(Vector3(2, 0, 0));
    // Copied between the second and third Add, so its size shows that it doesn't follow the
    // original.
    Vector3List copy = list;
    list.Add(Vector3(3, 0, 0));
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(copy.Size(), 2);
    EXPECT_EQ(list.ptr() + 2, &list[2]);
    EXPECT_DOUBLE_EQ(list[2].x, 3.0);
}

TEST(ObjectIdSetTest, DistinctAscendingIds)
{
    ObjectIdSet set;
    // 7 comes twice and is kept once.
    for (long id : {7L, -1L, 3L, 7L})
        set.Add(id);
    EXPECT_EQ(set.Size(), 3);
    EXPECT_EQ(Walk(set), (std::vector<long>{-1, 3, 7}));
}

TEST(ObjectIdSetTest, EmptySetCursorIsAtEndAndStaysThere)
{
    const ObjectIdSet set;
    void* cursor = set.begin();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(set.isEnd(cursor));
    // Misuse past the end reads 0 instead of freed memory.
    set.next(cursor);
    EXPECT_EQ(set.To(cursor), 0);
    set.free(cursor);
}
