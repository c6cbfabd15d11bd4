// Geometry helpers for design-file elements: the file's number encodings
// (high-word-first integers, offset-binary ranges, VAX D-format reals),
// rotation matrices, point transformation and arc stroking. Stateless.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace elements {

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// No member initializers: the decoder keeps arrays of these that it fills
// as far as their counts go, and zeroing them for every element showed in
// profiles. Value-initialise (IntPoint3{}) where zeros are wanted.
struct IntPoint3 {
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
};

// Row-major 3x3: x' = m[0]x + m[1]y + m[2]z, and so on.
struct Matrix3 {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Radians per 1/360000 degree, and the scale of a stored quaternion value.
inline constexpr double kAngleFactor = 4.84813681109536e-08;
inline constexpr double kQuaternionFactor = 4.656612875245797e-10;

// Most points ExpandTo3D converts in place (the 2D vertex limit).
inline constexpr std::size_t kMaxExpandedPoints = 128;

// A decoded arc in design units; angles in 1/360000 degree.
struct ArcGeometry {
    std::int32_t startAngle = 0;
    std::int32_t sweepAngle = 0;
    double primaryAxis = 0.0;
    double secondaryAxis = 0.0;
    std::int32_t rotation = 0;       // 2D files
    std::int32_t quaternion[4] = {}; // 3D files
    Point3 origin;
};

// Reads a 32-bit value stored as two little-endian words, high word first.
// (Read on every coordinate of every element: inline, and on a
// little-endian machine one load and a rotation.)
inline std::int32_t ReadMiddleEndianInt32(const std::uint8_t* bytes)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<std::int32_t>(std::rotl(value, 16));
    }
    const std::uint32_t high = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8;
    const std::uint32_t low = std::uint32_t(bytes[2]) | std::uint32_t(bytes[3]) << 8;
    return static_cast<std::int32_t>(high << 16 | low);
}

// Converts `words` 16-bit words (an even number) of high-word-first 32-bit
// values at `source` into native 32-bit values at `destination`.
void SwapWords(const std::uint8_t* source, std::int32_t* destination, std::size_t words);

// Inverts bit 31 of each value: a stored range value becomes a signed one.
inline void FlipRangeSign(std::int32_t* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(values[i]) ^ 0x80000000u);
}

// Converts `count` VAX D-format reals (8 bytes each) into IEEE doubles.
void VaxToIeee(std::size_t count, const std::uint8_t* source, double* destination);

// Widens `count` (x, y) pairs at the start of `points` into (x, y, 0)
// triples in place; `points` must have room for 3 * min(count, 128) values.
// Returns the number of points expanded (at most 128).
std::size_t ExpandTo3D(std::int32_t* points, std::size_t count);

// Divides each coordinate by the UORs per master unit.
void ToMasterUnits(std::size_t count, const IntPoint3* points, Point3* destination,
                   std::int32_t uorsPerMasterUnit);

Matrix3 AngleMatrix(double radians);
Matrix3 QuaternionMatrix(const std::int32_t quaternion[4]);

// destination[i] = matrix * points[i] + translation; a null matrix is the
// identity and a null translation is (0, 0, 0). Returns 1 and does nothing
// when count is 0 or both are null, else 0. `points` and `destination` may
// be the same array.
int TransformPoints(std::size_t count, const Matrix3* matrix, const Point3* translation, const Point3* points,
                    Point3* destination);

// Strokes the arc into |sweep in tens of degrees| + 2 points, in design
// units. Returns an empty vector only when memory is short.
std::vector<Point3> StrokeArc(const ArcGeometry& arc, bool is3D);

} // namespace elements
