// Font resource files: the container, fonts, glyph search and decoding, and
// the pools. Files are built with our own writer.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

#include <algorithm>
#include "resources/FontResource.h"
#include "resources/RscWriter.h"

using namespace resources;

namespace {

// An open line through three points plus a small filled triangle in colour 3. The triangle dips to
// y = -4 and reaches x = 3, so size 20 gives the box 0, -4, 20, 20, and any size below 3 still
// gives xmax = 3.
RscGlyph Square(std::uint16_t code, std::int16_t size, std::uint8_t colour = 0)
{
    RscGlyph g;
    g.code = code;
    g.strokes.push_back({kStrokeOpenLine, colour, {{0, 0}, {size, 0}, {size, size}}});
    g.strokes.push_back({kStrokeFilledPolygon, 3, {{1, 1}, {2, -4}, {3, 1}}});
    return g;
}

// The sizes 10, 20 and 30 let a test tell from xmax which glyph it got. The glyphs are listed out
// of code order; the file holds them sorted, which puts 'B' after 'A' as entry 1, and
// VectorsPastTheEndFailTheGlyph counts on that.
RscFont TestFont(const std::string& name, std::uint32_t id)
{
    RscFont f;
    f.name = name;
    f.id = id;
    f.defaultCode = 'A';
    f.ascent = 80;
    f.descent = 20;
    f.glyphs = {Square('B', 20), Square('A', 10), Square(0xFF80, 30)};
    return f;
}

std::string WriteFonts(const std::string& name, const std::vector<RscFont>& fonts)
{
    return testfiles::Write(name, BuildFontResource(fonts));
}

} // namespace

TEST(FontResource, GlyphStrokesBoxAndHeight)
{
    FontCache fonts;
    // SYM is second in the file and its id is not its position, so the font has to be found by its
    // name.
    const std::string path = WriteFonts("basic.rsc", {TestFont("OTHER", 4), TestFont("SYM", 7)});
    Font* font = fonts.OpenFont(path.c_str(), "SYM");
    ASSERT_NE(font, nullptr) << fonts.LastError();
    const Glyph* g = fonts.GetGlyph(font, 'B');
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->strokes.size(), 2u);
    EXPECT_EQ(g->strokes[0].kind, kStrokeOpenLine);
    EXPECT_EQ(g->strokes[0].colour, 0);
    ASSERT_EQ(g->strokes[0].points.size(), 3u);
    EXPECT_EQ(g->strokes[0].points[2].x, 20);
    EXPECT_EQ(g->strokes[1].kind, kStrokeFilledPolygon);
    EXPECT_EQ(g->strokes[1].colour, 3);
    EXPECT_EQ((std::array<int, 4>{g->xmin, g->ymin, g->xmax, g->ymax}), (std::array<int, 4>{0, -4, 20, 20}));
    // The height comes from the font's metrics, ascent 80 plus descent 20, and not from the box,
    // which is only 24 high.
    EXPECT_EQ(g->height, 100);
    EXPECT_EQ(fonts.GetGlyph(font, 'B'), g); // decoded once
    // Codes 128..255 are looked up sign-extended: 128 finds the entry 0xFF80.
    const Glyph* high = fonts.GetGlyph(font, 128);
    ASSERT_NE(high, nullptr);
    // As a signed byte 128 is -128, which in 16 bits is 0xFF80, the code of the glyph of size 30.
    EXPECT_EQ(high->xmax, 30);
}

TEST(FontResource, MissingGlyphTakesTheDefaultCharacterButSpaceFails)
{
    FontCache fonts;
    const std::string path = WriteFonts("default.rsc", {TestFont("SYM", 1)});
    Font* font = fonts.OpenFont(path.c_str(), "SYM");
    ASSERT_NE(font, nullptr);
    const Glyph* z = fonts.GetGlyph(font, 'Z');
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->xmax, 10); // the strokes of 'A'
    // TestFont has no space, and the default character does not stand in for it: a missing space
    // gives null, where 'Z' gave the strokes of 'A'.
    EXPECT_EQ(fonts.GetGlyph(font, ' '), nullptr);

    // A font that has a space draws it.
    RscFont withSpace = TestFont("SP", 2);
    withSpace.glyphs.push_back(Square(' ', 5));
    const std::string path2 = WriteFonts("space.rsc", {withSpace});
    const Glyph* sp = fonts.GetGlyph(fonts.OpenFont(path2.c_str(), "SP"), ' ');
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->xmax, 5);
}

TEST(FontResource, FontWithoutGlyphsAndGlyphWithoutStrokes)
{
    FontCache fonts;
    RscFont empty = TestFont("EMPTY", 1);
    empty.glyphs.clear(); // n = 1: only the end entry
    RscFont blank = TestFont("BLANK", 2);
    blank.glyphs = {RscGlyph{'A', {}}};
    const std::string path = WriteFonts("empty.rsc", {empty, blank});
    // The default character 'A' is missing as well, so there is nothing to fall back on.
    EXPECT_EQ(fonts.GetGlyph(fonts.OpenFont(path.c_str(), "EMPTY"), 'A'), nullptr);
    const Glyph* g = fonts.GetGlyph(fonts.OpenFont(path.c_str(), "BLANK"), 'A');
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->strokes.empty());
    // With no points to widen it, the box keeps its starting values, the limits of a 16-bit
    // number. An xmin above xmax thus marks a glyph that draws nothing, and code that uses the box
    // has to expect it.
    EXPECT_EQ(g->xmin, 32767);
    EXPECT_EQ(g->xmax, -32768);
}

TEST(FontResource, SearchFindsEveryCodeOfALargeTable)
{
    FontCache fonts;
    RscFont f = TestFont("MANY", 3);
    f.glyphs.clear();
    // Codes 1, 4, ... 697 make 233 entries. The default character 'A' (65) is not among them, so a
    // search that misses returns null and cannot pass by drawing another glyph.
    for (int code = 1; code < 700; code += 3) f.glyphs.push_back(Square(code, code % 100));
    const std::string path = WriteFonts("many.rsc", {f});
    Font* font = fonts.OpenFont(path.c_str(), "MANY");
    ASSERT_NE(font, nullptr);
    // Stops at 124, since codes from 128 on are sign-extended and would not find the entries with
    // those numbers.
    for (int code = 1; code < 127; code += 3) {
        const Glyph* g = fonts.GetGlyph(font, code);
        ASSERT_NE(g, nullptr) << code;
        // Code 50 would give 50, but code 100 has size 0 and code 1 size 1; there the triangle of
        // Square sets xmax to 3.
        EXPECT_EQ(g->xmax, std::max(code % 100, 3)) << code;
    }
}

TEST(FontResource, FontOpenedOnceAndFileShared)
{
    FontCache fonts;
    const std::string path = WriteFonts("shared.rsc", {TestFont("ONE", 1), TestFont("TWO", 2)});
    // The counter is compared with its value before the first open: two fonts, one of them asked
    // for twice, may add just one opened file.
    const long before = fonts.Stats().filesOpened;
    Font* one = fonts.OpenFont(path.c_str(), "ONE");
    EXPECT_EQ(fonts.OpenFont(path.c_str(), "ONE"), one);
    Font* two = fonts.OpenFont(path.c_str(), "TWO");
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(fonts.Stats().filesOpened, before + 1);
    // A font name the file lacks fails without keeping the file open twice.
    EXPECT_EQ(fonts.OpenFont(path.c_str(), "THREE"), nullptr);
    EXPECT_EQ(fonts.Stats().filesOpened, before + 1);
}

TEST(FontResource, OpenFailures)
{
    FontCache fonts;
    const std::string missing = testfiles::Path("nothere.rsc");
    EXPECT_EQ(fonts.OpenFont(missing.c_str(), "X"), nullptr);
    EXPECT_EQ(std::string(fonts.LastError()), "Error: Unable to open resource file <" + missing + ">");

    const std::string text = testfiles::WriteText("text.rsc", std::string(200, 'x'));
    // A file that exists but is no resource container gets the same message as a missing one.
    EXPECT_EQ(fonts.OpenFont(text.c_str(), "X"), nullptr);
    EXPECT_EQ(std::string(fonts.LastError()), "Error: Unable to open resource file <" + text + ">");

    // 'ftNM' present but listing no fonts.
    const std::string none = testfiles::Write("nofonts.rsc", BuildFontResource({}));
    // The container is sound here, so the message differs: an empty font list is reported like a
    // missing one.
    EXPECT_EQ(fonts.OpenFont(none.c_str(), "A"), nullptr);
    EXPECT_EQ(std::string(fonts.LastError()),
              "Error: <" + none + "> is not a font resource file. Missing 'ftNM' resource.");
    EXPECT_EQ(fonts.Stats().filesOpenNow, 0); // every failure let its file go
}

TEST(FontResource, VectorsPastTheEndFailTheGlyph)
{
    FontCache fonts;
    std::vector<RscPlacement> placements;
    // The writer also notes where it placed each resource, which lets the test damage one field
    // without working out the file layout itself.
    std::vector<unsigned char> bytes = BuildFontResource({TestFont("V", 9)}, &placements);
    const auto offsets = std::find_if(placements.begin(), placements.end(), [](const RscPlacement& p) {
        return p.type == kTypeVectorOffsets && p.id == 9;
    });
    ASSERT_NE(offsets, placements.end());
    // Entry 1 ('B'): make its size reach past 'ftVC'.
    bytes[offsets->offset + 8 + 4] = 0xFF;
    // An entry takes 8 bytes, so 8 skips entry 0, and 4 and 5 are the first bytes of the size in
    // entry 1. Both set to 0xFF, they claim far more than the few short strokes in this file.
    bytes[offsets->offset + 8 + 5] = 0xFF;
    const std::string path = testfiles::Write("vbad.rsc", bytes);
    Font* font = fonts.OpenFont(path.c_str(), "V");
    ASSERT_NE(font, nullptr);
    // The font still opens, because the bad size only shows when its glyph is decoded. The damaged
    // 'B' gives null, not the default character, and its neighbour 'A' stays usable.
    EXPECT_EQ(fonts.GetGlyph(font, 'B'), nullptr);
    EXPECT_NE(fonts.GetGlyph(font, 'A'), nullptr);
}

TEST(FontResource, PoolsDropAndReloadWhenFull)
{
    FontCache fonts;
    // Two fonts whose tables together overflow the table pool, and a glyph
    // whose vectors exceed the vector pool.
    RscFont big1 = TestFont("BIG1", 1), big2 = TestFont("BIG2", 2);
    // Adds 400 glyphs to the three each font already has. The two extra sizes, 11 and 12, differ
    // from those of the glyphs checked below.
    for (int code = 300; code < 700; ++code) {
        big1.glyphs.push_back(Square(code, 11));
        big2.glyphs.push_back(Square(code, 12));
    }
    RscGlyph huge;
    huge.code = 'H';
    RscStroke s{kStrokeOpenLine, 0, {}};
    // The x values run from 0 to 999 over and over, so xmax must come out as 999 if all 40000
    // points are read.
    for (int i = 0; i < 40000; ++i) s.points.push_back({static_cast<std::int16_t>(i % 1000), 1});
    huge.strokes.push_back(s);
    big2.glyphs.push_back(huge);
    const std::string path = WriteFonts("big.rsc", {big1, big2});
    Font* f1 = fonts.OpenFont(path.c_str(), "BIG1");
    Font* f2 = fonts.OpenFont(path.c_str(), "BIG2");
    ASSERT_TRUE(f1 && f2);
    // Taken after both fonts are open, so only reloads caused by the glyph lookups count.
    const long reloads = fonts.Stats().poolReloads;
    EXPECT_EQ(fonts.GetGlyph(f1, 'B')->xmax, 20);
    EXPECT_EQ(fonts.GetGlyph(f2, 'B')->xmax, 20);
    // Back to the first font after the second was used: its tables may have been dropped in
    // between, yet the same Font pointer must still lead to the right glyph.
    EXPECT_EQ(fonts.GetGlyph(f1, 'A')->xmax, 10);
    const Glyph* h = fonts.GetGlyph(f2, 'H');
    ASSERT_NE(h, nullptr);
    // A glyph too large for the vector pool still comes back whole.
    EXPECT_EQ(h->strokes[0].points.size(), 40000u);
    EXPECT_EQ(h->xmax, 999);
    EXPECT_GT(fonts.Stats().poolReloads, reloads);
}

TEST(RscWrite, CommandBuildsAReadableFile)
{
    FontCache fonts;
    // Covers both ways to write a code, quoted as 'X' and as a number, where 66 is 'B'. "line" and
    // "polygon" take a colour and then points, while "stroke" takes the kind as a number before
    // the colour.
    const std::string description = testfiles::WriteText("desc.txt", "# a marker font\n"
                                                                     "font MARKERS 5\n"
                                                                     "default 'X'\n"
                                                                     "metrics 90 10\n"
                                                                     "glyph 'X'\n"
                                                                     "  line 0 -10,-10 10,10\n"
                                                                     "  line 0 -10,10 10,-10\n"
                                                                     "glyph 66\n"
                                                                     "  polygon 4 0,0 8,0 8,8 0,8\n"
                                                                     "  stroke 9 0 1,1\n");
    const std::string output = testfiles::Path("cmd.rsc");
    // Runs the built program itself, so its argument handling and exit status are tested along
    // with the parser and the writer.
    const testsupport::ProgramResult written = testsupport::runProgram(
        {testsupport::buildPath("generator/resources/rscwrite"), description, output});
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;

    Font* font = fonts.OpenFont(output.c_str(), "MARKERS");
    ASSERT_NE(font, nullptr);
    const Glyph* x = fonts.GetGlyph(font, 'X');
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->strokes.size(), 2u);
    EXPECT_EQ(x->height, 100);
    const Glyph* b = fonts.GetGlyph(font, 'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->strokes[0].kind, kStrokeFilledPolygon);
    EXPECT_EQ(b->strokes[0].colour, 4);
    // A kind without a keyword of its own passes through the writer and the reader unchanged.
    EXPECT_EQ(b->strokes[1].kind, 9);
    EXPECT_EQ(fonts.GetGlyph(font, 'Q')->strokes.size(), 2u); // the default character
}

TEST(RscWrite, DescriptionErrorsNameTheLine)
{
    std::vector<RscFont> fonts;
    std::string error;
    // The count starts at 1 and includes every line of the text, and the message quotes the whole
    // point, not just the bad coordinate.
    EXPECT_FALSE(ParseFontDescription("font A 1\nglyph 65\nline 0 1,x\n", &fonts, &error));
    EXPECT_EQ(error, "line 3: bad point '1,x'");
    // The next description must start without any font, or its 'glyph' line could be taken as
    // belonging to font A.
    fonts.clear();
    EXPECT_FALSE(ParseFontDescription("glyph 65\n", &fonts, &error));
    EXPECT_EQ(error, "line 1: 'glyph' before the first 'font'");
}
