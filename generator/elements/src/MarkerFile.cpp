// Session marker records.
#include "elements/MarkerFile.h"

#include <algorithm>
#include <cstring>

namespace elements {

namespace {

// Reads one length-prefixed marker record from an open file, checking each variable part against
// the bytes present before copying it. ReadMarkerRecord returns false on a short or inconsistent
// record, possibly with some fields already filled.
constexpr std::uint32_t kMinimumRecordLength = 10;
constexpr std::size_t kChunk = 64 * 1024;

std::uint32_t Native32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t Native16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// Reads `count` bytes, growing `into` chunk by chunk so that a false length
// cannot make us allocate more than the file holds.
bool ReadBytes(std::FILE* file, std::size_t count, std::vector<std::uint8_t>& into)
{
    into.clear();
    while (into.size() < count) {
        const std::size_t piece = std::min(kChunk, count - into.size());
        const std::size_t at = into.size();
        into.resize(at + piece);
        if (std::fread(into.data() + at, 1, piece, file) != piece) return false;
    }
    return true;
}

} // namespace

bool ReadMarkerRecord(std::FILE* file, MarkerRecord& record)
{
    // Taken before the length is read, so it is the record's own start.
    record.offset = std::ftell(file);
    std::uint8_t lengthBytes[4];
    if (std::fread(lengthBytes, 1, 4, file) != 4) return false;
    const std::uint32_t length = Native32(lengthBytes);
    // The length includes its own 4 bytes; this test also keeps length - 4 from wrapping round.
    if (length < kMinimumRecordLength) return false;

    std::vector<std::uint8_t> body;
    if (!ReadBytes(file, length - 4, body)) return false;

    // range, reserved word, name length
    std::size_t at = 0;
    if (body.size() < 24 + 2 + 2) return false;
    for (int i = 0; i < 6; ++i) record.range[i] = static_cast<std::int32_t>(Native32(body.data() + 4 * i));
    at = 26;
    const std::size_t nameLength = Native16(body.data() + at);
    at += 2;
    // The extra 2 bytes are the id length that follows the name.
    if (body.size() < at + nameLength + 2) return false;
    record.name.assign(reinterpret_cast<const char*>(body.data() + at), nameLength);
    at += nameLength;
    const std::size_t idLength = Native16(body.data() + at);
    at += 2;
    if (body.size() < at + idLength + 1) return false;
    record.id.assign(reinterpret_cast<const char*>(body.data() + at), idLength);
    at += idLength;
    record.dimension = body[at++];
    // Whatever remains is the element, possibly nothing. With a 3-byte name and a 2-byte id, the
    // dimension is byte 35 and the element starts at 36.
    record.element.assign(body.begin() + static_cast<long>(at), body.end());
    return true;
}

} // namespace elements
