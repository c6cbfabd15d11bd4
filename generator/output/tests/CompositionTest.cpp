// The composition of the translation list into CGM, read back as clear text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "output/TranslationList.h"

#include "ComposeHelpers.h"
#include "resources/RscWriter.h"

using namespace composetest;

namespace {

// Builds small maps through the PLX calls, composes them as clear-text CGM and compares the
// resulting lines with exact expectations. A test usually creates its own context, inserts
// entries, calls ComposeText and cuts out one picture by name, so the order of the insertions is
// often part of what is tested. The attribute lines here follow BEGPICBODY in the pictures; tests
// that compare a picture's body skip them together with the five header lines before them. A
// changed reset list therefore shifts the start of those bodies.
const std::vector<std::string> kAttributeReset = {
    "TEXTPREC STROKE;", "LINEWIDTHMODE ABS;", "EDGEWIDTHMODE ABS;", "MARKERSIZEMODE ABS;", "COLRMODE DIRECT;",
    "INTSTYLE SOLID;",  "EDGEVIS ON;",        "EDGETYPE 1;",        "LINETYPE 1;",         "EDGEWIDTH 100;",
    "LINEWIDTH 100;",   "FILLCOLR 0 0 0;",    "EDGECOLR 0 0 0;",    "LINECOLR 0 0 0;",     "TEXTCOLR 0 0 0;"};

// Appends the groups in the order given, which lets an expectation place the shared reset lines
// between a picture's own header and its body.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(Composition, EmptyMapHasBackgroundFrameAndEmptyHotspotPicture)
{
    Context c = NewContext();
    int rc = -1;
    // The extent is 200 wide and 100 high. The longer side is spread over 64000 VDC units, so the
    // scale is 200 / 64000 = 0.003125, the last number in the background picture's name; the two
    // numbers before it are the centre, 0 and 0.
    const auto lines = ComposeText(c.get(), "empty.cgm", {-100, -50, 0}, {100, 50, 0}, &rc);
    ASSERT_EQ(rc, 0) << PLXGetErrorText(c.get());
    EXPECT_EQ(PictureNames(lines),
              (std::vector<std::string>{"BGROUND         0        0 0.003125 :type:overlay",
                                        "FRAME:type:overlay", "Hotspot.cgm:type:hotspot"}));
    const std::string path = TempPath("empty.cgm");
    // The descriptor, exactly.
    const std::vector<std::string> descriptor = {"BEGMF \"" + path + "\";", "MFVERSION 4;",
                                                 "MFDESC \"Data Created by Plenvia Web Map\";"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), descriptor);
    const std::vector<std::string> background =
        Join({{"BEGPIC \"BGROUND         0        0 0.003125 :type:overlay\";", "SCALEMODE METRIC 0.050;",
               "BACKCOLR 0 0 0;", "ASF ALL INDIV;", "BEGPICBODY;"},
              kAttributeReset,
              {"EDGEVIS OFF;", "FILLCOLR 0 0 0;", "RECT -32000 -32000 32000 32000;", "EDGEVIS ON;",
               "FILLCOLR 0 0 0;", "ENDPIC;"}});
    EXPECT_EQ(Picture(lines, "BGROUND         0        0 0.003125 :type:overlay"), background);
    // The hotspot picture has three header lines where the background has five: BACKCOLR and ASF
    // are absent. With no hotspots its body is the reset lines alone.
    const std::vector<std::string> hotspots =
        Join({{"BEGPIC \"Hotspot.cgm:type:hotspot\";", "SCALEMODE METRIC 0.050;", "BEGPICBODY;"},
              kAttributeReset,
              {"ENDPIC;"}});
    EXPECT_EQ(Picture(lines, "Hotspot.cgm:type:hotspot"), hotspots);
    EXPECT_EQ(lines.back(), "ENDMF;");
    // No branding: no branding box and no restricted text.
    EXPECT_EQ(Count(lines, "RESTRTEXT"), 0);
    // One rectangle fills the background, four fill the margins around the map area, and one draws
    // the border. A branding box would add a seventh.
    EXPECT_EQ(Count(lines, "RECT"), 1 + 4 + 1);
}

TEST(Composition, ScaleCentreAndVdcMapExtent)
{
    Context c = NewContext();
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {10, 10, 0}}, "1", "1", 0), 0);
    int rc = -1;
    // The requested extent is the right half; the inserted line widens it.
    const auto lines = ComposeText(c.get(), "scale.cgm", {5, 0, 0}, {15, 10, 0}, &rc);
    ASSERT_EQ(rc, 0);
    double cx, cy;
    PLXGetCentre(c.get(), &cx, &cy);
    EXPECT_EQ(cx, 10);
    EXPECT_EQ(cy, 5);
    // The centre stays that of the requested extent, (10, 5). The line reaches x = 0, which is 10
    // to the left of it, so the drawing must cover 10 on both sides: 20 map units over 64000 VDC
    // units, or 20 * 0.000015625 = 0.0003125.
    EXPECT_DOUBLE_EQ(PLXGetScale(c.get()), 20 * 0.000015625);
    // Map area x 5..15 → VDC -16000..16000; y 0..10 → -16000..16000.
    const auto frame = Picture(lines, "FRAME:type:overlay");
    // The border lies 50 units outside the map area on each side, which is half the edge width of
    // 100: 16000 + 50 = 16050.
    EXPECT_NE(std::find(frame.begin(), frame.end(), "RECT -16050 -16050 16050 16050;"), frame.end());
    // The line: (0,0) → (-32000,-16000); (10,10) → (0,16000).
    EXPECT_EQ(Count(lines, "LINE -32000 -16000 0 16000;"), 1);
}

TEST(Composition, PictureOrderFilledFirstThenOverlays)
{
    Context c = NewContext();
    // The insertion order is deliberately not the drawing order. The filled polygon on overlay 2
    // must still come before the line on overlay 1, because filled pictures precede the others
    // whatever their overlay.
    ASSERT_EQ(Shape(c.get(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, "1", "12", 2), 0);
    ASSERT_EQ(Shape(c.get(), {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, "1", nullptr, 2), 0);
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {3, 3, 0}}, "1", "1", 1), 0);
    int rc = -1;
    const auto lines = ComposeText(c.get(), "order.cgm", {0, 0, 0}, {10, 10, 0}, &rc);
    ASSERT_EQ(rc, 0);
    const auto names = PictureNames(lines);
    // The count is asserted before the names are indexed. It also shows that the two polygons on
    // overlay 2 are split into F2 and S2, by whether they have a fill.
    ASSERT_EQ(names.size(), 6u);
    // The first name is compared by its beginning, since the rest of it holds the centre and the
    // scale.
    EXPECT_EQ(names[0].rfind("BGROUND ", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"F2:type:overlay", "S1:type:overlay", "S2:type:overlay",
                                        "FRAME:type:overlay", "Hotspot.cgm:type:hotspot"}));
    // The filled polygon: solid interior, its fill colour (12 → 0 254 160).
    const auto filled = Picture(lines, "F2:type:overlay");
    EXPECT_NE(std::find(filled.begin(), filled.end(), "FILLCOLR 0 254 160;"), filled.end());
    const auto open = Picture(lines, "S2:type:overlay");
    EXPECT_NE(std::find(open.begin(), open.end(), "INTSTYLE EMPTY;"), open.end());
}

TEST(Composition, WithinAPictureLargerGroupsComeFirst)
{
    Context c = NewContext();
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {1, 0, 0}}, "1", "1", 0), 0); // size 1
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {9, 0, 0}}, "1", "2", 0), 0); // size 9
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {4, 0, 0}}, "1", "3", 0), 0); // size 4
    const auto lines = ComposeText(c.get(), "sizes.cgm", {0, -5, 0}, {10, 5, 0});
    std::vector<std::string> colours;
    for (const auto& l : Picture(lines, "S0:type:overlay"))
        if (l.rfind("LINECOLR", 0) == 0) colours.push_back(l);
    // The first colour belongs to the reset lines. The others follow falling size, not insertion:
    // colour 2 for size 9, colour 3 for size 4, then colour 1 for size 1. The lines were inserted
    // outside a group, so each is ranked by its own size.
    EXPECT_EQ(colours, (std::vector<std::string>{"LINECOLR 0 0 0;", "LINECOLR 0 255 0;", "LINECOLR 255 0 0;",
                                                 "LINECOLR 0 0 255;"}));
}

TEST(Composition, BackgroundPictureName)
{
    Context c = NewContext();
    PLXSetSiteAddress(c.get(), "ortho");
    const auto lines = ComposeText(c.get(), "bgname.cgm", {507345.75, 4266000, 0}, {517345.75, 4276000, 0});
    EXPECT_DOUBLE_EQ(PLXGetScale(c.get()), 0.15625);
    // The centre is (512345.75, 4271000) and the scale 10000 / 64000 = 0.15625. Numbers keep six
    // significant digits, so 512345.75 becomes 512346 and 4271000 becomes 4.271e+06. They are
    // padded to eight characters, which the nine of 4.271e+06 exceed without being cut.
    EXPECT_EQ(PictureNames(lines)[0], "BGROUND ortho   512346 4.271e+06  0.15625 :type:overlay");
}

TEST(Composition, WeightWidthAndUnchangedAttributesWrittenOnce)
{
    Context c = NewContext();
    ASSERT_EQ(Line(c.get(), {{-32000, 0, 0}, {0, 0, 0}}, "30", "3", 0), 0);
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {32000, 0, 0}}, "30", "3", 0), 0);
    ASSERT_EQ(Line(c.get(), {{0, 10, 0}, {32000, 10, 0}}, "0", "3", 0), 0);
    int rc = -1;
    const auto lines = ComposeText(c.get(), "width.cgm", {-32000, -32000, 0}, {32000, 32000, 0}, &rc);
    ASSERT_EQ(rc, 0);
    // At scale 1 around the centre (0, 0), map coordinates and VDC coordinates are the same
    // numbers, so the expected lines can be read directly against the inserted points.
    EXPECT_DOUBLE_EQ(PLXGetScale(c.get()), 1.0);
    const auto pic = Picture(lines, "S0:type:overlay");
    const std::vector<std::string> body(pic.begin() + 5 + kAttributeReset.size(), pic.end());
    // Weight 30 gives a width of 3840, a factor of 128 at this scale. The second line repeats both
    // attributes, so neither is written again; the third changes the weight alone, so LINEWIDTH
    // appears without LINECOLR. The three lines have the same size and keep their insertion order.
    EXPECT_EQ(body, (std::vector<std::string>{"LINEWIDTH 3840;", "LINECOLR 255 0 0;", "LINE -32000 0 0 0;",
                                              "LINE 0 0 32000 0;", "LINEWIDTH 0;", "LINE 0 10 32000 10;",
                                              "ENDPIC;"}));
}

TEST(Composition, TextAttributesAndTooSmallText)
{
    Context c = NewContext();
    const double at[2] = {0, 0};
    ASSERT_EQ(PLXInsertText(c.get(), at, 1, 0, "Big", 90.0f, 2.0, nullptr, nullptr, "4", nullptr, nullptr, 0,
                            0, nullptr, nullptr, nullptr, nullptr, 0),
              0);
    const double tiny[2] = {1, 1};
    // A height of 0.0001 at scale 1 is far below one VDC unit, so this text cannot be drawn with a
    // whole-number height.
    ASSERT_EQ(PLXInsertText(c.get(), tiny, 1, 0, "t", 0.0f, 0.0001, nullptr, nullptr, "2", nullptr, nullptr,
                            0, 0, nullptr, nullptr, nullptr, nullptr, 0),
              0);
    const auto lines = ComposeText(c.get(), "text.cgm", {-32000, -32000, 0}, {32000, 32000, 0});
    const auto pic = Picture(lines, "S0:type:overlay");
    const std::vector<std::string> body(pic.begin() + 5 + kAttributeReset.size(), pic.end());
    // CHARORI gives the up vector and then the base vector. Turned by 90 degrees, up points left
    // (-100, 0) and the base points up (0, 100). The small text still leaves its TEXTCOLR behind,
    // since the colour is written before the text is dropped, but no height and no TEXT follow.
    EXPECT_EQ(body, (std::vector<std::string>{"TEXTCOLR 255 255 0;", "CHARHEIGHT 2;",
                                              "TEXTALIGN LEFT BOTTOM 0.0 0.0;", "TEXTPATH RIGHT;",
                                              "CHARORI -100 0 0 100;", "TEXT 0 0 FINAL \"Big\";",
                                              "TEXTCOLR 0 255 0;", "ENDPIC;"}));
}

TEST(Composition, HotspotIdentifiersCountEntries)
{
    Context c = NewContext();
    // Group sizes ascending: a group of 3 (size 1), a single (size 2), a group
    // of 2 (size 3), then an ungrouped entry after an ungrouped one (size 4).
    PLXBeginGroup(c.get());
    // The show argument is 0 and a URL is given, so these polygons become hotspots and are not
    // drawn in the overlays.
    for (int i = 0; i < 3; ++i) Shape(c.get(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, "1", nullptr, 0, 0, "u1");
    PLXEndGroup(c.get());
    Shape(c.get(), {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, "1", nullptr, 0, 0, "u2");
    PLXBeginGroup(c.get());
    for (int i = 0; i < 2; ++i) Shape(c.get(), {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, "1", nullptr, 0, 0, "u3");
    PLXEndGroup(c.get());
    Shape(c.get(), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, "1", nullptr, 0, 0, "u4");
    // This entry has the same size as the one before and no group either. The two must remain
    // separate hotspots, because being ungrouped is not a group they share.
    Shape(c.get(), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, "1", nullptr, 0, 0, "u5");
    int rc = -1;
    const auto lines = ComposeText(c.get(), "hot.cgm", {0, 0, 0}, {4, 4, 0}, &rc);
    ASSERT_EQ(rc, 0) << PLXGetErrorText(c.get());
    std::vector<std::string> structures;
    // The space after BEGAPS keeps the BEGAPSBODY lines out of the collection.
    for (const auto& l : lines)
        if (l.rfind("BEGAPS ", 0) == 0 || l.rfind("APSATTR", 0) == 0) structures.push_back(l);
    std::vector<std::string> expected;
    // An identifier is the number of entries before the hotspot, not the number of hotspots. The
    // group of three starts at 0, the single entry at 3, the group of two at 4, and the last two
    // at 6 and 7, so H1, H2 and H5 do not occur.
    for (const auto& [id, url] : std::vector<std::pair<std::string, std::string>>{
             {"H0", "u1"}, {"H3", "u2"}, {"H4", "u3"}, {"H6", "u4"}, {"H7", "u5"}}) {
        expected.push_back("BEGAPS \"" + id + "\" \"Hotspot\" STLIST;");
        expected.push_back("APSATTR \"IsActive\" 6 1 1;");
        expected.push_back("BEGAPS \"" + id + "\" \"Link\" STLIST;");
        expected.push_back("APSATTR \"Actions\" 14 1 'openurl \"" + url + "\"';");
    }
    EXPECT_EQ(structures, expected);
    // Every group: the empty Link structure, then the Hotspot body with its
    // members' polygons.
    const auto hot = Picture(lines, "Hotspot.cgm:type:hotspot");
    // Five hotspots with two structures each, Hotspot and Link under the same identifier, make ten
    // bodies.
    EXPECT_EQ(Count(hot, "BEGAPSBODY;"), 10);
    EXPECT_EQ(Count(hot, "ENDAPS;"), 10);
    // Every member is drawn, though a group has one link: 3 + 1 + 2 + 1 + 1 = 8.
    EXPECT_EQ(Count(hot, "POLYGON"), 8);
    EXPECT_EQ(Count(lines, "POLYGON"), 8); // hot only: nothing in the overlays
}

TEST(Composition, BrandingInTheFrame)
{
    Context c = NewContext();
    ASSERT_EQ(PLXBranding(c.get(), "Plenvia", 0), 0);
    const unsigned char frame[3] = {10, 20, 30}, border[3] = {40, 50, 60};
    PLXSetFrameColors(c.get(), frame, border);
    // The line widens the drawing to the full 64000 units, which gives scale 1, and leaves the
    // requested extent as a map area from -16000 to 16000. The margins between the two are what
    // the frame fills.
    ASSERT_EQ(Line(c.get(), {{-32000, -32000, 0}, {32000, 32000, 0}}, "1", "1", 0), 0);
    const auto lines = ComposeText(c.get(), "brand.cgm", {-16000, -16000, 0}, {16000, 16000, 0});
    const auto pic = Picture(lines, "FRAME:type:overlay");
    const std::vector<std::string> body(pic.begin() + 5 + kAttributeReset.size(), pic.end());
    // The first colour set fills the four margins and the second draws the border. The branding
    // box starts in the lower left corner of the map area, and its text is set in by 320 on each
    // side: 10666 + 2 * 320 = 11306 wide, so its right edge is at -16000 + 11306 = -4694. The text
    // starts at -16000 + 320 = -15680 in both directions.
    EXPECT_EQ(body, (std::vector<std::string>{"EDGEVIS OFF;",
                                              "FILLCOLR 10 20 30;",
                                              "INTSTYLE SOLID;",
                                              "RECT -32000 -32000 32000 -16000;",
                                              "RECT -32000 -32000 -16000 32000;",
                                              "RECT -32000 16000 32000 32000;",
                                              "RECT 16000 -32000 32000 32000;",
                                              "EDGEVIS ON;",
                                              "EDGETYPE 1;",
                                              "EDGEWIDTH 100;",
                                              "EDGECOLR 40 50 60;",
                                              "INTSTYLE EMPTY;",
                                              "RECT -16050 -16050 16050 16050;",
                                              "EDGEVIS OFF;",
                                              "FILLCOLR 120 120 50;",
                                              "INTSTYLE SOLID;",
                                              "RECT -16000 -16000 -4694 -14508;",
                                              "CHAREXPAN 0.80;",
                                              "CHARSPACE 0.0;",
                                              "CHARHEIGHT 1066;",
                                              "CHARORI 0 10 10 0;",
                                              "TEXTPATH RIGHT;",
                                              "COLRMODE DIRECT;",
                                              "TEXTCOLR 255 255 255;",
                                              "RESTRTEXT 10666 1066 -15680 -15680 FINAL \"Plenvia\";",
                                              "ENDPIC;"}));
}

TEST(Composition, Failures)
{
    {
        Context c = NewContext();
        const PLXPoint extent[2] = {{0, 0, 0}, {1, 1, 0}};
        EXPECT_EQ(PLXWriteCGM(c.get(), "/nonexistent-folder/x.cgm", extent, "255", "!"), 1);
        EXPECT_STREQ(PLXGetErrorText(c.get()), "Open failed with error: 3002\n");
        // The same context is used again, so this also checks that the new failure's message
        // replaces the one from the failed open.
        EXPECT_EQ(PLXWriteCGM(c.get(), "x.cgm", extent, "300", "!"), 1);
        EXPECT_STREQ(PLXGetErrorText(c.get()),
                     "Bad color specified, expected number between 0 and 255, got 300");
    }
    {
        // A symbol without a font is inserted, and fails when drawn.
        Context c = NewContext();
        const double at[2] = {0, 0};
        ASSERT_EQ(PLXInsertSymbol(c.get(), at, 1, 0, 0, 'A', 1, nullptr, nullptr, "1", nullptr, nullptr, 0,
                                  'A', 1, nullptr, nullptr, "1", nullptr, 0),
                  0);
        // Starts at 0, so that the expected 1 can come only from the composition.
        int rc = 0;
        const auto lines = ComposeText(c.get(), "nofont.cgm", {0, 0, 0}, {1, 1, 0}, &rc);
        EXPECT_EQ(rc, 1);
        EXPECT_STREQ(PLXGetErrorText(c.get()), "No Resource Id Specified");
        // A failed composition leaves no picture at its name: what was
        // written went with the temporary file.
        EXPECT_TRUE(lines.empty());
        EXPECT_FALSE(std::filesystem::exists(TempPath("nofont.cgm")));
    }
    {
        // A complete picture replaces the one at its name only at the end.
        Context c = NewContext();
        const std::string path = TempPath("replaced.cgm");
        // Puts other content at the path first; finding a whole CGM there afterwards shows that
        // the old file was replaced and not appended to.
        std::FILE* old = std::fopen(path.c_str(), "wb");
        std::fputs("old picture", old);
        std::fclose(old);
        const auto lines = ComposeText(c.get(), "replaced.cgm", {0, 0, 0}, {1, 1, 0});
        ASSERT_FALSE(lines.empty());
        // The metafile is named after its final path, although it is written to a temporary file
        // first.
        EXPECT_EQ(lines[0], "BEGMF \"" + path + "\";");
        EXPECT_EQ(lines.back(), "ENDMF;");
    }
    {
        // The last buffer is flushed at the close: on a full device the
        // close fails with the library's write error.
        Context c = NewContext();
        const PLXPoint extent[2] = {{0, 0, 0}, {1, 1, 0}};
        // On Linux this device can be opened, but writes to it fail for lack of space. That moves
        // the failure from the open, tested above, to the moment when data leaves the buffer.
        EXPECT_EQ(PLXWriteCGM(c.get(), "/dev/full", extent, "255", "!"), 1);
        EXPECT_STREQ(PLXGetErrorText(c.get()), "RTG_CloseCgmFile failed: 3003\n");
    }
}

TEST(Composition, TextAndGlyphFailuresLeaveTheMessageBuffer)
{
    // A text left in the buffer by an earlier failure stays there: neither a
    // failing text element nor a glyph the font lacks writes a text of its own.
    const std::string earlier = "PLXBranding Specified Branding Text exceeds limit of 254 characters";
    {
        resources::RscFont font;
        font.name = "NOSPACE";
        font.id = 1;
        font.defaultCode = 'A';
        font.ascent = 10;
        // The font holds the single glyph 'A', which is also its default code, while the symbol
        // below asks for a space. The composition must fail and not draw the default glyph in its
        // place.
        font.glyphs.push_back({'A', {{resources::kStrokeOpenLine, 0, {{0, 0}, {5, 5}}}}});
        const std::string rsc = TempPath("NOSPACE.rsc");
        ASSERT_TRUE(resources::WriteFontResourceFile(rsc.c_str(), {font}, nullptr));
        Context c = NewContext();
        const double at[2] = {0, 0};
        ASSERT_EQ(PLXInsertSymbol(c.get(), at, 1, 0, 0, ' ', 10.0, "NOSPACE", rsc.c_str(), "1", nullptr,
                                  nullptr, 0, ' ', 10.0, nullptr, nullptr, "1", nullptr, 0),
                  0);
        // With 255 characters the text is one over the limit of 254. The refused call leaves its
        // message in the buffer, and it comes after the insertions so that it is the last message
        // before the composition.
        ASSERT_EQ(PLXBranding(c.get(), std::string(255, 'b').c_str(), 0), PLX_ERR_BRANDING_TOO_LONG);
        int rc = 0;
        ComposeText(c.get(), "noglyph.cgm", {-10, -10, 0}, {10, 10, 0}, &rc);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(PLXGetErrorText(c.get()), earlier);
    }
    {
        // Texts of one colour written to a full device: the flush that fails
        // comes inside the text elements.
        Context c = NewContext();
        // Places 2000 texts in 20 rows of 100, ten units apart. Height and colour are the same for
        // all of them, so after the first text hardly anything but text elements is written and
        // the buffer fills up inside one of them.
        for (int i = 0; i < 2000; ++i) {
            const double at[2] = {static_cast<double>(i % 100) * 10, static_cast<double>(i / 100) * 10};
            ASSERT_EQ(PLXInsertText(c.get(), at, 1, 0, "T", 0.0f, 10.0, nullptr, nullptr, "1", nullptr,
                                    nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0),
                      0);
        }
        ASSERT_EQ(PLXBranding(c.get(), std::string(255, 'b').c_str(), 0), PLX_ERR_BRANDING_TOO_LONG);
        const PLXPoint extent[2] = {{0, 0, 0}, {1000, 200, 0}};
        EXPECT_EQ(PLXWriteCGM(c.get(), "/dev/full", extent, "255", "!"), 1);
        EXPECT_EQ(PLXGetErrorText(c.get()), earlier);
    }
}

// On a full device the first flush fails. The library's writer thread finds
// that after the call that flushed has returned, and the composition may
// have met another failure by then; the failure reported is still the one
// of the call that flushed: its message, or none for a text.
TEST(Composition, AFailedWriteIsReportedForTheCallThatFlushed)
{
    const std::string earlier = "PLXBranding Specified Branding Text exceeds limit of 254 characters";
    struct Case {
        const char* map;
        int lines, texts;
        bool symbolWithoutFont; // drawn after them: a failure of its own
        std::string message;
    };
    // The first and third cases write enough for several flushes. The other two are sized for a
    // single flush, so the symbol's own failure can arise while that flush is still being written.
    const Case cases[] = {
        {"lines", 3000, 0, false, "RTG_Line failed: 3003\n"},
        {"lines, one flush, a symbol", 850, 0, true, "RTG_Line failed: 3003\n"},
        {"texts", 0, 2000, false, earlier},
        {"texts, one flush, a symbol", 0, 200, true, earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        Context context = NewContext();
        for (int i = 0; i < c.lines; ++i) {
            // The division i / 100 is between integers and gives the row, so 850 lines fill rows 0
            // to 8.
            const double x = i % 100, y = i / 100;
            ASSERT_EQ(Line(context.get(), {{x, y, 0}, {x + 0.5, y + 0.5, 0}}, "1", "1", 0), 0);
        }
        for (int i = 0; i < c.texts; ++i) {
            const double at[2] = {static_cast<double>(i % 100) * 10, static_cast<double>(i / 100) * 10};
            ASSERT_EQ(PLXInsertText(context.get(), at, 1, 0, "T", 0.0f, 10.0, nullptr, nullptr, "1", nullptr,
                                    nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0),
                      0);
        }
        if (c.symbolWithoutFont) {
            const double at[2] = {0, 0};
            // The last argument puts the symbol on overlay 1. The lines and texts are on overlay
            // 0, whose picture is written first, so the symbol is reached after them.
            ASSERT_EQ(PLXInsertSymbol(context.get(), at, 1, 0, 0, 'A', 1, nullptr, nullptr, "1", nullptr,
                                      nullptr, 0, 'A', 1, nullptr, nullptr, "1", nullptr, 1),
                      0);
        }
        ASSERT_EQ(PLXBranding(context.get(), std::string(255, 'b').c_str(), 0), PLX_ERR_BRANDING_TOO_LONG);
        const PLXPoint extent[2] = {{0, 0, 0}, {1000, 200, 0}};
        EXPECT_EQ(PLXWriteCGM(context.get(), "/dev/full", extent, "255", "!"), 1);
        // A symbol without a font fails with "No Resource Id Specified", so that text here would
        // mean the later failure had hidden the earlier one. For texts the expected message is the
        // planted branding text, because a failing text element writes none.
        EXPECT_EQ(PLXGetErrorText(context.get()), c.message);
    }
}

TEST(Composition, SymbolStrokesWithTheColourTableRule)
{
    resources::RscFont font;
    font.name = "SYM";
    font.id = 3;
    font.defaultCode = 'S';
    font.ascent = 80;
    // A symbol's size is spread over ascent plus descent, so size 1000 over 100 font units makes
    // 10 VDC units of each font unit at scale 1.
    font.descent = 20; // H = 100
    resources::RscGlyph g;
    g.code = 'S';
    g.strokes.push_back({resources::kStrokeFilledPolygon, 0, {{0, 0}, {100, 0}, {100, 100}}});
    g.strokes.push_back({resources::kStrokeOpenLine, 9, {{0, 0}, {100, 100}}});
    g.strokes.push_back({7, 1, {{0, 0}, {1, 1}}}); // unknown kind: skipped
    font.glyphs.push_back(g);
    const std::string rsc = TempPath("SYMBOLS.rsc");
    ASSERT_TRUE(resources::WriteFontResourceFile(rsc.c_str(), {font}, nullptr));

    Context c = NewContext();
    const double at[2] = {0, 0};
    // Centred on the origin: the box centre (50, 50) moves to (0, 0).
    ASSERT_EQ(PLXInsertSymbol(c.get(), at, 1, 0, 0, 'S', 1000.0, "SYM", rsc.c_str(), "5", nullptr, nullptr, 0,
                              'S', 1000.0, nullptr, nullptr, "1", nullptr, 0),
              0);
    // By origin, rotated by 90 degrees: (gx, gy) → (-gy, gx).
    const double at2[2] = {2000, 0};
    // The glyph's own (0, 0) is put at the insertion point here, without centring. The corner
    // (100, 0) turns into (0, 100), grows to (0, 1000) and lands at (2000, 1000), the second point
    // of the second polygon.
    ASSERT_EQ(PLXInsertSymbolByOrigin(c.get(), at2, 1, 0, 90, 'S', 1000.0, "SYM", rsc.c_str(), "5", nullptr,
                                      nullptr, 0, 'S', 1000.0, nullptr, nullptr, "1", nullptr, 0),
              0);
    int rc = -1;
    const auto lines = ComposeText(c.get(), "symbol.cgm", {-32000, -32000, 0}, {32000, 32000, 0}, &rc);
    ASSERT_EQ(rc, 0) << PLXGetErrorText(c.get());
    const auto pic = Picture(lines, "S0:type:overlay");
    const std::vector<std::string> body(pic.begin() + 5 + kAttributeReset.size(), pic.end());
    // For the centred symbol, the corner (0, 0) becomes (0 - 50) * 10 = -500 in both directions.
    // The stroke of kind 7 leaves no element. The second symbol needs no attributes although its
    // strokes use two colours, since fill, edge and line colours are remembered separately.
    EXPECT_EQ(body, (std::vector<std::string>{
                        "TEXTCOLR 255 0 255;",
                        // stroke colour 0: the symbol's own colour
                        "FILLCOLR 255 0 255;", "EDGEWIDTH 0;", "EDGECOLR 255 0 255;",
                        "POLYGON -500 -500 500 -500 500 500;",
                        // stroke colour 9: entry 8 of the table
                        "LINEWIDTH 0;", "LINECOLR 0 255 255;", "LINE -500 -500 500 500;",
                        // the second symbol: attributes unchanged, none written
                        "POLYGON 2000 0 2000 1000 1000 1000;", "LINE 2000 0 1000 1000;", "ENDPIC;"}));
}

TEST(Composition, HotspotLeftOutsideTheRestartedExtentIsHeldToTheVdcRange)
{
    Context c = NewContext();
    // Hot only, before any display entry: the extent restarts after it.
    ASSERT_EQ(PLXInsertPolyline(c.get(), std::vector<PLXPoint>{{-1e12, 0, 0}, {1e12, 5, 0}}.data(), 2, 0, 1,
                                "1", 0, "0", 0, "1", "!", "far", "1", 0, "0", 0, "1", "!", 0),
              0);
    ASSERT_EQ(Line(c.get(), {{0, 0, 0}, {10, 10, 0}}, "1", "1", 0), 0);
    int rc = -1;
    const auto lines = ComposeText(c.get(), "far.cgm", {0, 0, 0}, {10, 10, 0}, &rc);
    ASSERT_EQ(rc, 0) << PLXGetErrorText(c.get());
    const auto hot = Picture(lines, "Hotspot.cgm:type:hotspot");
    // The display line alone sets the extent: centre (5, 5) and scale 10 / 64000 = 0.00015625. The
    // y values 0 and 5 map to -32000 and 0 as usual, while the x values would be about 6.4e15 on
    // either side and are held to 32767, the largest 16-bit integer.
    EXPECT_NE(std::find(hot.begin(), hot.end(), "LINE -32767 -32000 32767 0;"), hot.end());
}

TEST(Composition, LongPolylinesLeaveTheFixedBuffer)
{
    Context c = NewContext();
    std::vector<PLXPoint> points;
    for (int i = 0; i < 450; ++i) points.push_back({static_cast<double>(i), static_cast<double>(i % 7), 0});
    ASSERT_EQ(Line(c.get(), points, "1", "1", 0), 0);
    int rc = -1;
    const auto lines = ComposeText(c.get(), "long.cgm", {0, 0, 0}, {449, 6, 0}, &rc);
    ASSERT_EQ(rc, 0);
    std::string all;
    // A long element may be spread over several lines of clear text, so the lines are joined and
    // the element is cut at its semicolon. The stream then reads line breaks like spaces.
    for (const auto& l : Picture(lines, "S0:type:overlay")) all += l + "\n";
    // The space after LINE passes over LINEWIDTH, LINETYPE and the other attributes that begin
    // with the same letters.
    const std::size_t at = all.find("LINE ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = all.substr(at, all.find(';', at) - at);
    std::istringstream values(line.substr(5));
    int count = 0;
    for (long v; values >> v;) ++count;
    // 450 points with two coordinates each; a lower count would mean that points were lost beyond
    // the fixed buffer.
    EXPECT_EQ(count, 900);
}

// Many entries with few different keys, in both lists: the pictures draw them
// in the comparison order (fill pictures, overlay, larger groups, group
// number, insertion) and the hotspots in theirs (smaller groups, group
// number, insertion), ties included; URLs that share their beginnings and
// points kept as whole design units or not come back as they went in.
TEST(Composition, ManyEntriesKeepTheirOrders)
{
    Context c = NewContext();
    PLXSetDesignUnits(c.get(), 1000);
    unsigned seed = 7;
    // A generator with a fixed start value gives the same map on every run, so a failure can be
    // repeated. Unsigned overflow wraps by definition, and the result is taken from the upper bits
    // because the low bits of such a sequence repeat after a short period.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const int kEntries = 3000;
    std::vector<double> firstX;
    for (int i = 0; i < kEntries; ++i) {
        if (next(9) == 0) PLXEndGroup(c.get());
        if (next(7) == 0) PLXBeginGroup(c.get());
        // Whole design units, or not; the first x names the entry in the picture.
        const double x = i * 10 + (next(2) ? 0.5 : 0.0000003);
        firstX.push_back(x);
        const double size = 1 + next(3);
        const int overlay = static_cast<int>(next(4)) - 1;
        // Two beginnings are combined with endings that are sometimes unique and sometimes one of
        // 17, so both shared beginnings and fully repeated URLs occur.
        const std::string url =
            (next(3) ? "http://maps.example.org/q?layer=a&id=" : "https://other.example/") +
            std::to_string(next(5) ? i : i % 17);
        if (next(2))
            ASSERT_EQ(Line(c.get(), {{x, 0, 0}, {x + size, 0, 0}}, "1", "1", overlay, url.c_str()), 0);
        else
            ASSERT_EQ(Shape(c.get(), {{x, 0, 0}, {x + size, 0, 0}, {x, size, 0}}, "2",
                            next(2) ? "3" : nullptr, overlay, 1, url.c_str()),
                      0);
    }
    PLXEndGroup(c.get());
    const std::vector<output::ListedEntry> displays = output::DisplayEntries(c.get());
    const std::vector<output::ListedEntry> hotspots = output::HotspotEntries(c.get());
    ASSERT_EQ(displays.size(), static_cast<std::size_t>(kEntries));
    ASSERT_EQ(hotspots.size(), static_cast<std::size_t>(kEntries));
    for (int i = 0; i < kEntries; ++i) { // as inserted, whole design units or not
        // Compared for exact equality: a coordinate rounded to design units would lose the
        // 0.0000003 and fail here.
        ASSERT_EQ(displays[i].points[0].x, firstX[i]) << i;
        ASSERT_EQ(hotspots[i].points[0].x, firstX[i]) << i;
    }

    int rc = -1;
    const auto lines = ComposeText(c.get(), "many.cgm", {-32000, -32000, 0}, {32000, 32000, 0}, &rc);
    ASSERT_EQ(rc, 0) << PLXGetErrorText(c.get());
    ASSERT_DOUBLE_EQ(PLXGetScale(c.get()), 1.0);

    std::vector<const output::ListedEntry*> drawn;
    for (const auto& e : displays) drawn.push_back(&e);
    // The sequence is the last key and differs for every entry, so the order is complete and
    // std::sort, which does not keep ties in place, has just one possible result.
    std::sort(drawn.begin(), drawn.end(), [](const output::ListedEntry* a, const output::ListedEntry* b) {
        if (a->fillPicture != b->fillPicture) return a->fillPicture;
        if (a->overlay != b->overlay) return a->overlay < b->overlay;
        if (a->groupSize != b->groupSize) return a->groupSize > b->groupSize;
        if (a->group != b->group) return a->group < b->group;
        return a->sequence < b->sequence;
    });
    std::vector<long> expectedDrawn, seenDrawn;
    // Dropping the fraction turns both 10.5 and 10.0000003 into 10, the number written at scale 1.
    // Entries start ten units apart, so this number identifies one entry.
    for (const auto* e : drawn) expectedDrawn.push_back(static_cast<long>(e->points[0].x));
    std::vector<std::string> pictures;
    bool inOverlays = false;
    for (const auto& l : lines) {
        if (l.rfind("BEGPIC \"", 0) == 0) {
            // The picture's name begins at index 8, after BEGPIC, a space and the quote. F and S
            // mark the overlay pictures; FRAME begins with F too and has to be excluded, or its
            // elements would be searched as well.
            inOverlays = (l[8] == 'F' || l[8] == 'S') && l.rfind("BEGPIC \"FRAME", 0) != 0;
            if (inOverlays) pictures.push_back(l);
        }
        if (inOverlays && (l.rfind("LINE ", 0) == 0 || l.rfind("POLYGON ", 0) == 0))
            seenDrawn.push_back(std::stol(l.substr(l.find(' ') + 1)));
    }
    EXPECT_EQ(seenDrawn, expectedDrawn);
    // Overlays run from -1 to 2, and each occurs once as a filled and once as an unfilled picture.
    // All filled ones come first, and -1 sorts before 0 as a number.
    EXPECT_EQ(pictures,
              (std::vector<std::string>{"BEGPIC \"F-1:type:overlay\";", "BEGPIC \"F0:type:overlay\";",
                                        "BEGPIC \"F1:type:overlay\";", "BEGPIC \"F2:type:overlay\";",
                                        "BEGPIC \"S-1:type:overlay\";", "BEGPIC \"S0:type:overlay\";",
                                        "BEGPIC \"S1:type:overlay\";", "BEGPIC \"S2:type:overlay\";"}));

    std::vector<const output::ListedEntry*> hot;
    for (const auto& e : hotspots) hot.push_back(&e);
    std::sort(hot.begin(), hot.end(), [](const output::ListedEntry* a, const output::ListedEntry* b) {
        if (a->groupSize != b->groupSize) return a->groupSize < b->groupSize;
        if (a->group != b->group) return a->group < b->group;
        return a->sequence < b->sequence;
    });
    std::vector<std::string> expectedActions, seenActions;
    // Walks the sorted hotspots one group at a time; the sort has put the members of a group side
    // by side. The index of the first member is the identifier and its URL is the link, so a group
    // of three starting at 4 gives H4 and the next hotspot is H7. Entries with group 0 are not
    // merged.
    for (std::size_t j = 0; j < hot.size();) {
        std::size_t end = j + 1;
        if (hot[j]->group != 0)
            while (end < hot.size() && hot[end]->group == hot[j]->group) ++end;
        expectedActions.push_back("H" + std::to_string(j) + " openurl \"" + hot[j]->url + "\"");
        j = end;
    }
    std::string identifier;
    // An Actions line does not name its hotspot, so the identifier is carried over from the latest
    // BEGAPS line.
    for (const auto& l : lines) {
        if (l.rfind("BEGAPS \"", 0) == 0) identifier = l.substr(8, l.find('"', 8) - 8);
        if (l.rfind("APSATTR \"Actions\"", 0) == 0) {
            // The link itself contains double quotes, so the value is taken between the first and
            // the last apostrophe of the line.
            const std::size_t open = l.find('\'');
            seenActions.push_back(identifier + " " + l.substr(open + 1, l.rfind('\'') - open - 1));
        }
    }
    EXPECT_EQ(seenActions, expectedActions);
}
