// Design files written by another DGN writer (GDAL's ogr2ogr, from the
// Debian package gdal-bin) read by the design-file pass.

#include <gtest/gtest.h>

#include "driver/DesignFilePass.h"
#include "output/TranslationList.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace driver {
namespace {

using output::GeometryKind;

// Has ogr2ogr turn GeoJSON features into a DGN file, reads that file with RunDesignFilePass and
// compares the entries of the map context with the features. Each Case holds the creation options,
// the features and the Drawn entries expected back in the same order. The loop gives each case a
// new RunOptions and context, so nothing read for one case reaches the next. Positions are
// compared relative to the first point of the first entry, because the file's origin shifts them
// all.
struct Drawn {
    GeometryKind kind;
    std::vector<output::ListedPoint> points; // the points, or the origin of a text
    std::string text;
};

struct Case {
    const char* name;
    std::vector<std::string> creationOptions; // ogr2ogr -dsco
    const char* geojson;                      // the features
    std::int32_t uorsPerMaster;               // read from GDAL's control block
    std::vector<Drawn> drawn;
};

TEST(GdalWrittenFile, ElementsArriveInMasterUnits)
{
    // Both cases come to 1000 UORs per master unit by different factors, 1000 * 1 and 100 * 10, so
    // a reader that took just one factor would fail. The z values in the second case are not
    // compared.
    const Case cases[] = {
        {"2d",
         {"UOR_PER_SUB_UNIT=1000", "SUB_UNITS_PER_MASTER_UNIT=1"},
         R"({"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[1,2],[3,2]]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[0,0],[1,1],[2,0],[3,1]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,4],[0,0]]]}},
{"type":"Feature","properties":{"Text":"HELLO"},"geometry":{"type":"Point","coordinates":[5,5]}})",
         1000,
         {{GeometryKind::Polyline, {{1, 2}, {3, 2}}, ""},
          {GeometryKind::Polyline, {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, ""},
          {GeometryKind::Polygon, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, ""},
          {GeometryKind::Text, {{5, 5}}, "HELLO"}}},
        {"3d",
         {"3D=YES", "UOR_PER_SUB_UNIT=100", "SUB_UNITS_PER_MASTER_UNIT=10"},
         R"({"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[1,2,7],[3,2,8]]}},
{"type":"Feature","properties":{"Text":"Z"},"geometry":{"type":"Point","coordinates":[5,5,1]}})",
         1000,
         {{GeometryKind::Polyline, {{1, 2}, {3, 2}}, ""}, {GeometryKind::Text, {{5, 5}}, "Z"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("gdal");
        testsupport::writeFile(dir / "in.geojson",
                               std::string(R"({"type":"FeatureCollection","features":[)") + c.geojson + "]}");
        std::vector<std::string> arguments{"ogr2ogr", "-f", "DGN", dir / "out.dgn", dir / "in.geojson"};
        // ogr2ogr takes one creation option per -dsco, so the switch is repeated before each.
        for (const std::string& option : c.creationOptions)
            arguments.insert(arguments.end(), {"-dsco", option});
        const testsupport::ProgramResult made = testsupport::runProgram(arguments);
        ASSERT_EQ(made.exitStatus, 0) << "ogr2ogr (gdal-bin, deps/test-elements.apt): " << made.standardError;

        RunOptions options;
        MapContext* context = nullptr;
        ASSERT_EQ(PLXInitialize(&context), 0);
        // The options take over the context here; the raw pointer is used again below and is good
        // only while they live.
        options.context.reset(context);
        options.colorTableFile = "!";
        options.report.SetPath(dir / "report.log");
        FileListEntry entry{"", dir / "out.dgn"};
        ASSERT_EQ(RunDesignFilePass(entry, options), 0);
        EXPECT_EQ(testsupport::readFile(dir / "report.log"), "");
        EXPECT_EQ(options.uorsPerMaster, c.uorsPerMaster);

        const std::vector<output::ListedEntry> entries = output::DisplayEntries(context);
        // The loop below indexes both lists with the same i, so a difference in length has to stop
        // the test here.
        ASSERT_EQ(entries.size(), c.drawn.size());
        // GDAL's seed file places the origin in the middle of the design
        // plane: the stored coordinates are offset by it, the same for every
        // point.
        ASSERT_FALSE(entries[0].points.empty());
        // The first feature of a case must be one with points, not a text. Its first point matches
        // by construction; the other points then prove the distances, such as (3,2) lying 2 to the
        // right of (1,2).
        const double dx = entries[0].points[0].x - c.drawn[0].points[0].x;
        const double dy = entries[0].points[0].y - c.drawn[0].points[0].y;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Drawn& wanted = c.drawn[i];
            EXPECT_EQ(entries[i].kind, wanted.kind) << i;
            EXPECT_EQ(entries[i].text, wanted.text) << i;
            // A text is placed by its origin, so that is wrapped as a list of one point and goes
            // through the same comparison.
            const std::vector<output::ListedPoint> points =
                wanted.kind == GeometryKind::Text ? std::vector{entries[i].origin} : entries[i].points;
            ASSERT_EQ(points.size(), wanted.points.size()) << i;
            for (std::size_t p = 0; p < points.size(); ++p) {
                EXPECT_NEAR(points[p].x - dx, wanted.points[p].x, 1e-9) << i << "/" << p;
                EXPECT_NEAR(points[p].y - dy, wanted.points[p].y, 1e-9) << i << "/" << p;
            }
        }
    }
}

} // namespace
} // namespace driver
