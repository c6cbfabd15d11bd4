// Font map files: the symbol font list, the cross-reference and font lookup.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "testsupport/Files.h"
#include "resources/FontMap.h"
#include "resources/FontResource.h"
#include "resources/RscWriter.h"

using namespace resources;

namespace {

// Writes a resource file holding one font for each name, in the order given, and returns its path.
// Ids count up from 1, and each font has the single glyph 'A', which is also its default
// character, so a lookup in these files turns on the font name alone.
std::string FontFile(const std::string& name, const std::vector<std::string>& fontNames)
{
    std::vector<RscFont> fonts;
    std::uint32_t id = 1;
    for (const std::string& n : fontNames) {
        RscFont f;
        f.name = n;
        f.id = id++;
        f.defaultCode = 'A';
        f.ascent = 10;
        RscGlyph g;
        g.code = 'A';
        // The id has moved on by now, so the font with id 1 draws its line to x = 2 and the font
        // with id 2 to x = 3. No two fonts of one file share the same strokes.
        g.strokes.push_back({kStrokeOpenLine, 0, {{0, 0}, {static_cast<std::int16_t>(id), 0}}});
        f.glyphs.push_back(g);
        fonts.push_back(f);
    }
    return testfiles::Write(name, BuildFontResource(fonts));
}

// The lines of a report log in the test folder.
struct ReportLines {
    report::ReportLog log{testfiles::Path("symbol-fonts.log")};
    // Reads the file anew at each call while the log is still open, so a line has to be in the
    // file by the time IsSymbolFont returns.
    std::vector<std::string> Lines() const { return testsupport::readLines(log.Path()); }
};

} // namespace

TEST(FontMap, ResourceFileNames)
{
    // The ending counts in either case, but needs at least one character before it: ".rsc" alone
    // is no resource file name.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"SYMBOLS.rsc", true}, {"x.rsc", true}, {".rsc", false}, {"a.RsC", true},
        {"fonts.map", false},  {"rsc", false},  {"", false}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(IsResourceFileName(name), expected) << name;
}

TEST(FontMap, SymbolFontList)
{
    // The list needs only the first field of a line, so "  40", indented and without file or font,
    // still makes 40 a symbol font. Lines starting with ';' or '#' and empty lines add nothing,
    // and a key that is no number does not stop the reading.
    const std::string map = testfiles::WriteText("symbols.map", "; comment\n"
                                                                "12 fonts.rsc SYM\n"
                                                                "#13 fonts.rsc SYM\n"
                                                                "\n"
                                                                "road fonts.rsc ROAD\n"
                                                                "  40\n");
    SymbolFontLists lists;
    ReportLines report;
    std::string errorText;
    EXPECT_EQ(lists.IsSymbolFont(12, map.c_str(), errorText, report.log), 1);
    EXPECT_EQ(lists.IsSymbolFont(40, map.c_str(), errorText, report.log), 1);
    EXPECT_TRUE(report.Lines().empty());
    // Font 13 stands only in the line that '#' turns into a comment. The map itself loaded, so
    // nothing follows the fixed text of the report line.
    EXPECT_EQ(lists.IsSymbolFont(13, map.c_str(), errorText, report.log), 0);
    ASSERT_EQ(report.Lines().size(), 1u);
    EXPECT_EQ(report.Lines()[0], "Error checking font in fontmap file ");
    // Empty and .RSC names answer 0 at once, without a report line.
    EXPECT_EQ(lists.IsSymbolFont(12, "", errorText, report.log), 0);
    EXPECT_EQ(lists.IsSymbolFont(12, "x.rsc", errorText, report.log), 0);
    EXPECT_EQ(report.Lines().size(), 1u);

    const std::string missing = testfiles::Path("none.map");
    // A map that cannot be opened also answers 0. Here the reason is left in errorText and the
    // same reason ends the report line.
    EXPECT_EQ(lists.IsSymbolFont(12, missing.c_str(), errorText, report.log), 0);
    EXPECT_EQ(errorText, "Unable to open fontmap Xref file: " + missing);
    EXPECT_EQ(report.Lines().back(), "Error checking font in fontmap file " + errorText);
}

TEST(FontMap, CrossReferenceLookup)
{
    const std::string rsc = FontFile("xref.rsc", {"ROAD", "RAIL"});
    // Two complete entries share one file; "short" lacks the font field, and "gone" is complete
    // but names a file that does not exist.
    const std::string map = testfiles::WriteText("xref.map", "# key file font\n"
                                                             "road " +
                                                                 rsc +
                                                                 " ROAD\n"
                                                                 "rail " +
                                                                 rsc +
                                                                 " RAIL\n"
                                                                 "short " +
                                                                 rsc +
                                                                 "\n"
                                                                 "gone " +
                                                                 testfiles::Path("gone.rsc") + " X\n");
    FontCache fonts;
    FontMapCache cache;
    char message[256] = {};
    Font* road = nullptr;
    Font* rail = nullptr;
    ASSERT_EQ(cache.LookupFont(fonts, &road, "road", map.c_str(), message, sizeof message), 0);
    ASSERT_EQ(cache.LookupFont(fonts, &rail, "rail", map.c_str(), message, sizeof message), 0);
    ASSERT_TRUE(road && rail);
    EXPECT_NE(road, rail);
    // Opening the font directly gives the same pointer, so the lookup goes through the FontCache
    // passed in and makes no second copy.
    EXPECT_EQ(road, fonts.OpenFont(rsc.c_str(), "ROAD"));

    // Starting from a font already found shows that a lookup without a result resets the pointer
    // to null. Return code 0 therefore does not mean that a font was found; callers have to test
    // the pointer too.
    Font* font = road;
    EXPECT_EQ(cache.LookupFont(fonts, &font, "short", map.c_str(), message, sizeof message), 0);
    EXPECT_EQ(font, nullptr); // a line of two fields is no entry
    EXPECT_EQ(cache.LookupFont(fonts, &font, "other", map.c_str(), message, sizeof message), 0);
    EXPECT_EQ(font, nullptr);
    // The key is found but its file cannot be opened, which is a failure, and the message is the
    // one the font cache words for a missing resource file.
    EXPECT_EQ(cache.LookupFont(fonts, &font, "gone", map.c_str(), message, sizeof message), 1);
    EXPECT_EQ(std::string(message),
              "Error: Unable to open resource file <" + testfiles::Path("gone.rsc") + ">");

    // No key or no map: no font, no failure.
    EXPECT_EQ(cache.LookupFont(fonts, &font, nullptr, map.c_str(), message, sizeof message), 0);
    EXPECT_EQ(cache.LookupFont(fonts, &font, "road", "", message, sizeof message), 0);
    EXPECT_EQ(font, nullptr);

    const std::string missing = testfiles::Path("nomap.map");
    // Unlike the empty map name above, a name that leads to no file is a failure.
    EXPECT_EQ(cache.LookupFont(fonts, &font, "road", missing.c_str(), message, sizeof message), 1);
    EXPECT_EQ(std::string(message), "Unable to open fontmap Xref file: " + missing);
}

// The star line comes first in the map and wins even for "road", which has an entry of its own
// further down.
TEST(FontMap, StarEntryAnswersEveryKey)
{
    const std::string rsc = FontFile("star.rsc", {"ANY", "ROAD"});
    const std::string map = testfiles::WriteText("star.map", "* " + rsc +
                                                                 " ANY\n"
                                                                 "road " +
                                                                 rsc + " ROAD\n");
    FontCache fonts;
    FontMapCache cache;
    char message[256];
    Font* a = nullptr;
    Font* b = nullptr;
    ASSERT_EQ(cache.LookupFont(fonts, &a, "road", map.c_str(), message, sizeof message), 0);
    ASSERT_EQ(cache.LookupFont(fonts, &b, "whatever", map.c_str(), message, sizeof message), 0);
    EXPECT_EQ(a, fonts.OpenFont(rsc.c_str(), "ANY"));
    EXPECT_EQ(b, a);
}

// Given a resource file in place of a map, LookupFont takes the key as the font name and looks in
// that file directly.
TEST(FontMap, ResourceFileNamedDirectly)
{
    const std::string rsc = FontFile("DIRECT.RSC", {"SYM"});
    FontCache fonts;
    FontMapCache cache;
    char message[256] = {};
    Font* font = nullptr;
    ASSERT_EQ(cache.LookupFont(fonts, &font, "SYM", rsc.c_str(), message, sizeof message), 0);
    EXPECT_EQ(font, fonts.OpenFont(rsc.c_str(), "SYM"));
    // A name the file lacks is a failure here, while an unknown key in a map returns 0. In both
    // cases the font pointer ends up null.
    EXPECT_EQ(cache.LookupFont(fonts, &font, "NOPE", rsc.c_str(), message, sizeof message), 1);
    EXPECT_EQ(font, nullptr);
}
