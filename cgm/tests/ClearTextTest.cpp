// Line-level tests of the clear-text encoding: string quoting, line breaking
// at 80 columns, number formats and the special parameter lists.
#include <gtest/gtest.h>

#include <string>

#include "CgmTestSupport.h"

using namespace rtgtest;

namespace {

// Each call is a session of its own, from RTG_Initialize to RTG_Terminate, so a test that needs a
// precision or a mode sets it inside `calls`. The expected strings hold just the elements that
// `calls` made.
std::string clearText(const std::function<void()>& calls)
{
    return writeMetafile(RTG_ENCODING_CLEARTEXT, calls);
}

} // namespace

// The delimiter is the quote that occurs less often in the text, since each occurrence of it
// inside has to be doubled. The tie that goes to single quotes needs both kinds present: "plain"
// and the empty text contain neither and get double quotes.
TEST(ClearText, StringDelimiterAndDoubling)
{
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"it's", "\"it's\""},           // one single quote: double quotes, unchanged
        {"a\"b\"c", "'a\"b\"c'"},       // two double quotes: single quotes, unchanged
        {"a\"b'c'd", "\"a\"\"b'c'd\""}, // fewer double quotes: '"' doubled
        {"a\"b\"c'd", "'a\"b\"c''d'"},  // fewer single quotes: '\'' doubled
        {"a\"b'c", "'a\"b''c'"},        // as many of each: single quotes
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clearText([&] { RTG_MFDescription(c.text); }), std::string("MFDESC ") + c.written + ";\n")
            << c.text;
}

// The limit counts the token itself but not the ';' behind it. With 69 characters the line is 8 +
// 1 + 71 = 80 columns and stays whole; with 70 the closing quote would land in column 81, so the
// entire token moves down.
TEST(ClearText, ATokenEndingInColumn81MovesToTheNextLine)
{
    // "FONTLIST" is 8 columns; a blank and a quoted name of n characters add n + 3.
    const std::string fits(69, 'f'), over(70, 'o');
    const char* a[] = {fits.c_str()};
    const char* b[] = {over.c_str()};
    const std::string one = clearText([&] { RTG_FontList({1, a}); });
    EXPECT_EQ(splitLines(one)[0].size(), 81u) << "the token ends in column 80, the ';' follows";
    EXPECT_EQ(one, "FONTLIST \"" + fits + "\";\n");
    // The blank that would have separated the token from the keyword now opens the second line;
    // the first line ends right after FONTLIST, with no blank left behind.
    EXPECT_EQ(clearText([&] { RTG_FontList({1, b}); }), "FONTLIST\n \"" + over + "\";\n");
}

// A line end inside the text starts a new output line anyway, so only the part before it has to
// fit. For the first text that is 6 + 1 + 1 + 60 = 68 columns, although the whole string is far
// longer than 80. For the second it is 6 + 1 + 1 + 75 = 83, which forces a break before the
// opening quote.
TEST(ClearText, LineBreakCountsAStringOnlyUpToItsFirstLineEnd)
{
    const std::string shortFirstLine = std::string(60, 'a') + "\n" + std::string(60, 'b');
    const std::string longFirstLine = std::string(75, 'a') + "\n" + "b";
    EXPECT_EQ(clearText([&] { RTG_MFDescription(shortFirstLine.c_str()); }),
              "MFDESC \"" + shortFirstLine + "\";\n");
    EXPECT_EQ(clearText([&] { RTG_MFDescription(longFirstLine.c_str()); }),
              "MFDESC\n \"" + longFirstLine + "\";\n");
}

TEST(ClearText, LongListsWrapWithALeadingBlank)
{
    std::vector<RtgPoint> points;
    // Every coordinate has five digits and each x a minus sign, so a point always takes 13 columns
    // with its blanks and the break can be worked out by hand.
    for (int i = 0; i < 20; ++i) points.push_back(RtgIntPoint(-10000 - i, 10000 + i));
    const std::vector<std::string> got = splitLines(clearText([&] { RTG_Line({20, points.data()}); }));
    // Without a second line the loop would pass without testing a single wrapped one, so the test
    // stops here.
    ASSERT_GT(got.size(), 1u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_LE(got[i].size(), 80u) << got[i];
        if (i > 0) {
            EXPECT_EQ(got[i][0], ' ');
        }
    }
    // The break may fall between the x and y of one point. LINE and five points take 4 + 5 * 13 =
    // 69 columns, " -10005" makes 76, and " 10005" would make 82, so that y opens the next line.
    EXPECT_EQ(got[0], "LINE -10000 10000 -10001 10001 -10002 10002 -10003 10003 -10004 10004 -10005");
}

// The value is rounded to the set number of digits, then trailing zeros are cut down to one. With
// 4 digits 0.05 goes from 0.0500 to 0.050 and 3.0 from 3.0000 to 3.0. With 0 digits there is no
// decimal point, and the zeros of 100 must survive because they belong to the integer part.
TEST(ClearText, RealsKeepOneTrailingZero)
{
    struct Case {
        int digits;
        double value;
        const char* written;
    };
    const Case cases[] = {
        {4, -32767.0, "-32767.0"}, {4, 0.05, "0.050"}, {5, 0.1234, "0.12340"},
        {4, 2.5, "2.50"},          {4, 3.0, "3.0"},    {4, -1.25, "-1.250"},
        {1, 100.0, "100.0"},       {0, 100.0, "100"},  {2, 0.004, "0.0"},
    };
    for (const Case& c : cases) {
        const std::string out = clearText([&] {
            // The precision is an element too and takes the first line of the output, which is why
            // the CHARSPACE line is looked up at index 1.
            RTG_RealPrec(RTG_EL_REALPREC, -1.0, 1.0, c.digits);
            RTG_CharSpace(c.value);
        });
        EXPECT_EQ(splitLines(out).at(1), std::string("CHARSPACE ") + c.written + ";")
            << c.digits << " " << c.value;
    }
}

// Coordinates and heights follow one precision, other reals another. After VDCREALPREC sets 2
// digits, -1.234 becomes -1.23, while the character spacing 0.12345 still gets four digits and
// comes out as 0.1235 instead of 0.12.
TEST(ClearText, RealVdcUsesTheVdcRealDigits)
{
    EXPECT_EQ(clearText([] {
                  RTG_VdcType(RTG_VDC_REAL);
                  RTG_CharHeight(RtgReal(2.5));
                  RTG_CharHeight(RtgReal(3.0));
                  RTG_RealPrec(RTG_EL_VDCREALPREC, -10.0, 10.0, 2);
                  RTG_VdcExtent(RtgRealPoint(-1.234, 0.5), RtgRealPoint(2.5, 3));
                  RTG_CharSpace(0.12345); // the real digits are untouched
              }),
              "VDCTYPE REAL;\nCHARHEIGHT 2.50;\nCHARHEIGHT 3.0;\nVDCREALPREC -10.0 10.0 2;\n"
              "VDCEXT -1.23 0.50 2.50 3.0;\nCHARSPACE 0.1235;\n");
}

// All names of a list share one quoted string, separated by blanks, unlike a list of separately
// quoted strings. ENDMFDEFAULTS is accepted next to another element and also as the only entry,
// where the call must still return 0.
TEST(ClearText, ElementLists)
{
    const int32_t one[] = {RTG_EL_LINE};
    const int32_t two[] = {RTG_EL_LINE, RTG_EL_ENDMFDEFAULTS};
    EXPECT_EQ(clearText([&] { RTG_MFElementList({1, one}); }), "MFELEMLIST \"LINE\";\n");
    EXPECT_EQ(clearText([&] { RTG_MFElementList({2, two}); }), "MFELEMLIST \"LINE ENDMFDEFAULTS\";\n");
    const int32_t onlyEnd[] = {RTG_EL_ENDMFDEFAULTS};
    EXPECT_EQ(clearText([&] {
                  EXPECT_EQ(RTG_MFElementList({1, onlyEnd}), 0);
              }),
              "MFELEMLIST \"ENDMFDEFAULTS\";\n");
}

// A group such as ALL or ALLEDGE is written as one keyword and not expanded into the single flags
// it covers. The two parallel arrays come out interleaved, each type followed by its value.
TEST(ClearText, AspectSourceFlagsKeepTheirPseudoTypes)
{
    const int32_t types[] = {RTG_ASF_ALL}, values[] = {RTG_ASF_INDIV};
    EXPECT_EQ(clearText([&] { RTG_AsfList({1, types, values}); }), "ASF ALL INDIV;\n");
    const int32_t t2[] = {RTG_ASF_LINETYPE, RTG_ASF_EDGECOLR, RTG_ASF_ALLEDGE},
                  v2[] = {RTG_ASF_BUNDLED, RTG_ASF_INDIV, RTG_ASF_BUNDLED};
    EXPECT_EQ(clearText([&] {
                  RTG_AsfList({3, t2, v2});
              }),
              "ASF LINETYPE BUNDLED EDGECOLR INDIV ALLEDGE BUNDLED;\n");
}

// The begin and end calls each give a line of their own, and the extent between them looks just as
// it would outside: no indentation and no special form.
TEST(ClearText, DefaultsAreOrdinaryElements)
{
    EXPECT_EQ(clearText([] {
                  RTG_BeginMFDefaults();
                  RTG_VdcExtent(RtgIntPoint(-1, -2), RtgIntPoint(3, 4));
                  RTG_EndMFDefaults();
              }),
              "BEGMFDEFAULTS;\nVDCEXT -1 -2 3 4;\nENDMFDEFAULTS;\n");
}

TEST(ClearText, PrecisionsColoursAndEnumerations)
{
    // Only the horizontal continuous value is set; the vertical one keeps its default and is
    // written as 0.0.
    RtgTextAlignment align;
    align.horizontal = RTG_HALIGN_CONTHORIZ;
    align.vertical = RTG_VALIGN_HALF;
    align.continuousHorizontal = 0.5;
    // `direct` is left at its default, which means an index: LINECOLR writes the 7 alone. BACKCOLR
    // takes the same record but fills up with the two untouched components, giving 7 0 0.
    RtgColor indexed;
    indexed.value[0] = 7;
    RtgColor direct;
    direct.direct = 1;
    direct.value[0] = 1;
    direct.value[1] = 2;
    direct.value[2] = 3;
    RtgRestrictedText r;
    r.width = RtgInt(100);
    r.height = RtgInt(20);
    r.origin = RtgIntPoint(-5, 5);
    r.final = RTG_NOTFINAL;
    r.text = "Brand";
    EXPECT_EQ(clearText([&] {
                  RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, -32767, 32767);
                  RTG_ColorIndexPrec(255);
                  RTG_TextAlign(align);
                  RTG_LineColor(indexed);
                  RTG_BackColor(indexed); // always three components
                  RTG_FillColor(direct);
                  RTG_LineWidth(RtgReal(1.5)); // scaled at open
                  // The mode comes before the width, because the width that follows is an absolute
                  // integer, 30, whereas the line width above is a real factor.
                  RTG_EdgeWidthMode(RTG_MODE_ABSOLUTE);
                  RTG_EdgeWidth(RtgInt(30));
                  RTG_InteriorStyle(RTG_INTSTYLE_EMPTY);
                  RTG_TextPath(RTG_PATH_DOWN);
                  RTG_ScaleMode(RTG_SCALE_ABSTRACT, 1.0);
                  RTG_BeginStructure({"H3", "Link", RTG_INHERIT_PIC});
                  RTG_RestrictedText(r);
              }),
              "VDCINTEGERPREC -32767 32767;\nCOLRINDEXPREC 255;\n"
              "TEXTALIGN CONTHORIZ HALF 0.50 0.0;\nLINECOLR 7;\nBACKCOLR 7 0 0;\n"
              "FILLCOLR 1 2 3;\nLINEWIDTH 1.50;\nEDGEWIDTHMODE ABS;\nEDGEWIDTH 30;\n"
              "INTSTYLE EMPTY;\nTEXTPATH DOWN;\nSCALEMODE ABSTRACT 1.0;\n"
              "BEGAPS \"H3\" \"Link\" PIC;\nRESTRTEXT 100 20 -5 5 NOTFINAL \"Brand\";\n");
}

// An entry is written as its type code, its count and then its data. A nested record simply
// continues the list without brackets: "1 1" is the outer record with one entry, "6 1 7" the inner
// integer. The entries hold pointers, so the data must live until the calls have run.
TEST(ClearText, StructureAttributes)
{
    int32_t seven = 7;
    RtgDataRecordEntry inner{RTG_SDR_I, 1, 0, &seven};
    RtgAttribute nested{"N", {RTG_SDR_SDR, 1, 0, &inner}};
    // The two double quotes inside make single quotes the delimiter, so the address needs no
    // doubling.
    const char* url[] = {"openurl \"http://h/x?a=1\""};
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, url}};
    const double reals[] = {0.5, -2};
    RtgAttribute r{"R", {RTG_SDR_R, 2, 0, reals}};
    EXPECT_EQ(clearText([&] {
                  RTG_StructureAttribute(nested);
                  RTG_StructureAttribute(actions);
                  RTG_StructureAttribute(r);
              }),
              "APSATTR \"N\" 1 1 6 1 7;\n"
              "APSATTR \"Actions\" 14 1 'openurl \"http://h/x?a=1\"';\n"
              "APSATTR \"R\" 12 2 0.50 -2.0;\n");
}

// The arguments are plain numbers rather than the library's constants, so the test ties each
// number to its keyword and notices if a constant's value is shifted.
TEST(ClearText, EveryEnumeratedValueIsItsKeyword)
{
    struct Case {
        std::function<int()> call;
        const char* written;
    };
    auto align = [](int h, int v) {
        RtgTextAlignment a;
        a.horizontal = h;
        a.vertical = v;
        return RTG_TextAlign(a);
    };
    auto text = [](int final) {
        RtgText t;
        t.final = final;
        t.text = "t";
        return RTG_Text(t);
    };
    // Horizontal alignment has five values here and vertical seven. The first five rows raise both
    // together; the last two return to horizontal 0 to reach vertical 5 and 6.
    const Case cases[] = {
        {[] { return RTG_VdcType(0); }, "VDCTYPE INTEGER;"},
        {[] { return RTG_VdcType(1); }, "VDCTYPE REAL;"},
        {[] { return RTG_ScaleMode(0, 1.0); }, "SCALEMODE ABSTRACT 1.0;"},
        {[] { return RTG_ScaleMode(1, 1.0); }, "SCALEMODE METRIC 1.0;"},
        {[] { return RTG_ColorMode(0); }, "COLRMODE INDEXED;"},
        {[] { return RTG_ColorMode(1); }, "COLRMODE DIRECT;"},
        {[] { return RTG_LineWidthMode(0); }, "LINEWIDTHMODE ABS;"},
        {[] { return RTG_LineWidthMode(1); }, "LINEWIDTHMODE SCALED;"},
        {[] { return RTG_MarkerSizeMode(0); }, "MARKERSIZEMODE ABS;"},
        {[] { return RTG_MarkerSizeMode(1); }, "MARKERSIZEMODE SCALED;"},
        {[] { return RTG_EdgeWidthMode(0); }, "EDGEWIDTHMODE ABS;"},
        {[] { return RTG_EdgeWidthMode(1); }, "EDGEWIDTHMODE SCALED;"},
        {[] { return RTG_EdgeVisible(0); }, "EDGEVIS OFF;"},
        {[] { return RTG_EdgeVisible(1); }, "EDGEVIS ON;"},
        {[] { return RTG_TextPrec(0); }, "TEXTPREC STRING;"},
        {[] { return RTG_TextPrec(1); }, "TEXTPREC CHAR;"},
        {[] { return RTG_TextPrec(2); }, "TEXTPREC STROKE;"},
        {[] { return RTG_TextPath(0); }, "TEXTPATH RIGHT;"},
        {[] { return RTG_TextPath(1); }, "TEXTPATH LEFT;"},
        {[] { return RTG_TextPath(2); }, "TEXTPATH UP;"},
        {[] { return RTG_TextPath(3); }, "TEXTPATH DOWN;"},
        {[&] { return align(0, 0); }, "TEXTALIGN NORMHORIZ NORMVERT 0.0 0.0;"},
        {[&] { return align(1, 1); }, "TEXTALIGN LEFT TOP 0.0 0.0;"},
        {[&] { return align(2, 2); }, "TEXTALIGN CTR CAP 0.0 0.0;"},
        {[&] { return align(3, 3); }, "TEXTALIGN RIGHT HALF 0.0 0.0;"},
        {[&] { return align(4, 4); }, "TEXTALIGN CONTHORIZ BASE 0.0 0.0;"},
        {[&] { return align(0, 5); }, "TEXTALIGN NORMHORIZ BOTTOM 0.0 0.0;"},
        {[&] { return align(0, 6); }, "TEXTALIGN NORMHORIZ CONTVERT 0.0 0.0;"},
        {[] { return RTG_InteriorStyle(0); }, "INTSTYLE HOLLOW;"},
        {[] { return RTG_InteriorStyle(1); }, "INTSTYLE SOLID;"},
        {[] { return RTG_InteriorStyle(2); }, "INTSTYLE PAT;"},
        {[] { return RTG_InteriorStyle(3); }, "INTSTYLE HATCH;"},
        {[] { return RTG_InteriorStyle(4); }, "INTSTYLE EMPTY;"},
        {[&] { return text(0); }, "TEXT 0 0 NOTFINAL \"t\";"},
        {[&] { return text(1); }, "TEXT 0 0 FINAL \"t\";"},
        {[] {
             return RTG_BeginStructure({"a", "b", 0});
         },
         "BEGAPS \"a\" \"b\" STLIST;"},
        {[] {
             return RTG_BeginStructure({"a", "b", 1});
         },
         "BEGAPS \"a\" \"b\" PIC;"},
    };
    // The inner check wants the call to report success, the outer one compares the text. Each row
    // runs in a fresh session, so no mode carries over from the row before.
    for (const Case& c : cases)
        EXPECT_EQ(clearText([&] { EXPECT_EQ(c.call(), 0); }), std::string(c.written) + "\n") << c.written;
}

// The position in the table is the type's number, so the order of the keywords matters, and the
// loop's bound of 24 has to match the table's length.
TEST(ClearText, EveryAspectSourceFlagTypeIsItsKeyword)
{
    const char* keywords[] = {
        "LINETYPE",      "LINEWIDTH",  "LINECOLR",  "MARKERTYPE", "MARKERSIZE", "MARKERCOLR",
        "TEXTFONTINDEX", "TEXTPREC",   "CHAREXPAN", "CHARSPACE",  "TEXTCOLR",   "INTSTYLE",
        "FILLCOLR",      "HATCHINDEX", "PATINDEX",  "EDGETYPE",   "EDGEWIDTH",  "EDGECOLR",
        "ALL",           "ALLLINE",    "ALLMARKER", "ALLTEXT",    "ALLFILL",    "ALLEDGE",
    };
    for (int32_t type = 0; type < 24; ++type) {
        // Alternating the value covers both keywords without doubling the cases: type 0 gives
        // LINETYPE INDIV, type 1 LINEWIDTH BUNDLED. Each type is therefore tried with one value
        // only.
        const int32_t value = type % 2;
        EXPECT_EQ(clearText([&] {
                      EXPECT_EQ(RTG_AsfList({1, &type, &value}), 0);
                  }),
                  std::string("ASF ") + keywords[type] + (value ? " BUNDLED;\n" : " INDIV;\n"))
            << type;
    }
}
