// The translation list: inserters, symbology texts, extent, groups, limits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "output/Plx.h"
#include "output/TranslationList.h"
#include "resources/ColorTable.h"

namespace {

using output::GeometryKind;
using output::ListedEntry;

// GoogleTest builds a new fixture object for each test, so every TEST_F below starts with an empty
// list in a context of its own and can count entries and sequence numbers from zero. The helpers
// fill in the long argument lists of the inserters, and a test spells out just what it varies.
class TranslationList : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so GoogleTest skips the test body and no test runs on a
    // context that could not be made.
    void SetUp() override { ASSERT_EQ(PLXInitialize(&ctx), 0); }
    void TearDown() override { PLXTerminate(ctx); }

    // Gives display and hotspot the same weight, style and colour, and hands back the inserter's
    // own status so that tests can check refusals too. The default URL matters: a hot line with a
    // null or empty URL gets no hotspot entry.
    int Line(std::vector<PLXPoint> pts, unsigned char show, unsigned char hot, const char* weight = "1",
             const char* style = "0", const char* colour = "3", const char* url = "http://x/")
    {
        return PLXInsertPolyline(ctx, pts.data(), static_cast<int>(pts.size()), show, hot, weight, 0, style,
                                 0, colour, "!", url, weight, 0, style, 0, colour, "!", 1);
    }
    // The shape is shown and not hot, which is why the hotspot arguments can all be null. A null
    // or empty `fill` gives an outline without filling.
    int Shape(std::vector<PLXPoint> pts, const char* fill, int overlay = 2)
    {
        return PLXInsertPolygon(ctx, pts.data(), static_cast<int>(pts.size()), 1, 0, "2", 0, "1", 0, "3",
                                fill, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr,
                                overlay);
    }
    // Both lists are fetched anew on each call, so a call made after an insertion sees it, while a
    // result kept in a variable stays as it was.
    std::vector<ListedEntry> Displays() const { return output::DisplayEntries(ctx); }
    std::vector<ListedEntry> Hotspots() const { return output::HotspotEntries(ctx); }
    // Minimum x, minimum y, maximum x, maximum y. Call it only after something has set an extent:
    // PLXGetExtent returns 1 on a list without one, and that status is not passed on here.
    std::array<double, 4> Extent() const
    {
        double a, b, c, d;
        PLXGetExtent(ctx, &a, &b, &c, &d);
        return {a, b, c, d};
    }

    MapContext* ctx = nullptr;
};

TEST_F(TranslationList, ShowAndHotDecideTheEntries)
{
    // Neither shown nor hot counts as success, yet leaves no trace: no entry, and no extent
    // either, hence the 1 from PLXGetExtent.
    EXPECT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 0, 0), 0);
    EXPECT_TRUE(Displays().empty());
    double x0, y0, x1, y1;
    EXPECT_EQ(PLXGetExtent(ctx, &x0, &y0, &x1, &y1), 1);
    // A line without points is refused with 1 but sets no error text, so a caller can't rely on
    // the text alone to notice it.
    EXPECT_EQ(Line({}, 1, 1), 1);
    EXPECT_STREQ(PLXGetErrorText(ctx), "");

    ASSERT_EQ(Line({{0, 0, 9}, {10, 5, 9}}, 1, 1), 0);
    ASSERT_EQ(Displays().size(), 1u);
    ASSERT_EQ(Hotspots().size(), 1u);
    // Equal geometry values show that the display entry and the hotspot entry refer to one stored
    // geometry, not to two copies of the points.
    EXPECT_EQ(Displays()[0].geometry, Hotspots()[0].geometry); // geometry recorded once
    EXPECT_EQ(Hotspots()[0].url, "http://x/");
    EXPECT_EQ(Displays()[0].kind, GeometryKind::Polyline);
    EXPECT_EQ(Displays()[0].points[1].x, 10);

    // Hotspot without URL adds nothing.
    ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 0, 1, "1", "0", "3", nullptr), 0);
    ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 0, 1, "1", "0", "3", ""), 0);
    EXPECT_EQ(Hotspots().size(), 1u);
    // The two hot lines without a usable URL used up no sequence number: this insertion is the
    // second that added anything, so it is number 1 in both lists.
    ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 1, 1), 0);
    EXPECT_EQ(Displays()[1].sequence, 1);
    EXPECT_EQ(Hotspots()[1].sequence, 1);
    long displays = 0, hotspots = 0;
    PLXGetEntryCounts(ctx, &displays, &hotspots);
    EXPECT_EQ(displays, 2);
    EXPECT_EQ(hotspots, 2);
}

TEST_F(TranslationList, WeightAndStyleTexts)
{
    // Weights are held to 0 to 30: "45" comes down to 30 and "-3" up to 0. Text that is no number,
    // or empty, counts as 0 and is not an error.
    const std::vector<std::tuple<const char*, int>> weights = {{"0", 0},  {"7", 7},   {"30", 30}, {"45", 30},
                                                               {"-3", 0}, {"abc", 0}, {"", 0}};
    for (const auto& [text, weight] : weights) {
        ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 1, 0, text), 0);
        EXPECT_EQ(Displays().back().weight, weight) << text;
    }
    // Several styles share a line type: "2", "3" and "5" all give 2, "4" and "7" both give 4.
    // Styles outside the known ones and text that is no number fall back to type 1, the same as
    // style "0".
    const std::vector<std::tuple<const char*, int>> styles = {{"0", 1}, {"1", 3},  {"2", 2}, {"3", 2},
                                                              {"4", 4}, {"5", 2},  {"6", 5}, {"7", 4},
                                                              {"9", 1}, {"-1", 1}, {"", 1},  {"x", 1}};
    for (const auto& [text, type] : styles) {
        ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 1, 0, "1", text), 0);
        EXPECT_EQ(Displays().back().lineType, type) << text;
    }
    // The colour number is not the table index: colour 7 reads entry 8, one higher, just as fill
    // colour 12 reads entry 13 in the next test.
    ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 1, 0, "1", "0", "7"), 0);
    EXPECT_EQ(Displays().back().colour, (std::array<std::uint8_t, 3>{0, 255, 255}));

    // 256 is the first number past the range. Unlike a weight, a colour out of range is not pulled
    // back to the limit: the insertion fails and the text quotes the number.
    EXPECT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 1, 0, "1", "0", "256"), 1);
    EXPECT_STREQ(PLXGetErrorText(ctx), "Bad color specified, expected number between 0 and 255, got 256");
}

TEST_F(TranslationList, FillColourMakesAFilledEntry)
{
    // The three shapes differ in their fill text alone, so the flags checked below depend on
    // nothing else. An empty text and a null pointer both mean no fill, and neither is taken for
    // colour 0.
    ASSERT_EQ(Shape({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, "12"), 0);
    ASSERT_EQ(Shape({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, ""), 0);
    ASSERT_EQ(Shape({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, nullptr), 0);
    const auto d = Displays();
    EXPECT_TRUE(d[0].fillPicture);
    EXPECT_TRUE(d[0].filled);
    EXPECT_EQ(d[0].fillColour, (std::array<std::uint8_t, 3>{0, 254, 160})); // colour 12: entry 13
    EXPECT_FALSE(d[1].fillPicture);
    EXPECT_FALSE(d[2].fillPicture);
    EXPECT_EQ(d[0].overlay, 2);
    EXPECT_EQ(d[0].kind, GeometryKind::Polygon);
}

TEST_F(TranslationList, HotOnlyRestartsTheExtentWhileNoDisplayEntryExists)
{
    // With no display entry yet, each hot-only line replaces the extent instead of growing it:
    // after the next line the box is 0 to 5, with nothing left of 100 to 120.
    ASSERT_EQ(Line({{100, 100, 0}, {110, 120, 0}}, 0, 1), 0);
    EXPECT_EQ(Extent(), (std::array<double, 4>{100, 100, 110, 120}));
    ASSERT_EQ(Line({{0, 0, 0}, {5, 5, 0}}, 0, 1), 0);
    EXPECT_EQ(Extent(), (std::array<double, 4>{0, 0, 5, 5}));
    // The first display entry also starts afresh. Had it grown the hotspot's box, the extent would
    // begin at 0, not at 20.
    ASSERT_EQ(Line({{20, 20, 0}, {30, 30, 0}}, 1, 0), 0);
    EXPECT_EQ(Extent(), (std::array<double, 4>{20, 20, 30, 30}));
    // Now that a display entry exists, a hotspot widens the extent: x from -5 and y up to 40 come
    // from this line, while y from 20 and x up to 30 remain from the one before.
    ASSERT_EQ(Line({{-5, 25, 0}, {0, 40, 0}}, 0, 1), 0);
    EXPECT_EQ(Extent(), (std::array<double, 4>{-5, 20, 30, 40}));
    EXPECT_TRUE(Displays().size() == 1 && Hotspots().size() == 3);
}

TEST_F(TranslationList, ShapesOfTheExtent)
{
    const double origin[2] = {100, 100};
    ASSERT_EQ(PLXInsertText(ctx, origin, 1, 0, "abc", 0, 2.0, nullptr, nullptr, "1", nullptr, nullptr, 0, 0,
                            nullptr, nullptr, nullptr, nullptr, 0),
              0);
    // The text grows its origin by character count times size on every side: 3 characters of size
    // 2 make 6, so 100 becomes 94 to 106 in both directions.
    EXPECT_EQ(Extent(), (std::array<double, 4>{94, 94, 106, 106}));
    const ListedEntry text = Displays()[0];
    EXPECT_EQ(text.kind, GeometryKind::Text);
    EXPECT_EQ(text.text, "abc");
    // The defaults of a text inserted without font or colour table: glyph code '.', no font, and
    // the table named "!".
    EXPECT_EQ(text.glyphCode, '.');
    EXPECT_EQ(text.font, nullptr);
    ASSERT_NE(text.colourTable, nullptr);
    EXPECT_STREQ(text.colourTable->name, "!");

    // A symbol grows by the larger of its two sizes, even with neither flag.
    const double at[2] = {200, 0};
    ASSERT_EQ(PLXInsertSymbol(ctx, at, 0, 0, 0, 'A', 3.0, nullptr, nullptr, "1", nullptr, nullptr, 0, 'A',
                              8.0, nullptr, nullptr, "1", nullptr, 0),
              0);
    // The larger size, 8, around (200, 0) spans 192 to 208 and -8 to 8, which moves the lower y to
    // -8 and the upper x to 208. The symbol still makes no display entry, so the count stays at
    // the one text.
    EXPECT_EQ(Extent(), (std::array<double, 4>{94, -8, 208, 106}));
    EXPECT_EQ(Displays().size(), 1u);

    // An ellipse by the longer of its two conjugate radii.
    const PLXPoint c{0, 300, 0}, e1{3, 304, 0}, e2{-1, 300, 0};
    ASSERT_EQ(PLXInsertEllipse(ctx, &c, &e1, &e2, 1, 0, "1", 0, "0", 0, "1", nullptr, nullptr, nullptr,
                               nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0),
              0);
    // The radii are the distances from the centre (0, 300): (3, 4) has length 5 and (-1, 0) length
    // 1. The 5 is used in both directions, giving -5 to 5 and 295 to 305, joined to the box so
    // far.
    EXPECT_EQ(Extent(), (std::array<double, 4>{-5, -8, 208, 305}));
    EXPECT_EQ(Displays().back().secondEnd.x, -1);
}

// Points are kept as whole design units only when that gives them back bit
// for bit: a negative zero, values past the 32-bit range, fractions of a
// unit and infinities keep their doubles, and every point lists as inserted.
TEST_F(TranslationList, PointsComeBackAsInserted)
{
    // The divisor is set before any insertion, because it decides which coordinates count as whole
    // units: with 1000, a unit is 0.001.
    PLXSetDesignUnits(ctx, 1000);
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<PLXPoint>> lines = {
        {{1.5, -2.25, 0}, {-0.001, 2147483.646, 0}}, // whole units: 1500, -1, 2147483646
        {{-0.0, 0, 0}, {1, 1, 0}},                   // -0.0
        {{0.0001, 0, 0}, {1, 1, 0}},                 // a tenth of a unit
        {{2147483.648, 0, 0}, {-2147483.649, 0, 0}}, // past the range
        {{1e300, 0, 0}, {inf, 0, 0}},                // far past it
        {{0.1, 0.2, 0}, {1.0 / 3, 2.0 / 3, 0}},      // 0.1 * 1000 is 100, but 100 / 1000 is 0.1
    };
    std::vector<std::size_t> bytes;
    for (const auto& points : lines) {
        const std::size_t before = output::MemoryInUse(ctx);
        ASSERT_EQ(Line(points, 1, 0), 0);
        bytes.push_back(output::MemoryInUse(ctx) - before);
    }
    // Whole units take 8 bytes a point, doubles 16 (after a 24-byte header;
    // the first line also takes the entries' first block).
    EXPECT_EQ(bytes[5], 24u + 2 * 16);
    EXPECT_EQ(bytes[2], 24u + 2 * 16);
    const double units[2][3] = {{0.5, 1.75, 0}, {-3, 4, 0}};
    const std::size_t before = output::MemoryInUse(ctx);
    // Whole units are measured on this extra line because the first one also paid for the entries'
    // first block. Here 0.5, 1.75, -3 and 4 become 500, 1750, -3000 and 4000, and the two points
    // need 24 + 16 = 40 bytes.
    ASSERT_EQ(Line({{units[0][0], units[0][1], 0}, {units[1][0], units[1][1], 0}}, 1, 0), 0);
    EXPECT_EQ(output::MemoryInUse(ctx) - before, 24u + 2 * 8);
    const auto d = Displays();
    ASSERT_EQ(d.size(), lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(d[i].points.size(), lines[i].size());
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            // Compared as bytes, since == holds -0.0 and 0.0 equal and would miss a lost sign.
            EXPECT_EQ(std::memcmp(&d[i].points[j].x, &lines[i][j].x, sizeof(double)), 0) << i << " " << j;
            EXPECT_EQ(std::memcmp(&d[i].points[j].y, &lines[i][j].y, sizeof(double)), 0) << i << " " << j;
        }
    }
}

// Points handed over in design units are kept, listed, bounded and sized
// exactly as the same points in master units (x / u, y / u) would be, over
// divisors in and out of the range where the round trip is certain and
// values at the ends of the 32-bit range, which take the master-unit path.
TEST(TranslationListUnits, DesignUnitsListAsTheirMasterUnits)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    std::vector<PLXUnitPoint> many;
    for (int i = 0; i < 129; ++i) many.push_back({i * 7 - 400, 3 - i}); // more than 128 points
    // The position in this list matters below: odd indices go in as polylines, even ones as
    // polygons, and the lines at 3 and 4 form the group. Adding or moving a line changes what the
    // others test.
    const std::vector<std::vector<PLXUnitPoint>> lines = {
        {{0, 0}, {1, -1}},
        {{1500, -2250}, {-1, 2147483}, {77, 77}},
        {{kMax - 2, kMin + 2}, {0, 5}},
        {{kMax - 1, 0}, {1, 1}},
        {{kMax, kMin}, {-3, 4}},
        {{kMin + 1, 10}, {20, 30}},
        {{-987654321, 123456789}},
        many,
    };
    // Even the extreme divisors keep the quotients ordinary doubles: 2147483647 / 1e-290 is about
    // 2e299, still finite, and 1 / 1e305 is still a normal number.
    for (const double units :
         {1.0, 3.0, 7.0, 1000.0, 2147483647.0, 0.3, 1e-5, 1e-250, 1e250, 1e-290, 1e290, 1e305}) {
        SCOPED_TRACE(units);
        // Two contexts get the same insertions side by side, one in design units and one in master
        // units, with new ones for each divisor so that extents and groups don't carry over.
        MapContext* byUnits = nullptr;
        MapContext* byMaster = nullptr;
        ASSERT_EQ(PLXInitialize(&byUnits), 0);
        ASSERT_EQ(PLXInitialize(&byMaster), 0);
        PLXSetDesignUnits(byUnits, units);
        PLXSetDesignUnits(byMaster, units);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE(n);
            const auto& line = lines[n];
            std::vector<PLXPoint> master;
            // The reference is the plain double division, done here by the test, so the units path
            // has to reproduce its rounding to the last bit.
            for (const PLXUnitPoint& p : line) master.push_back({p.x / units, p.y / units, 0});
            const int count = static_cast<int>(line.size());
            if (n == 3) { // a group of two, sized by its first element
                PLXBeginGroup(byUnits);
                PLXBeginGroup(byMaster);
            }
            const std::size_t unitsBefore = output::MemoryInUse(byUnits);
            const std::size_t masterBefore = output::MemoryInUse(byMaster);
            // The polylines are shown and hot, which covers hotspot entries as well; the polygons
            // are filled and shown only.
            if (n % 2) {
                ASSERT_EQ(PLXInsertPolylineUnits(byUnits, line.data(), count, 1, 1, "1", 0, "0", 0, "3", "!",
                                                 "http://x/", "1", 0, "0", 0, "3", "!", 1),
                          0);
                ASSERT_EQ(PLXInsertPolyline(byMaster, master.data(), count, 1, 1, "1", 0, "0", 0, "3", "!",
                                            "http://x/", "1", 0, "0", 0, "3", "!", 1),
                          0);
            } else {
                ASSERT_EQ(PLXInsertPolygonUnits(byUnits, line.data(), count, 1, 0, "2", 0, "1", 0, "3", "4",
                                                nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr,
                                                nullptr, 2),
                          0);
                ASSERT_EQ(PLXInsertPolygon(byMaster, master.data(), count, 1, 0, "2", 0, "1", 0, "3", "4",
                                           nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr,
                                           nullptr, 2),
                          0);
            }
            if (n == 4) {
                PLXEndGroup(byUnits);
                PLXEndGroup(byMaster);
            }
            // The same storage: whole units or doubles.
            EXPECT_EQ(output::MemoryInUse(byUnits) - unitsBefore,
                      output::MemoryInUse(byMaster) - masterBefore);
            // Checked after every insertion, not just at the end, so that the trace names the line
            // at which the two extents part.
            double a[4], b[4];
            ASSERT_EQ(PLXGetExtent(byUnits, &a[0], &a[1], &a[2], &a[3]), 0);
            ASSERT_EQ(PLXGetExtent(byMaster, &b[0], &b[1], &b[2], &b[3]), 0);
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
        }
        const auto unitDisplays = output::DisplayEntries(byUnits);
        const auto masterDisplays = output::DisplayEntries(byMaster);
        ASSERT_EQ(unitDisplays.size(), lines.size());
        ASSERT_EQ(masterDisplays.size(), lines.size());
        EXPECT_EQ(output::HotspotEntries(byUnits).size(), output::HotspotEntries(byMaster).size());
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const ListedEntry& u = unitDisplays[n];
            const ListedEntry& m = masterDisplays[n];
            EXPECT_EQ(u.kind, m.kind);
            EXPECT_EQ(u.group, m.group);
            EXPECT_EQ(std::memcmp(&u.groupSize, &m.groupSize, sizeof u.groupSize), 0) << n;
            ASSERT_EQ(u.points.size(), m.points.size());
            for (std::size_t j = 0; j < u.points.size(); ++j) {
                EXPECT_EQ(std::memcmp(&u.points[j].x, &m.points[j].x, sizeof(double)), 0) << n << " " << j;
                EXPECT_EQ(std::memcmp(&u.points[j].y, &m.points[j].y, sizeof(double)), 0) << n << " " << j;
            }
        }
        PLXTerminate(byUnits);
        PLXTerminate(byMaster);
    }
}

// Without design units there is nothing to divide by: nothing is added.
TEST_F(TranslationList, DesignUnitsNeedTheDivisor)
{
    const PLXUnitPoint points[2] = {{0, 0}, {10, 10}};
    // No divisor has been set yet, so the call returns 1 even though points and flags are in
    // order.
    EXPECT_EQ(PLXInsertPolylineUnits(ctx, points, 2, 1, 0, "1", 0, "0", 0, "3", "!", nullptr, nullptr, 0,
                                     nullptr, 0, nullptr, nullptr, 1),
              1);
    PLXSetDesignUnits(ctx, 10);
    // With the divisor set, neither flag gives success without an entry, as with master units;
    // zero points in the next call still give 1.
    EXPECT_EQ(PLXInsertPolylineUnits(ctx, points, 2, 0, 0, "1", 0, "0", 0, "3", "!", nullptr, nullptr, 0,
                                     nullptr, 0, nullptr, nullptr, 1),
              0); // neither shown nor hot
    EXPECT_EQ(PLXInsertPolygonUnits(ctx, points, 0, 1, 0, "1", 0, "0", 0, "3", "4", "!", nullptr, nullptr, 0,
                                    nullptr, 0, nullptr, nullptr, nullptr, 1),
              1);
    EXPECT_TRUE(Displays().empty());
    // Two points are enough for a polygon to be accepted. Divided by 10, they give the extent 0 to
    // 1.
    ASSERT_EQ(PLXInsertPolygonUnits(ctx, points, 2, 1, 0, "1", 0, "0", 0, "3", "4", "!", nullptr, nullptr, 0,
                                    nullptr, 0, nullptr, nullptr, nullptr, 1),
              0);
    EXPECT_EQ(Extent(), (std::array<double, 4>{0, 0, 1, 1}));
}

TEST_F(TranslationList, GroupsAndGroupSizes)
{
    // The size is the larger of width and height: 8 by 2 gives 8.
    ASSERT_EQ(Line({{0, 0, 0}, {8, 2, 0}}, 1, 0), 0); // ungrouped: its own size
    EXPECT_EQ(Displays()[0].group, 0);
    EXPECT_EQ(Displays()[0].groupSize, 8);
    // Ending a group when none is open opens or numbers nothing, as the next group is still number
    // 1. It does drop the size 8 left by the ungrouped line, so that group takes its size from its
    // own first line.
    PLXEndGroup(ctx);
    PLXBeginGroup(ctx);
    PLXBeginGroup(ctx); // already open: same group
    ASSERT_EQ(Line({{0, 0, 0}, {3, 5, 0}}, 1, 0), 0);
    // A later element doesn't change the group's size: it stays 5, from the 3 by 5 line, although
    // this one measures 50.
    ASSERT_EQ(Line({{0, 0, 0}, {30, 50, 0}}, 1, 0), 0);
    PLXEndGroup(ctx);
    ASSERT_EQ(Line({{0, 0, 0}, {1, 1, 0}}, 1, 0), 0);
    PLXBeginGroup(ctx); // no PLXEndGroup before: keeps the last size
    // This line would measure 9, but the size 1 left by the ungrouped line before it was not
    // cleared, so group 2 gets 1.
    ASSERT_EQ(Line({{0, 0, 0}, {9, 9, 0}}, 1, 0), 0);
    PLXEndGroup(ctx);
    const auto d = Displays();
    EXPECT_EQ((std::vector<long>{d[1].group, d[2].group, d[3].group, d[4].group}),
              (std::vector<long>{1, 1, 0, 2}));
    EXPECT_EQ((std::vector<double>{d[1].groupSize, d[2].groupSize, d[3].groupSize, d[4].groupSize}),
              (std::vector<double>{5, 5, 1, 1}));
}

TEST_F(TranslationList, BrandingAndSiteAddressLimits)
{
    // A null branding is accepted, and 254 characters is the longest text that goes in. One more
    // is refused with its own error code, and the text set before stays in place.
    EXPECT_EQ(PLXBranding(ctx, nullptr, 0), 0);
    EXPECT_EQ(PLXBranding(ctx, std::string(254, 'b').c_str(), 0), 0);
    EXPECT_EQ(output::Decoration(ctx).branding, std::string(254, 'b'));
    EXPECT_EQ(PLXBranding(ctx, std::string(255, 'c').c_str(), 0), PLX_ERR_BRANDING_TOO_LONG);
    EXPECT_STREQ(PLXGetErrorText(ctx), "PLXBranding Specified Branding Text exceeds limit of 254 characters");
    EXPECT_EQ(output::Decoration(ctx).branding, std::string(254, 'b'));

    EXPECT_EQ(PLXSetSiteAddress(ctx, "ortho"), 0);
    EXPECT_EQ(output::Decoration(ctx).siteAddress, "ortho");
    // A refused address returns a plain 1 and leaves the earlier one in force.
    EXPECT_EQ(PLXSetSiteAddress(ctx, std::string(256, 's').c_str()), 1);
    EXPECT_EQ(output::Decoration(ctx).siteAddress, "ortho");
}

TEST_F(TranslationList, ExhaustedMemoryNamesTheInserter)
{
    const PLXPoint pts[2] = {{0, 0, 0}, {1, 1, 0}};
    const double origin[2] = {0, 0};
    const PLXPoint c{0, 0, 0};
    struct Case {
        const char* message;
        std::function<int()> insert;
    };
    // Each call is paired with the exact text it must leave. A polygon reports under
    // PLXInsertPolyline, and PLXInsertSymbolByOrigin under PLXInsertSymbol. The lambdas refer to
    // the local points, so those must outlive this list; the loop variable `c` further down does
    // not affect the ellipse's centre `c`.
    const std::vector<Case> cases = {
        {"PLXInsertPolyline ERROR adding element to translation list",
         [&] {
             return PLXInsertPolyline(ctx, pts, 2, 1, 0, "1", 0, "0", 0, "1", nullptr, nullptr, nullptr, 0,
                                      nullptr, 0, nullptr, nullptr, 0);
         }},
        {"PLXInsertPolyline ERROR adding element to translation list",
         [&] {
             return PLXInsertPolygon(ctx, pts, 2, 1, 0, "1", 0, "0", 0, "1", nullptr, nullptr, nullptr,
                                     nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0);
         }},
        {"PLXInsertEllipse ERROR adding element to translation list",
         [&] {
             return PLXInsertEllipse(ctx, &c, &c, &c, 1, 0, "1", 0, "0", 0, "1", nullptr, nullptr, nullptr,
                                     nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0);
         }},
        {"PLXInsertSymbol ERROR adding element to translation list",
         [&] {
             return PLXInsertSymbolByOrigin(ctx, origin, 1, 0, 0, 'A', 1, nullptr, nullptr, "1", nullptr,
                                            nullptr, 0, 'A', 1, nullptr, nullptr, "1", nullptr, 0);
         }},
        {"PLXInsertText ERROR adding element to translation list",
         [&] {
             return PLXInsertText(ctx, origin, 1, 0, "t", 0, 1, nullptr, nullptr, "1", nullptr, nullptr, 0, 1,
                                  nullptr, nullptr, "1", nullptr, 0);
         }},
    };
    for (const Case& c : cases) {
        // A limit equal to the memory in use leaves no room at all, so the insertion fails at its
        // first allocation. It is set again for each case, from the use at that moment.
        output::SetMemoryLimit(ctx, static_cast<long long>(output::MemoryInUse(ctx)));
        EXPECT_EQ(c.insert(), PLX_ERR_NO_MEMORY);
        EXPECT_STREQ(PLXGetErrorText(ctx), c.message);
    }
    // With more and more room: first the geometry fails, then the entry,
    // then the symbol goes in; a failed insertion leaves no entry behind.
    std::vector<std::string> messages;
    // Room grows by 16 bytes a try, measured from the current use, until the symbol fits. If it
    // never did, "inserted" would be missing from the messages and the last check would fail.
    for (long long room = 0; room < 4096; room += 16) {
        output::SetMemoryLimit(ctx, static_cast<long long>(output::MemoryInUse(ctx)) + room);
        const int result = PLXInsertSymbol(ctx, origin, 1, 0, 0, 'A', 1, nullptr, nullptr, "1", nullptr,
                                           nullptr, 0, 'A', 1, nullptr, nullptr, "1", nullptr, 0);
        const std::string message = result == 0 ? "inserted" : PLXGetErrorText(ctx);
        // Repeats in a row are kept once, so the test fixes the order of the failures but not the
        // number of bytes at which one gives way to the next.
        if (messages.empty() || messages.back() != message) messages.push_back(message);
        if (result == 0) break;
        EXPECT_EQ(result, PLX_ERR_NO_MEMORY);
        // The failed cases above count here too: none of them may have left an entry in the list.
        EXPECT_TRUE(Displays().empty());
    }
    EXPECT_EQ(messages,
              (std::vector<std::string>{"PLXInsertSymbol ERROR adding element to translation list",
                                        "PLXLoadEle ERROR adding element to translation list", "inserted"}));
}

} // namespace
