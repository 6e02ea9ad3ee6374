// Matrix4 constants, products, transpose and inverse.
#include <AMath/Matrix4.h>

namespace AMath
{

// Works on matrices that multiply column vectors, so in a product the right factor acts first. The
// Vector4 product is the base form; the point product feeds it w = 1 and divides by the w that
// comes out. determinant and inverse both start at minorsOf, which reduces the entries to 2x2
// minors, and determinantOf combines these. The operations read their operands and return new
// values, so a matrix stays unchanged while its result is built.
const Matrix4 Matrix4::ZERO(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
const Matrix4 Matrix4::IDENTITY(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0,
                                1.0);

Matrix4::Matrix4(const Matrix3& m3)
    : m{{m3.m[0][0], m3.m[0][1], m3.m[0][2], 0.0},
        {m3.m[1][0], m3.m[1][1], m3.m[1][2], 0.0},
        {m3.m[2][0], m3.m[2][1], m3.m[2][2], 0.0},
        {0.0, 0.0, 0.0, 1.0}}
{
}

// The comparison is exact, so results of rounded arithmetic rarely suit it. A matrix holding a NaN
// is unequal even to itself, while 0.0 and -0.0 count as equal.
bool Matrix4::operator==(const Matrix4& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != o.m[r][c])
                return false;
    return true;
}

Matrix4 Matrix4::concatenate(const Matrix4& o) const
{
    Matrix4 p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c] + m[r][3] * o.m[3][c];
    return p;
}

Vector4 Matrix4::operator*(const Vector4& v) const
{
    Vector4 out;
    for (int r = 0; r < 4; ++r)
        out[r] = m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3] * v.w;
    return out;
}

Vector3 Matrix4::operator*(const Vector3& v) const
{
    const Vector4 h = *this * Vector4(v, 1.0);
    // Dividing by zero would turn the result into infinities or NaN. Only an exact zero is caught:
    // a tiny w still divides and gives huge coordinates.
    if (h.w == 0.0)
        return h.xyz();
    return Vector3(h.x / h.w, h.y / h.w, h.z / h.w);
}

Matrix4 Matrix4::transpose() const
{
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = m[c][r];
    return t;
}

namespace
{

// The 2x2 minors of the lower and upper row pairs, shared by the determinant and the inverse.
struct Minors
{
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23 in both sets. Minor k of
    // one set therefore uses exactly the columns that minor 5 - k of the other leaves out.
    double s0, s1, s2, s3, s4, s5; // rows 0 and 1
    double c0, c1, c2, c3, c4, c5; // rows 2 and 3
};

Minors minorsOf(const double (&a)[4][4])
{
    Minors n;
    n.s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    n.s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    n.s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    n.s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    n.s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    n.s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    n.c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    n.c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    n.c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    n.c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    n.c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    n.c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    return n;
}

double determinantOf(const Minors& n)
{
    // This is the Laplace expansion over the upper two rows: each s is multiplied by the c of the
    // other two columns. For the diagonal (2, 3, 4, 1), s0 = 6 and c5 = 4 give 24, and the other
    // terms vanish.
    return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

} // namespace

double Matrix4::determinant() const
{
    return determinantOf(minorsOf(m));
}

Matrix4 Matrix4::inverse() const
{
    const Minors n = minorsOf(m);
    const double det = determinantOf(n);
    // ZERO signals a singular matrix, and callers must check for it themselves. The test is exact,
    // so a nearly singular matrix passes and gives very large entries.
    if (det == 0.0)
        return ZERO;
    const double k = 1.0 / det;
    const auto& a = m;
    Matrix4 inv;
    // Each entry is a cofactor of the transposed position divided by the determinant. Columns 0
    // and 1 of the result use the c minors, columns 2 and 3 the s minors. For the diagonal (2, 4,
    // 5, 1), c5 = 5 and det = 40, so this entry is 4 * 5 / 40 = 0.5.
    inv.m[0][0] = (a[1][1] * n.c5 - a[1][2] * n.c4 + a[1][3] * n.c3) * k;
    inv.m[0][1] = (-a[0][1] * n.c5 + a[0][2] * n.c4 - a[0][3] * n.c3) * k;
    inv.m[0][2] = (a[3][1] * n.s5 - a[3][2] * n.s4 + a[3][3] * n.s3) * k;
    inv.m[0][3] = (-a[2][1] * n.s5 + a[2][2] * n.s4 - a[2][3] * n.s3) * k;
    inv.m[1][0] = (-a[1][0] * n.c5 + a[1][2] * n.c2 - a[1][3] * n.c1) * k;
    inv.m[1][1] = (a[0][0] * n.c5 - a[0][2] * n.c2 + a[0][3] * n.c1) * k;
    inv.m[1][2] = (-a[3][0] * n.s5 + a[3][2] * n.s2 - a[3][3] * n.s1) * k;
    inv.m[1][3] = (a[2][0] * n.s5 - a[2][2] * n.s2 + a[2][3] * n.s1) * k;
    inv.m[2][0] = (a[1][0] * n.c4 - a[1][1] * n.c2 + a[1][3] * n.c0) * k;
    inv.m[2][1] = (-a[0][0] * n.c4 + a[0][1] * n.c2 - a[0][3] * n.c0) * k;
    inv.m[2][2] = (a[3][0] * n.s4 - a[3][1] * n.s2 + a[3][3] * n.s0) * k;
    inv.m[2][3] = (-a[2][0] * n.s4 + a[2][1] * n.s2 - a[2][3] * n.s0) * k;
    inv.m[3][0] = (-a[1][0] * n.c3 + a[1][1] * n.c1 - a[1][2] * n.c0) * k;
    inv.m[3][1] = (a[0][0] * n.c3 - a[0][1] * n.c1 + a[0][2] * n.c0) * k;
    inv.m[3][2] = (-a[3][0] * n.s3 + a[3][1] * n.s1 - a[3][2] * n.s0) * k;
    inv.m[3][3] = (a[2][0] * n.s3 - a[2][1] * n.s1 + a[2][2] * n.s0) * k;
    return inv;
}

Matrix4 Matrix4::getTrans(const Vector3& v)
{
    Matrix4 t;
    t.setTrans(v);
    return t;
}

Matrix4 Matrix4::getScale(const Vector3& v)
{
    // Only three diagonal entries are written, so the result relies on a default Matrix4 being the
    // identity.
    Matrix4 s;
    s.m[0][0] = v.x;
    s.m[1][1] = v.y;
    s.m[2][2] = v.z;
    return s;
}

} // namespace AMath
