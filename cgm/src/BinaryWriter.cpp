// Binary encoding (ISO/IEC 8632-3) of one element: command header, long form,
// partitions of at most 32767 bytes (32704 when more follow), padding, and
// the byte forms of reals and strings.
#include <cmath>
#include <cstring>

#include "Encoders.h"

namespace rtg {
namespace {

constexpr uint32_t kShortFormMax = 30;
constexpr uint32_t kLongFormFlag = 31;
constexpr uint32_t kPartitionMax = 32767;
constexpr uint32_t kPartitionChunk = 32704;
constexpr uint16_t kMorePartitions = 0x8000;

void bigEndian(uint64_t v, int bytes, uint8_t* out)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

// floor(x) clamped into what `bits` signed bits hold; NaN counts as 0.
int64_t clampedFloor(double x, int bits)
{
    const double limit = std::ldexp(1.0, bits - 1);
    if (!(x == x)) return 0;
    double f = std::floor(x);
    if (f < -limit) return static_cast<int64_t>(-limit);
    if (f > limit - 1) return static_cast<int64_t>(limit - 1);
    return static_cast<int64_t>(f);
}

} // namespace

void BinaryWriter::begin(int elementClass, int id, uint32_t declared)
{
    declared_ = declared;
    const uint16_t head = static_cast<uint16_t>((elementClass << 12) | (id << 5));
    uint8_t b[4];
    if (declared <= kShortFormMax) {
        bigEndian(head | declared, 2, b);
        put(b, 2);
        covered_ = remain_ = declared;
        more_ = false;
        odd_ = declared & 1;
        return;
    }
    if (declared <= kPartitionMax) {
        // Long form, one partition: header and partition word in one write.
        bigEndian(head | kLongFormFlag, 2, b);
        bigEndian(declared, 2, b + 2);
        put(b, 4);
        covered_ = remain_ = declared;
        more_ = false;
        odd_ = declared & 1;
        return;
    }
    covered_ = 0;
    bigEndian(head | kLongFormFlag, 2, b);
    put(b, 2);
    openPartition();
}

// Writes the partition word for what is left of the declared length.
void BinaryWriter::openPartition()
{
    const uint32_t rest = declared_ - covered_;
    uint32_t length = rest;
    uint16_t word;
    if (rest <= kPartitionMax) {
        more_ = false;
        word = static_cast<uint16_t>(rest);
    } else {
        more_ = true;
        length = kPartitionChunk;
        word = static_cast<uint16_t>(kMorePartitions | kPartitionChunk);
    }
    uint8_t b[2];
    bigEndian(word, 2, b);
    put(b, 2);
    covered_ += length;
    remain_ = length;
    odd_ = length & 1;
}

// Makes sure `k` bytes can be written in the current partition, opening the
// next one when the current one is used up.
bool BinaryWriter::room(size_t k)
{
    if (error) return false;
    if (remain_ == 0 && k > 0) {
        if (!more_) {
            setError(RTG_ERR_LENGTH);
            return false;
        }
        if (odd_) {
            const uint8_t zero = 0;
            put(&zero, 1);
        }
        openPartition();
    }
    if (k > remain_) {
        setError(RTG_ERR_LENGTH);
        return false;
    }
    return !error;
}

int BinaryWriter::end()
{
    if (!error && remain_ != 0) setError(RTG_ERR_LENGTH); // fewer parameters than declared
    if (!error && odd_) {
        const uint8_t zero = 0;
        put(&zero, 1);
    }
    return error;
}

int encodeReal(double v, int format, uint8_t* b)
{
    switch (format) {
    case kFixed32: {
        int64_t whole = clampedFloor(v, 16);
        double fraction = std::floor((v - static_cast<double>(whole)) * 65536.0);
        bigEndian(static_cast<uint64_t>(whole), 2, b);
        bigEndian(static_cast<uint64_t>(std::fmin(std::fmax(fraction, 0.0), 65535.0)), 2, b + 2);
        return 4;
    }
    case kFixed64: {
        int64_t whole = clampedFloor(v, 32);
        double fraction = std::floor((v - static_cast<double>(whole)) * 4294967296.0);
        bigEndian(static_cast<uint64_t>(whole), 4, b);
        bigEndian(static_cast<uint64_t>(std::fmin(std::fmax(fraction, 0.0), 4294967295.0)), 4, b + 4);
        return 8;
    }
    case kFloat32: {
        float f = static_cast<float>(v);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        bigEndian(bits, 4, b);
        return 4;
    }
    case kFloat64: {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        bigEndian(bits, 8, b);
        return 8;
    }
    default:
        return 0;
    }
}

// Coordinates are encoded into a local chunk and written a chunk at a time;
// a chunk never passes the end of the current partition, so no value is split.
void BinaryWriter::points(const RtgPoint* p, int32_t n)
{
    const bool real = h_.vdcType == RTG_VDC_REAL;
    const int width = real ? realBytes(h_.vdcRealKind) : precisionBytes(h_.vdcIntegerPrecision);
    if (width == 0) return setError(real ? RTG_ERR_REAL_FORMAT : RTG_ERR_PRECISION);
    const int64_t total = 2 * static_cast<int64_t>(n);
    uint8_t chunk[4096];
    int64_t next = 0;
    while (next < total && !error) {
        if (remain_ == 0 && !room(static_cast<size_t>(width))) return;
        const int64_t fit = remain_ / width;
        if (fit == 0) return setError(RTG_ERR_LENGTH);
        int64_t count = total - next;
        if (count > fit) count = fit;
        if (count > static_cast<int64_t>(sizeof chunk) / width) count = sizeof chunk / width;
        if (!real && width == 2 && (next & 1) == 0 && count > 1) count &= ~int64_t{1};
        const size_t bytes = static_cast<size_t>(count * width);
        // Straight into the output buffer when that write would not flush.
        const bool direct = h_.Buffered() && kOutputBufferUsed - h_.position >= bytes + kOutputMinimumFree;
        uint8_t* const start = direct ? h_.buffer + h_.position : chunk;
        uint8_t* out = start;
        if (!real && width == 2 && (next & 1) == 0 && count > 1) {
            // The common case, 16-bit integer VDC: whole points at a time.
            for (const RtgPoint* q = p + (next >> 1); out < start + bytes; ++q, out += 4) {
                const auto x = static_cast<uint32_t>(q->x.i), y = static_cast<uint32_t>(q->y.i);
                out[0] = static_cast<uint8_t>(x >> 8);
                out[1] = static_cast<uint8_t>(x);
                out[2] = static_cast<uint8_t>(y >> 8);
                out[3] = static_cast<uint8_t>(y);
            }
        } else {
            for (int64_t j = next; j < next + count; ++j) {
                const RtgValue& v = (j & 1) ? p[j >> 1].y : p[j >> 1].x;
                if (real)
                    encodeReal(v.r, h_.vdcRealKind, out);
                else
                    bigEndian(static_cast<uint64_t>(static_cast<int64_t>(v.i)), width, out);
                out += width;
            }
        }
        if (direct)
            h_.position += bytes;
        else
            put(chunk, bytes);
        remain_ -= static_cast<uint32_t>(bytes);
        next += count;
    }
}

void BinaryWriter::recordCount(size_t n)
{
    uint8_t b[3];
    if (n < 255) {
        b[0] = static_cast<uint8_t>(n);
        return value(b, 1);
    }
    b[0] = 255;
    bigEndian(n, 2, b + 1);
    value(b, 3);
}

// The count must fit in the current partition; the bytes may run on into the
// following ones.
void BinaryWriter::string(const char* s)
{
    size_t n = std::strlen(s);
    recordCount(n);
    raw(reinterpret_cast<const uint8_t*>(s), n);
}

void BinaryWriter::raw(const uint8_t* data, size_t n)
{
    while (n > 0 && !error) {
        if (!room(1)) return;
        size_t piece = n < remain_ ? n : remain_;
        put(data, piece);
        remain_ -= static_cast<uint32_t>(piece);
        data += piece;
        n -= piece;
    }
}

} // namespace rtg
