/*
 * Checks the arithmetic that turns stored numbers into drawable points. It starts with the
 * encodings of reals, integers and ranges, goes on to widening points to 3D, rotation matrices and
 * the change to master units, and ends with StrokeArc, which yields an arc as a list of points.
 * Expected values are worked out by hand or with the standard math functions, and compared with a
 * small tolerance where rounding can occur.
 */
#include "elements/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace elements;

namespace {

void ExpectPoint(const Point3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

void ExpectIdentity(const Matrix3& m)
{
    // Entries 0, 4 and 8 are the diagonal of the nine values, hence i % 4 == 0.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.m[i], (i % 4 == 0) ? 1.0 : 0.0, 1e-9) << "entry " << i;
}

} // namespace

TEST(VaxToIeee, ConvertsKnownValues)
{
    // The first two bytes form a low-byte-first word with sign, 8-bit exponent and the top of the
    // fraction. For 10.0 the word is 0x4220: the exponent 132 - 128 gives 2^4 = 16, the fraction
    // is 0.5 + 32 / 256 = 0.625, and 16 * 0.625 = 10.
    struct Case {
        std::uint8_t bytes[8];
        double expected;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},        {{0x80, 0x40, 0, 0, 0, 0, 0, 0}, 1.0},
        {{0x80, 0xC0, 0, 0, 0, 0, 0, 0}, -1.0}, {{0x00, 0x41, 0, 0, 0, 0, 0, 0}, 2.0},
        {{0x20, 0x42, 0, 0, 0, 0, 0, 0}, 10.0}, {{0xC0, 0x40, 0, 0, 0, 0, 0, 0}, 1.5},
    };
    for (const Case& c : cases) {
        // A start value that no case expects shows that zero is really written.
        double value = -99.0;
        VaxToIeee(1, c.bytes, &value);
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
}

TEST(NumberEncodings, HighWordFirstAndRangeSign)
{
    // 0x00012345 stored high word first: 01 00 45 23.
    const std::uint8_t stored[] = {0x01, 0x00, 0x45, 0x23, 0xFF, 0xFF, 0xFE, 0xFF};
    std::int32_t values[2] = {};
    // The last argument counts 16-bit words, two for each value. The second value joins 0xFFFF and
    // 0xFFFE to 0xFFFFFFFE, which is -2.
    SwapWords(stored, values, 4);
    EXPECT_EQ(values[0], 0x00012345);
    EXPECT_EQ(values[1], -2);

    std::int32_t range[2] = {static_cast<std::int32_t>(0x80000000u + 5), 0x7FFFFFFF};
    // Inverting the top bit maps the stored order onto signed integers: 0x80000005 becomes 5 and
    // 0x7FFFFFFF becomes -1.
    FlipRangeSign(range, 2);
    EXPECT_EQ(range[0], 5);
    EXPECT_EQ(range[1], -1);
}

// Pair i moves from index 2i to 3i in the same array, so the work has to run from the last pair to
// the first. Going forward, pair 1 would land on indices 3 to 5 and destroy pair 2 at 4 and 5. Of
// the 130 points given, 128 are handled.
TEST(ExpandTo3D, WidensPairsInPlaceUpTo128)
{
    std::int32_t points[3 * 130] = {};
    for (int i = 0; i < 130; ++i) {
        points[2 * i] = i;
        points[2 * i + 1] = -i;
    }
    EXPECT_EQ(ExpandTo3D(points, 130), 128u);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(points[3 * i], i);
        EXPECT_EQ(points[3 * i + 1], -i);
        EXPECT_EQ(points[3 * i + 2], 0);
    }
}

TEST(Matrices, IdentityCases)
{
    ExpectIdentity(AngleMatrix(0.0));
    const std::int32_t q[4] = {2147483647, 0, 0, 0};
    ExpectIdentity(QuaternionMatrix(q));
    const Matrix3 quarter = AngleMatrix(M_PI / 2);
    Point3 p{1, 0, 0};
    Point3 out;
    ASSERT_EQ(TransformPoints(1, &quarter, nullptr, &p, &out), 0);
    ExpectPoint(out, 0, 1, 0);
}

TEST(Matrices, QuaternionTakesTheFourthValueBeforeTheThird)
{
    // Stored values are scaled by 2147483647; h is one half of that scale.
    constexpr std::int32_t one = 2147483647;
    constexpr std::int32_t h = 1073741824;
    // A single one in the second, third or fourth place gives a half turn about x, y or z. The
    // last two cases have their third and fourth values exchanged and expect different matrices,
    // so mixing up these two places is noticed.
    struct Case {
        std::int32_t q[4];
        double m[9];
    } cases[] = {
        {{0, one, 0, 0}, {1, 0, 0, 0, -1, 0, 0, 0, -1}}, {{0, 0, one, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {{0, 0, 0, one}, {-1, 0, 0, 0, -1, 0, 0, 0, 1}}, {{h, h, h, -h}, {0, 0, -1, 1, 0, 0, 0, -1, 0}},
        {{h, h, -h, h}, {0, 0, 1, -1, 0, 0, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        const Matrix3 m = QuaternionMatrix(c.q);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m.m[i], c.m[i], 1e-6)
                << c.q[0] << " " << c.q[1] << " " << c.q[2] << " " << c.q[3] << " entry " << i;
    }

    // A rotation about z as the writer stores it: (cos a/2, 0, 0, -sin a/2).
    const double a = 30.0 * M_PI / 180.0;
    const std::int32_t z[4] = {std::int32_t(std::lround(std::cos(a / 2) * one)), 0, 0,
                               std::int32_t(std::lround(-std::sin(a / 2) * one))};
    // The negative fourth value must give the same matrix as a positive angle of 30 degrees.
    // Changing the sign convention in one of the two functions would turn 2D and 3D elements in
    // opposite directions.
    const Matrix3 fromQuaternion = QuaternionMatrix(z);
    const Matrix3 fromAngle = AngleMatrix(a);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(fromQuaternion.m[i], fromAngle.m[i], 1e-6) << "entry " << i;
}

// Input and output may be the same array. A return of 1 means that there was no matrix and no
// translation, or no points, and that the output was left alone.
TEST(TransformPoints, TranslatesAndReportsNothingToDo)
{
    Point3 pts[2] = {{1, 2, 3}, {4, 5, 6}};
    const Point3 t{10, 20, 30};
    EXPECT_EQ(TransformPoints(2, nullptr, &t, pts, pts), 0);
    ExpectPoint(pts[0], 11, 22, 33);
    ExpectPoint(pts[1], 14, 25, 36);
    EXPECT_EQ(TransformPoints(2, nullptr, nullptr, pts, pts), 1);
    EXPECT_EQ(TransformPoints(0, nullptr, &t, pts, pts), 1);
    ExpectPoint(pts[0], 11, 22, 33);
}

TEST(ToMasterUnits, DividesByUors)
{
    const IntPoint3 in[2] = {{1000, 2000, 0}, {3000, 2000, -500}};
    Point3 out[2];
    ToMasterUnits(2, in, out, 1000);
    ExpectPoint(out[0], 1, 2, 0);
    ExpectPoint(out[1], 3, 2, -0.5);
}

// Steps of 9 degrees give 90 / 9 + 1 = 11 points and 45 / 9 + 1 = 6. A zero sweep still gives two
// points, and a full circle gives 38 rather than the 41 that this step would need.
TEST(StrokeArc, PointCountsAndDirections)
{
    struct Case {
        std::int32_t sweep;
        std::size_t count;
    } cases[] = {{360 * 360000, 38}, {90 * 360000, 11}, {-45 * 360000, 6},
                 {9 * 360000, 2},    {-9 * 360000, 2},  {0, 2}};
    for (const Case& c : cases) {
        ArcGeometry arc;
        arc.sweepAngle = c.sweep;
        arc.primaryAxis = arc.secondaryAxis = 100;
        EXPECT_EQ(StrokeArc(arc, false).size(), c.count) << c.sweep;
    }

    ArcGeometry quarter;
    quarter.sweepAngle = 32400000;
    quarter.primaryAxis = quarter.secondaryAxis = 100;
    const auto points = StrokeArc(quarter, false);
    ASSERT_EQ(points.size(), 11u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double a = i * 9.0 * M_PI / 180.0;
        ExpectPoint(points[i], 100 * std::cos(a), 100 * std::sin(a), 0);
    }
    ExpectPoint(points.back(), 0, 100, 0);

    ArcGeometry clockwise = quarter;
    clockwise.sweepAngle = -45 * 360000;
    const auto cw = StrokeArc(clockwise, false);
    ASSERT_EQ(cw.size(), 6u);
    ExpectPoint(cw.front(), 100, 0, 0);
    EXPECT_LT(cw[1].y, 0.0); // runs below the x axis: clockwise
    ExpectPoint(cw.back(), 100 * std::cos(M_PI / 4), -100 * std::sin(M_PI / 4), 0);
}

// The flag selects which rotation applies. The 3D arc uses the quaternion, here the identity, so
// its start (50, 0, 0) moves by the origin to (51, 2, 3).
TEST(StrokeArc, RotatesAndMovesTo3DOrigin)
{
    ArcGeometry arc;
    arc.sweepAngle = 90 * 360000;
    arc.primaryAxis = 50;
    arc.secondaryAxis = 20;
    arc.quaternion[0] = 2147483647;
    arc.origin = {1, 2, 3};
    const auto points = StrokeArc(arc, true);
    ASSERT_EQ(points.size(), 11u);
    ExpectPoint(points.front(), 51, 2, 3);
    ExpectPoint(points.back(), 1, 22, 3);

    ArcGeometry rotated = arc;
    // In 2D the angle counts: 90 degrees turns the start (50, 0) to (0, 50), and the origin moves
    // it to (1, 52). The z of 3 still comes from the origin.
    rotated.rotation = 90 * 360000;
    const auto r = StrokeArc(rotated, false);
    ExpectPoint(r.front(), 1, 52, 3);
}
