// Graphical primitive and attribute elements.
#include <type_traits>

#include "Shapes.h"

using namespace rtg;

namespace {

constexpr int kAsfTypeCount = 18; // types 0..17; 18..23 are pseudo types
constexpr int kAsfLastType = RTG_ASF_ALLEDGE;

// The element keywords that name the aspect source flag types 0..17 in the
// clear-text encoding; the pseudo types use enumeration keywords.
constexpr int kAsfTypeRows[kAsfTypeCount] = {
    RTG_EL_LINETYPE,   RTG_EL_LINEWIDTH,     RTG_EL_LINECOLR, RTG_EL_MARKERTYPE, RTG_EL_MARKERSIZE,
    RTG_EL_MARKERCOLR, RTG_EL_TEXTFONTINDEX, RTG_EL_TEXTPREC, RTG_EL_CHAREXPAN,  RTG_EL_CHARSPACE,
    RTG_EL_TEXTCOLR,   RTG_EL_INTSTYLE,      RTG_EL_FILLCOLR, RTG_EL_HATCHINDEX, RTG_EL_PATINDEX,
    RTG_EL_EDGETYPE,   RTG_EL_EDGEWIDTH,     RTG_EL_EDGECOLR,
};
constexpr const char* kAsfPseudoKeywords[] = {"ALL", "ALLLINE", "ALLMARKER", "ALLTEXT", "ALLFILL", "ALLEDGE"};

// The range of real types [first, last] a pseudo type stands for.
struct TypeRange {
    int first, last;
};
constexpr TypeRange kPseudoRanges[] = {{0, 17}, {0, 2}, {3, 5}, {6, 10}, {11, 14}, {15, 17}};

// Calls pair(type, value) for each pair as the binary encoding writes it:
// pseudo types expanded into the types they stand for.
template <class Pair>
void forEachExpandedPair(const RtgAsfList& flags, Pair&& pair)
{
    for (int32_t i = 0; i < flags.count; ++i) {
        const int type = flags.types[i];
        if (type < kAsfTypeCount) {
            pair(type, flags.values[i]);
            continue;
        }
        const TypeRange r = kPseudoRanges[type - kAsfTypeCount];
        for (int t = r.first; t <= r.last; ++t) pair(t, flags.values[i]);
    }
}

} // namespace

int RTG_Line(const RtgPointList& points)
{
    return writePointList(RTG_EL_LINE, points);
}
int RTG_Polygon(const RtgPointList& points)
{
    return writePointList(RTG_EL_POLYGON, points);
}

int RTG_Rectangle(const RtgPoint& first, const RtgPoint& second)
{
    const RtgPoint* points[] = {&first, &second};
    return writePoints(RTG_EL_RECT, points, 2);
}

int RTG_Ellipse(const RtgPoint& centre, const RtgPoint& firstConjugate, const RtgPoint& secondConjugate)
{
    const RtgPoint* points[] = {&centre, &firstConjugate, &secondConjugate};
    return writePoints(RTG_EL_ELLIPSE, points, 3);
}

int RTG_Text(const RtgText& t)
{
    const EnumList& finalFlag = enumLists().finalFlag;
    if (!t.text || !inList(finalFlag, t.final)) return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_TEXT, [&](auto& out) {
        out.point(t.origin);
        out.enumerated(finalFlag, t.final);
        out.string(t.text);
    });
}

int RTG_RestrictedText(const RtgRestrictedText& t)
{
    const EnumList& finalFlag = enumLists().finalFlag;
    if (!t.text || !inList(finalFlag, t.final)) return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_RESTRTEXT, [&](auto& out) {
        out.vdc(t.width);
        out.vdc(t.height);
        out.point(t.origin);
        out.enumerated(finalFlag, t.final);
        out.string(t.text);
    });
}

int RTG_LineType(int32_t type)
{
    return writeIndex(RTG_EL_LINETYPE, type);
}

int RTG_LineWidth(const RtgValue& width)
{
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    return writeWidth(RTG_EL_LINEWIDTH, h->lineWidthMode, width);
}

int RTG_LineColor(const RtgColor& color)
{
    return writeColor(RTG_EL_LINECOLR, color);
}

int RTG_TextPrec(int precision)
{
    return writeEnumerated(RTG_EL_TEXTPREC, enumLists().textPrecision, precision);
}

int RTG_CharExpansion(double factor)
{
    return writeReal(RTG_EL_CHAREXPAN, factor);
}
int RTG_CharSpace(double spacing)
{
    return writeReal(RTG_EL_CHARSPACE, spacing);
}
int RTG_TextColor(const RtgColor& color)
{
    return writeColor(RTG_EL_TEXTCOLR, color);
}
int RTG_CharHeight(const RtgValue& height)
{
    return writeVdc(RTG_EL_CHARHEIGHT, height);
}

int RTG_CharOrient(const RtgPoint& up, const RtgPoint& base)
{
    const RtgPoint* vectors[] = {&up, &base};
    return writePoints(RTG_EL_CHARORI, vectors, 2);
}

int RTG_TextPath(int path)
{
    return writeEnumerated(RTG_EL_TEXTPATH, enumLists().textPath, path);
}

int RTG_TextAlign(const RtgTextAlignment& a)
{
    const EnumLists& lists = enumLists();
    if (!inList(lists.horizontal, a.horizontal) || !inList(lists.vertical, a.vertical))
        return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_TEXTALIGN, [&](auto& out) {
        out.enumerated(lists.horizontal, a.horizontal);
        out.enumerated(lists.vertical, a.vertical);
        out.real(a.continuousHorizontal);
        out.real(a.continuousVertical);
    });
}

int RTG_InteriorStyle(int style)
{
    return writeEnumerated(RTG_EL_INTSTYLE, enumLists().interiorStyle, style);
}

int RTG_FillColor(const RtgColor& color)
{
    return writeColor(RTG_EL_FILLCOLR, color);
}
int RTG_EdgeType(int32_t type)
{
    return writeIndex(RTG_EL_EDGETYPE, type);
}

int RTG_EdgeWidth(const RtgValue& width)
{
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    return writeWidth(RTG_EL_EDGEWIDTH, h->edgeWidthMode, width);
}

int RTG_EdgeColor(const RtgColor& color)
{
    return writeColor(RTG_EL_EDGECOLR, color);
}

int RTG_EdgeVisible(int visible)
{
    return writeEnumerated(RTG_EL_EDGEVIS, enumLists().onOff, visible);
}

int RTG_AsfList(const RtgAsfList& flags)
{
    if (flags.count < 1) return fail(RTG_ERR_EMPTY_LIST);
    if (!flags.types || !flags.values) return fail(RTG_ERR_ENUM);
    const EnumList& values = enumLists().asfValue;
    for (int32_t i = 0; i < flags.count; ++i)
        if (flags.types[i] < 0 || flags.types[i] > kAsfLastType || !inList(values, flags.values[i]))
            return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_ASF, [&](auto& out) {
        if constexpr (std::decay_t<decltype(out)>::kText) {
            for (int32_t i = 0; i < flags.count; ++i) {
                const int type = flags.types[i];
                out.token(type < kAsfTypeCount ? elementInfo(kAsfTypeRows[type])->keyword
                                               : kAsfPseudoKeywords[type - kAsfTypeCount]);
                out.enumerated(values, flags.values[i]);
            }
        } else {
            // A binary enumerated value is its 16-bit number; the list only
            // matters for the keywords of the clear text.
            forEachExpandedPair(flags, [&](int type, int value) {
                out.enumerated(values, type);
                out.enumerated(values, value);
            });
        }
    });
}
