// The sample's maps drawn without LibreOffice: cgm2png's raster, and the SVG
// of cgm2svg drawn by an independent renderer (librsvg's rsvg-convert), are
// read at the design points the LibreOffice render tests use
// (generator/tests/MapRenderTest.cpp), now on one composed canvas; and the
// two rasters agree pixel for pixel within a small tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include "MapFixtures.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace viewertest {
namespace {

// The colour table of samples/project/dgn/seed.dgn and the MDF's frame.
const Rgb kPaper{246, 243, 232};
const Rgb kMainRoad{232, 150, 40};
const Rgb kMinorRoad{150, 150, 150};
// At the tolerance of 30 used by check(), this and kPaper are told apart by blue alone: 232
// against 182.
const Rgb kResidential{250, 226, 182};
const Rgb kCommercial{242, 186, 186};
const Rgb kPark{182, 221, 160};
const Rgb kOutline{120, 100, 80};
// Close to kFrame, from which it differs by 2, 18 and 34. A tolerance above 33 in check() would
// take the frame for label text.
const Rgb kLabel{30, 30, 30};
const Rgb kWater{40, 110, 200};
const Rgb kTree{30, 130, 50};
const Rgb kHydrant{220, 30, 30};
const Rgb kMarker{200, 0, 200};
const Rgb kFrame{32, 48, 64};

// About the resolution of the LibreOffice renders (200 dpi on a 28 cm page).
constexpr int kWidth = 2048;

// A single design point in metres. With `absent` set the test turns round: the pixel must not be
// near the colour.
struct Probe {
    double x, y;
    Rgb colour;
    const char* what;
    bool absent = false;
};

// A box in metres with y growing north. The share of its pixels near the colour must lie within
// least..most, from 0 to 1; 0 and 0 means not a single pixel.
struct Area {
    double x1, y1, x2, y2;
    Rgb colour;
    double least, most;
    const char* what;
};

// A map of the sample as both rasters.
class Rasters {
public:
    // The scale of 1 is a placeholder, needed because PixelMapping has no default constructor. The
    // real scale is known only once makeMap has run.
    Rasters(const Window& window, const std::string& name) : mapping_(window, 1, kWidth)
    {
        const std::string cgm = dir_ / (name + ".cgm"), svg = dir_ / (name + ".svg");
        const std::string png = dir_ / (name + ".png"), fromSvg = dir_ / (name + "-rsvg.png");
        const double scale = makeMap(window, cgm);
        // Has to come before check() is used, since the probes find their pixels through this
        // mapping.
        mapping_ = PixelMapping(window, scale, kWidth);
        run({buildProgram("viewer/cgm2png"), "--width", std::to_string(kWidth), cgm, png});
        run({buildProgram("viewer/cgm2svg"), "--width", std::to_string(kWidth), cgm, svg});
        // White behind the SVG matches readPng, which draws the other raster onto white; otherwise
        // transparent parts could differ.
        run({"rsvg-convert", "--width", std::to_string(kWidth), "--background-color", "white", "-o", fromSvg,
             svg});
        // Index 0 is cgm2png's raster and 1 the one from the SVG; kNames follows the same order.
        images_[0] = readPng(png);
        images_[1] = readPng(fromSvg);
        // Kept for a person to look at.
        testsupport::writeFile(testsupport::buildPath("viewer/tests/" + name + ".png"),
                               testsupport::readFile(png));
        testsupport::writeFile(testsupport::buildPath("viewer/tests/" + name + "-rsvg.png"),
                               testsupport::readFile(fromSvg));
    }

    const Image& image(int n) const { return images_[n]; }
    const PixelMapping& mapping() const { return mapping_; }

    void check(const std::vector<Probe>& probes) const
    {
        for (int n = 0; n < 2; ++n)
            for (const Probe& p : probes) {
                // The cast drops the fraction, which gives the pixel that holds the point. In the
                // whole block, (10300, 20150) falls on pixel (1536, 1024).
                const Rgb got =
                    images_[n].at(static_cast<int>(mapping_.x(p.x)), static_cast<int>(mapping_.y(p.y)));
                // Passes when nearness and expectation agree, so one line serves both kinds of
                // probe.
                EXPECT_EQ(near(got, p.colour, 30), !p.absent)
                    << kNames[n] << ": " << p.what << " at " << p.x << "," << p.y << ": got " << got.r << " "
                    << got.g << " " << got.b;
            }
    }

    void check(const std::vector<Area>& areas) const
    {
        for (int n = 0; n < 2; ++n)
            for (const Area& a : areas) {
                // y2 goes with the first corner, because the northern edge is the upper one in the
                // image.
                const double share = images_[n].coverage(
                    static_cast<int>(mapping_.x(a.x1)), static_cast<int>(mapping_.y(a.y2)),
                    static_cast<int>(mapping_.x(a.x2)), static_cast<int>(mapping_.y(a.y1)), a.colour, 30);
                EXPECT_GE(share, a.least) << kNames[n] << ": " << a.what;
                EXPECT_LE(share, a.most) << kNames[n] << ": " << a.what;
            }
    }

    // The two rasters side by side: the share of pixels whose channels
    // differ by more than `tolerance`.
    double difference(int tolerance) const
    {
        const Image &a = images_[0], &b = images_[1];
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        // A share of 1 is the worst there is, so the caller's limit fails too, and pixels of
        // images with different sizes are not compared.
        if (a.width != b.width || a.height != b.height) return 1;
        long differ = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) differ += !near(a.at(x, y), b.at(x, y), tolerance);
        // The size is multiplied as double, so a large image cannot overflow int.
        return static_cast<double>(differ) / (static_cast<double>(a.width) * a.height);
    }

private:
    static constexpr const char* kNames[2] = {"cgm2png", "cgm2svg + rsvg-convert"};
    testsupport::TempDir dir_{"viewer"};
    PixelMapping mapping_;
    Image images_[2];
};

TEST(MillbrookRasters, WholeBlock)
{
    const Rasters map(kWholeBlock, "millbrook-whole");
    // The canvas is 400 m across for 64000 units. As the block is 300 m high, rows are left above
    // and below it, where the frame probes at 20330 and 19970 lie.
    EXPECT_DOUBLE_EQ(map.mapping().scale, 400 / 64000.0);
    // Many probes come in pairs, one for the colour and one for its absence nearby. Main Street
    // runs along 20150 and reaches 2.4 m to each side, so 20152 is on it and 20156 is not.
    map.check(std::vector<Probe>{
        {10094, 20180, kPaper, "background between parcels 101 and 102"},
        {10050, 20200, kResidential, "parcel 101"},
        {10145, 20190, kResidential, "parcel 102"},
        {10300, 20220, kCommercial, "market hall"},
        {10370, 20270, kCommercial, "market hall inside its rounded corner"},
        {10386, 20286, kCommercial, "market hall: the corner is cut off", true},
        {10030, 20030, kPark, "park"},
        {10170, 20120, kPark, "park"},
        {10100, 20070, kPaper, "the pond shows the background"},
        {10100, 20070, kPark, "the pond is not park", true},
        {10225, 20075, kResidential, "parcel 106"},
        {10345, 20050, kCommercial, "parcel 107"},
        {10330, 20125, kCommercial, "parcel 108"},
        {10200, 20200, kResidential, "no parcel under Station Road", true},
        {10100, 20150, kMainRoad, "Main Street west"},
        {10300, 20150, kMainRoad, "Main Street east"},
        {10100, 20152, kMainRoad, "Main Street is 4.8 m wide"},
        {10100, 20156, kMainRoad, "Main Street is 4.8 m wide", true},
        {10200, 20050, kMainRoad, "Station Road south"},
        {10200, 20250, kMainRoad, "Station Road north"},
        {10212, 20150, kMainRoad, "roundabout ring, east"},
        {10200, 20138, kMainRoad, "roundabout ring, south"},
        {10200, 20150, kMainRoad, "the roundabout is not filled", true},
        {10200, 20150, kPaper, "the background shows inside the roundabout"},
        {10060, 20250, kMinorRoad, "Park Lane"},
        {10140, 20240, kMinorRoad, "Park Lane, its diagonal"},
        {10250, 20030, kMinorRoad, "Mill Lane, south"},
        {10261.7, 20088.3, kMinorRoad, "Mill Lane, its bend"},
        {10350, 20100, kMinorRoad, "Mill Lane, east"},
        {10280, 20070, kMinorRoad, "inside the bend", true},
        {10145, 20158, kMarker, "fire marker round parcel 102"},
        {10098, 20200, kMarker, "fire marker, west side"},
        {10203, 20120, kMarker, "water marker round the hydrant"},
        {10195, 20120, kMarker, "the water marker is a ring", true},
        {10310, 20200, kMarker, "the survey marker is not drawn", true},
        {10200, 20330, kFrame, "frame above the map"},
        {10200, 19970, kFrame, "frame below the map"},
        {10200, 20150, kFrame, "no frame over the map", true},
    });
    // The first box is about 11 pixel columns wide, from 46 to 56, so a share of 0.3 asks for an
    // outline some three columns thick.
    map.check(std::vector<Area>{
        {10009, 20050, 10011, 20100, kOutline, 0.3, 1, "park, west outline"},
        {10020, 20050, 10030, 20100, kOutline, 0, 0, "no outline inside the park"},
    });
    // Two renderers smooth edges in their own way, so a few pixels may differ by more than 40. On
    // 2048 by 2048 pixels the limit allows 8388.
    const double differ = map.difference(40);
    EXPECT_LT(differ, 0.002) << "share of pixels that differ";
}

TEST(MillbrookRasters, BandsDrawnAtOnceGiveTheSamePixels)
{
    testsupport::TempDir dir("viewer");
    ASSERT_GT(makeMap(kDetail, dir / "map.cgm"), 0);
    // The same picture is drawn with one thread and with three; apart from the output names,
    // nothing else differs between the two runs.
    run({buildProgram("viewer/cgm2png"), "--threads", "1", "--html", dir / "one.html", dir / "map.cgm",
         dir / "one.png"});
    run({buildProgram("viewer/cgm2png"), "--threads", "3", "--html", dir / "three.html", dir / "map.cgm",
         dir / "three.png"});
    const Image one = readPng(dir / "one.png"), three = readPng(dir / "three.png");
    ASSERT_EQ(one.pixels.size(), three.pixels.size());
    // Exact equality with no tolerance: a seam between bands, even one level off in one channel,
    // would fail.
    EXPECT_TRUE(one.pixels == three.pixels);
    std::string page = testsupport::readFile(dir / "three.html");
    // The 9 is the length of "three.png". Once the image name is exchanged, the two pages must be
    // equal in everything else.
    page.replace(page.find("three.png"), 9, "one.png");
    EXPECT_EQ(page, testsupport::readFile(dir / "one.html"));
}

TEST(MillbrookRasters, DetailWindow)
{
    const Rasters map(kDetail, "millbrook-detail");
    // The canvas is 500 m across, but the window is 200 by 150 m, so the window takes about 819 of
    // the 2048 columns and the frame can be probed well outside it.
    EXPECT_DOUBLE_EQ(map.mapping().scale, 500 / 64000.0);
    // The same design points as in the whole block fall on other pixels here, since centre and
    // scale differ; the mapping takes care of that.
    map.check(std::vector<Probe>{
        {10094, 20180, kPaper, "background between parcels 101 and 102"},
        {10120, 20180, kResidential, "parcel 102"},
        {10235, 20200, kCommercial, "market hall"},
        {10120, 20120, kPark, "park"},
        {10100, 20150, kMainRoad, "Main Street"},
        {10200, 20220, kMainRoad, "Station Road"},
        {10212, 20150, kMainRoad, "roundabout ring"},
        {10140, 20240, kMinorRoad, "Park Lane"},
        {10145, 20158, kMarker, "fire marker"},
        {10203, 20120, kMarker, "water marker"},
        {10150, 20265, kFrame, "frame north of the window"},
        {10040, 20175, kFrame, "frame west of the window"},
        {10150, 20175, kFrame, "no frame over the window", true},
        // The frame hides what reaches beyond the window: Main Street east.
        {10300, 20150, kFrame, "Main Street is cut by the frame"},
    });
    // Label strokes are thin, so a small share is enough for them. The water mains have an upper
    // limit too: at 0.95 the line must show but may not fill its box.
    map.check(std::vector<Area>{
        {10130, 20186, 10155, 20200, kLabel, 0.005, 1, "parcel number 102"},
        {10080, 20115, 10105, 20128, kLabel, 0.005, 1, "parcel number 104"},
        {10195, 20215, 10250, 20235, kLabel, 0.03, 1, "Market Hall / No. 103"},
        {10100, 20140, 10130, 20180, kLabel, 0, 0, "nothing between the labels"},
        {10193, 20175, 10203, 20200, kLabel, 0.01, 1, "Station Road, turned"},
        {10160, 20160, 10190, 20172, kLabel, 0, 0, "Station Road is not level"},
        {10080, 20144, 10180, 20146, kWater, 0.01, 0.95, "water main in Main Street"},
        {10194, 20105, 10196, 20135, kWater, 0.01, 0.95, "water main in Station Road"},
        {10100, 20160, 10180, 20200, kWater, 0, 0, "no water main in parcel 102"},
        {10058.5, 20143.5, 10061.5, 20146.5, kHydrant, 0.3, 1, "hydrant 5101"},
        {10193.5, 20118.5, 10196.5, 20121.5, kHydrant, 0.3, 1, "hydrant 5102"},
        {10100, 20130, 10180, 20160, kHydrant, 0, 0, "no hydrant between them"},
        {10163, 20120, 10167, 20124, kTree, 0.3, 1, "tree 5204"},
        {10068, 20115, 10072, 20119, kTree, 0.3, 1, "tree 5203"},
        {10080, 20105, 10150, 20140, kTree, 0, 0, "no tree between them"},
    });
    // The same limit as for the whole block, now with text and small symbols in the picture, where
    // the two renderers have more edges to disagree on.
    const double differ = map.difference(40);
    EXPECT_LT(differ, 0.002) << "share of pixels that differ";
}

} // namespace
} // namespace viewertest
