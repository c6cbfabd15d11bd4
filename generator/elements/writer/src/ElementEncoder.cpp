// Lays out one element (and the components of a complex one) in the DGN
// version 7 element format: the 36-byte header with level, type, length,
// range and symbology, the type-specific data, then the attribute linkages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "dgnwrite/DesignFileWriter.h"

namespace dgnwrite {

namespace {

// Value of 1.0 in a cell's transformation matrix, as readers scale it.
constexpr std::int32_t kCellUnitScale = 214748;

// Words of a complex header that its "total length" field does not count:
// the totlength counts the words that follow it in the whole complex element.
constexpr int kHeaderWordsBeforeTotalLength = 19;

// A bounding box that grows with each point. While empty is set, the first point replaces the
// zeros in lo and hi. Without the flag the origin would always be part of the box.
struct Box {
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 0, 0};
    bool empty = true;

    void Add(double x, double y, double z)
    {
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            if (empty || v[i] < lo[i]) lo[i] = v[i];
            if (empty || v[i] > hi[i]) hi[i] = v[i];
        }
        empty = false;
    }
    // Takes a range in the order of ElementRange, low corner first and then high corner, and
    // widens the box by both.
    void Add(const std::array<std::int32_t, 6>& r)
    {
        Add(r[0], r[1], r[2]);
        Add(r[3], r[4], r[5]);
    }
};

// Rounds to the nearest integer, halves upwards (2.5 gives 3, -2.5 gives -2), and clamps values
// beyond the 32-bit limits, where the plain cast would be undefined.
std::int32_t ToInt32(double v)
{
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::floor(v + 0.5));
}

// The kinds whose components are written after them. The body of each starts with a total length
// word, which EncodeElement patches at offset 36, so a kind added here needs that word as well.
bool IsComplexKind(ElementKind kind)
{
    return kind == ElementKind::Cell || kind == ElementKind::TextNode || kind == ElementKind::ComplexHeader ||
           kind == ElementKind::SolidHeader;
}

// Text box of a left-bottom justified text: length multiplier per character
// and height multiplier, both stored as size * 1000 / 6, rotated about the origin.
void AddTextBox(Box& box, const ElementSpec& e)
{
    // The factor 0.006 undoes the stored size * 1000 / 6. A multiplier of 166667 gives about 1000
    // units per character.
    const double width = e.lengthMultiplier * 0.006 * static_cast<double>(e.characters.size());
    const double height = e.heightMultiplier * 0.006;
    // Angles are held in 1/360000 of a degree, so 32400000 stands for 90 degrees.
    const double angle = e.rotation.angle / 360000.0 * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (const auto& p : corners)
        box.Add(e.origin.x + p[0] * c - p[1] * s, e.origin.y + p[0] * s + p[1] * c, e.origin.z);
}

// The dimension decides the size of a point: 8 bytes in 2D, where z is dropped, and 12 bytes in
// 3D.
void PutPoint(Bytes& out, const IntPoint& p, bool is3D)
{
    PutInt32(out, p.x);
    PutInt32(out, p.y);
    if (is3D) PutInt32(out, p.z);
}

// A quaternion given in the description is written as it stands. Otherwise one is derived from the
// angle, with 2147483647 standing for 1.0. An angle of 0 gives 2147483647, 0, 0, 0, and 90 degrees
// gives 1518500249, 0, 0, -1518500249.
void PutQuaternion(Bytes& out, const Rotation& r)
{
    std::array<std::int32_t, 4> q{};
    if (r.quaternion) {
        q = *r.quaternion;
    } else {
        // A rotation about z by the 2D angle: q0 = cos(a/2), q3 = -sin(a/2).
        const double half = r.angle / 360000.0 * std::numbers::pi / 180.0 / 2.0;
        q[0] = ToInt32(std::cos(half) * 2147483647.0);
        q[3] = ToInt32(-std::sin(half) * 2147483647.0);
    }
    for (std::int32_t v : q) PutInt32(out, v);
}

// Radix-50 packing of three characters of a cell name.
std::uint16_t Rad50(const std::string& text, std::size_t from)
{
    // Each character is a digit in base 40, the first one the most significant. "TRE" gives 20 *
    // 1600 + 18 * 40 + 5 = 32725. The largest result, 39 in all three places, is 63999 and still
    // fits the word. Lower case packs like upper case. Positions past the end of the text, and
    // characters without a code, count as a space, which is 0.
    std::uint16_t value = 0;
    for (std::size_t i = from; i < from + 3; ++i) {
        const char ch = i < text.size() ? text[i] : ' ';
        int code = 0;
        if (ch >= 'A' && ch <= 'Z')
            code = ch - 'A' + 1;
        else if (ch >= 'a' && ch <= 'z')
            code = ch - 'a' + 1;
        else if (ch == '$')
            code = 27;
        else if (ch == '.')
            code = 28;
        else if (ch >= '0' && ch <= '9')
            code = ch - '0' + 30;
        value = static_cast<std::uint16_t>(value * 40 + code);
    }
    return value;
}

// Levels used by the components of a complex element, nested ones included.
void CollectLevels(const ElementSpec& e, std::uint64_t& levels)
{
    // The level of e itself is not recorded, only those below it. Level 0 has no bit in the mask,
    // and the check also prevents a shift by a negative count.
    for (const ElementSpec& c : e.components) {
        if (c.level >= 1) levels |= std::uint64_t{1} << (c.level - 1);
        CollectLevels(c, levels);
    }
}

// Adds the description's line number to a failed conversion, so the message points to the element
// at fault.
bool PutReal(Bytes& out, double value, const ElementSpec& e, std::string& error)
{
    if (PutVaxDouble(out, value)) return true;
    error = "line " + std::to_string(e.lineNumber) + ": real value out of the VAX range";
    return false;
}

// A 3D element holds its rotation as a quaternion, a 2D one as an angle.
void PutRotation(Bytes& out, const Rotation& r, bool is3D)
{
    if (is3D)
        PutQuaternion(out, r);
    else
        PutInt32(out, r.angle);
}

// What an ellipse and an arc end with: both axes, the rotation and the
// origin, the reals in VAX form.
bool PutAxesRotationOrigin(Bytes& out, const ElementSpec& e, bool is3D, std::string& error)
{
    // The order of the calls is the order of the bytes. The reals come before the rotation, and
    // the origin is last.
    if (!PutReal(out, e.primaryAxis, e, error) || !PutReal(out, e.secondaryAxis, e, error)) return false;
    PutRotation(out, e.rotation, is3D);
    for (int i = 0; i < (is3D ? 3 : 2); ++i)
        if (!PutReal(out, e.realOrigin[i], e, error)) return false;
    return true;
}

// Type-specific bytes from offset 36 (before the linkages).
int EncodeBody(const ElementSpec& e, bool is3D, const std::array<std::int32_t, 6>& range, Bytes& body,
               std::string& error)
{
    switch (e.kind) {
    case ElementKind::Line: {
        for (const IntPoint& p : e.points) PutPoint(body, p, is3D);
        return 0;
    }
    case ElementKind::MultiPoint: {
        // The count is written in front of the points. A Line has no such word, so a reader must
        // know that it holds two points.
        PutWord(body, static_cast<std::uint16_t>(e.points.size()));
        for (const IntPoint& p : e.points) PutPoint(body, p, is3D);
        return 0;
    }
    case ElementKind::Ellipse:
        return PutAxesRotationOrigin(body, e, is3D, error) ? 0 : 1;
    case ElementKind::Arc: {
        PutInt32(body, e.startAngle);
        // The sweep is stored as sign and magnitude.
        const std::uint32_t magnitude =
            static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(e.sweepAngle))) & 0x7FFFFFFFu;
        PutInt32(body, static_cast<std::int32_t>(magnitude | (e.sweepAngle < 0 ? 0x80000000u : 0u)));
        return PutAxesRotationOrigin(body, e, is3D, error) ? 0 : 1;
    }
    case ElementKind::Text: {
        body.push_back(static_cast<std::uint8_t>(e.font));
        body.push_back(static_cast<std::uint8_t>(e.justification));
        PutInt32(body, e.lengthMultiplier);
        PutInt32(body, e.heightMultiplier);
        PutRotation(body, e.rotation, is3D);
        PutPoint(body, e.origin, is3D);
        body.push_back(static_cast<std::uint8_t>(e.characters.size()));
        body.push_back(static_cast<std::uint8_t>(e.enterDataFields));
        body.insert(body.end(), e.characters.begin(), e.characters.end());
        // Lengths in the element header count 16-bit words, so the body must have an even size.
        // The padding byte is not part of the character count written above.
        if (body.size() % 2) body.push_back(0);
        return 0;
    }
    case ElementKind::TextNode: {
        PutWord(body, 0); // total length, patched once the components are known
        // A component count given in the description replaces the real one, so the stored number
        // can differ from the components that follow.
        PutWord(body,
                static_cast<std::uint16_t>(e.componentCount.value_or(static_cast<int>(e.components.size()))));
        PutWord(body, static_cast<std::uint16_t>(e.nodeNumber));
        body.push_back(static_cast<std::uint8_t>(e.maxLength));
        body.push_back(static_cast<std::uint8_t>(e.maxUsed));
        body.push_back(static_cast<std::uint8_t>(e.font));
        body.push_back(static_cast<std::uint8_t>(e.justification));
        PutInt32(body, e.lineSpacing);
        PutInt32(body, e.lengthMultiplier);
        PutInt32(body, e.heightMultiplier);
        PutRotation(body, e.rotation, is3D);
        PutPoint(body, e.origin, is3D);
        return 0;
    }
    case ElementKind::Cell: {
        PutWord(body, 0); // total length, patched later
        PutWord(body, Rad50(e.cellName, 0));
        PutWord(body, Rad50(e.cellName, 3));
        PutWord(body, static_cast<std::uint16_t>(e.cellClass));
        // Levels used by the components: bit (level - 1) of a 64-bit mask.
        std::uint64_t levels = 0;
        CollectLevels(e, levels);
        // The mask goes out lowest word first, unlike the halves of a PutInt32 value. Level 21 is
        // bit 20, which lands in the second word as 0x0010.
        for (int i = 0; i < 4; ++i) PutWord(body, static_cast<std::uint16_t>(levels >> (16 * i)));
        const IntPoint low{range[0], range[1], range[2]};
        const IntPoint high{range[3], range[4], range[5]};
        PutPoint(body, low, is3D);
        PutPoint(body, high, is3D);
        const int n = is3D ? 3 : 2;
        // Writes an unrotated, unscaled matrix row by row, with 2 x 2 values in 2D and 3 x 3 in
        // 3D.
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) PutInt32(body, row == col ? kCellUnitScale : 0);
        // Without a given origin the cell gets the centre of its range. The sum is taken in 64
        // bits because two large 32-bit corners can overflow. The division rounds towards zero.
        IntPoint origin = e.origin;
        if (!e.originGiven) {
            origin = {static_cast<std::int32_t>((static_cast<std::int64_t>(range[0]) + range[3]) / 2),
                      static_cast<std::int32_t>((static_cast<std::int64_t>(range[1]) + range[4]) / 2),
                      static_cast<std::int32_t>((static_cast<std::int64_t>(range[2]) + range[5]) / 2)};
        }
        PutPoint(body, origin, is3D);
        return 0;
    }
    case ElementKind::ComplexHeader: {
        PutWord(body, 0); // total length, patched later
        PutWord(body,
                static_cast<std::uint16_t>(e.componentCount.value_or(static_cast<int>(e.components.size()))));
        return 0;
    }
    case ElementKind::SolidHeader: {
        // Total length, patched by EncodeElement like that of the other complex kinds.
        PutWord(body, 0);
        PutWord(body,
                static_cast<std::uint16_t>(e.componentCount.value_or(static_cast<int>(e.components.size()))));
        body.push_back(static_cast<std::uint8_t>(e.surfaceType));
        // The stored number is one less than the count of boundary elements, so 1 is written as 0.
        // A count of 0 is held at 0 too, instead of wrapping round to 255.
        body.push_back(static_cast<std::uint8_t>(std::max(0, e.boundaryElements - 1)));
        return 0;
    }
    case ElementKind::ColorTable: {
        PutWord(body, static_cast<std::uint16_t>(e.screenFlag));
        // The entries are written in the order of colorEntries, three bytes or whatever each entry
        // holds, without index or padding.
        for (const auto& rgb : e.colorEntries) body.insert(body.end(), rgb.begin(), rgb.end());
        return 0;
    }
    case ElementKind::Generic: {
        for (std::uint16_t w : e.data) PutWord(body, w);
        return 0;
    }
    }
    return 0;
}

} // namespace

// Returns low x, y, z and then high x, y, z as plain signed integers. A range given in the
// description is returned unchanged. Complex kinds join the ranges of their components by
// recursion. Kinds without geometry leave the box empty and come out as six zeros.
std::array<std::int32_t, 6> ElementRange(const ElementSpec& e, bool is3D)
{
    if (e.range) return *e.range;
    Box box;
    switch (e.kind) {
    case ElementKind::Line:
    case ElementKind::MultiPoint:
        for (const IntPoint& p : e.points) box.Add(p.x, p.y, p.z);
        break;
    case ElementKind::Ellipse:
    case ElementKind::Arc: {
        // The box of the whole ellipse, whatever the rotation and sweep.
        const double r = std::max(std::abs(e.primaryAxis), std::abs(e.secondaryAxis));
        const auto& o = e.realOrigin;
        box.Add(o[0] - r, o[1] - r, is3D ? o[2] - r : 0);
        box.Add(o[0] + r, o[1] + r, is3D ? o[2] + r : 0);
        break;
    }
    case ElementKind::Text:
        AddTextBox(box, e);
        break;
    case ElementKind::TextNode:
    case ElementKind::Cell:
    case ElementKind::ComplexHeader:
    case ElementKind::SolidHeader:
        for (const ElementSpec& c : e.components) box.Add(ElementRange(c, is3D));
        // With no components to measure, the box shrinks to the origin. A text node always has
        // this fallback, the other complex kinds only when an origin was given.
        if (box.empty && (e.kind == ElementKind::TextNode || e.originGiven))
            box.Add(e.origin.x, e.origin.y, e.origin.z);
        break;
    case ElementKind::ColorTable:
    case ElementKind::Generic:
        break;
    }
    // A 2D range has no height, even if the points carry a z value.
    if (!is3D) box.lo[2] = box.hi[2] = 0;
    return {ToInt32(box.lo[0]), ToInt32(box.lo[1]), ToInt32(box.lo[2]),
            ToInt32(box.hi[0]), ToInt32(box.hi[1]), ToInt32(box.hi[2])};
}

// Appends the element to out, then its components by calling itself. The sizes are known before
// the first byte goes out, so a failure in the element's own body or length appends nothing, while
// a failing component leaves the bytes before it in out. baseOffset only shifts the offsets in the
// listing and does not affect the encoding.
int EncodeElement(const ElementSpec& e, bool is3D, bool asComponent, Bytes& out, std::string& error,
                  std::vector<WrittenElement>* listing, std::size_t baseOffset)
{
    const std::array<std::int32_t, 6> range = ElementRange(e, is3D);

    Bytes body;
    if (EncodeBody(e, is3D, range, body, error) != 0) return 1;

    std::size_t linkageWords = 0;
    for (const auto& link : e.linkages) linkageWords += link.size();

    // The length field leaves out the first two words of the element. A 2D line without linkages
    // takes 36 + 16 = 52 bytes, so (52 - 4) / 2 = 24 words follow.
    const std::size_t totalBytes = 36 + body.size() + 2 * linkageWords;
    const std::size_t wordsToFollow = (totalBytes - 4) / 2;
    if (wordsToFollow > 0xFFFF) {
        error = "line " + std::to_string(e.lineNumber) + ": element too long (" +
                std::to_string(wordsToFollow) + " words)";
        return 1;
    }

    // ---- header --------------------------------------------------------
    const std::size_t start = out.size();
    // The bit marks an element as part of a complex one. It follows from the nesting unless the
    // description sets it explicitly.
    const bool complexBit = e.complexBit.value_or(asComponent);
    out.push_back(static_cast<std::uint8_t>((e.level & 0x3F) | (complexBit ? 0x80 : 0)));
    out.push_back(static_cast<std::uint8_t>((e.type & 0x7F) | (e.deleted ? 0x80 : 0)));
    PutWord(out, static_cast<std::uint16_t>(wordsToFollow));
    for (std::int32_t v : range) PutRangeValue(out, v);
    PutWord(out, static_cast<std::uint16_t>(e.graphicGroup));
    // Counts words from byte 32, just after this field, to the first linkage: four header bytes
    // and the body. For a 2D line this is (4 + 16) / 2 = 10 words, and 32 + 20 = 52 is where its
    // linkages begin.
    const int attributeIndex = e.attributeIndex.value_or(static_cast<int>((4 + body.size()) / 2));
    PutWord(out, static_cast<std::uint16_t>(attributeIndex));
    std::uint16_t properties = e.properties;
    if (e.hole) properties |= 0x8000;
    if (!e.linkages.empty()) properties |= 0x0800; // "has attribute linkages"
    PutWord(out, properties);
    // Style takes the low three bits and weight the upper five, so weight 2 with style 1 gives
    // 0x11.
    out.push_back(static_cast<std::uint8_t>((e.style & 0x07) | ((e.weight & 0x1F) << 3)));
    out.push_back(static_cast<std::uint8_t>(e.color));

    // ---- type data and linkages -----------------------------------------
    out.insert(out.end(), body.begin(), body.end());
    for (const auto& link : e.linkages)
        for (std::uint16_t w : link) PutWord(out, w);

    // The entry is added before the components are encoded, so the listing keeps the order of the
    // file, a header ahead of its parts.
    if (listing)
        listing->push_back(
            {baseOffset + start, e.type, e.level, static_cast<int>(wordsToFollow), asComponent});

    // ---- components of a complex element --------------------------------
    if (IsComplexKind(e.kind)) {
        for (const ElementSpec& c : e.components)
            if (EncodeElement(c, is3D, true, out, error, listing, baseOffset) != 0) return 1;
        // Everything appended since this element's own bytes belongs to its components, nested
        // ones and their linkages included.
        const std::size_t componentWords = (out.size() - start - totalBytes) / 2;
        // A 2D complex header without linkages has 40 bytes, or 20 words. With two lines of 26
        // words each, the total is 20 - 19 + 52 = 53. The field is one word wide, so larger totals
        // are held at 0xFFFF.
        const std::size_t totalLength = totalBytes / 2 - kHeaderWordsBeforeTotalLength + componentWords;
        StoreWord(out, start + 36, static_cast<std::uint16_t>(std::min<std::size_t>(totalLength, 0xFFFF)));
    }
    return 0;
}

} // namespace dgnwrite
