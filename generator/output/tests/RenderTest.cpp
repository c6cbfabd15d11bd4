// A composed map read by an independent CGM reader: every element lands
// where its coordinates put it, in its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "CgmDecoder.h"
#include "CgmRender.h"
#include "ComposeHelpers.h"
#include "resources/RscWriter.h"

using namespace composetest;
using rtgrender::Rgb;
using rtgrender::RgbImage;

namespace {

// The map of the test: extent (0,0)-(1000,1000), so VDC = (v - 500) * 64.
void BuildMap(MapContext* c, const std::string& rsc)
{
    // Overlay 1, filled: a red square and a blue ellipse.
    ASSERT_EQ(Shape(c, {{100, 800, 0}, {300, 800, 0}, {300, 950, 0}, {100, 950, 0}}, "3", "3", 1), 0);
    const PLXPoint centre{200, 600, 0}, e1{280, 600, 0}, e2{200, 680, 0};
    ASSERT_EQ(PLXInsertEllipse(c, &centre, &e1, &e2, 1, 0, "1", 0, "0", 0, "1", "1", "!", nullptr, nullptr, 0,
                               nullptr, 0, nullptr, nullptr, nullptr, 1),
              0);
    // Overlay 1, not filled: a thick green line, yellow text, a symbol.
    ASSERT_EQ(Line(c, {{400, 900, 0}, {900, 900, 0}}, "10", "2", 1), 0);
    const double textAt[2] = {400, 650};
    ASSERT_EQ(PLXInsertText(c, textAt, 1, 0, "MMMM", 0.0f, 60.0, nullptr, nullptr, "4", "!", nullptr, 0, 0,
                            nullptr, nullptr, nullptr, nullptr, 1),
              0);
    const double symbolAt[2] = {800, 500};
    ASSERT_EQ(PLXInsertSymbol(c, symbolAt, 1, 0, 0.0f, 'Q', 100.0, "MARK", rsc.c_str(), "5", "!", nullptr, 0,
                              'Q', 100.0, nullptr, nullptr, nullptr, nullptr, 1),
              0);
    // A hotspot only: orange square.
    ASSERT_EQ(PLXInsertPolygon(
                  c, std::vector<PLXPoint>{{100, 400, 0}, {300, 400, 0}, {300, 500, 0}, {100, 500, 0}}.data(),
                  4, 0, 1, "1", 0, "0", 0, "3", "3", "!", "http://map/?id=1", "1", 0, "0", 0, "6", "6", "!",
                  1),
              0);
}

std::string MarkerFont()
{
    resources::RscFont font;
    font.name = "MARK";
    font.id = 1;
    font.defaultCode = 'Q';
    font.ascent = 100;
    resources::RscGlyph g;
    g.code = 'Q';
    g.strokes.push_back({resources::kStrokeFilledPolygon, 0, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}});
    g.strokes.push_back({resources::kStrokeFilledPolygon, 9, {{150, 0}, {250, 0}, {250, 100}, {150, 100}}});
    font.glyphs.push_back(g);
    const std::string path = TempPath("MARKERS.RSC");
    resources::WriteFontResourceFile(path.c_str(), {font}, nullptr);
    return path;
}

bool Near(const Rgb& got, const Rgb& want)
{
    return rtgrender::near(got, want, 40);
}

// The test map in the binary encoding, on background colour 1, as `name`
// in the temp folder; gives its path.
std::string WriteBinaryMap(const std::string& name)
{
    const std::string rsc = MarkerFont();
    Context c = NewContext();
    BuildMap(c.get(), rsc);
    const PLXPoint extent[2] = {{0, 0, 0}, {1000, 1000, 0}};
    const std::string cgm = TempPath(name);
    EXPECT_EQ(PLXWriteCGM(c.get(), cgm.c_str(), extent, "1", "!"), 0) << PLXGetErrorText(c.get());
    EXPECT_DOUBLE_EQ(PLXGetScale(c.get()), 1000 * 0.000015625);
    return cgm;
}

} // namespace

TEST(Render, MapElementsLandWhereTheirCoordinatesPutThem)
{
    // Background colour 1 is blue in the default table; the reader's page is
    // white.
    const std::string cgm = WriteBinaryMap("render.cgm");
    ASSERT_FALSE(HasFailure());

    // The file says 255 colours; LibreOffice reads that byte as signed and
    // refuses it, so the render support hands it a copy that says 127, which
    // no direct-colour map uses.
    const std::string maxIndex("\x11\x21\xff\x00", 4);
    ASSERT_NE(readFile(cgm).find(maxIndex), std::string::npos);
    rtgrender::RenderOptions options;
    options.dpi = 72;
    std::vector<RgbImage> pages;
    std::string error;
    ASSERT_TRUE(rtgrender::renderCgmPages(cgm, pages, error, options)) << error;
    ASSERT_EQ(pages.size(), 5u) << "BGROUND, F1, S1, FRAME, Hotspot";

    // The background rectangle spans VDC -32000..32000 across the page from its
    // left edge; that fixes the pixel scale (the reader keeps the aspect).
    const RgbImage& bg = pages[0];
    int right = 0;
    while (right < bg.width() && Near(bg.at(right, 2), Rgb{0, 0, 255})) ++right;
    ASSERT_GT(right, 100);
    const double pixelsPerVdc = right / 64000.0;
    auto pixel = [&](const RgbImage& page, double x, double y) {
        const double vx = (x - 500) * 64, vy = (y - 500) * 64;
        return page.at(static_cast<int>((vx + 32000) * pixelsPerVdc),
                       static_cast<int>((32000 - vy) * pixelsPerVdc));
    };
    const RgbImage& filled = pages[1];
    EXPECT_TRUE(Near(pixel(filled, 200, 875), Rgb{255, 0, 0})) << "red square";
    EXPECT_TRUE(Near(pixel(filled, 200, 600), Rgb{0, 0, 255})) << "blue ellipse";
    EXPECT_FALSE(Near(pixel(filled, 650, 900), Rgb{0, 255, 0})) << "the line is not in F1";

    const RgbImage& open = pages[2];
    EXPECT_TRUE(Near(pixel(open, 650, 900), Rgb{0, 255, 0})) << "green line";
    EXPECT_TRUE(Near(pixel(open, 650, 906), Rgb{0, 255, 0})) << "line width 20 units";
    EXPECT_FALSE(Near(pixel(open, 650, 930), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(pixel(open, 725, 500), Rgb{255, 0, 255})) << "symbol stroke in its own colour";
    EXPECT_TRUE(Near(pixel(open, 875, 500), Rgb{0, 255, 255})) << "stroke colour 9: table entry 8";
    EXPECT_FALSE(Near(pixel(open, 800, 500), Rgb{255, 0, 255})) << "gap between the strokes";
    // The reader places text by its own rules (it centres the string on the
    // text point), so the text is looked for around its origin only.
    int yellow = 0, strayYellow = 0;
    for (double x = 0; x < 1000; x += 4)
        for (double y = 400; y < 1000; y += 4) {
            const bool isYellow = Near(pixel(open, x, y), Rgb{255, 255, 0});
            const bool nearOrigin = x > 150 && x < 850 && y > 500 && y < 760;
            (nearOrigin ? yellow : strayYellow) += isYellow;
        }
    EXPECT_GT(yellow, 20) << "text";
    EXPECT_EQ(strayYellow, 0);
    EXPECT_EQ(Near(pixel(open, 200, 875), Rgb{255, 0, 0}), false);

    const RgbImage& hot = pages[4];
    EXPECT_TRUE(Near(pixel(hot, 200, 450), Rgb{255, 127, 0})) << "hotspot polygon";
}

TEST(Render, ClearTextTwinHasTheSameStructure)
{
    const std::string rsc = MarkerFont();
    Context c = NewContext();
    BuildMap(c.get(), rsc);
    const auto lines = ComposeText(c.get(), "twin.cgm", {0, 0, 0}, {1000, 1000, 0}, nullptr, "0");
    EXPECT_EQ(PictureNames(lines), (std::vector<std::string>{
                                       "BGROUND       500      500 0.015625 :type:overlay", "F1:type:overlay",
                                       "S1:type:overlay", "FRAME:type:overlay", "Hotspot.cgm:type:hotspot"}));
    const auto filled = Picture(lines, "F1:type:overlay");
    EXPECT_NE(std::find(filled.begin(), filled.end(),
                        "POLYGON -25600 19200 -12800 19200 -12800 28800 -25600 28800;"),
              filled.end());
    EXPECT_NE(std::find(filled.begin(), filled.end(), "ELLIPSE -19200 6400 -14080 6400 -19200 11520;"),
              filled.end());
    const auto open = Picture(lines, "S1:type:overlay");
    EXPECT_NE(std::find(open.begin(), open.end(), "LINEWIDTH 1280;"), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), "TEXT -6400 9600 FINAL \"MMMM\";"), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), "POLYGON 11200 -3200 17600 -3200 17600 3200 11200 3200;"),
              open.end());
    const auto hot = Picture(lines, "Hotspot.cgm:type:hotspot");
    EXPECT_NE(std::find(hot.begin(), hot.end(), "APSATTR \"Actions\" 14 1 'openurl \"http://map/?id=1\"';"),
              hot.end());
}

TEST(Render, BinaryFileDecodesToItsClearTextTwin)
{
    const std::string rsc = MarkerFont();
    const std::string cgm = WriteBinaryMap("twin-binary.cgm");
    ASSERT_FALSE(HasFailure());
    std::string decoded, error;
    ASSERT_TRUE(rtgdecode::decodeToClearText(readFile(cgm), decoded, error)) << error;

    Context text = NewContext();
    BuildMap(text.get(), rsc);
    const auto twin = ComposeText(text.get(), "twin-text.cgm", {0, 0, 0}, {1000, 1000, 0}, nullptr, "1");

    // From the first picture on, the two encodings carry the same elements
    // (the descriptor's precisions are written differently by design).
    std::vector<std::string> decodedLines;
    std::istringstream in(decoded);
    // Binary expands the pseudo flag ALL into the 18 flags it stands for.
    const std::string allIndividual =
        "ASF LINETYPE INDIV LINEWIDTH INDIV LINECOLR INDIV MARKERTYPE INDIV MARKERSIZE INDIV "
        "MARKERCOLR INDIV TEXTFONTINDEX INDIV TEXTPREC INDIV CHAREXPAN INDIV CHARSPACE INDIV "
        "TEXTCOLR INDIV INTSTYLE INDIV FILLCOLR INDIV HATCHINDEX INDIV PATINDEX INDIV EDGETYPE "
        "INDIV EDGEWIDTH INDIV EDGECOLR INDIV;";
    for (std::string l; std::getline(in, l);)
        decodedLines.push_back(l == allIndividual ? "ASF ALL INDIV;" : l);
    auto fromFirstPicture = [](const std::vector<std::string>& lines) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("BEGPIC", 0) == 0; });
        return std::vector<std::string>(it, lines.end());
    };
    const auto a = fromFirstPicture(decodedLines), b = fromFirstPicture(twin);
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i;
}

// A street name along its road: a text at 30 degrees is drawn along that
// direction through its origin, not along the x axis.
TEST(Render, RotatedTextRunsAlongItsAngle)
{
    Context c = NewContext();
    const double at[2] = {500, 500};
    ASSERT_EQ(PLXInsertText(c.get(), at, 1, 0, "MMMMMMMM", 30.0f, 50.0, nullptr, nullptr, "4", "!", nullptr,
                            0, 0, nullptr, nullptr, nullptr, nullptr, 1),
              0);
    const PLXPoint extent[2] = {{0, 0, 0}, {1000, 1000, 0}};
    const std::string cgm = TempPath("rotated.cgm");
    ASSERT_EQ(PLXWriteCGM(c.get(), cgm.c_str(), extent, "255", "!"), 0) << PLXGetErrorText(c.get());

    std::vector<RgbImage> pages;
    std::string error;
    ASSERT_TRUE(rtgrender::renderCgmPages(cgm, pages, error)) << error;
    ASSERT_EQ(pages.size(), 4u) << "BGROUND, S1, FRAME, Hotspot";
    const RgbImage& page = pages[1];
    // Yellow share of a box of 30 x 30 map units around the point `along`
    // units from the origin in direction `degrees`, moved 25 units below the
    // base line (the reader hangs the string below its text point).
    const double a = 30 * M_PI / 180;
    auto yellowAt = [&](double along, double degrees) {
        const double d = degrees * M_PI / 180;
        const double x = 500 + along * std::cos(d) + 25 * std::sin(a);
        const double y = 500 + along * std::sin(d) - 25 * std::cos(a);
        auto p = rtgrender::vdcToPixel(page, (x - 15 - 500) * 64, (y + 15 - 500) * 64);
        auto q = rtgrender::vdcToPixel(page, (x + 15 - 500) * 64, (y - 15 - 500) * 64);
        return page.coverage(p.x, p.y, q.x, q.y, Rgb{255, 255, 0});
    };
    for (double along : {-150.0, -75.0, 75.0, 150.0})
        EXPECT_GT(yellowAt(along, 30), 0.05) << along << " along the text's direction";
    for (double along : {-150.0, 150.0}) EXPECT_LT(yellowAt(along, 0), 0.01) << along << " along x";
}

// The metafile descriptor in both encodings, element by element, up to the
// first picture.
TEST(Render, MetafileDescriptorInBothEncodings)
{
    auto descriptor = [](const std::vector<std::string>& lines) {
        std::vector<std::string> head;
        for (const std::string& l : lines) {
            if (l.rfind("BEGPIC", 0) == 0) break;
            head.push_back(l);
        }
        return head;
    };
    Context text = NewContext();
    const std::string textPath = TempPath("descriptor.cgm");
    const auto clear = descriptor(ComposeText(text.get(), "descriptor.cgm", {0, 0, 0}, {1, 1, 0}));
    const std::vector<std::string> common = {
        "MFVERSION 4;",
        "MFDESC \"Data Created by Plenvia Web Map\";",
        "MFELEMLIST \"DRAWINGSET BEGMFDEFAULTS ENDMFDEFAULTS COLRINDEXPREC MAXCOLRINDEX",
        " INTEGERPREC REALPREC INDEXPREC COLRPREC COLRVALUEEXT FONTLIST CHARSETLIST",
        " CHARCODING SCALEMODE COLRMODE LINEWIDTHMODE MARKERSIZEMODE EDGEWIDTHMODE",
        " VDCINTEGERPREC\";",
        "VDCTYPE INTEGER;"};
    // The name breaks onto a line of its own when it would pass column 80,
    // as a long temporary folder makes it.
    std::vector<std::string> expected = {"BEGMF \"" + textPath + "\";"};
    if (5 + textPath.size() + 3 > 80) expected = {"BEGMF", " \"" + textPath + "\";"};
    expected.insert(expected.end(), common.begin(), common.end());
    for (const char* l :
         {"INTEGERPREC -32767 32767;", "REALPREC -32767.0 32767.0 5;", "INDEXPREC 0 255;", "COLRPREC 255;",
          "COLRINDEXPREC 255;", "MAXCOLRINDEX 255;", "BEGMFDEFAULTS;", "VDCINTEGERPREC -32767 32767;",
          "VDCEXT -32000 -32000 32000 32000;", "ENDMFDEFAULTS;",
          "FONTLIST \"novagraf/LEROY_NF\" \"novagraf/LEROY_NF/monospaced\" "
          "\"novagraf/JOE_BLOW\"",
          " \"novagraf/JOE_BLOW/monospaced\";", "COLRVALUEEXT 0 0 0 255 255 255;"})
        expected.push_back(l);
    EXPECT_EQ(clear, expected);

    Context binary = NewContext();
    const std::string binaryPath = TempPath("descriptor-binary.cgm");
    const PLXPoint extent[2] = {{0, 0, 0}, {1, 1, 0}};
    ASSERT_EQ(PLXWriteCGM(binary.get(), binaryPath.c_str(), extent, "255", "!"), 0);
    std::string decoded, error;
    ASSERT_TRUE(rtgdecode::decodeToClearText(readFile(binaryPath), decoded, error)) << error;
    std::vector<std::string> lines;
    std::istringstream in(decoded);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Binary: precisions as bit counts, and no row for ENDMFDEFAULTS.
    EXPECT_EQ(
        descriptor(lines),
        (std::vector<std::string>{
            "BEGMF \"" + binaryPath + "\";", "MFVERSION 4;", "MFDESC \"Data Created by Plenvia Web Map\";",
            "MFELEMLIST \"DRAWINGSET BEGMFDEFAULTS COLRINDEXPREC MAXCOLRINDEX INTEGERPREC "
            "REALPREC INDEXPREC COLRPREC COLRVALUEEXT FONTLIST CHARSETLIST CHARCODING "
            "SCALEMODE COLRMODE LINEWIDTHMODE MARKERSIZEMODE EDGEWIDTHMODE VDCINTEGERPREC\";",
            "VDCTYPE INTEGER;", "INTEGERPREC 16;", "REALPREC 1 16 16;", "INDEXPREC 16;", "COLRPREC 8;",
            "COLRINDEXPREC 8;", "MAXCOLRINDEX 255;", "BEGMFDEFAULTS;", "VDCINTEGERPREC 16;",
            "VDCEXT -32000 -32000 32000 32000;", "ENDMFDEFAULTS;",
            "FONTLIST \"novagraf/LEROY_NF\" \"novagraf/LEROY_NF/monospaced\" "
            "\"novagraf/JOE_BLOW\" \"novagraf/JOE_BLOW/monospaced\";",
            "COLRVALUEEXT 0 0 0 255 255 255;"}));
}
