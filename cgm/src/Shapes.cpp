// Parameter-shape writers.
#include "Shapes.h"

#include <initializer_list>

namespace rtg {
namespace {

int keywordIndex(const char* name)
{
    for (int i = 0; i < kEnumKeywordCount; ++i)
        if (std::strcmp(enumKeyword(i), name) == 0) return i;
    return -1;
}

// Holds the keyword indices of one list for the life of the process.
struct ListStore {
    int keywords[8];
    int count = 0;
    ListStore(std::initializer_list<const char*> names)
    {
        for (const char* n : names) keywords[count++] = keywordIndex(n);
    }
    EnumList list() const { return {keywords, count}; }
};

} // namespace

// The keyword lists, made on first use. One record, so that the many
// elements that name a list pass one initialisation check, not thirteen.
struct KeywordLists {
    ListStore vdcType{"INTEGER", "REAL"};
    ListStore scaleMode{"ABSTRACT", "METRIC"};
    ListStore colorMode{"INDEXED", "DIRECT"};
    ListStore widthMode{"ABS", "SCALED"};
    ListStore onOff{"OFF", "ON"};
    ListStore textPrecision{"STRING", "CHAR", "STROKE"};
    ListStore textPath{"RIGHT", "LEFT", "UP", "DOWN"};
    ListStore horizontal{"NORMHORIZ", "LEFT", "CTR", "RIGHT", "CONTHORIZ"};
    ListStore vertical{"NORMVERT", "TOP", "CAP", "HALF", "BASE", "BOTTOM", "CONTVERT"};
    ListStore interiorStyle{"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
    ListStore asfValue{"INDIV", "BUNDLED"};
    ListStore finalFlag{"NOTFINAL", "FINAL"};
    ListStore inheritance{"STLIST", "PIC"};
    EnumLists lists{vdcType.list(),    scaleMode.list(),     colorMode.list(), widthMode.list(),
                    onOff.list(),      textPrecision.list(), textPath.list(),  horizontal.list(),
                    vertical.list(),   interiorStyle.list(), asfValue.list(),  finalFlag.list(),
                    inheritance.list()};
};

const EnumLists& enumLists()
{
    static const KeywordLists keywords;
    return keywords.lists;
}

int writeNone(int row)
{
    return writeElement(row, [](auto&) {});
}

int writeString(int row, const char* text)
{
    if (!text) return fail(RTG_ERR_ENUM);
    return writeElement(row, [&](auto& out) { out.string(text); });
}

int writeInteger(int row, int64_t value)
{
    return writeElement(row, [&](auto& out) { out.integer(value); });
}

int writeIndex(int row, int64_t value)
{
    return writeElement(row, [&](auto& out) { out.index(value); });
}

int writeColorIndex(int row, int64_t value)
{
    return writeElement(row, [&](auto& out) { out.colorIndex(value); });
}

int writeEnumerated(int row, const EnumList& list, int value)
{
    if (!inList(list, value)) return fail(RTG_ERR_ENUM);
    return writeElement(row, [&](auto& out) { out.enumerated(list, value); });
}

int writeColor(int row, const RtgColor& color, bool alwaysDirect)
{
    // BACKGROUND COLOUR is direct whatever the record says, so its flag is
    // not checked.
    if (alwaysDirect) return writeElement(row, [&](auto& out) { out.directColor(color.value); });
    if (color.direct != 0 && color.direct != 1) return fail(RTG_ERR_ENUM);
    return writeElement(row, [&](auto& out) { out.color(color); });
}

int writeWidth(int row, int widthMode, const RtgValue& width)
{
    if (widthMode == RTG_MODE_SCALED) return writeElement(row, [&](auto& out) { out.real(width.r); });
    return writeElement(row, [&](auto& out) { out.vdc(width); });
}

namespace {

// A point list of 16-bit integer VDC straight into the output buffer, when
// it takes the element whole with 16 bytes to spare: the bytes StagingWriter
// would stage and commit (a header of two bytes up to 30 parameter bytes,
// else four; points high byte first; an even length, so no padding), without
// staging them. False, and nothing written, otherwise.
bool writePointListWhole(CgmHandle& h, int row, const RtgPointList& points)
{
    if (h.encoding != RTG_ENCODING_BINARY || !h.Buffered() || h.vdcType != RTG_VDC_INTEGER ||
        h.vdcIntegerPrecision != 1)
        return false;
    const size_t parameters = static_cast<size_t>(points.count) * 4;
    if (parameters > StagingWriter::kRoom) return false;
    const size_t headerBytes = parameters <= 30 ? 2 : 4;
    if (kOutputBufferUsed - h.position < headerBytes + parameters + kOutputMinimumFree) return false;
    const ElementInfo& element = *elementInfo(row);
    const auto head = static_cast<uint16_t>((element.elementClass << 12) | (element.id << 5));
    uint8_t* out = h.buffer + h.position;
    if (headerBytes == 2) {
        const auto word = static_cast<uint16_t>(head | parameters);
        out[0] = static_cast<uint8_t>(word >> 8);
        out[1] = static_cast<uint8_t>(word);
    } else {
        out[0] = static_cast<uint8_t>((head | 31) >> 8);
        out[1] = static_cast<uint8_t>(head | 31);
        out[2] = static_cast<uint8_t>(parameters >> 8);
        out[3] = static_cast<uint8_t>(parameters);
    }
    out += headerBytes;
    for (int32_t i = 0; i < points.count; ++i, out += 4) {
        const auto x = static_cast<uint32_t>(points.points[i].x.i),
                   y = static_cast<uint32_t>(points.points[i].y.i);
        out[0] = static_cast<uint8_t>(x >> 8);
        out[1] = static_cast<uint8_t>(x);
        out[2] = static_cast<uint8_t>(y >> 8);
        out[3] = static_cast<uint8_t>(y);
    }
    h.position += headerBytes + parameters;
    return true;
}

} // namespace

int writePointList(int row, const RtgPointList& points)
{
    if (points.count < 0 || (points.count > 0 && !points.points)) return fail(RTG_ERR_ENUM);
    // Lines and polygons are most of a map's elements.
    if (CgmHandle* h = activeHandle(); h && writePointListWhole(*h, row, points)) return 0;
    return writeElement(row, [&](auto& out) { out.points(points.points, points.count); });
}

int writePoints(int row, const RtgPoint* const* points, int count)
{
    return writeElement(row, [&](auto& out) {
        for (int i = 0; i < count; ++i) out.point(*points[i]);
    });
}

int writeReal(int row, double value)
{
    return writeElement(row, [&](auto& out) { out.real(value); });
}

int writeVdc(int row, const RtgValue& value)
{
    return writeElement(row, [&](auto& out) { out.vdc(value); });
}

} // namespace rtg
