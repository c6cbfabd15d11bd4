// Number encodings: middle-endian integers, offset-binary ranges, VAX reals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "dgnwrite/Encoding.h"

namespace dgnwrite {
namespace {

// The reader's conversion rule for a stored VAX D real, bit for bit.
double ReaderVaxToIeee(const std::uint8_t* p)
{
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + 4, 4);
    if (a == 0 && b == 0) return 0.0;
    const std::uint32_t high = (((a << 13) & 0x0FFFFFFFu) | (a >> 19) | ((a >> 15) << 31)) + 0x37E00000u;
    const std::uint32_t low = ((a >> 16) << 29) | (((b << 16) | (b >> 16)) >> 3);
    const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// Each value, written, gives its bytes and reads back through `read`.
void ExpectLayouts(void (*put)(Bytes&, std::int32_t), std::int32_t (*read)(const std::uint8_t*),
                   const std::vector<std::pair<std::int32_t, Bytes>>& cases)
{
    for (const auto& [value, bytes] : cases) {
        Bytes out;
        put(out, value);
        EXPECT_EQ(out, bytes) << value;
        EXPECT_EQ(read(out.data()), value);
    }
}

TEST(Encoding, Int32IsStoredHighWordFirst)
{
    ExpectLayouts(PutInt32, ReadInt32,
                  {{0x12345678, {0x34, 0x12, 0x78, 0x56}}, {-2, {0xFF, 0xFF, 0xFE, 0xFF}}});
}

TEST(Encoding, RangeValuesAreOffsetBinary)
{
    ExpectLayouts(PutRangeValue, ReadRangeValue,
                  {{0, {0x00, 0x80, 0x00, 0x00}}, {-1, {0xFF, 0x7F, 0xFF, 0xFF}}});
}

TEST(Encoding, VaxOneHasFirstWord4080)
{
    Bytes out;
    ASSERT_TRUE(PutVaxDouble(out, 1.0));
    EXPECT_EQ(out, (Bytes{0x80, 0x40, 0, 0, 0, 0, 0, 0}));
}

TEST(Encoding, VaxZeroIsEightZeroBytes)
{
    Bytes out;
    ASSERT_TRUE(PutVaxDouble(out, 0.0));
    EXPECT_EQ(out, Bytes(8, 0));
}

TEST(Encoding, VaxRealsReadBackByTheReaderRule)
{
    // The reader drops the three lowest fraction bits; values with short
    // mantissas come back exactly, others within 2^-49 relative.
    const double values[] = {1.0, -1.0, 0.5, 2.0, 1000.0, -123456.75, 3.0e9, 1.0e-20, 0.1, 1.0e30};
    for (double v : values) {
        Bytes out;
        ASSERT_TRUE(PutVaxDouble(out, v)) << v;
        EXPECT_NEAR(ReaderVaxToIeee(out.data()), v, std::abs(v) * 1e-15) << v;
        EXPECT_NEAR(ReadVaxDouble(out.data()), v, std::abs(v) * 1e-15) << v;
    }
}

TEST(Encoding, VaxRefusesValuesBeyondItsRange)
{
    Bytes out;
    EXPECT_FALSE(PutVaxDouble(out, 1.0e300));
    EXPECT_FALSE(PutVaxDouble(out, INFINITY));
    EXPECT_EQ(out.size(), 16u);
}

} // namespace
} // namespace dgnwrite
