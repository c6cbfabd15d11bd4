// The keyword tables shared by both encodings.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cgm/ElementTable.h"
#include "cgm/Rtg.h"

TEST(ElementTable, RowsWithTheirClassesAndIds)
{
    // A hand-picked sample from across the table, checked by row constant. Class -1 marks names
    // that are used in the element list and have no binary element of their own.
    struct Row {
        int row;
        const char* keyword;
        int elementClass, id;
    };
    const Row rows[] = {
        {RTG_EL_LINE, "LINE", 4, 1},
        {RTG_EL_ELLIPSE, "ELLIPSE", 4, 17},
        {RTG_EL_BEGMFDEFAULTS, "BEGMFDEFAULTS", 1, 12},
        {RTG_EL_ENDMFDEFAULTS, "ENDMFDEFAULTS", 1, 0},
        {RTG_EL_INCRLINE, "INCRLINE", 4, 0},
        {RTG_EL_INCRPOLYGONSET, "INCRPOLYGONSET", 4, 0},
        {RTG_EL_NOOP, "NOOP", 0, 0},
        {RTG_EL_DRAWINGSET, "DRAWINGSET", -1, 0},
        {RTG_EL_DRAWINGPLUS, "DRAWINGPLUS", -1, 1},
        {RTG_EL_VERSION4, "VERSION4", -1, 6},
        {RTG_EL_BEGAPS, "BEGAPS", 0, 21},
        {RTG_EL_APSATTR, "APSATTR", 9, 1},
        {RTG_EL_VDCINTEGERPREC, "VDCINTEGERPREC", 3, 1},
        {RTG_EL_ASF, "ASF", 5, 35},
        {RTG_EL_EDGEVIS, "EDGEVIS", 5, 30},
        {RTG_EL_SYMBOLORI, "SYMBOLORI", 5, 51},
        {RTG_EL_APSDIR, "APSDIR", 2, 20},
        {RTG_EL_OBSAPSATTR, "OBSAPSATTR", 7, 3},
    };
    for (const Row& r : rows) {
        const rtg::ElementInfo* e = rtg::elementInfo(r.row);
        // Has to be an ASSERT, since the next lines read through the pointer.
        ASSERT_NE(e, nullptr) << r.keyword;
        EXPECT_STREQ(e->keyword, r.keyword);
        // The table stores each length beside its keyword, so a keyword edited without its length
        // is caught here.
        EXPECT_EQ(e->length, static_cast<int>(std::strlen(r.keyword)));
        EXPECT_EQ(e->elementClass, r.elementClass) << r.keyword;
        EXPECT_EQ(e->id, r.id) << r.keyword;
    }
    EXPECT_EQ(RTG_ELEMENT_COUNT, 186);
    // Valid rows are 0 to 185. The count itself and -1 lie just outside and must give null, not a
    // neighbouring entry.
    EXPECT_EQ(rtg::elementInfo(RTG_ELEMENT_COUNT), nullptr);
    EXPECT_EQ(rtg::elementInfo(-1), nullptr);
}

TEST(ElementTable, EveryBinaryClassAndIdBelongsToOneRow)
{
    // Looks each row up again by its class and id. If two rows shared a pair, the lookup could
    // return only one of them and the other would fail, so this also proves the pairs unique.
    for (int row = 0; row < RTG_ELEMENT_COUNT; ++row) {
        const rtg::ElementInfo* e = rtg::elementInfo(row);
        // Skips rows that cannot be found by number: class -1, and id 0 outside class 0. INCRLINE
        // and INCRMARKER, for example, both have class 4 and id 0. NOOP, with class 0 and id 0, is
        // a real element and stays in.
        if (e->elementClass < 0 || (e->id == 0 && e->elementClass != 0)) continue;
        EXPECT_EQ(rtg::findElement(e->elementClass, e->id), row) << e->keyword;
    }
    // ENDMFDEFAULTS and DRAWINGSET carry these two pairs in the table, yet a lookup must not
    // return them.
    EXPECT_EQ(rtg::findElement(1, 0), -1);
    EXPECT_EQ(rtg::findElement(-1, 0), -1);
}

TEST(ElementTable, EnumerationKeywords)
{
    // Samples by index, up to the last keyword at 67; index 68 is the first past the end and gives
    // null.
    EXPECT_STREQ(rtg::enumKeyword(0), "INTEGER");
    EXPECT_STREQ(rtg::enumKeyword(40), "INDIV");
    EXPECT_STREQ(rtg::enumKeyword(62), "STLIST");
    EXPECT_STREQ(rtg::enumKeyword(67), "270");
    EXPECT_EQ(rtg::enumKeyword(68), nullptr);
}

namespace {

// The 186 keywords in table order, as the element list and the operations
// refer to them.
constexpr const char* kKeywordOrder =
    "LINE POLYGON TEXT RESTRTEXT ELLIPSE ELLIPARC LINETYPE LINEWIDTH LINECOLR INTSTYLE "
    "FILLCOLR EDGECOLR BEGMF ENDMF BEGPIC BEGPICBODY ENDPIC MFVERSION MFDESC VDCTYPE "
    "INTEGERPREC REALPREC INDEXPREC COLRPREC COLRINDEXPREC MAXCOLRINDEX COLRVALUEEXT "
    "MFELEMLIST BEGMFDEFAULTS ENDMFDEFAULTS FONTLIST CHARSETLIST CHARCODING SCALEMODE "
    "COLRMODE LINEWIDTHMODE MARKERSIZEMODE EDGEWIDTHMODE VDCEXT BACKCOLR VDCINTEGERPREC "
    "VDCREALPREC AUXCOLR TRANSPARENCY CLIPRECT CLIP INCRLINE DISJTLINE INCRDISJTLINE MARKER "
    "INCRMARKER APNDTEXT INCRPOLYGON POLYGONSET INCRPOLYGONSET CELLARRAY GDP RECT CIRCLE "
    "ARC3PT ARC3PTCLOSE ARCCTR ARCCTRCLOSE ELLIPARCCLOSE LINEINDEX MARKERINDEX MARKERTYPE "
    "MARKERSIZE MARKERCOLR TEXTINDEX TEXTFONTINDEX TEXTPREC CHAREXPAN CHARSPACE TEXTCOLR "
    "CHARHEIGHT CHARORI TEXTPATH TEXTALIGN CHARSETINDEX ALTCHARSETINDEX FILLINDEX HATCHINDEX "
    "PATINDEX EDGEINDEX EDGETYPE EDGEWIDTH EDGEVIS FILLREFPT PATTABLE PATSIZE COLRTABLE ASF "
    "ESCAPE MESSAGE APPLDATA DRAWINGSET DRAWINGPLUS NOOP BEGAPS BEGAPSBODY ENDAPS APSATTR "
    "BEGTILEARRAY ENDTILEARRAY BITONALTILE TILE TRANSPCELLCOLR ARCCTRREV CONNEDGE HYPERBARC "
    "PARABARC NUB NURB POLYBEZIER SYMBOL BEGSEG ENDSEG BEGFIGURE ENDFIGURE BEGPROTREGION "
    "ENDPROTREGION BEGCOMPOLINE ENDCOMPOLINE BEGCOMPOTEXTPATH ENDCOMPOTEXTPATH NAMEPREC "
    "MAXVDCEXT SEGPRIEXT COLRMODEL COLRCALIB FONTPROP GLYPHMAP SYMBOLLIST DEVVP DEVVPMODE "
    "DEVVPMAP LINEREP MARKERREP TEXTREP FILLREP EDGEREP INTSTYLEMODE LINEEDGETYPEDEF "
    "HATCHSTYLEDEF GEOPATDEF LINECLIPMODE MARKERCLIPMODE EDGECLIPMODE NEWREGION SAVEPRIMCONT "
    "RESPRIMCONT PROTREGION GENTEXTPATHMODE MITRELIMIT PICKID LINECAP LINEJOIN LINETYPECONT "
    "LINETYPEINITOFFSET TEXTSCORETYPE RESTRTEXTTYPE INTERPINT EDGECAP EDGEJOIN EDGETYPECONT "
    "EDGETYPEINITOFFSET SYMBOLINDEX SYMBOLCOLR SYMBOLSIZE SYMBOLORI COPYSEG INHFILTER CLIPINH "
    "SEGTRAN SEGHIGHL SEGDISPPRI SEGPICKPRI PICDIR APSDIR VERSION2 EXTDPRIM VERSION2GKSM "
    "VERSION3 VERSION4 OBSAPSATTR";

// The binary elements of each class in id order, starting at id 1 ("-" for
// ids that no row names). Class 0 id 0 and the element-list names are below.
struct ClassIds {
    int elementClass;
    // Separated by blanks; a keyword's id is its position in the string, counted from 1.
    const char* keywords;
};
// Each "-" keeps the ids after it in step. In class 3, RESPRIMCONT is the 12th word and four
// dashes stand for 13 to 16, so PROTREGION gets 17. Adding or removing a word shifts the expected
// id of all words behind it.
const ClassIds kClassIds[] = {
    {0, "BEGMF ENDMF BEGPIC BEGPICBODY ENDPIC BEGSEG ENDSEG BEGFIGURE ENDFIGURE - - - "
        "BEGPROTREGION ENDPROTREGION BEGCOMPOLINE ENDCOMPOLINE BEGCOMPOTEXTPATH "
        "ENDCOMPOTEXTPATH BEGTILEARRAY ENDTILEARRAY BEGAPS BEGAPSBODY ENDAPS"},
    {1, "MFVERSION MFDESC VDCTYPE INTEGERPREC REALPREC INDEXPREC COLRPREC COLRINDEXPREC "
        "MAXCOLRINDEX COLRVALUEEXT MFELEMLIST BEGMFDEFAULTS FONTLIST CHARSETLIST CHARCODING "
        "NAMEPREC MAXVDCEXT SEGPRIEXT COLRMODEL COLRCALIB FONTPROP GLYPHMAP SYMBOLLIST PICDIR"},
    {2, "SCALEMODE COLRMODE LINEWIDTHMODE MARKERSIZEMODE EDGEWIDTHMODE VDCEXT BACKCOLR DEVVP "
        "DEVVPMODE DEVVPMAP LINEREP MARKERREP TEXTREP FILLREP EDGEREP INTSTYLEMODE "
        "LINEEDGETYPEDEF HATCHSTYLEDEF GEOPATDEF APSDIR"},
    {3, "VDCINTEGERPREC VDCREALPREC AUXCOLR TRANSPARENCY CLIPRECT CLIP LINECLIPMODE "
        "MARKERCLIPMODE EDGECLIPMODE NEWREGION SAVEPRIMCONT RESPRIMCONT - - - - PROTREGION "
        "GENTEXTPATHMODE MITRELIMIT TRANSPCELLCOLR"},
    {4, "LINE DISJTLINE MARKER TEXT RESTRTEXT APNDTEXT POLYGON POLYGONSET CELLARRAY GDP RECT "
        "CIRCLE ARC3PT ARC3PTCLOSE ARCCTR ARCCTRCLOSE ELLIPSE ELLIPARC ELLIPARCCLOSE ARCCTRREV "
        "CONNEDGE HYPERBARC PARABARC NUB NURB POLYBEZIER SYMBOL BITONALTILE TILE"},
    {5, "LINEINDEX LINETYPE LINEWIDTH LINECOLR MARKERINDEX MARKERTYPE MARKERSIZE MARKERCOLR "
        "TEXTINDEX TEXTFONTINDEX TEXTPREC CHAREXPAN CHARSPACE TEXTCOLR CHARHEIGHT CHARORI "
        "TEXTPATH TEXTALIGN CHARSETINDEX ALTCHARSETINDEX FILLINDEX INTSTYLE FILLCOLR "
        "HATCHINDEX PATINDEX EDGEINDEX EDGETYPE EDGEWIDTH EDGECOLR EDGEVIS FILLREFPT PATTABLE "
        "PATSIZE COLRTABLE ASF PICKID LINECAP LINEJOIN LINETYPECONT LINETYPEINITOFFSET "
        "TEXTSCORETYPE RESTRTEXTTYPE INTERPINT EDGECAP EDGEJOIN EDGETYPECONT "
        "EDGETYPEINITOFFSET SYMBOLINDEX SYMBOLCOLR SYMBOLSIZE SYMBOLORI"},
    {6, "ESCAPE"},
    {7, "MESSAGE APPLDATA OBSAPSATTR"},
    {8, "COPYSEG INHFILTER CLIPINH SEGTRAN SEGHIGHL SEGDISPPRI SEGPICKPRI"},
    {9, "APSATTR"},
};

// Splits at any white space. The string constants are joined from several literals, so each piece
// but the last must end in a blank, or two keywords would run together into one.
std::vector<std::string> words(const char* text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Searches the table from the start and compares the text, not the pointers. Gives -1 for a
// keyword that no row has, which callers must check before they use the result as an index.
int rowOf(const std::string& keyword)
{
    for (int row = 0; row < RTG_ELEMENT_COUNT; ++row)
        if (keyword == rtg::elementInfo(row)->keyword) return row;
    return -1;
}

} // namespace

TEST(ElementTable, AllRowsInTableOrder)
{
    const std::vector<std::string> order = words(kKeywordOrder);
    // Checked first because the loop indexes order by row; a missing keyword would otherwise lead
    // to a read past its end.
    ASSERT_EQ(order.size(), static_cast<size_t>(RTG_ELEMENT_COUNT));
    for (int row = 0; row < RTG_ELEMENT_COUNT; ++row) {
        const rtg::ElementInfo* e = rtg::elementInfo(row);
        // One side is a std::string, so this compares characters and not addresses. A row moved
        // within the table fails here even if its own data are right.
        EXPECT_EQ(e->keyword, order[row]) << "row " << row;
        EXPECT_EQ(e->length, static_cast<int>(order[row].size())) << order[row];
    }
}

TEST(ElementTable, EveryRowHasItsBinaryClassAndId)
{
    // Records which rows the two lists below have covered, for the completeness check at the end.
    std::vector<bool> seen(RTG_ELEMENT_COUNT, false);
    for (const ClassIds& c : kClassIds) {
        const std::vector<std::string> ids = words(c.keywords);
        for (size_t i = 0; i < ids.size(); ++i) {
            // A placeholder has no row to check, but it has already advanced i and so the id.
            if (ids[i] == "-") continue;
            const int row = rowOf(ids[i]);
            // A misspelt keyword gives -1, which must not reach the table lookup or the index into
            // seen.
            ASSERT_GE(row, 0) << ids[i];
            EXPECT_EQ(rtg::elementInfo(row)->elementClass, c.elementClass) << ids[i];
            // i counts from 0 and ids from 1: LINE, the first word of class 4, has i = 0 and id 1.
            EXPECT_EQ(rtg::elementInfo(row)->id, static_cast<int>(i) + 1) << ids[i];
            seen[row] = true;
        }
    }
    // The rows without an element of their own.
    struct Special {
        const char* keyword;
        int elementClass, id;
    };
    // These rows cannot go into kClassIds, whose ids start at 1 and whose classes start at 0. They
    // have id 0, which several rows share, or class -1, where the id only numbers the element-list
    // names from 0 to 6.
    const Special specials[] = {
        {"NOOP", 0, 0},         {"ENDMFDEFAULTS", 1, 0}, {"INCRLINE", 4, 0},       {"INCRDISJTLINE", 4, 0},
        {"INCRMARKER", 4, 0},   {"INCRPOLYGON", 4, 0},   {"INCRPOLYGONSET", 4, 0}, {"DRAWINGSET", -1, 0},
        {"DRAWINGPLUS", -1, 1}, {"VERSION2", -1, 2},     {"EXTDPRIM", -1, 3},      {"VERSION2GKSM", -1, 4},
        {"VERSION3", -1, 5},    {"VERSION4", -1, 6},
    };
    for (const Special& s : specials) {
        const int row = rowOf(s.keyword);
        ASSERT_GE(row, 0) << s.keyword;
        EXPECT_EQ(rtg::elementInfo(row)->elementClass, s.elementClass) << s.keyword;
        EXPECT_EQ(rtg::elementInfo(row)->id, s.id) << s.keyword;
        seen[row] = true;
    }
    // A row in neither list is still false here. A keyword added to the table therefore has to be
    // added to kClassIds or to specials as well.
    for (int row = 0; row < RTG_ELEMENT_COUNT; ++row)
        EXPECT_TRUE(seen[row]) << rtg::elementInfo(row)->keyword;
}

TEST(ElementTable, AllEnumerationKeywordsInTableOrder)
{
    const std::vector<std::string> expected =
        words("INTEGER REAL BASIC7BIT BASIC8BIT EXTD7BIT EXTD8BIT ABSTRACT METRIC INDEXED DIRECT "
              "ABS SCALED OFF ON INVIS VIS CLOSEINVIS CLOSEVIS STRING CHAR STROKE RIGHT LEFT UP DOWN "
              "NORMHORIZ CTR CONTHORIZ NORMVERT TOP CAP HALF BASE BOTTOM CONTVERT HOLLOW SOLID PAT "
              "HATCH EMPTY INDIV BUNDLED ASFNAME PSEUDOASF ALL ALLLINE ALLMARKER ALLTEXT ALLFILL "
              "ALLEDGE ACTION NOACTION FINAL NOTFINAL PIE CHORD STD94 STD96 STD94MULTIBYTE "
              "STD96MULTIBYTE COMPLETECODE INDEX STLIST PIC 0 90 180 270");
    // Both sides must have the same length before the loop, which runs to the table's count but
    // indexes expected.
    ASSERT_EQ(expected.size(), static_cast<size_t>(rtg::kEnumKeywordCount));
    // The index is printed on failure. The last four keywords, at 64 to 67, are digits but are
    // compared as text like the others.
    for (int i = 0; i < rtg::kEnumKeywordCount; ++i) EXPECT_EQ(rtg::enumKeyword(i), expected[i]) << i;
}
