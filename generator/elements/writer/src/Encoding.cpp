// Number encodings of DGN design files (see Encoding.h).
#include "dgnwrite/Encoding.h"

#include <cmath>
#include <cstring>

namespace dgnwrite {

void PutWord(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes the high word first, with the low byte first inside each word. ReadInt32 and StoreInt32
// rely on the same order.
void PutInt32(Bytes& out, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    PutWord(out, static_cast<std::uint16_t>(u >> 16));
    PutWord(out, static_cast<std::uint16_t>(u & 0xFFFF));
}

// Flipping the sign bit makes the stored values sort correctly as unsigned numbers: -1 becomes
// 0x7FFFFFFF, just below 0 at 0x80000000.
void PutRangeValue(Bytes& out, std::int32_t value)
{
    PutInt32(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^ 0x80000000u));
}

// Appends eight bytes in every case, zeros when it returns false, so the layout after it stays
// fixed. Values too small for VAX, as well as negative zero, are written as zero and count as
// success.
bool PutVaxDouble(Bytes& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t sign = bits >> 63;
    const int ieeeExponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t mantissa = bits & 0xFFFFFFFFFFFFFull;

    // IEEE (1 + m) * 2^(E - 1023) equals VAX 0.1m * 2^(e - 128) with the
    // hidden bit, so e = E - 894. VAX has no denormals, infinities or NaNs.
    const int vaxExponent = ieeeExponent - 894;
    bool ok = true;
    std::uint16_t w[4] = {0, 0, 0, 0};
    if (ieeeExponent == 0x7FF || vaxExponent > 255) {
        ok = false;
    } else if (ieeeExponent != 0 && vaxExponent >= 1) {
        // The 52 mantissa bits become the top of VAX's 55 fraction bits.
        w[0] = static_cast<std::uint16_t>((sign << 15) | (static_cast<std::uint64_t>(vaxExponent) << 7) |
                                          (mantissa >> 45));
        w[1] = static_cast<std::uint16_t>((mantissa >> 29) & 0xFFFF);
        w[2] = static_cast<std::uint16_t>((mantissa >> 13) & 0xFFFF);
        w[3] = static_cast<std::uint16_t>((mantissa << 3) & 0xFFFF);
    }
    for (std::uint16_t word : w) PutWord(out, word);
    return ok;
}

// Overwrites bytes that already exist and never extends the buffer. at() throws if the offset lies
// outside it.
void StoreWord(Bytes& out, std::size_t offset, std::uint16_t value)
{
    out.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    out.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void StoreInt32(Bytes& out, std::size_t offset, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    StoreWord(out, offset, static_cast<std::uint16_t>(u >> 16));
    StoreWord(out, offset + 2, static_cast<std::uint16_t>(u & 0xFFFF));
}

// The readers take a bare pointer and check no length, so the caller must provide all the bytes:
// two here, four for an integer and eight for a real.
static std::uint16_t ReadWord(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t ReadInt32(const std::uint8_t* p)
{
    const std::uint32_t u = (static_cast<std::uint32_t>(ReadWord(p)) << 16) | ReadWord(p + 2);
    return static_cast<std::int32_t>(u);
}

std::int32_t ReadRangeValue(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadInt32(p)) ^ 0x80000000u);
}

// An exponent of 0 means zero here, whatever the sign and fraction bits hold.
double ReadVaxDouble(const std::uint8_t* p)
{
    const std::uint16_t w0 = ReadWord(p);
    const int vaxExponent = (w0 >> 7) & 0xFF;
    if (vaxExponent == 0) return 0.0;
    const std::uint64_t fraction = (static_cast<std::uint64_t>(w0 & 0x7F) << 48) |
                                   (static_cast<std::uint64_t>(ReadWord(p + 2)) << 32) |
                                   (static_cast<std::uint64_t>(ReadWord(p + 4)) << 16) | ReadWord(p + 6);
    // 0.1fff... with the hidden bit: (2^55 + fraction) / 2^56 * 2^(e - 128).
    const double mantissa = (static_cast<double>(fraction) / 72057594037927936.0) + 0.5;
    const double value = std::ldexp(mantissa, vaxExponent - 128);
    return (w0 & 0x8000) ? -value : value;
}

} // namespace dgnwrite
