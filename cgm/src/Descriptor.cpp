// Delimiter, metafile descriptor and picture descriptor elements.
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "Shapes.h"

using namespace rtg;

namespace {

// Precision in bits (8, 16, 24, 32) to its code, or -1 for other widths.
int precisionCode(int64_t bits)
{
    switch (bits) {
    case 8:
        return 0;
    case 16:
        return 1;
    case 24:
        return 2;
    case 32:
        return 3;
    default:
        return -1;
    }
}

// Truncation toward zero that saturates instead of overflowing.
int32_t truncated(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The real format that a (form, exponent or whole width, fraction width)
// triple selects, or -1.
int realFormat(int32_t form, int32_t b, int32_t c)
{
    if (form == RTG_REAL_FLOATING && b == 9 && c == 23) return kFloat32;
    if (form == RTG_REAL_FLOATING && b == 12 && c == 52) return kFloat64;
    if (form == RTG_REAL_FIXED && b == 16 && c == 16) return kFixed32;
    if (form == RTG_REAL_FIXED && b == 32 && c == 32) return kFixed64;
    return -1;
}

// Rows that the binary encoding cannot name in an element list: the
// clear-text-only rows (class and id 0 in a class other than 0).
bool hasBinaryForm(const ElementInfo& e)
{
    return !(e.elementClass > 0 && e.id == 0);
}

constexpr int kLastListableRow = RTG_EL_VERSION4; // OBSAPSATTR is not listable

const EnumList kRealForm = [] {
    static const int forms[2] = {0, 1}; // only the binary encoding writes the form
    return EnumList{forms, 2};
}();

} // namespace

int RTG_BeginMF(const char* name)
{
    return writeString(RTG_EL_BEGMF, name);
}
int RTG_EndMF()
{
    return writeNone(RTG_EL_ENDMF);
}
int RTG_BeginPicture(const char* name)
{
    return writeString(RTG_EL_BEGPIC, name);
}
int RTG_BeginPictureBody()
{
    return writeNone(RTG_EL_BEGPICBODY);
}
int RTG_EndPicture()
{
    return writeNone(RTG_EL_ENDPIC);
}
int RTG_BeginStructureBody()
{
    return writeNone(RTG_EL_BEGAPSBODY);
}
int RTG_EndStructure()
{
    return writeNone(RTG_EL_ENDAPS);
}

int RTG_BeginStructure(const RtgStructure& s)
{
    const EnumLists& lists = enumLists();
    if (!s.identifier || !s.type || !inList(lists.inheritance, s.inheritance)) return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_BEGAPS, [&](auto& out) {
        out.string(s.identifier);
        out.string(s.type);
        out.enumerated(lists.inheritance, s.inheritance);
    });
}

int RTG_MFVersion(int32_t version)
{
    return writeInteger(RTG_EL_MFVERSION, version);
}
int RTG_MFDescription(const char* text)
{
    return writeString(RTG_EL_MFDESC, text);
}

int RTG_VdcType(int type)
{
    if (int s = writeEnumerated(RTG_EL_VDCTYPE, enumLists().vdcType, type)) return s;
    activeHandle()->vdcType = type;
    return 0;
}

int RTG_IntegerPrec(int element, int32_t a, int32_t b)
{
    if (element != RTG_EL_INTEGERPREC && element != RTG_EL_VDCINTEGERPREC) return fail(RTG_ERR_ENUM);
    int s = writeElement(element, [&](auto& out) {
        out.integer(a);
        if constexpr (std::decay_t<decltype(out)>::kText) out.integer(b);
    });
    if (s) return s;
    if (int code = precisionCode(a); code >= 0) {
        CgmHandle* h = activeHandle();
        (element == RTG_EL_INTEGERPREC ? h->integerPrecision : h->vdcIntegerPrecision) = code;
    }
    return 0;
}

int RTG_RealPrec(int element, double a, double b, int32_t c)
{
    if (element != RTG_EL_REALPREC && element != RTG_EL_VDCREALPREC) return fail(RTG_ERR_ENUM);
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    const bool real = element == RTG_EL_REALPREC;
    if (h->encoding == RTG_ENCODING_BINARY) {
        const int32_t form = truncated(a), width = truncated(b);
        if (!inList(kRealForm, form)) return fail(RTG_ERR_ENUM);
        int s = writeElement(element, [&](auto& out) {
            out.enumerated(kRealForm, form);
            out.integer(width);
            out.integer(c);
        });
        if (s) return s;
        if (int format = realFormat(form, width, c); format >= 0)
            (real ? h->realKind : h->vdcRealKind) = format;
        return 0;
    }
    int s = writeElement(element, [&](auto& out) {
        out.real(a);
        out.real(b);
        out.integer(c);
    });
    if (s) return s;
    (real ? h->realDigits : h->vdcRealDigits) = c;
    return 0;
}

int RTG_IndexPrec(int32_t a, int32_t b)
{
    int s = writeElement(RTG_EL_INDEXPREC, [&](auto& out) {
        out.integer(a);
        if constexpr (std::decay_t<decltype(out)>::kText) out.integer(b);
    });
    if (s) return s;
    if (int code = precisionCode(a); code >= 0) activeHandle()->indexPrecision = code;
    return 0;
}

int RTG_ColorPrec(int32_t n)
{
    if (int s = writeInteger(RTG_EL_COLRPREC, n)) return s;
    if (int code = precisionCode(n); code >= 0) activeHandle()->colorPrecision = code;
    return 0;
}

int RTG_ColorIndexPrec(int32_t n)
{
    if (int s = writeInteger(RTG_EL_COLRINDEXPREC, n)) return s;
    if (int code = precisionCode(n); code >= 0) activeHandle()->colorIndexPrecision = code;
    return 0;
}

int RTG_MaxColorIndex(int32_t n)
{
    return writeColorIndex(RTG_EL_MAXCOLRINDEX, n);
}

int RTG_ColorExtent(const int32_t lowest[3], const int32_t highest[3])
{
    if (!lowest || !highest) return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_COLRVALUEEXT, [&](auto& out) {
        for (int i = 0; i < 3; ++i) out.colorComponent(lowest[i]);
        for (int i = 0; i < 3; ++i) out.colorComponent(highest[i]);
    });
}

int RTG_MFElementList(const RtgElementList& list)
{
    if (list.count < 1) return fail(RTG_ERR_EMPTY_LIST);
    if (!list.rows) return fail(RTG_ERR_ENUM);
    int binaryCount = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.rows[i] < 0 || list.rows[i] > kLastListableRow) return fail(RTG_ERR_ENUM);
        if (hasBinaryForm(*elementInfo(list.rows[i]))) ++binaryCount;
    }
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    if (h->encoding == RTG_ENCODING_BINARY && binaryCount == 0) return fail(RTG_ERR_EMPTY_LIST);

    return writeElement(RTG_EL_MFELEMLIST, [&](auto& out) {
        if constexpr (std::decay_t<decltype(out)>::kText) {
            // One quoted string whose words may be split across lines.
            if (list.count == 1) return out.string(elementInfo(list.rows[0])->keyword);
            for (int32_t i = 0; i < list.count; ++i) {
                char word[40];
                std::snprintf(word, sizeof word, "%s%s%s", i == 0 ? "\"" : "",
                              elementInfo(list.rows[i])->keyword, i == list.count - 1 ? "\"" : "");
                out.token(word);
            }
        } else {
            out.integer(binaryCount);
            for (int32_t i = 0; i < list.count; ++i) {
                const ElementInfo& e = *elementInfo(list.rows[i]);
                if (!hasBinaryForm(e)) continue;
                out.index(e.elementClass);
                out.index(e.id);
            }
        }
    });
}

int RTG_BeginMFDefaults()
{
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    if (h->encoding == RTG_ENCODING_CLEARTEXT) return writeNone(RTG_EL_BEGMFDEFAULTS);
    h->capturingDefaults = true;
    return 0;
}

// Binary: the captured elements become the parameter data of one METAFILE
// DEFAULTS REPLACEMENT element (the BEGMFDEFAULTS row carries its class and id).
int RTG_EndMFDefaults()
{
    CgmHandle* h = activeHandle();
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    if (h->encoding == RTG_ENCODING_CLEARTEXT) return writeNone(RTG_EL_ENDMFDEFAULTS);
    h->capturingDefaults = false;
    const size_t captured = h->defaultsPosition;
    h->defaultsPosition = 0;
    return writeElementTo(*h, RTG_EL_BEGMFDEFAULTS, [&](auto& out) { out.raw(h->defaults, captured); });
}

int RTG_FontList(const RtgFontList& fonts)
{
    if (fonts.count < 1) return fail(RTG_ERR_EMPTY_LIST);
    if (!fonts.names) return fail(RTG_ERR_ENUM);
    for (int32_t i = 0; i < fonts.count; ++i)
        if (!fonts.names[i]) return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_FONTLIST, [&](auto& out) {
        for (int32_t i = 0; i < fonts.count; ++i) out.string(fonts.names[i]);
    });
}

int RTG_ScaleMode(int mode, double factor)
{
    const EnumList& list = enumLists().scaleMode;
    if (!inList(list, mode)) return fail(RTG_ERR_ENUM);
    return writeElement(RTG_EL_SCALEMODE, [&](auto& out) {
        out.enumerated(list, mode);
        out.scaleFactor(factor);
    });
}

int RTG_ColorMode(int mode)
{
    if (int s = writeEnumerated(RTG_EL_COLRMODE, enumLists().colorMode, mode)) return s;
    activeHandle()->colorMode = mode;
    return 0;
}

int RTG_LineWidthMode(int mode)
{
    if (int s = writeEnumerated(RTG_EL_LINEWIDTHMODE, enumLists().widthMode, mode)) return s;
    activeHandle()->lineWidthMode = mode;
    return 0;
}

int RTG_MarkerSizeMode(int mode)
{
    if (int s = writeEnumerated(RTG_EL_MARKERSIZEMODE, enumLists().widthMode, mode)) return s;
    activeHandle()->markerSizeMode = mode;
    return 0;
}

int RTG_EdgeWidthMode(int mode)
{
    if (int s = writeEnumerated(RTG_EL_EDGEWIDTHMODE, enumLists().widthMode, mode)) return s;
    activeHandle()->edgeWidthMode = mode;
    return 0;
}

int RTG_VdcExtent(const RtgPoint& first, const RtgPoint& second)
{
    const RtgPoint* points[] = {&first, &second};
    return writePoints(RTG_EL_VDCEXT, points, 2);
}

int RTG_BackColor(const RtgColor& color)
{
    return writeColor(RTG_EL_BACKCOLR, color, /*alwaysDirect=*/true);
}
