// Files written by dgnwrite are real DGN: GDAL's DGN driver (ogrinfo) reads
// them back with the same element types, levels, colours, linkages and
// coordinates.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace dgnwrite {
namespace {

// One feature of `ogrinfo -al` output: its "Name (Type) = value" fields,
// its style string and its geometry in WKT.
struct Feature {
    // Keyed by the name in front of the type, so "Level (Integer) = 12" is stored as Level with
    // the text 12.
    std::map<std::string, std::string> fields;
    std::string style;
    std::string geometry;
    // Gives -1 for a field that is absent or printed as (null), so a comparison fails with a
    // readable number instead of an exception. Text that does not start with a number still makes
    // stoi throw.
    int Int(const std::string& name) const
    {
        auto it = fields.find(name);
        return it == fields.end() || it->second == "(null)" ? -1 : std::stoi(it->second);
    }
};

// Goes through the output line by line and adds each indented line to the feature opened last.
// Layer information ahead of the first feature is skipped.
std::vector<Feature> ParseOgrinfo(const std::string& text)
{
    std::vector<Feature> features;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            features.emplace_back();
            continue;
        }
        if (features.empty() || line.size() < 3 || line.compare(0, 2, "  ") != 0) continue;
        const std::string body = line.substr(2);
        // The style string has no type in brackets, which separates it from the numeric field
        // "Style (Integer) = 1" that goes to the map below.
        if (body.rfind("Style = ", 0) == 0) {
            features.back().style = body.substr(8);
        } else if (const auto paren = body.find(" ("), eq = body.find(") = ");
                   paren != std::string::npos && eq != std::string::npos && paren < eq) {
            features.back().fields[body.substr(0, paren)] = body.substr(eq + 4);
        } else {
            features.back().geometry = body;
        }
    }
    return features;
}

// Runs both programs for real, so the tests need the built dgnwrite and an installed ogrinfo.
// GoogleTest creates a new fixture for each test, which gives each its own temporary directory.
class GdalReadBack : public ::testing::Test {
protected:
    // Writes the description, runs dgnwrite on it and ogrinfo on the result.
    std::vector<Feature> WriteAndRead(const std::string& description)
    {
        const std::string text = dir_ / "in.txt", dgn = dir_ / "out.dgn";
        testsupport::writeFile(text, description);
        const auto written = testsupport::runProgram({DGNWRITE_PROGRAM, text, dgn});
        // These checks do not stop the function, so after a failure the caller still gets whatever
        // could be parsed, possibly nothing.
        EXPECT_EQ(written.exitStatus, 0) << written.standardError;
        const auto read = testsupport::runProgram({"ogrinfo", "-ro", "-al", dgn});
        EXPECT_EQ(read.exitStatus, 0) << "ogrinfo (Debian package gdal-bin) must be installed";
        EXPECT_NE(read.standardOutput.find("using driver `DGN' successful"), std::string::npos)
            << read.standardOutput;
        return ParseOgrinfo(read.standardOutput);
    }

    testsupport::TempDir dir_{"dgnwrite-gdal"};
};

TEST_F(GdalReadBack, TwoDimensionalElementsKeepTypeLevelColourAndCoordinates)
{
    // With 10 units per sub-unit and 100 sub-units per master unit, 1000 stored units make 1 in
    // the output: the point 1000,2000 reads back as (1 2).
    const auto features = WriteAndRead(R"(
design 2d
units uor-per-sub=10 sub-per-master=100 master=m sub=dm
colortable
  color 3 200 10 20
end
line level=12 color=3 weight=2 style=1 1000,2000 3000,2000
link dmrs entity=12 mslink=70000
linestring level=5 color=4 0,0 1500,0 1500,2500
link oxa entity=7 mslink=123456
shape level=6 color=5 0,0 4000,0 4000,3000 0,0
link fill color=3
ellipse level=7 color=6 center=5000,5000 axes=1000,500
arc level=8 color=7 center=0,0 axes=2000 start=0 sweep=90
text level=9 color=1 origin=500,600 font=3 height=1000 "Main St"
line deleted level=40 0,0 5,5
cshape level=10 color=2
  linestring 0,0 1000,0 1000,1000
  linestring 1000,1000 0,1000 0,0
end
cell name=TREE level=20 origin=5000,5000
  line level=21 color=9 4000,5000 6000,5000
end
)");
    struct Expected {
        int type, level, color;
        const char* geometry;
    };
    // The colour table, the deleted line and the cell header yield no feature of their own. The
    // two linestrings of the cshape come back joined as one polygon of type 14. Rows without
    // geometry are curves, whose stroked points are checked separately below.
    const Expected expected[] = {
        {3, 12, 3, "LINESTRING (1 2,3 2)"},
        {4, 5, 4, "LINESTRING (0 0,1.5 0.0,1.5 2.5)"},
        {6, 6, 5, "POLYGON ((0 0,4 0,4 3,0 0))"},
        {15, 7, 6, nullptr},
        {16, 8, 7, nullptr},
        {17, 9, 1, "POINT (0.5 0.6)"},
        {14, 10, 2, "POLYGON ((0 0,1 0,1 1,0 1,0 0))"},
        {3, 21, 9, "LINESTRING (4 5,6 5)"},
    };
    // This has to stop the test on a mismatch, since the code below indexes features by position.
    ASSERT_EQ(features.size(), std::size(expected));
    for (std::size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(features[i].Int("Type"), expected[i].type);
        EXPECT_EQ(features[i].Int("Level"), expected[i].level);
        EXPECT_EQ(features[i].Int("ColorIndex"), expected[i].color);
        if (expected[i].geometry) {
            EXPECT_EQ(features[i].geometry, expected[i].geometry);
        }
    }
    // Symbology, linkages and the colour table.
    EXPECT_EQ(features[0].Int("Weight"), 2);
    EXPECT_EQ(features[0].Int("Style"), 1);
    // Colour 3 was set to 200 10 20 in the table, which is c8 0a 14 in hexadecimal. This shows
    // that the file's own table is used.
    EXPECT_NE(features[0].style.find("c:#c80a14"), std::string::npos) << features[0].style;
    EXPECT_EQ(features[0].Int("EntityNum"), 12);
    // 70000 and 123456 do not fit in 16 bits, so both linkage forms are tested with a link number
    // that needs its high word.
    EXPECT_EQ(features[0].Int("MSLink"), 70000);
    EXPECT_EQ(features[1].Int("EntityNum"), 7);
    EXPECT_EQ(features[1].Int("MSLink"), 123456);
    // The fill uses colour 3 while the outline of the shape has colour 5, so the brush can only
    // come from the fill linkage.
    EXPECT_NE(features[2].style.find("BRUSH(fc:#c80a14"), std::string::npos) << features[2].style;
    EXPECT_EQ(features[5].fields.at("Text"), "Main St");
    // The height of 1000 stored units is 1 master unit, which tests the scaling of the height
    // multiplier.
    EXPECT_NE(features[5].style.find("s:1.000g"), std::string::npos) << features[5].style;
    // The ellipse is stroked round (5, 5) with axes 1 and 0.5, the arc from (2, 0) to (0, 2).
    EXPECT_EQ(features[3].geometry.rfind("LINESTRING (6 5,", 0), 0u) << features[3].geometry;
    EXPECT_EQ(features[4].geometry.rfind("LINESTRING (2 0,", 0), 0u) << features[4].geometry;
    EXPECT_NE(features[4].geometry.find(",0.0 2.0)"), std::string::npos) << features[4].geometry;
}

TEST_F(GdalReadBack, ThreeDimensionalFileKeepsZ)
{
    // Coordinates are given in master units here, so the numbers in the description must come back
    // unchanged although 1000 units are stored for each.
    const auto features = WriteAndRead(R"(
design 3d
units uor-per-sub=1000 sub-per-master=1 master=m sub=mm
coordinates master
line level=2 color=3 1,2,3 4,5,6
linestring level=3 0,0,1 10,0,2 10,10,3
text level=4 origin=7,8,9 height=2 "Z"
)");
    // Stops here on a wrong count, because the features are accessed by index below.
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0].geometry, "LINESTRING Z (1 2 3,4 5 6)");
    EXPECT_EQ(features[1].Int("Level"), 3);
    EXPECT_EQ(features[1].geometry, "LINESTRING Z (0 0 1,10 0 2,10 10 3)");
    EXPECT_EQ(features[2].geometry, "POINT Z (7 8 9)");
    EXPECT_EQ(features[2].fields.at("Text"), "Z");
}

} // namespace
} // namespace dgnwrite
