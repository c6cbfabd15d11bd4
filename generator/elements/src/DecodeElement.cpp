// Decoding of the element header and of the drawn element types' data.
#include "elements/DecodedElement.h"

#include <algorithm>
#include <cstring>

namespace elements {

namespace {

// The low byte comes first: the bytes 0x34 0x12 give 0x1234. Working byte by byte, it needs no
// alignment of p.
std::uint16_t Word(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::int32_t Int32(const std::uint8_t* p)
{
    return ReadMiddleEndianInt32(p);
}

double Real(const std::uint8_t* p)
{
    double value = 0.0;
    VaxToIeee(1, p, &value);
    return value;
}

// Angles stored as sign and magnitude: bit 31 set means negative.
std::int32_t SignMagnitudeAngle(const std::uint8_t* p)
{
    // Handled as unsigned so that bit 31 can be tested and masked off: 0x8000000A gives -10, and
    // 0x80000000 gives 0. The magnitude stays below 2^31, so negating it cannot overflow.
    const std::uint32_t raw = static_cast<std::uint32_t>(Int32(p));
    const std::int32_t magnitude = static_cast<std::int32_t>(raw & 0x7FFFFFFFu);
    return (raw & 0x80000000u) ? -magnitude : magnitude;
}

// DecodeElement starts with this, so a decode that stops early leaves zeros rather than the
// previous element's values. The points and linkages arrays keep their old contents, and of the
// characters only the first is cleared; readers must go by vertexCount, linkageSize and
// characterCount, which are 0 here.
void ClearScalars(DecodedElement& d)
{
    d.levelByte = d.type = 0;
    d.deleted = false;
    d.wordsToFollow = d.graphicGroup = d.attributeIndex = d.properties = d.symbology = 0;
    std::fill(std::begin(d.range), std::end(d.range), 0);
    d.linkageSize = 0;
    d.vertexCount = d.complexWords = d.componentCount = 0;
    d.primaryAxis = d.secondaryAxis = 0.0;
    d.startAngle = d.sweepAngle = d.rotation = 0;
    std::fill(std::begin(d.quaternion), std::end(d.quaternion), 0);
    d.origin = {};
    d.font = d.justification = 0;
    d.lengthMultiplier = d.heightMultiplier = 0;
    d.textOrigin = {};
    d.characterCount = d.enterDataCount = 0;
    d.characters[0] = '\0';
}

// Reads type and levelByte, so both must be set before the call. Group data loses its linkages
// only at level bytes 9 and 10.
bool KeepsLinkages(const DecodedElement& d)
{
    switch (d.type) {
    case DGNT_CELL_LIBRARY:
    case DGNT_DIGITIZER_SETUP:
    case DGNT_TCB:
    case DGNT_LEVEL_SYMBOLOGY:
        return false;
    case DGNT_GROUP_DATA:
        return d.levelByte != 9 && d.levelByte != 10;
    default:
        return true;
    }
}

DecodeStatus DecodeVertices(const RawElement& e, bool is3D, DecodedElement& d)
{
    if (e.size < 38) return DecodeStatus::TooShort;
    const std::size_t count = Word(e.bytes + 36);
    const std::size_t pointBytes = is3D ? 12 : 8;
    // Both limits are checked before the first point is written: kMaxVertices caps the writes to
    // points, the sum caps the reads from the element. Three 2D points need 38 + 3 * 8 = 62 bytes.
    // vertexCount is still 0 when this fails.
    if (count > kMaxVertices || 38 + count * pointBytes > e.size) return DecodeStatus::BadVertexCount;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = e.bytes + 38 + i * pointBytes;
        d.points[i] = {Int32(p), Int32(p + 4), is3D ? Int32(p + 8) : 0};
    }
    d.vertexCount = static_cast<std::uint16_t>(count);
    return DecodeStatus::Ok;
}

DecodeStatus DecodeLine(const RawElement& e, bool is3D, DecodedElement& d)
{
    const std::size_t pointBytes = is3D ? 12 : 8;
    // A line has no count word, so its points start at byte 36, not 38: 52 bytes are needed in 2D
    // and 60 in 3D.
    if (e.size < 36 + 2 * pointBytes) return DecodeStatus::TooShort;
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t* p = e.bytes + 36 + i * pointBytes;
        d.points[i] = {Int32(p), Int32(p + 4), is3D ? Int32(p + 8) : 0};
    }
    d.vertexCount = 2;
    return DecodeStatus::Ok;
}

// Ellipses and arcs end alike: the two axes, then the rotation (2D) or the
// quaternion (3D), then the origin.
void DecodeAxesAndPlacement(const std::uint8_t* p, bool is3D, DecodedElement& d)
{
    // The caller has checked the size: from p on, this reads 36 bytes in 2D (16 axes, 4 rotation,
    // 16 origin) and 56 in 3D (16 axes, 16 quaternion, 24 origin).
    d.primaryAxis = Real(p);
    d.secondaryAxis = Real(p + 8);
    if (is3D) {
        for (int i = 0; i < 4; ++i) d.quaternion[i] = Int32(p + 16 + 4 * i);
        d.origin = {Real(p + 32), Real(p + 40), Real(p + 48)};
    } else {
        d.rotation = Int32(p + 16);
        d.origin = {Real(p + 20), Real(p + 28), 0.0};
    }
}

DecodeStatus DecodeEllipse(const RawElement& e, bool is3D, DecodedElement& d)
{
    if (e.size < (is3D ? 92u : 72u)) return DecodeStatus::TooShort;
    DecodeAxesAndPlacement(e.bytes + 36, is3D, d);
    return DecodeStatus::Ok;
}

DecodeStatus DecodeArc(const RawElement& e, bool is3D, DecodedElement& d)
{
    // The two angles put the shared tail at byte 44, eight further than in an ellipse: 44 + 36 =
    // 80 bytes in 2D, 44 + 56 = 100 in 3D.
    if (e.size < (is3D ? 100u : 80u)) return DecodeStatus::TooShort;
    d.startAngle = Int32(e.bytes + 36);
    d.sweepAngle = SignMagnitudeAngle(e.bytes + 40);
    DecodeAxesAndPlacement(e.bytes + 44, is3D, d);
    return DecodeStatus::Ok;
}

DecodeStatus DecodeText(const RawElement& e, bool is3D, DecodedElement& d)
{
    const std::size_t charactersAt = is3D ? 76 : 60;
    if (e.size < charactersAt) return DecodeStatus::TooShort;
    d.font = e.bytes[36];
    d.justification = e.bytes[37];
    d.lengthMultiplier = Int32(e.bytes + 38);
    d.heightMultiplier = Int32(e.bytes + 42);
    if (is3D) {
        for (int i = 0; i < 4; ++i) d.quaternion[i] = Int32(e.bytes + 46 + 4 * i);
        d.textOrigin = {Int32(e.bytes + 62), Int32(e.bytes + 66), Int32(e.bytes + 70)};
    } else {
        d.rotation = Int32(e.bytes + 46);
        d.textOrigin = {Int32(e.bytes + 50), Int32(e.bytes + 54), 0};
    }
    const std::size_t count = e.bytes[charactersAt - 2];
    d.enterDataCount = e.bytes[charactersAt - 1];
    // count comes from one byte, so at most 255 characters and the terminator are written, and
    // characters needs room for 256 bytes. On failure the font, multipliers and origin are already
    // set, but characterCount stays 0 and the string empty.
    if (charactersAt + count > e.size) return DecodeStatus::BadTextLength;
    std::memcpy(d.characters, e.bytes + charactersAt, count);
    d.characters[count] = '\0';
    d.characterCount = static_cast<std::uint8_t>(count);
    return DecodeStatus::Ok;
}

} // namespace

// Works in stages, and a failure status leaves the finished stages in d. A deleted element, which
// ReadElement returns with size 4, gets its type, deleted flag and word count here and then
// TooShort.
DecodeStatus DecodeElement(const RawElement& e, bool is3D, DecodedElement& d)
{
    ClearScalars(d);
    if (e.size < 4) return DecodeStatus::TooShort;
    d.levelByte = e.bytes[0];
    d.type = e.bytes[1] & 0x7F;
    d.deleted = (e.bytes[1] & 0x80) != 0;
    d.wordsToFollow = Word(e.bytes + 2);
    if (e.size < 36) return DecodeStatus::TooShort;

    for (int i = 0; i < 6; ++i) d.range[i] = Int32(e.bytes + 4 + 4 * i);
    FlipRangeSign(d.range, 6);
    d.graphicGroup = Word(e.bytes + 28);
    d.attributeIndex = Word(e.bytes + 30);
    d.properties = Word(e.bytes + 32);
    d.symbology = Word(e.bytes + 34);

    // Copied before the type's own data is decoded, so the linkages are there even when that
    // decoding fails. Bytes beyond kMaxLinkageBytes are dropped without a failure status.
    if (KeepsLinkages(d)) {
        const LinkageArea area = LinkageAreaOf(e.bytes, e.size);
        const std::size_t keep = std::min(area.size, kMaxLinkageBytes);
        // An empty area may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (keep > 0) std::memcpy(d.linkages, area.bytes, keep);
        d.linkageSize = static_cast<std::uint16_t>(keep);
    }

    switch (d.type) {
    case DGNT_LINE:
        return DecodeLine(e, is3D, d);
    case DGNT_LINE_STRING:
    case DGNT_SHAPE:
    case DGNT_CURVE:
    case DGNT_CONIC:
        return DecodeVertices(e, is3D, d);
    case DGNT_COMPLEX_CHAIN_HEADER:
    case DGNT_COMPLEX_SHAPE_HEADER:
        if (e.size < 40) return DecodeStatus::TooShort;
        d.complexWords = Word(e.bytes + 36);
        d.componentCount = Word(e.bytes + 38);
        return DecodeStatus::Ok;
    case DGNT_ELLIPSE:
        return DecodeEllipse(e, is3D, d);
    case DGNT_ARC:
        return DecodeArc(e, is3D, d);
    case DGNT_TEXT:
        return DecodeText(e, is3D, d);
    default:
        // Other types succeed with only the header and linkages filled in.
        return DecodeStatus::Ok;
    }
}

const char* DecodeStatusText(DecodeStatus status)
{
    switch (status) {
    case DecodeStatus::Ok:
        return "element decoded";
    case DecodeStatus::TooShort:
        return "element too short for its type";
    case DecodeStatus::BadVertexCount:
        return "vertex count does not fit the element";
    case DecodeStatus::BadTextLength:
        return "character count does not fit the element";
    }
    return "unknown decode status";
}

} // namespace elements
