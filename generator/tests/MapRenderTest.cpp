// The sample's maps drawn by an independent CGM reader (LibreOffice, through
// the render test support): roads, filled parcels, labels and symbols land
// where their design coordinates put them, in their display rules' colours.
// Each map is rendered once (every picture a page) and many points are read
// from it. The pages are kept as PNG files beside the test program
// (millbrook-whole-N.png, millbrook-detail-N.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CgmRender.h"
#include "MillbrookRuns.h"

namespace millbrook {
namespace {

using rtgrender::Rgb;
using rtgrender::RgbImage;

// The colour table of samples/project/dgn/seed.dgn.
const Rgb kPaper{246, 243, 232};
const Rgb kMainRoad{232, 150, 40};
const Rgb kMinorRoad{150, 150, 150};
const Rgb kResidential{250, 226, 182};
const Rgb kCommercial{242, 186, 186};
const Rgb kPark{182, 221, 160};
const Rgb kOutline{120, 100, 80};
const Rgb kLabel{30, 30, 30};
const Rgb kWater{40, 110, 200};
const Rgb kTree{30, 130, 50};
const Rgb kHydrant{220, 30, 30};
const Rgb kMarker{200, 0, 200};
const Rgb kFrame{32, 48, 64}; // framecolor=#203040 of the MDF

// A rendered map and how its design points (metres) reach its pixels.
class RenderedMap {
public:
    bool Render(const Window& window, const std::string& name)
    {
        const std::string cgm = folder_ / name + ".cgm";
        const testsupport::ProgramResult run = RunSample(window, {"-o", cgm});
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        mapping_ = VdcMapping(window, std::atof(run.standardOutput.c_str()));
        rtgrender::RenderOptions options;
        options.dpi = 200;
        options.pngPath = PLENVIA_BINARY_DIR "/generator/tests/" + name + ".png";
        std::string error;
        const bool rendered = rtgrender::renderCgmPages(cgm, pages_, error, options);
        EXPECT_TRUE(rendered) << error;
        return rendered;
    }

    std::size_t pageCount() const { return pages_.size(); }
    const VdcMapping& mapping() const { return mapping_; }

    // The colour at design point (x, y) on page `page`.
    Rgb At(std::size_t page, double x, double y) const
    {
        const RgbImage& image = pages_.at(page);
        const auto p = rtgrender::vdcToPixel(image, mapping_.x(x), mapping_.y(y));
        return image.at(p.x, p.y);
    }

    // Share of the design box (x1, y1)-(x2, y2) on page `page` near `colour`.
    double Coverage(std::size_t page, double x1, double y1, double x2, double y2, const Rgb& colour) const
    {
        const RgbImage& image = pages_.at(page);
        const auto a = rtgrender::vdcToPixel(image, mapping_.x(x1), mapping_.y(y2));
        const auto b = rtgrender::vdcToPixel(image, mapping_.x(x2), mapping_.y(y1));
        return image.coverage(a.x, a.y, b.x, b.y, colour, 30);
    }

private:
    testsupport::TempDir folder_{"e2e"};
    VdcMapping mapping_{kWholeBlock, 1};
    std::vector<RgbImage> pages_;
};

// One point to look at: page, design point, the colour expected there (or,
// with `absent`, a colour that must not be there), and what it is.
struct Probe {
    std::size_t page;
    double x, y;
    Rgb colour;
    const char* what;
    bool absent = false;
};

void Check(const RenderedMap& map, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes) {
        const Rgb got = map.At(p.page, p.x, p.y);
        EXPECT_EQ(rtgrender::near(got, p.colour, 30), !p.absent)
            << p.what << " at " << p.x << "," << p.y << " on page " << p.page << ": got " << int(got.r) << " "
            << int(got.g) << " " << int(got.b);
    }
}

// A design box in which the share of pixels near `colour` lies within
// [least, most]: for texts (the reader places them by its own rules, so they
// are looked for around their origin), thin lines and small symbols.
struct Area {
    std::size_t page;
    double x1, y1, x2, y2;
    Rgb colour;
    double least, most;
    const char* what;
};

void Check(const RenderedMap& map, const std::vector<Area>& areas)
{
    for (const Area& a : areas) {
        const double share = map.Coverage(a.page, a.x1, a.y1, a.x2, a.y2, a.colour);
        EXPECT_GE(share, a.least) << a.what;
        EXPECT_LE(share, a.most) << a.what;
    }
}

TEST(MillbrookRender, WholeBlock)
{
    RenderedMap map;
    ASSERT_TRUE(map.Render(kWholeBlock, "millbrook-whole"));
    // 400 m wide: the Detail display set (labels, utilities) is not in force.
    ASSERT_EQ(map.pageCount(), 7u) << "BGROUND, F1, S2, S3, S100000000, FRAME, Hotspot";
    EXPECT_DOUBLE_EQ(map.mapping().scale, 400 / 64000.0);
    enum { kBackground, kParcels, kMainRoads, kMinorRoads, kMarkers, kFramePage };
    Check(map, std::vector<Probe>{
                   {kBackground, 10200, 20150, kPaper, "background"},
                   {kParcels, 10050, 20200, kResidential, "parcel 101"},
                   {kParcels, 10145, 20190, kResidential, "parcel 102"},
                   {kParcels, 10300, 20220, kCommercial, "market hall"},
                   {kParcels, 10370, 20270, kCommercial, "market hall inside its rounded corner"},
                   {kParcels, 10386, 20286, kCommercial, "market hall: the corner is cut off", true},
                   {kParcels, 10030, 20030, kPark, "park"},
                   {kParcels, 10170, 20120, kPark, "park"},
                   {kParcels, 10100, 20070, kPaper, "the pond shows the background"},
                   {kParcels, 10100, 20070, kPark, "the pond is not park", true},
                   {kParcels, 10225, 20075, kResidential, "parcel 106"},
                   {kParcels, 10345, 20050, kCommercial, "parcel 107"},
                   {kParcels, 10330, 20125, kCommercial, "parcel 108"},
                   {kParcels, 10200, 20200, kResidential, "no parcel under Station Road", true},
                   {kMainRoads, 10100, 20150, kMainRoad, "Main Street west"},
                   {kMainRoads, 10300, 20150, kMainRoad, "Main Street east"},
                   {kMainRoads, 10100, 20152, kMainRoad, "Main Street is 4.8 m wide"},
                   {kMainRoads, 10100, 20156, kMainRoad, "Main Street is 4.8 m wide", true},
                   {kMainRoads, 10200, 20050, kMainRoad, "Station Road south"},
                   {kMainRoads, 10200, 20250, kMainRoad, "Station Road north"},
                   {kMainRoads, 10212, 20150, kMainRoad, "roundabout ring, east"},
                   {kMainRoads, 10200, 20138, kMainRoad, "roundabout ring, south"},
                   {kMainRoads, 10200, 20150, kMainRoad, "the roundabout is not filled", true},
                   {kMinorRoads, 10060, 20250, kMinorRoad, "Park Lane"},
                   {kMinorRoads, 10140, 20240, kMinorRoad, "Park Lane, its diagonal"},
                   {kMinorRoads, 10250, 20030, kMinorRoad, "Mill Lane, south"},
                   {kMinorRoads, 10261.7, 20088.3, kMinorRoad, "Mill Lane, its bend"},
                   {kMinorRoads, 10350, 20100, kMinorRoad, "Mill Lane, east"},
                   {kMinorRoads, 10280, 20070, kMinorRoad, "inside the bend", true},
                   {kMarkers, 10145, 20158, kMarker, "fire marker round parcel 102"},
                   {kMarkers, 10098, 20200, kMarker, "fire marker, west side"},
                   {kMarkers, 10203, 20120, kMarker, "water marker round the hydrant"},
                   {kMarkers, 10195, 20120, kMarker, "the water marker is a ring", true},
                   {kMarkers, 10310, 20200, kMarker, "the survey marker is not drawn", true},
                   {kFramePage, 10200, 20330, kFrame, "frame above the map"},
                   {kFramePage, 10200, 19970, kFrame, "frame below the map"},
                   {kFramePage, 10200, 20150, kFrame, "no frame over the map", true},
               });
    // Parcel outlines, 0.8 m wide.
    Check(map, std::vector<Area>{
                   {kParcels, 10009, 20050, 10011, 20100, kOutline, 0.3, 1, "park, west outline"},
                   {kParcels, 10020, 20050, 10030, 20100, kOutline, 0, 0, "no outline inside the park"},
               });
}

TEST(MillbrookRender, DetailWindow)
{
    RenderedMap map;
    ASSERT_TRUE(map.Render(kDetail, "millbrook-detail"));
    ASSERT_EQ(map.pageCount(), 12u) << "BGROUND, F1, S2 ... S8, S100000000, FRAME, Hotspot";
    // Main Street reaches 250 m east of the centre (10150, 20175).
    EXPECT_DOUBLE_EQ(map.mapping().scale, 500 / 64000.0);
    enum {
        kBackground,
        kParcels,
        kMainRoads,
        kMinorRoads,
        kParcelNumbers,
        kRoadNames,
        kWaterMains,
        kHydrants,
        kTrees,
        kMarkers,
        kFramePage
    };
    Check(map, std::vector<Probe>{
                   {kBackground, 10150, 20175, kPaper, "background"},
                   {kParcels, 10120, 20180, kResidential, "parcel 102"},
                   {kParcels, 10235, 20200, kCommercial, "market hall"},
                   {kParcels, 10120, 20120, kPark, "park"},
                   {kParcels, 10100, 20070, kPaper, "the pond shows the background"},
                   {kMainRoads, 10100, 20150, kMainRoad, "Main Street"},
                   {kMainRoads, 10200, 20220, kMainRoad, "Station Road"},
                   {kMainRoads, 10212, 20150, kMainRoad, "roundabout ring"},
                   {kMinorRoads, 10140, 20240, kMinorRoad, "Park Lane"},
                   {kMarkers, 10145, 20158, kMarker, "fire marker"},
                   {kMarkers, 10203, 20120, kMarker, "water marker"},
                   {kFramePage, 10150, 20265, kFrame, "frame north of the window"},
                   {kFramePage, 10040, 20175, kFrame, "frame west of the window"},
                   {kFramePage, 10150, 20175, kFrame, "no frame over the window", true},
               });
    Check(map,
          std::vector<Area>{
              // Labels in dark grey (3 m to 5 m high, thin strokes), only near their
              // origins.
              {kParcelNumbers, 10130, 20186, 10155, 20200, kLabel, 0.005, 1, "parcel number 102"},
              {kParcelNumbers, 10080, 20115, 10105, 20128, kLabel, 0.005, 1, "parcel number 104"},
              {kParcelNumbers, 10195, 20215, 10250, 20235, kLabel, 0.05, 1, "Market Hall / No. 103"},
              {kParcelNumbers, 10100, 20140, 10130, 20180, kLabel, 0, 0, "nothing between the labels"},
              // "Station Road" turned 90 degrees runs up along the road.
              {kRoadNames, 10193, 20175, 10203, 20200, kLabel, 0.01, 1, "Station Road, turned"},
              {kRoadNames, 10160, 20160, 10190, 20172, kLabel, 0, 0, "Station Road is not level"},
              // Dashed blue water mains, along Main Street and Station Road.
              {kWaterMains, 10080, 20144, 10180, 20146, kWater, 0.01, 0.95, "water main in Main Street"},
              {kWaterMains, 10194, 20105, 10196, 20135, kWater, 0.01, 0.95, "water main in Station Road"},
              {kWaterMains, 10100, 20160, 10180, 20200, kWater, 0, 0, "no water main in parcel 102"},
              // Hydrant discs (4 m texts in the symbol font) and tree crowns.
              {kHydrants, 10058.5, 20143.5, 10061.5, 20146.5, kHydrant, 0.3, 1, "hydrant 5101"},
              {kHydrants, 10193.5, 20118.5, 10196.5, 20121.5, kHydrant, 0.3, 1, "hydrant 5102"},
              {kHydrants, 10100, 20130, 10180, 20160, kHydrant, 0, 0, "no hydrant between them"},
              {kTrees, 10163, 20120, 10167, 20124, kTree, 0.3, 1, "tree 5204"},
              {kTrees, 10068, 20115, 10072, 20119, kTree, 0.3, 1, "tree 5203"},
              {kTrees, 10080, 20105, 10150, 20140, kTree, 0, 0, "no tree between them"},
          });
}

} // namespace
} // namespace millbrook
