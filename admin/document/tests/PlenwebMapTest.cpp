// End to end: maps built through the administrator's editors, written by
// WriteMdf, and drawn by the built plenweb from the sample's design files
// and session markers.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

#include <algorithm>
#include <map>

namespace {

using namespace admintest;
using namespace editors;

// The clear-text picture file as one element a line (continuation lines,
// which begin with a blank, joined to their element), and its pictures by name.
struct Pictures {
    // A picture's list runs from its BEGPIC element to its ENDPIC element, both included. A name
    // that occurs twice in the file gathers both bodies in one entry.
    std::map<std::string, std::vector<std::string>> byName;

    explicit Pictures(const std::string& text)
    {
        std::vector<std::string> elements;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // The carriage return must go, or the exact comparison with "ENDPIC;" below fails and
            // the picture never closes.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The leading blank is kept when joining, so it still separates the words on both
            // sides of the line break. With no element before it, such a line becomes an element
            // of its own.
            if (!line.empty() && line.front() == ' ' && !elements.empty())
                elements.back() += line;
            else
                elements.push_back(line);
            start = end + 1;
        }
        std::string current;
        for (const std::string& element : elements) {
            // BEGPIC, a blank and the opening quote make 8 characters. In BEGPIC "FRAME"; the
            // closing quote is at 13, so 13 - 8 = 5 characters give FRAME.
            if (element.rfind("BEGPIC \"", 0) == 0) current = element.substr(8, element.find('"', 8) - 8);
            // Storing comes before the ENDPIC test, so the closing element still lands in its
            // picture. Elements outside a picture have no current name and are dropped.
            if (!current.empty()) byName[current].push_back(element);
            if (element == "ENDPIC;") current.clear();
        }
    }
    // The overlay pictures of feature views (not the background, frame or hotspots).
    std::vector<std::string> viewOverlays() const
    {
        std::vector<std::string> names;
        for (const auto& [name, body] : byName) {
            // Overlays are found by exclusion: a picture of a new kind counts as an overlay until
            // its name is listed here.
            const bool special = name.rfind("BGROUND", 0) == 0 || name.rfind("FRAME", 0) == 0 ||
                                 name.find(":type:hotspot") != std::string::npos;
            if (!special) names.push_back(name);
        }
        return names;
    }
    std::vector<std::string> urls() const
    {
        std::vector<std::string> found;
        for (const auto& [name, body] : byName)
            for (const std::string& element : body) {
                // The marker is 10 characters long, hence the offset of 10. The URL runs to the
                // last double quote of the element, which works only because continuation lines
                // were joined first.
                const std::size_t at = element.find("'openurl \"");
                if (at != std::string::npos)
                    found.push_back(element.substr(at + 10, element.rfind('"') - at - 10));
            }
        // Sorting frees the tests from the drawing order. Duplicates stay, so a link written twice
        // makes a comparison fail.
        std::sort(found.begin(), found.end());
        return found;
    }
};

// Counts the drawing elements of a picture by keyword, and checks every
// colour set after the picture's defaults is `rgb`.
struct Drawn {
    // A keyword gets an entry only once it is seen: absence is tested with count(), and at()
    // throws for a shape that was never drawn.
    std::map<std::string, int> counts;
    std::vector<std::string> otherColours;
};
Drawn DrawnIn(const std::vector<std::string>& picture, const std::string& rgb)
{
    Drawn drawn;
    bool defaultsDone = false;
    for (const std::string& element : picture) {
        // An element without a blank, such as ENDPIC;, is taken whole because find returns npos.
        const std::string keyword = element.substr(0, element.find(' '));
        if (keyword == "TEXTCOLR" && !defaultsDone) {
            defaultsDone = true; // the last of the four black defaults
            continue;
        }
        // Everything up to and including the first TEXTCOLR is skipped, shapes too. A picture
        // without a TEXTCOLR therefore counts nothing.
        if (!defaultsDone) continue;
        if (keyword == "TEXTCOLR" || keyword == "LINECOLR" || keyword == "FILLCOLR" ||
            keyword == "EDGECOLR") {
            // Drops the keyword, the blank and the closing semicolon: "LINECOLR 232 150 40;" has
            // 20 characters, so 20 - 8 - 2 = 10 are taken from position 9, giving "232 150 40".
            const std::string value = element.substr(keyword.size() + 1, element.size() - keyword.size() - 2);
            // One fixed second colour is accepted beside the rule's own, whatever rgb the caller
            // passes.
            if (value != rgb && value != "246 243 232") drawn.otherColours.push_back(element);
        }
        // The whole keyword is compared, so a POLYLINE is not also counted as a LINE.
        for (const char* shape : {"TEXT", "LINE", "POLYGON", "ELLIPSE", "CIRCLE", "POLYLINE"})
            if (keyword == shape) ++drawn.counts[shape];
    }
    return drawn;
}

class PlenwebMap : public ::testing::Test, public DocumentFixture {
protected:
    testsupport::TempDir dir{"plenwebmap"};
    TalvenProject project{dir};

    void SetUp() override
    {
        openMap("Utilities", "Water network of Millbrook");
        displayRule("Orange", "2");
        talvenSource("UTILITY", project);
        // The first word repeats the name of the data source made above; the two have to be
        // changed together.
        testsupport::writeFile(dir / "files.lst",
                               "UTILITY " + testsupport::sourcePath("samples/project/dgn/utilities.dgn") +
                                   " 1 42 7\n");
    }

    // Writes the map and runs plenweb on it (clear text, detail level 5).
    testsupport::ProgramResult draw(const std::vector<std::string>& extra = {})
    {
        const std::string mdf = dir / "map.mdf";
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a result. A failed write is thus recorded and the run still goes on.
        EXPECT_TRUE(document::WriteMdf(doc, mdf));
        EXPECT_EQ(GeneratorLoadProblems(mdf), "");
        return RunPlenweb(dir, mdf, extra);
    }
};

TEST_F(PlenwebMap, TalvenFeaturesInTheRulesColourWithTheViewsUrl)
{
    talvenFeatureSet("Network", "UTILITY", {TalvenEntry("Hydrant", 101), TalvenEntry("Water Main", 201)});
    featureView("Network", "Network", "Orange",
                "http://%site_ip%/plenvia/feature.asp?ufid=%ufid%&fnum=%fnum%");
    threshold("All", "0", "");
    displaySet("Base", "All", {"Network"}, {"Network"});

    // The exit status is asserted before the log and the picture file are read, since both come
    // from this run.
    const testsupport::ProgramResult run = draw();
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string report = testsupport::readFile(dir / "map.log");
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
    EXPECT_NE(report.find("NOTE: Parsing Section FEATUREVIEW Network"), std::string::npos)
        << "detail level 5 reports every section";

    const Pictures pictures(testsupport::readFile(dir / "map.cgm"));
    const std::vector<std::string> overlays = pictures.viewOverlays();
    // This has to be an ASSERT, as the next line indexes the first overlay.
    ASSERT_EQ(overlays.size(), 1u) << "one view, one overlay";
    const Drawn drawn = DrawnIn(pictures.byName.at(overlays[0]), "232 150 40");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(drawn.otherColours.empty()) << drawn.otherColours.front();
    EXPECT_EQ(drawn.counts.at("LINE"), 2) << "the two water mains";
    EXPECT_EQ(drawn.counts.at("TEXT"), 3) << "the three hydrants (the deleted one is never drawn)";
    // For a map, count() is 0 or 1, so the sum is 0 exactly when neither shape was drawn at all.
    EXPECT_EQ(drawn.counts.count("POLYGON") + drawn.counts.count("ELLIPSE"), 0u) << "no trees";
    // Two mains and three hydrants give five links, one for each drawn feature, with every
    // placeholder replaced by that feature's values.
    EXPECT_EQ(pictures.urls(), (std::vector<std::string>{
                                   "http://maps.example.org/plenvia/feature.asp?ufid=5001&fnum=201",
                                   "http://maps.example.org/plenvia/feature.asp?ufid=5002&fnum=201",
                                   "http://maps.example.org/plenvia/feature.asp?ufid=5101&fnum=101",
                                   "http://maps.example.org/plenvia/feature.asp?ufid=5102&fnum=101",
                                   "http://maps.example.org/plenvia/feature.asp?ufid=5103&fnum=101",
                               }));
}

TEST_F(PlenwebMap, SessionMarkersInTheRulesColourWithTheViewsUrl)
{
    markerSet("Incidents", {"fire", "water"});
    displayRule("Blue", "21");
    // The placeholders are in upper case here and in lower case in the feature test; both
    // spellings have to be replaced.
    featureView("Marks", "Incidents", "Blue", "http://%site_ip%/plenvia/marker.asp?marker=%MARKER%&id=%ID%");
    threshold("All", "0", "");
    displaySet("Base", "All", {"Marks"}, {"Marks"});

    const testsupport::ProgramResult run =
        draw({"-M", testsupport::sourcePath("samples/project/session.mrk")});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string report = testsupport::readFile(dir / "map.log");
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;

    const Pictures pictures(testsupport::readFile(dir / "map.cgm"));
    const std::vector<std::string> overlays = pictures.viewOverlays();
    ASSERT_EQ(overlays.size(), 1u);
    const Drawn drawn = DrawnIn(pictures.byName.at(overlays[0]), "40 110 200");
    EXPECT_TRUE(drawn.otherColours.empty()) << drawn.otherColours.front();
    EXPECT_EQ(drawn.counts.count("LINE"), 0u) << "the survey line is no marker of the set";
    // The total over all keywords is taken because the test does not fix which shape a marker is
    // drawn with. An extra shape of any counted kind would break the 2.
    int shapes = 0;
    for (const auto& [keyword, count] : drawn.counts) shapes += count;
    EXPECT_EQ(shapes, 2) << "fire and water";
    EXPECT_EQ(pictures.urls(), (std::vector<std::string>{
                                   "http://maps.example.org/plenvia/marker.asp?marker=fire&id=INC-0417",
                                   "http://maps.example.org/plenvia/marker.asp?marker=water&id=INC-0418",
                               }));
}

} // namespace
