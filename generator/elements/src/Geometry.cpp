// Number encodings of the design file and small geometry routines.
#include "elements/Geometry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace elements {

namespace {

// Turns the design file's stored numbers into native integers and doubles, and does the matrix and
// arc arithmetic behind the element converters. The array routines write into buffers that the
// caller provides and must size. StrokeArc draws on the others: it takes its rotation from
// QuaternionMatrix or AngleMatrix and returns points still in design units, which its caller
// divides afterwards.
std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

// `words` counts 16-bit words, two to each integer, so an odd last word is left unread: 5 words
// fill destination[0] and destination[1].
void SwapWords(const std::uint8_t* source, std::int32_t* destination, std::size_t words)
{
    for (std::size_t i = 0; i + 1 < words; i += 2) destination[i / 2] = ReadMiddleEndianInt32(source + 2 * i);
}

void VaxToIeee(std::size_t count, const std::uint8_t* source, double* destination)
{
    for (std::size_t i = 0; i < count; ++i, source += 8) {
        // Worked through for 1.0, where a is 0x4080 and b is 0: a << 13 gives 0x08100000, and
        // adding 0x37E00000 gives 0x3FF00000, the high half of the IEEE 1.0.
        const std::uint32_t a = LittleEndian32(source);
        const std::uint32_t b = LittleEndian32(source + 4);
        // Zero needs its own case, since rebiasing an all-zero pattern would give a tiny nonzero
        // number.
        if (a == 0 && b == 0) {
            destination[i] = 0.0;
            continue;
        }
        // Keeps the sign, rebiases the exponent from 128 to 1022 and drops
        // the three lowest fraction bits that IEEE has no room for.
        const std::uint32_t high = (((a << 13) & 0x0FFFFFFFu) | (a >> 19) | ((a >> 15) << 31)) + 0x37E00000u;
        const std::uint32_t low = ((a >> 16) << 29) | (((b << 16) | (b >> 16)) >> 3);
        const std::uint64_t bits = std::uint64_t(high) << 32 | low;
        std::memcpy(&destination[i], &bits, sizeof bits);
    }
}

std::size_t ExpandTo3D(std::int32_t* points, std::size_t count)
{
    if (count > kMaxExpandedPoints) count = kMaxExpandedPoints;
    // From the last point back, so no pair is overwritten before it is moved.
    for (std::size_t i = count; i-- > 0;) {
        // Both values are read before any write: for i = 1 the new x lands in slot 3, where the
        // old y stands.
        const std::int32_t x = points[2 * i];
        const std::int32_t y = points[2 * i + 1];
        points[3 * i] = x;
        points[3 * i + 1] = y;
        points[3 * i + 2] = 0;
    }
    return count;
}

void ToMasterUnits(std::size_t count, const IntPoint3* points, Point3* destination,
                   std::int32_t uorsPerMasterUnit)
{
    const double uors = static_cast<double>(uorsPerMasterUnit);
    for (std::size_t i = 0; i < count; ++i) {
        destination[i].x = points[i].x / uors;
        destination[i].y = points[i].y / uors;
        destination[i].z = points[i].z / uors;
    }
}

Matrix3 AngleMatrix(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return Matrix3{{c, -s, 0, s, c, 0, 0, 0, 1}};
}

Matrix3 QuaternionMatrix(const std::int32_t q[4])
{
    // The stored order puts the z component third and the y component fourth.
    const double a = q[0] * kQuaternionFactor;
    const double b = q[1] * kQuaternionFactor;
    const double c = q[3] * kQuaternionFactor;
    const double d = q[2] * kQuaternionFactor;
    // Expects a unit quaternion, as nothing is normalised here. With b and d zero it is a turn in
    // the x-y plane: a = cos t and c = -sin t give the same matrix as AngleMatrix(2t).
    return Matrix3{{a * a + b * b - c * c - d * d, 2 * (b * d + a * c), 2 * (b * c - a * d),
                    2 * (b * d - a * c), a * a + d * d - b * b - c * c, 2 * (c * d + a * b),
                    2 * (b * c + a * d), 2 * (c * d - a * b), a * a + c * c - b * b - d * d}};
}

int TransformPoints(std::size_t count, const Matrix3* matrix, const Point3* translation, const Point3* points,
                    Point3* destination)
{
    if (count == 0 || (matrix == nullptr && translation == nullptr)) return 1;
    static const Matrix3 identity;
    const double* m = (matrix ? matrix : &identity)->m;
    const Point3 t = translation ? *translation : Point3{};
    for (std::size_t i = 0; i < count; ++i) {
        // Copying the point first lets `destination` be the same array as `points`.
        const Point3 v = points[i];
        destination[i].x = m[0] * v.x + m[1] * v.y + m[2] * v.z + t.x;
        destination[i].y = m[3] * v.x + m[4] * v.y + m[5] * v.z + t.y;
        destination[i].z = m[6] * v.x + m[7] * v.y + m[8] * v.z + t.z;
    }
    return 0;
}

std::vector<Point3> StrokeArc(const ArcGeometry& arc, bool is3D)
{
    // One point per whole ten degrees of sweep (truncated), plus both ends.
    const std::int32_t tens = (arc.sweepAngle / 360000) / 10;
    // A sweep of 90 degrees is stored as 32400000, so tens is 9 and n is 11, in steps of 9
    // degrees. n is at least 2, so a zero sweep does not divide by zero below.
    const std::size_t n = static_cast<std::size_t>(std::abs(static_cast<long>(tens))) + 2;

    const Matrix3 matrix = is3D ? QuaternionMatrix(arc.quaternion) : AngleMatrix(arc.rotation * kAngleFactor);
    const double* m = matrix.m;
    const double step = static_cast<double>(arc.sweepAngle) / static_cast<double>(n - 1) * kAngleFactor;
    double angle = arc.startAngle * kAngleFactor;

    std::vector<Point3> points;
    try {
        points.resize(n);
    } catch (const std::bad_alloc&) {
        // Callers take an empty result as failure, which works because a successful one holds at
        // least two points.
        return {};
    }
    for (Point3& p : points) {
        const double r = std::cos(angle) * arc.primaryAxis;
        const double u = std::sin(angle) * arc.secondaryAxis;
        p.x = m[0] * r + m[1] * u + arc.origin.x;
        p.y = m[3] * r + m[4] * u + arc.origin.y;
        p.z = m[6] * r + m[7] * u + arc.origin.z;
        angle += step;
    }
    return points;
}

} // namespace elements
