// The element and enumeration keyword tables of both encodings.
#include "cgm/ElementTable.h"

#include <array>

#include "cgm/Rtg.h"

namespace rtg {
namespace {

struct Row {
    const char* keyword;
    int elementClass;
    int id;
};

// Class and id are those of the binary encoding. Rows that have no binary form
// of their own: ENDMFDEFAULTS (1, 0) and the incremental clear-text forms
// (4, 0); the element-list names use class -1.
constexpr Row kRows[] = {
    {"LINE", 4, 1},
    {"POLYGON", 4, 7},
    {"TEXT", 4, 4},
    {"RESTRTEXT", 4, 5},
    {"ELLIPSE", 4, 17},
    {"ELLIPARC", 4, 18},
    {"LINETYPE", 5, 2},
    {"LINEWIDTH", 5, 3},
    {"LINECOLR", 5, 4},
    {"INTSTYLE", 5, 22},
    {"FILLCOLR", 5, 23},
    {"EDGECOLR", 5, 29},
    {"BEGMF", 0, 1},
    {"ENDMF", 0, 2},
    {"BEGPIC", 0, 3},
    {"BEGPICBODY", 0, 4},
    {"ENDPIC", 0, 5},
    {"MFVERSION", 1, 1},
    {"MFDESC", 1, 2},
    {"VDCTYPE", 1, 3},
    {"INTEGERPREC", 1, 4},
    {"REALPREC", 1, 5},
    {"INDEXPREC", 1, 6},
    {"COLRPREC", 1, 7},
    {"COLRINDEXPREC", 1, 8},
    {"MAXCOLRINDEX", 1, 9},
    {"COLRVALUEEXT", 1, 10},
    {"MFELEMLIST", 1, 11},
    {"BEGMFDEFAULTS", 1, 12},
    {"ENDMFDEFAULTS", 1, 0},
    {"FONTLIST", 1, 13},
    {"CHARSETLIST", 1, 14},
    {"CHARCODING", 1, 15},
    {"SCALEMODE", 2, 1},
    {"COLRMODE", 2, 2},
    {"LINEWIDTHMODE", 2, 3},
    {"MARKERSIZEMODE", 2, 4},
    {"EDGEWIDTHMODE", 2, 5},
    {"VDCEXT", 2, 6},
    {"BACKCOLR", 2, 7},
    {"VDCINTEGERPREC", 3, 1},
    {"VDCREALPREC", 3, 2},
    {"AUXCOLR", 3, 3},
    {"TRANSPARENCY", 3, 4},
    {"CLIPRECT", 3, 5},
    {"CLIP", 3, 6},
    {"INCRLINE", 4, 0},
    {"DISJTLINE", 4, 2},
    {"INCRDISJTLINE", 4, 0},
    {"MARKER", 4, 3},
    {"INCRMARKER", 4, 0},
    {"APNDTEXT", 4, 6},
    {"INCRPOLYGON", 4, 0},
    {"POLYGONSET", 4, 8},
    {"INCRPOLYGONSET", 4, 0},
    {"CELLARRAY", 4, 9},
    {"GDP", 4, 10},
    {"RECT", 4, 11},
    {"CIRCLE", 4, 12},
    {"ARC3PT", 4, 13},
    {"ARC3PTCLOSE", 4, 14},
    {"ARCCTR", 4, 15},
    {"ARCCTRCLOSE", 4, 16},
    {"ELLIPARCCLOSE", 4, 19},
    {"LINEINDEX", 5, 1},
    {"MARKERINDEX", 5, 5},
    {"MARKERTYPE", 5, 6},
    {"MARKERSIZE", 5, 7},
    {"MARKERCOLR", 5, 8},
    {"TEXTINDEX", 5, 9},
    {"TEXTFONTINDEX", 5, 10},
    {"TEXTPREC", 5, 11},
    {"CHAREXPAN", 5, 12},
    {"CHARSPACE", 5, 13},
    {"TEXTCOLR", 5, 14},
    {"CHARHEIGHT", 5, 15},
    {"CHARORI", 5, 16},
    {"TEXTPATH", 5, 17},
    {"TEXTALIGN", 5, 18},
    {"CHARSETINDEX", 5, 19},
    {"ALTCHARSETINDEX", 5, 20},
    {"FILLINDEX", 5, 21},
    {"HATCHINDEX", 5, 24},
    {"PATINDEX", 5, 25},
    {"EDGEINDEX", 5, 26},
    {"EDGETYPE", 5, 27},
    {"EDGEWIDTH", 5, 28},
    {"EDGEVIS", 5, 30},
    {"FILLREFPT", 5, 31},
    {"PATTABLE", 5, 32},
    {"PATSIZE", 5, 33},
    {"COLRTABLE", 5, 34},
    {"ASF", 5, 35},
    {"ESCAPE", 6, 1},
    {"MESSAGE", 7, 1},
    {"APPLDATA", 7, 2},
    {"DRAWINGSET", -1, 0},
    {"DRAWINGPLUS", -1, 1},
    {"NOOP", 0, 0},
    {"BEGAPS", 0, 21},
    {"BEGAPSBODY", 0, 22},
    {"ENDAPS", 0, 23},
    {"APSATTR", 9, 1},
    {"BEGTILEARRAY", 0, 19},
    {"ENDTILEARRAY", 0, 20},
    {"BITONALTILE", 4, 28},
    {"TILE", 4, 29},
    {"TRANSPCELLCOLR", 3, 20},
    {"ARCCTRREV", 4, 20},
    {"CONNEDGE", 4, 21},
    {"HYPERBARC", 4, 22},
    {"PARABARC", 4, 23},
    {"NUB", 4, 24},
    {"NURB", 4, 25},
    {"POLYBEZIER", 4, 26},
    {"SYMBOL", 4, 27},
    {"BEGSEG", 0, 6},
    {"ENDSEG", 0, 7},
    {"BEGFIGURE", 0, 8},
    {"ENDFIGURE", 0, 9},
    {"BEGPROTREGION", 0, 13},
    {"ENDPROTREGION", 0, 14},
    {"BEGCOMPOLINE", 0, 15},
    {"ENDCOMPOLINE", 0, 16},
    {"BEGCOMPOTEXTPATH", 0, 17},
    {"ENDCOMPOTEXTPATH", 0, 18},
    {"NAMEPREC", 1, 16},
    {"MAXVDCEXT", 1, 17},
    {"SEGPRIEXT", 1, 18},
    {"COLRMODEL", 1, 19},
    {"COLRCALIB", 1, 20},
    {"FONTPROP", 1, 21},
    {"GLYPHMAP", 1, 22},
    {"SYMBOLLIST", 1, 23},
    {"DEVVP", 2, 8},
    {"DEVVPMODE", 2, 9},
    {"DEVVPMAP", 2, 10},
    {"LINEREP", 2, 11},
    {"MARKERREP", 2, 12},
    {"TEXTREP", 2, 13},
    {"FILLREP", 2, 14},
    {"EDGEREP", 2, 15},
    {"INTSTYLEMODE", 2, 16},
    {"LINEEDGETYPEDEF", 2, 17},
    {"HATCHSTYLEDEF", 2, 18},
    {"GEOPATDEF", 2, 19},
    {"LINECLIPMODE", 3, 7},
    {"MARKERCLIPMODE", 3, 8},
    {"EDGECLIPMODE", 3, 9},
    {"NEWREGION", 3, 10},
    {"SAVEPRIMCONT", 3, 11},
    {"RESPRIMCONT", 3, 12},
    {"PROTREGION", 3, 17},
    {"GENTEXTPATHMODE", 3, 18},
    {"MITRELIMIT", 3, 19},
    {"PICKID", 5, 36},
    {"LINECAP", 5, 37},
    {"LINEJOIN", 5, 38},
    {"LINETYPECONT", 5, 39},
    {"LINETYPEINITOFFSET", 5, 40},
    {"TEXTSCORETYPE", 5, 41},
    {"RESTRTEXTTYPE", 5, 42},
    {"INTERPINT", 5, 43},
    {"EDGECAP", 5, 44},
    {"EDGEJOIN", 5, 45},
    {"EDGETYPECONT", 5, 46},
    {"EDGETYPEINITOFFSET", 5, 47},
    {"SYMBOLINDEX", 5, 48},
    {"SYMBOLCOLR", 5, 49},
    {"SYMBOLSIZE", 5, 50},
    {"SYMBOLORI", 5, 51},
    {"COPYSEG", 8, 1},
    {"INHFILTER", 8, 2},
    {"CLIPINH", 8, 3},
    {"SEGTRAN", 8, 4},
    {"SEGHIGHL", 8, 5},
    {"SEGDISPPRI", 8, 6},
    {"SEGPICKPRI", 8, 7},
    {"PICDIR", 1, 24},
    {"APSDIR", 2, 20},
    {"VERSION2", -1, 2},
    {"EXTDPRIM", -1, 3},
    {"VERSION2GKSM", -1, 4},
    {"VERSION3", -1, 5},
    {"VERSION4", -1, 6},
    {"OBSAPSATTR", 7, 3},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == RTG_ELEMENT_COUNT);

constexpr int keywordLength(const char* k)
{
    int n = 0;
    while (k[n]) ++n;
    return n;
}

constexpr auto kTable = [] {
    std::array<ElementInfo, RTG_ELEMENT_COUNT> t{};
    for (int i = 0; i < RTG_ELEMENT_COUNT; ++i)
        t[i] = {kRows[i].keyword, keywordLength(kRows[i].keyword), kRows[i].elementClass, kRows[i].id};
    return t;
}();

constexpr const char* kEnumKeywords[] = {
    "INTEGER",
    "REAL",
    "BASIC7BIT",
    "BASIC8BIT",
    "EXTD7BIT",
    "EXTD8BIT",
    "ABSTRACT",
    "METRIC",
    "INDEXED",
    "DIRECT",
    "ABS",
    "SCALED",
    "OFF",
    "ON",
    "INVIS",
    "VIS",
    "CLOSEINVIS",
    "CLOSEVIS",
    "STRING",
    "CHAR",
    "STROKE",
    "RIGHT",
    "LEFT",
    "UP",
    "DOWN",
    "NORMHORIZ",
    "CTR",
    "CONTHORIZ",
    "NORMVERT",
    "TOP",
    "CAP",
    "HALF",
    "BASE",
    "BOTTOM",
    "CONTVERT",
    "HOLLOW",
    "SOLID",
    "PAT",
    "HATCH",
    "EMPTY",
    "INDIV",
    "BUNDLED",
    "ASFNAME",
    "PSEUDOASF",
    "ALL",
    "ALLLINE",
    "ALLMARKER",
    "ALLTEXT",
    "ALLFILL",
    "ALLEDGE",
    "ACTION",
    "NOACTION",
    "FINAL",
    "NOTFINAL",
    "PIE",
    "CHORD",
    "STD94",
    "STD96",
    "STD94MULTIBYTE",
    "STD96MULTIBYTE",
    "COMPLETECODE",
    "INDEX",
    "STLIST",
    "PIC",
    "0",
    "90",
    "180",
    "270",
};
static_assert(sizeof(kEnumKeywords) / sizeof(kEnumKeywords[0]) == kEnumKeywordCount);

} // namespace

const ElementInfo* elementInfo(int row)
{
    if (row < 0 || row >= RTG_ELEMENT_COUNT) return nullptr;
    return &kTable[row];
}

int findElement(int elementClass, int id)
{
    if (elementClass < 0 || (id == 0 && elementClass != 0)) return -1;
    for (int i = 0; i < RTG_ELEMENT_COUNT; ++i)
        if (kRows[i].elementClass == elementClass && kRows[i].id == id) return i;
    return -1;
}

const char* enumKeyword(int index)
{
    if (index < 0 || index >= kEnumKeywordCount) return nullptr;
    return kEnumKeywords[index];
}

} // namespace rtg
