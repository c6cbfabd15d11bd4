// Element translation through the real translation list, read back entry
// by entry.
#include "DecodedBytes.h"
#include "ElementBytes.h"
#include "elements/ElementTranslation.h"
#include "output/Plx.h"
#include "output/TranslationList.h"
#include "resources/FontMap.h"
#include "resources/RscWriter.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace elements;
using namespace elements::testing;
using output::GeometryKind;
using output::ListedEntry;

namespace {

// The range is sorted with min and max, so a line drawn from right to left still carries its low
// corner first. Symbology gives color 4, weight 2 and style 0, and tests rely on that weight. With
// `component` set, the element counts as part of the complex element before it.
std::vector<std::uint8_t> Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               bool component = false)
{
    return ElementBytes(3, 1, component)
        .Range(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))
        .Symbology(4, 2, 0)
        .Int32(x1)
        .Int32(y1)
        .Int32(x2)
        .Int32(y2)
        .Build();
}

// The vertex count goes in front of the coordinates and always matches them. The range is a fixed
// 0 to 100000 box, not computed from the vertices, so tests that depend on a range must build
// their element another way.
std::vector<std::uint8_t> LineString(int type, const std::vector<std::pair<int, int>>& vertices,
                                     bool component = false)
{
    ElementBytes e(type, 1, component);
    e.Range(0, 0, 100000, 100000).Word(std::uint16_t(vertices.size()));
    for (auto [x, y] : vertices) e.Int32(x).Int32(y);
    return e.Build();
}

// Appends the element that follows a complex one (a line) and returns its
// offset: where the translation of the complex one must leave the file.
long AppendNextElement(std::vector<std::uint8_t>& file)
{
    // The offset is taken before the append, so it is the first byte of the new element. That
    // element lacks the component bit, which is what ends the complex one.
    const long offset = long(file.size());
    Append(file, Line(5, 5, 6, 6));
    return offset;
}

std::string TempPath(const std::string& name)
{
    // Static, so the folder is created on the first call and every later path lands in the same
    // one until the program ends.
    static const testsupport::TempDir folder("elements");
    return folder / name;
}

// A font resource file with one font "SYM" whose glyph 'A' is a square.
std::string SymbolFontFile()
{
    const std::string path = TempPath("symbols.rsc");
    resources::RscFont font;
    font.name = "SYM";
    font.ascent = 8;
    font.descent = 0;
    resources::RscGlyph glyph;
    glyph.code = 'A';
    resources::RscStroke stroke;
    // The fifth point repeats the first to close the square, which spans the full ascent of 8.
    stroke.points = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}};
    glyph.strokes.push_back(stroke);
    font.glyphs.push_back(glyph);
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
    // cannot be used in a function that returns a string.
    EXPECT_TRUE(resources::WriteFontResourceFile(path.c_str(), {font}, &error)) << error;
    return path;
}

// Gives each test its own translation list and settings. The settings point at other members of
// the fixture (error text, symbol fonts, report log), so those must live as long as the settings
// are used. Entries from repeated Translate calls pile up in the one context, which is why tests
// look at index 1 or 2 after a second or third call.
class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(PLXInitialize(&context_), 0);
        settings_.context = context_;
        // With 1000 UORs per master unit, a stored coordinate of 3000 is expected as 3.0 in the
        // list.
        settings_.uorsPerMasterUnit = 1000;
        settings_.colorTableFile = "!";
        settings_.errorText = &errorText_;
        settings_.symbolFonts = &symbolFonts_;
        settings_.report = &report_;
    }
    void TearDown() override { PLXTerminate(context_); }

    // Translates the first element of `file`; remembers where the stream was left.
    int Translate(std::vector<std::uint8_t>& file, const mdf::DisplayAttributes* draw = nullptr,
                  const mdf::DisplayAttributes* hot = nullptr, const mdf::DisplayAttributes* paint = nullptr,
                  bool is3D = false)
    {
        ElementStream stream(file.data(), file.size());
        auto element = std::make_unique<RawElement>();
        // Reading the first element moves the stream past it, so TranslateElement starts where the
        // components of a complex element begin.
        EXPECT_EQ(ReadElement(stream, *element), ReadStatus::Element);
        TranslationRequest request;
        request.element = element.get();
        request.draw = draw;
        request.hotspot = hot;
        request.paintOverride = paint;
        request.identity = &identity_;
        // The URL is set only along with a hotspot rule. Its placeholder is expected to reach the
        // hotspot entry unchanged.
        request.url = hot ? "http://x/%mslink%" : nullptr;
        request.is3D = is3D;
        const int result = TranslateElement(stream, settings_, request);
        // Tests compare this offset with the one from AppendNextElement to see that the
        // components, and nothing more, were consumed.
        left_ = stream.Tell();
        return result;
    }

    std::vector<ListedEntry> Display() const { return output::DisplayEntries(context_); }
    std::vector<std::string> Reports() const { return testsupport::readLines(report_.Path()); }
    // The log is closed before its file is emptied. Reports written afterwards must reach the file
    // again, as the loop over failed insertions relies on.
    void ClearReports()
    {
        report_.Close();
        testsupport::writeFile(report_.Path(), "");
    }

    static void ExpectPoints(const ListedEntry& g, const std::vector<std::pair<double, double>>& points)
    {
        // The size check guards the indexing below. A failure leaves only this helper; the calling
        // test goes on.
        ASSERT_EQ(g.points.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(g.points[i].x, points[i].first, 1e-9) << i;
            EXPECT_NEAR(g.points[i].y, points[i].second, 1e-9) << i;
        }
    }

    MapContext* context_ = nullptr;
    TranslationSettings settings_;
    resources::SymbolFontLists symbolFonts_;
    mdf::ElementIdentity identity_;
    std::string errorText_;
    report::ReportLog report_{TempPath("translation.log")};
    long left_ = 0;
};

} // namespace

TEST_F(Translation, LineReachesThePolylineInMasterUnits)
{
    auto file = Line(1000, 2000, 3000, 2000);
    // With neither a draw rule nor a hotspot rule, the element is drawn with its own attributes.
    ASSERT_EQ(Translate(file), 0);
    const auto entries = Display();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, GeometryKind::Polyline);
    ExpectPoints(entries[0], {{1, 2}, {3, 2}});
    EXPECT_EQ(entries[0].weight, 2); // the line's own weight
    EXPECT_EQ(entries[0].group, 0);
}

TEST_F(Translation, LineStringsCurvesAndSingleVertices)
{
    // Type 11 loses its first two and last two vertices: of eight at x 1 to 8, those at 3 to 6
    // remain. With only four vertices that would leave none, so all four are expected. A single
    // vertex is doubled, giving a polyline of two equal points.
    struct Case {
        int type;
        std::vector<std::pair<int, int>> vertices;
        std::vector<std::pair<double, double>> drawn;
    } cases[] = {
        {4, {{0, 0}, {1000, 0}, {1000, 1000}}, {{0, 0}, {1, 0}, {1, 1}}},
        {11,
         {{1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5000, 0}, {6000, 0}, {7000, 0}, {8000, 0}},
         {{3, 0}, {4, 0}, {5, 0}, {6, 0}}},
        {11, {{1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {13, {{5000, 5000}}, {{5, 5}, {5, 5}}},
    };
    for (auto& c : cases) {
        // A fresh context per case keeps the list at one entry. The settings hold a copy of the
        // pointer, so it has to be set again after each PLXInitialize.
        PLXTerminate(context_);
        ASSERT_EQ(PLXInitialize(&context_), 0);
        settings_.context = context_;
        auto file = LineString(c.type, c.vertices);
        ASSERT_EQ(Translate(file), 0) << c.type;
        ASSERT_EQ(Display().size(), 1u);
        ExpectPoints(Display()[0], c.drawn);
    }
}

TEST_F(Translation, ComplexShapeAsComponentsOrAsOnePolygon)
{
    std::vector<std::uint8_t> file;
    // The second word is the component count, here matching the two components that follow.
    Append(file, ElementBytes(14).Range(0, 0, 2000, 2000).Word(40).Word(2).Build());
    Append(file, LineString(4, {{0, 0}, {2000, 0}, {2000, 2000}}, true));
    Append(file, Line(2000, 2000, 0, 0, true));
    const long next = AppendNextElement(file);

    mdf::DisplayAttributes rule;
    rule.color = "3";
    ASSERT_EQ(Translate(file, &rule), 0);
    EXPECT_EQ(left_, next);
    auto entries = Display();
    // Without a fill color each component becomes an entry of its own, tied together by a shared
    // nonzero group number.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].group, 0);
    EXPECT_EQ(entries[0].group, entries[1].group);
    EXPECT_EQ(entries[0].kind, GeometryKind::Polyline);
    EXPECT_EQ(output::OpenGroup(context_), 0); // the group is closed

    // A fill color switches to the other path: the vertices of all components are gathered into
    // one polygon instead of being inserted separately.
    rule.fillColor = "3";
    ASSERT_EQ(Translate(file, &rule), 0);
    EXPECT_EQ(left_, next);
    entries = Display();
    // The two polylines of the first translation are still in the list, so the polygon is the
    // third entry.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].kind, GeometryKind::Polygon);
    EXPECT_TRUE(entries[2].fillPicture);
    EXPECT_TRUE(entries[2].filled);
    // Three vertices from the line string and two from the line are joined as they come, so the
    // shared corner (2, 2) appears twice.
    ExpectPoints(entries[2], {{0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 0}});
}

TEST_F(Translation, ComplexShapeWithTooLargeComponentCountStopsAtTheNextElement)
{
    std::vector<std::uint8_t> file;
    // The header claims 60000 components but one follows. The next element without the component
    // bit ends the gathering, and the result is still success with one entry.
    Append(file, ElementBytes(14).Word(40).Word(60000).Build());
    Append(file, Line(0, 0, 1000, 0, true));
    const long next = AppendNextElement(file);
    mdf::DisplayAttributes rule;
    rule.fillColor = "2";
    ASSERT_EQ(Translate(file, &rule), 0);
    EXPECT_EQ(left_, next);
    ASSERT_EQ(Display().size(), 1u);

    // An over-long element after the components is left for the pass too.
    std::vector<std::uint8_t> overlong;
    Append(overlong, ElementBytes(14).Word(40).Word(3).Build());
    Append(overlong, Line(0, 0, 1000, 0, true));
    const long overlongAt = long(overlong.size());
    // The second word, 0x03E8, gives 1000 words to follow, and the resize below supplies exactly
    // those 2000 bytes. The element is therefore complete in the buffer, and its length is what
    // sets it apart. The stream must stay at its first byte.
    Append(overlong, {0x01, 0x03, 0xE8, 0x03});
    overlong.resize(overlong.size() + 2000, 0x11);
    ASSERT_EQ(Translate(overlong, &rule), 0);
    EXPECT_EQ(left_, overlongAt);

    std::vector<std::uint8_t> cut;
    Append(cut, ElementBytes(14).Word(40).Word(3).Build());
    Append(cut, Line(0, 0, 1000, 0, true));
    // Here one of three components is present and the data then ends with no further element.
    // Unlike the two cases above, that is a failure with status 1 and an error text.
    EXPECT_EQ(Translate(cut, &rule), 1);
    EXPECT_EQ(errorText_, "InsertVTF_cplxshape, unexpected end of file");
}

TEST_F(Translation, CellWithFontCharacterIsOneSymbolAndItsComponentsAreSkipped)
{
    std::vector<std::uint8_t> file;
    // The range runs from (1000, 1000) to (3000, 5000), so its centre is (2000, 3000), or (2, 3)
    // in master units. That is where the symbol is expected below.
    Append(file, ElementBytes(2).Range(1000, 1000, 3000, 5000).Word(0).Build());
    Append(file, Line(1000, 1000, 3000, 5000, true));
    Append(file, Line(3000, 1000, 1000, 5000, true));
    const long next = AppendNextElement(file);

    mdf::DisplayAttributes rule;
    // The font map names the font resource file itself here, and `font` picks the font in it. The
    // text test goes through a map file with font numbers instead.
    rule.fontMap = SymbolFontFile();
    rule.font = "SYM";
    rule.fontChar = "A";
    rule.charSize = "2.5";
    rule.overlayNumber = 4;
    ASSERT_EQ(Translate(file, &rule), 0) << errorText_ << " " << PLXGetErrorText(context_);
    EXPECT_EQ(left_, next);
    const auto entries = Display();
    ASSERT_EQ(entries.size(), 1u);
    const ListedEntry& g = entries[0];
    EXPECT_EQ(g.kind, GeometryKind::Symbol);
    // The symbol stands on the centre of the cell's range, not on a text origin.
    EXPECT_FALSE(g.byOrigin);
    EXPECT_DOUBLE_EQ(g.origin.x, 2.0);
    EXPECT_DOUBLE_EQ(g.origin.y, 3.0);
    EXPECT_EQ(entries[0].glyphCode, 'A');
    EXPECT_DOUBLE_EQ(entries[0].size, 2.5);
    EXPECT_EQ(entries[0].overlay, 4);
}

TEST_F(Translation, FontCharacterWithoutFontDrawsTheGeometry)
{
    auto file = Line(0, 0, 1000, 1000);
    mdf::DisplayAttributes rule;
    // The rule names a character but no font, so no symbol can be chosen and the line is drawn as
    // it is.
    rule.fontChar = "A";
    rule.charSize = "1";
    ASSERT_EQ(Translate(file, &rule), 0);
    ASSERT_EQ(Display().size(), 1u);
    EXPECT_EQ(Display()[0].kind, GeometryKind::Polyline);
}

TEST_F(Translation, SurfacesAndTheirComponentsProduceNothing)
{
    std::vector<std::uint8_t> file;
    Append(file, ElementBytes(18).Word(0).Word(0).Build());
    // Six coordinates, since points in a 3D file carry z; the last argument of Translate below has
    // to say so too.
    Append(file, ElementBytes(3, 1, true).Int32(0).Int32(0).Int32(0).Int32(1000).Int32(0).Int32(0).Build());
    const long next = AppendNextElement(file);
    ASSERT_EQ(Translate(file, nullptr, nullptr, nullptr, true), 0);
    // Although nothing is drawn, the component must be consumed. Otherwise the pass would meet it
    // next and treat it as an element of its own.
    EXPECT_EQ(left_, next);
    EXPECT_TRUE(Display().empty());
}

TEST_F(Translation, ArcsAndEllipses)
{
    // The fields are start angle, sweep, both axes, rotation and centre, with angles in 1/360000
    // degree. Radius 1 about (1, 2) swept by 90 degrees runs from (2, 2) to (1, 3).
    auto arc = ElementBytes(16)
                   .Int32(0)
                   .Int32(90 * 360000)
                   .Real(1000)
                   .Real(1000)
                   .Int32(0)
                   .Real(1000)
                   .Real(2000)
                   .Build();
    ASSERT_EQ(Translate(arc), 0);
    ASSERT_EQ(Display().size(), 1u);
    const ListedEntry g = Display()[0];
    ASSERT_EQ(g.points.size(), 11u);
    EXPECT_NEAR(g.points[0].x, 2, 1e-9);
    EXPECT_NEAR(g.points[0].y, 2, 1e-9);
    EXPECT_NEAR(g.points[10].x, 1, 1e-9);
    EXPECT_NEAR(g.points[10].y, 3, 1e-9);

    // Centre (5, 5) with axes 2 and 1, turned by 90 degrees: the primary axis ends at (5, 5 + 2)
    // and the secondary at (5 - 1, 5).
    auto ellipse = ElementBytes(15).Real(2000).Real(1000).Int32(90 * 360000).Real(5000).Real(5000).Build();
    ASSERT_EQ(Translate(ellipse), 0);
    ASSERT_EQ(Display().size(), 2u);
    const ListedEntry e = Display()[1];
    EXPECT_EQ(e.kind, GeometryKind::Ellipse);
    EXPECT_NEAR(e.origin.x, 5, 1e-9);
    EXPECT_NEAR(e.firstEnd.x, 5, 1e-9); // primary axis turned 90 degrees
    EXPECT_NEAR(e.firstEnd.y, 7, 1e-9);
    EXPECT_NEAR(e.secondEnd.x, 4, 1e-9);
    EXPECT_NEAR(e.secondEnd.y, 5, 1e-9);

    // The same ellipse in a 3D file: the rotation as the quaternion of a
    // 90-degree turn about z (cos 45, 0, 0, -sin 45).
    const std::int32_t half = 1518500250; // 2147483647 * cos 45 degrees
    // The 3D form has four quaternion integers in place of the single angle, and a z for the
    // centre. The expected ends are those of the 2D ellipse, with a wider tolerance because the
    // integers only approximate the cosine.
    auto ellipse3D = ElementBytes(15)
                         .Real(2000)
                         .Real(1000)
                         .Int32(half)
                         .Int32(0)
                         .Int32(0)
                         .Int32(-half)
                         .Real(5000)
                         .Real(5000)
                         .Real(3000)
                         .Build();
    ASSERT_EQ(Translate(ellipse3D, nullptr, nullptr, nullptr, true), 0);
    ASSERT_EQ(Display().size(), 3u);
    const ListedEntry e3 = Display()[2];
    EXPECT_EQ(e3.kind, GeometryKind::Ellipse);
    EXPECT_NEAR(e3.firstEnd.x, 5, 1e-6);
    EXPECT_NEAR(e3.firstEnd.y, 7, 1e-6);
    EXPECT_NEAR(e3.secondEnd.x, 4, 1e-6);
    EXPECT_NEAR(e3.secondEnd.y, 5, 1e-6);
}

TEST_F(Translation, TextAndOneCharacterTextInASymbolFont)
{
    // Both multipliers are 1000, the rotation is 0 and the origin is (4000, 2000). The character
    // count is one byte, so strings must stay below 256 characters.
    auto text = [](const std::string& characters, int font) {
        return ElementBytes(17)
            .Range(0, 0, 4000, 2000)
            .Byte(std::uint8_t(font))
            .Byte(0)
            .Int32(1000)
            .Int32(1000)
            .Int32(0)
            .Int32(4000)
            .Int32(2000)
            .Byte(std::uint8_t(characters.size()))
            .Byte(0)
            .Text(characters)
            .Build();
    };
    auto plain = text("ROAD", 1);
    ASSERT_EQ(Translate(plain), 0);
    ASSERT_EQ(Display().size(), 1u);
    const ListedEntry t = Display()[0];
    EXPECT_EQ(t.kind, GeometryKind::Text);
    EXPECT_EQ(t.text, "ROAD");
    EXPECT_DOUBLE_EQ(t.origin.x, 4);
    EXPECT_NEAR(t.size, 0.006, 1e-9); // height 1000 UORs of 1000 per master unit

    const std::string fontMap = TempPath("symbols.fmp");
    // Each map line holds a font number, a resource file and a font name. Font number 7 of the
    // text element below thus leads to "SYM".
    testsupport::writeFile(fontMap, "7 " + SymbolFontFile() + " SYM\n");
    mdf::DisplayAttributes rule;
    rule.fontMap = fontMap;
    auto symbol = text("A", 7);
    ASSERT_EQ(Translate(symbol, &rule), 0) << errorText_ << " " << PLXGetErrorText(context_);
    ASSERT_EQ(Display().size(), 2u);
    const ListedEntry s = Display()[1];
    EXPECT_EQ(s.kind, GeometryKind::Symbol);
    // A symbol made from text is placed by its origin, (4, 2), whereas the one made from a cell is
    // centred on the range.
    EXPECT_TRUE(s.byOrigin);
    EXPECT_DOUBLE_EQ(s.origin.x, 4);
    EXPECT_DOUBLE_EQ(s.origin.y, 2);
    EXPECT_EQ(s.glyphCode, 'A');
}

TEST_F(Translation, HotspotOnlyAndPaintOverride)
{
    auto file = Line(0, 0, 1000, 0);
    mdf::DisplayAttributes hot;
    // With a hotspot rule and no draw rule, the line goes to the hotspot list alone.
    ASSERT_EQ(Translate(file, nullptr, &hot), 0);
    EXPECT_TRUE(Display().empty());
    const std::vector<ListedEntry> hotspots = output::HotspotEntries(context_);
    ASSERT_EQ(hotspots.size(), 1u);
    EXPECT_EQ(hotspots[0].url, "http://x/%mslink%");

    mdf::DisplayAttributes rule, paint;
    rule.weight = "1";
    paint.weight = "9";
    ASSERT_EQ(Translate(file, &rule, nullptr, &paint), 0);
    // One entry, because the hotspot call added nothing to the display list. The paint weight of 9
    // wins over the rule's 1.
    ASSERT_EQ(Display().size(), 1u);
    EXPECT_EQ(Display()[0].weight, 9);
}

TEST_F(Translation, RefusedElementsAreReportedAndNotDrawn)
{
    // The count word claims 100 vertices while the element holds the coordinates of one.
    auto file = ElementBytes(4).Word(100).Int32(0).Int32(0).Build();
    EXPECT_EQ(Translate(file), kElementRefused);
    EXPECT_TRUE(Display().empty());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("vertex count"), std::string::npos);
}

TEST_F(Translation, FailedInsertionsAreReportedWithTheirMessages)
{
    // The translation list refuses geometry without points.
    struct Case {
        std::vector<std::uint8_t> file;
        const char* fillColor;
        const char* message;
    } cases[] = {
        {ElementBytes(4).Word(0).Build(), "", "Error on PLXInsertPolyline "},
        {ElementBytes(6).Word(0).Build(), "", "Error on PLXInsertPolygon "},
        {ElementBytes(14).Word(0).Word(0).Build(), "4", "Error on PLXInsertPolygon in InsertVTF_cplxshape "},
    };
    for (Case& c : cases) {
        // Each case expects exactly one report, so those of the case before have to go first.
        ClearReports();
        mdf::DisplayAttributes rule;
        rule.fillColor = c.fillColor;
        EXPECT_NE(Translate(c.file, &rule), 0) << c.message;
        ASSERT_EQ(Reports().size(), 1u) << c.message;
        EXPECT_EQ(Reports()[0], c.message);
        EXPECT_TRUE(Display().empty());
    }
}

TEST(CompleteFromElement, FillLinkageHoleAndTextDefaults)
{
    TranslationSettings settings;
    settings.uorsPerMasterUnit = 1000;
    settings.firstDesignFile = "/maps/first.dgn";
    const auto decode = [](const std::vector<std::uint8_t>& bytes) { return DecodedOf(bytes, false); };
    // The symbology supplies color 7, weight 3 and style 1, and the linkage supplies fill color
    // 12. The attribute set passed in is empty, so each of these is expected to be filled in, as
    // text.
    auto shape = decode(ElementBytes(6).Symbology(7, 3, 1).Word(0).BeginLinkages().FillLinkage(12).Build());
    mdf::DisplayAttributes side;
    CompleteFromElement(settings, *shape, side, false, 0);
    EXPECT_EQ(side.color, "7");
    EXPECT_EQ(side.weight, "3");
    EXPECT_EQ(side.style, "1");
    EXPECT_EQ(side.fillColor, "12");
    EXPECT_EQ(side.colorMap.value_or(""), "/maps/first.dgn");
    // An empty COLORMAP is not given either (the translation's copies of the
    // rules keep one so, to reuse its storage).
    mdf::DisplayAttributes emptyMap;
    emptyMap.colorMap = "";
    CompleteFromElement(settings, *shape, emptyMap, false, 0);
    EXPECT_EQ(emptyMap.colorMap.value_or(""), "/maps/first.dgn");
    mdf::DisplayAttributes ownMap;
    // A color map that the rule already names is kept; the first design file only stands in where
    // none is given.
    ownMap.colorMap = "/maps/own.tbl";
    CompleteFromElement(settings, *shape, ownMap, false, 0);
    EXPECT_EQ(ownMap.colorMap.value_or(""), "/maps/own.tbl");

    // Property bit 0x8000 marks a hole. Its fill becomes 255, the background color, in place of
    // the linkage's 12, and overlay 3 gives way to the floor passed as the last argument.
    auto hole = decode(ElementBytes(6).Properties(0x8000).Word(0).BeginLinkages().FillLinkage(12).Build());
    mdf::DisplayAttributes holeSide;
    holeSide.overlayNumber = 3;
    CompleteFromElement(settings, *hole, holeSide, false, kSessionMarkerOverlayFloor);
    EXPECT_EQ(holeSide.fillColor, "255");
    EXPECT_EQ(holeSide.overlayNumber, kSessionMarkerOverlayFloor);

    auto text = decode(ElementBytes(17)
                           .Byte(5)
                           .Byte(0)
                           .Int32(1000)
                           .Int32(1000)
                           .Int32(45 * 360000)
                           .Int32(0)
                           .Int32(0)
                           .Byte(1)
                           .Byte(0)
                           .Text("Q")
                           .Build());
    mdf::DisplayAttributes textSide;
    CompleteFromElement(settings, *text, textSide, false, 0);
    // A stored height of 1000 comes out as 0.006 master units, which is 6 UORs at 1000 per unit,
    // printed with six decimals.
    EXPECT_EQ(textSide.charSize, "0.006000");
    EXPECT_EQ(textSide.font, "5");
    EXPECT_NEAR(textSide.rotation, 45.0, 1e-4);
    EXPECT_TRUE(textSide.fontChar.empty()); // only with a font map

    mdf::DisplayAttributes mapped;
    mapped.fontMap = "fonts.fmp";
    // Two inputs differ from the call above, the font map and the flag. The single character is
    // now taken as the symbol, and the rotation is expected as 0 despite the 45 degrees stored.
    CompleteFromElement(settings, *text, mapped, true, 0);
    EXPECT_EQ(mapped.fontChar, "Q");
    EXPECT_EQ(mapped.rotation, 0.0f);
}

TEST(CharacterSize, PercentOfTheClipWindow)
{
    TranslationSettings settings;
    settings.uorsPerMasterUnit = 1000;
    EXPECT_DOUBLE_EQ(CharacterSize(settings, "2.5%"), 2.5); // no clip: the value itself
    settings.clip = true;
    // The window is 64 by 32 master units. The percentage is taken of 64, giving 1.6; taken of the
    // 32 it would be 0.8.
    const double clip[4] = {0, 0, 64000, 32000};
    std::copy(clip, clip + 4, settings.clipRectangle);
    EXPECT_NEAR(CharacterSize(settings, "2.5%"), 1.6, 1e-6); // 2.5 % of 64 master units
    // Without a percent sign the clip window plays no part, and text that is not a number gives 0.
    EXPECT_NEAR(CharacterSize(settings, "1.5"), 1.5, 1e-6);
    EXPECT_EQ(CharacterSize(settings, "big"), 0.0);
}
