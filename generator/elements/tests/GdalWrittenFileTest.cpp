// Design files written by another DGN writer (GDAL's ogr2ogr, from the
// Debian package gdal-bin) read by the design-file pass.
#include "../writer/tests/RunProgram.h"
#include "MapContext.h"
#include "elements/DesignFilePass.h"
#include "output/Plx.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

using namespace elements;

// Has ogr2ogr turn GeoJSON into a design file, reads that with ReadDesignFile and compares the
// display entries with the original coordinates. The entries are expected in the order of the
// features.
TEST(GdalWrittenFile, LinesShapesAndTextArriveInMasterUnits)
{
    char pattern[] = "/tmp/plenvia-gdal-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable array, and
    // folder can be copied from it only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ogr2ogr opens it.
    std::ofstream(folder + "/in.geojson") << R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[1,2],[3,2]]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[0,0],[1,1],[2,0],[3,1]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,4],[0,0]]]}},
{"type":"Feature","properties":{"Text":"HELLO"},"geometry":{"type":"Point","coordinates":[5,5]}}]})";
    const std::string dgn = folder + "/out.dgn";
    const auto made =
        dgnwrite::test::RunProgram({"ogr2ogr", "-f", "DGN", dgn, folder + "/in.geojson", "-dsco",
                                    "UOR_PER_SUB_UNIT=1000", "-dsco", "SUB_UNITS_PER_MASTER_UNIT=1"});
    // A status of -1 is taken as a program that could not be started and skips the test. A
    // converter that runs and fails still counts as a failure.
    if (made.status == -1) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    ASSERT_EQ(made.status, 0);

    MapContext* context = nullptr;
    ASSERT_EQ(PLXInitialize(&context), 0);
    TranslationSettings settings;
    settings.context = context;
    // Starts at 0, so the 1000 expected below must come from the design file: 1000 units per
    // sub-unit times 1 sub-unit per master unit.
    settings.uorsPerMasterUnit = 0;
    settings.colorTableFile = "!";
    std::vector<std::string> reports;
    settings.report = [&](std::string_view m, std::string_view t) {
        reports.push_back(std::string(m) + " " + std::string(t));
    };
    MarkerLists lists;
    DesignFilePass pass{settings, lists, false, {}, {}};
    ASSERT_EQ(ReadDesignFile({"", dgn}, pass), 0);
    // The message is evaluated only if the check fails, and then reports has at least one entry
    // for front() to return.
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(settings.uorsPerMasterUnit, 1000);

    // The entries belong to the context, so these pointers are valid until PLXTerminate.
    std::vector<const DisplayEntry*> entries;
    for (const DisplayEntry* e = context->displayHead; e; e = e->next) entries.push_back(e);
    ASSERT_EQ(entries.size(), 4u);
    const EntryGeometry& line = *entries[0]->geometry;
    ASSERT_EQ(line.kind, kGeometryPolyline);
    ASSERT_EQ(line.count, 2);
    // GDAL's seed file places the origin in the middle of the design plane:
    // the stored coordinates are offset by it, the same for every point.
    const double dx = line.points[0].x - 1;
    const double dy = line.points[0].y - 2;
    EXPECT_NEAR(line.points[1].x - dx, 3, 1e-9);
    EXPECT_NEAR(line.points[1].y - dy, 2, 1e-9);
    EXPECT_EQ(entries[1]->geometry->count, 4);
    EXPECT_EQ(entries[2]->geometry->kind, kGeometryPolygon);
    // Point 2 is the polygon's corner (4, 4). Using the offset found from the line also shows that
    // all entries share one origin.
    EXPECT_NEAR(entries[2]->geometry->points[2].x - dx, 4, 1e-9);
    EXPECT_NEAR(entries[2]->geometry->points[2].y - dy, 4, 1e-9);
    const EntryGeometry& text = *entries[3]->geometry;
    ASSERT_EQ(text.kind, kGeometryText);
    EXPECT_STREQ(text.text, "HELLO");
    EXPECT_NEAR(text.origin.x - dx, 5, 1e-9);
    EXPECT_NEAR(text.origin.y - dy, 5, 1e-9);
    PLXTerminate(context);
}

// Repeats the check with 3D elements and other unit settings. The z values 7, 8 and 1 go into the
// file, while x and y are compared.
TEST(GdalWrittenFile, ThreeDimensionalLinesAndText)
{
    char pattern[] = "/tmp/plenvia-gdal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::ofstream(folder + "/in.geojson") << R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[1,2,7],[3,2,8]]}},
{"type":"Feature","properties":{"Text":"Z"},"geometry":{"type":"Point","coordinates":[5,5,1]}}]})";
    const std::string dgn = folder + "/out3d.dgn";
    const auto made = dgnwrite::test::RunProgram({"ogr2ogr", "-f", "DGN", dgn, folder + "/in.geojson",
                                                  "-dsco", "3D=YES", "-dsco", "UOR_PER_SUB_UNIT=100", "-dsco",
                                                  "SUB_UNITS_PER_MASTER_UNIT=10"});
    if (made.status == -1) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
    ASSERT_EQ(made.status, 0);

    MapContext* context = nullptr;
    ASSERT_EQ(PLXInitialize(&context), 0);
    TranslationSettings settings;
    settings.context = context;
    settings.uorsPerMasterUnit = 0;
    settings.colorTableFile = "!";
    MarkerLists lists;
    DesignFilePass pass{settings, lists, false, {}, {}};
    ASSERT_EQ(ReadDesignFile({"", dgn}, pass), 0);
    // 100 units per sub-unit times 10 sub-units gives 1000 again, which requires both factors to
    // be used.
    EXPECT_EQ(settings.uorsPerMasterUnit, 1000);
    ASSERT_EQ(context->displayCount, 2);
    const EntryGeometry& line = *context->displayHead->geometry;
    ASSERT_EQ(line.count, 2);
    const double dx = line.points[0].x - 1;
    const double dy = line.points[0].y - 2;
    EXPECT_NEAR(line.points[1].x - dx, 3, 1e-9);
    EXPECT_NEAR(line.points[1].y - dy, 2, 1e-9);
    // With exactly two entries, the head of the list is the line and the tail is the text.
    const EntryGeometry& text = *context->displayTail->geometry;
    EXPECT_STREQ(text.text, "Z");
    EXPECT_NEAR(text.origin.x - dx, 5, 1e-9);
    EXPECT_NEAR(text.origin.y - dy, 5, 1e-9);
    // Comes last because line and text refer to geometry owned by the context.
    PLXTerminate(context);
}
