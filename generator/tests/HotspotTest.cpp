// The hotspot picture of the sample's maps: one "Hotspot" application
// structure per clickable feature, holding the URL its feature view's CLICK
// template gives for that feature and the feature's own drawn shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "MillbrookRuns.h"

namespace millbrook {
namespace {

struct Hotspot {
    std::string id, url;
    std::vector<std::string> members; // the drawing elements of its body
};

bool StartsWith(const std::string& line, const std::string& prefix)
{
    return line.rfind(prefix, 0) == 0;
}

bool IsDrawing(const std::string& line)
{
    for (const char* keyword : {"POLYGON ", "LINE ", "ELLIPSE ", "TEXT ", "RECT "})
        if (StartsWith(line, keyword)) return true;
    return false;
}

// Reads the structures of the hotspot picture, checking their fixed frame:
// BEGAPS "Hn" "Hotspot"; IsActive 1; a nested "Link" structure whose
// "Actions" open the URL; the body with the members.
std::vector<Hotspot> ReadHotspots(const std::vector<std::string>& picture)
{
    std::vector<Hotspot> hotspots;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (!StartsWith(picture[i], "BEGAPS ") || picture[i].find("\"Hotspot\"") == std::string::npos)
            continue;
        Hotspot h;
        h.id = picture[i].substr(8, picture[i].find('"', 8) - 8);
        EXPECT_EQ(picture[i], "BEGAPS \"" + h.id + "\" \"Hotspot\" STLIST;");
        EXPECT_EQ(picture.at(i + 1), "APSATTR \"IsActive\" 6 1 1;");
        EXPECT_EQ(picture.at(i + 2), "BEGAPS \"" + h.id + "\" \"Link\" STLIST;");
        const std::string action = picture.at(i + 3);
        const std::string prefix = "APSATTR \"Actions\" 14 1 'openurl \"", suffix = "\"';";
        EXPECT_TRUE(StartsWith(action, prefix)) << action;
        if (StartsWith(action, prefix) && action.size() > prefix.size() + suffix.size())
            h.url = action.substr(prefix.size(), action.size() - prefix.size() - suffix.size());
        EXPECT_EQ(picture.at(i + 4), "BEGAPSBODY;");
        EXPECT_EQ(picture.at(i + 5), "ENDAPS;");
        EXPECT_EQ(picture.at(i + 6), "BEGAPSBODY;");
        for (i += 7; i < picture.size() && picture[i] != "ENDAPS;"; ++i)
            if (IsDrawing(picture[i])) h.members.push_back(picture[i]);
        hotspots.push_back(h);
    }
    return hotspots;
}

// The VDC numbers of a drawing element.
std::vector<long> Numbers(const std::string& element)
{
    std::vector<long> numbers;
    std::istringstream in(element.substr(element.find(' ') + 1));
    for (std::string word; in >> word;) numbers.push_back(std::strtol(word.c_str(), nullptr, 10));
    return numbers;
}

// One clickable feature: its URL, the keyword of its shape and a design
// point (metres) that is one of the shape's points (for an ellipse, its
// centre); x < 0 for symbols, whose points are glyph strokes.
struct Expected {
    std::string url;
    std::string keyword;
    double x, y;
};

const std::string kSite = "http://maps.example.org/plenvia/";
std::string Road(int mslink)
{
    return kSite + "road.asp?source=ROADS&entity=5&mslink=" + std::to_string(mslink);
}
std::string Parcel(int mslink)
{
    return kSite + "parcel.asp?source=PARCELS&entity=7&mslink=" + std::to_string(mslink) + "&session=session";
}
std::string Hydrant(int ufid)
{
    // %sid% and %gid% are columns 4 and 5 of the file list's UTILITY line.
    return kSite + "feature.asp?source=UTILITY&sid=42&gid=7&ufid=" + std::to_string(ufid) + "&fnum=101";
}
std::string Marker(const std::string& name, const std::string& id)
{
    return kSite + "marker.asp?source=PLX_SESSION_MARKERS&marker=" + name + "&id=" + id + "&session=session";
}

// Parcels and main roads in every window (display set Base).
const std::vector<Expected> kBase{
    {Road(1), "LINE", 10000, 20150},    // Main Street, west piece
    {Road(1), "LINE", 10400, 20150},    // Main Street, east piece
    {Road(2), "LINE", 10200, 20000},    // Station Road, south piece
    {Road(2), "LINE", 10200, 20300},    // Station Road, north piece
    {Road(5), "ELLIPSE", 10200, 20150}, // the roundabout
    {Parcel(101), "POLYGON", 10010, 20160}, {Parcel(102), "POLYGON", 10190, 20222},
    {Parcel(103), "POLYGON", 10210, 20160}, // the market hall, a complex shape
    {Parcel(104), "POLYGON", 10010, 20010}, // the park
    {Parcel(104), "POLYGON", 10110, 20040}, // its pond, carrying the park's attribute linkage
    {Parcel(106), "POLYGON", 10240, 20140}, {Parcel(107), "POLYGON", 10300, 20010},
    {Parcel(108), "POLYGON", 10262, 20110},
};

class Hotspots : public ::testing::Test {
protected:
    // Runs plenweb for the window and returns the hotspots of its binary
    // picture; `drawn` gets the drawing elements of all overlay pictures.
    std::vector<Hotspot> Make(const Window& window, VdcMapping& mapping, std::vector<std::string>& drawn)
    {
        const std::string cgm = folder_ / "map.cgm";
        const testsupport::ProgramResult run = RunSample(window, {"-o", cgm});
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        mapping = VdcMapping(window, std::atof(run.standardOutput.c_str()));
        std::string error;
        const std::vector<std::string> lines = DecodedLines(cgm, error);
        EXPECT_TRUE(error.empty()) << error;
        bool overlay = false;
        for (const std::string& line : lines) {
            if (StartsWith(line, "BEGPIC "))
                overlay = line.find(":type:overlay") != std::string::npos &&
                          line.find("FRAME") == std::string::npos;
            if (overlay && IsDrawing(line)) drawn.push_back(line);
        }
        return ReadHotspots(Picture(lines, "Hotspot.cgm:type:hotspot"));
    }

    // Every expected feature is one hotspot, nothing else is; each hotspot
    // holds the shape its feature view draws (a symbol: all its strokes).
    static void Compare(const std::vector<Hotspot>& got, const std::vector<Expected>& expected,
                        const VdcMapping& map, const std::vector<std::string>& drawn)
    {
        std::vector<bool> used(got.size(), false);
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].id, "H" + std::to_string(n)) << "no groups, so ids count up";
            EXPECT_FALSE(got[n].members.empty()) << got[n].url;
            for (const std::string& member : got[n].members)
                EXPECT_NE(std::find(drawn.begin(), drawn.end(), member), drawn.end())
                    << "hotspot shape not drawn: " << member;
        }
        for (const Expected& e : expected) {
            bool found = false;
            for (std::size_t n = 0; n < got.size() && !found; ++n) {
                if (used[n] || got[n].url != e.url || got[n].members.empty() ||
                    !StartsWith(got[n].members[0], e.keyword + " "))
                    continue;
                bool atPoint = e.x < 0;
                const std::vector<long> v = Numbers(got[n].members[0]);
                for (std::size_t k = 0; k + 1 < v.size() && !atPoint; k += 2)
                    atPoint = std::abs(v[k] - map.x(e.x)) <= 1 && std::abs(v[k + 1] - map.y(e.y)) <= 1;
                if (atPoint) used[n] = found = true;
            }
            EXPECT_TRUE(found) << e.keyword << " at " << e.x << "," << e.y << " with " << e.url;
        }
        for (std::size_t n = 0; n < got.size(); ++n)
            EXPECT_TRUE(used[n]) << "unexpected hotspot " << got[n].id << " " << got[n].url;
    }

    testsupport::TempDir folder_{"e2e"};
};

TEST_F(Hotspots, WholeBlockHasTheParcelsAndMainRoads)
{
    // 400 m wide: the Detail display set (hydrants, markers) is not in force.
    VdcMapping map(kWholeBlock, 0);
    std::vector<std::string> drawn;
    const std::vector<Hotspot> got = Make(kWholeBlock, map, drawn);
    EXPECT_DOUBLE_EQ(map.scale, 400 / 64000.0);
    Compare(got, kBase, map, drawn);
}

TEST_F(Hotspots, DetailWindowAddsHydrantsAndSessionMarkers)
{
    VdcMapping map(kDetail, 0);
    std::vector<std::string> drawn;
    const std::vector<Hotspot> got = Make(kDetail, map, drawn);
    // Whole features that reach into the window are kept, and they widen
    // the map: Main Street runs to x 10400, 250 m east of the centre.
    EXPECT_DOUBLE_EQ(map.scale, 500 / 64000.0);
    std::vector<Expected> expected;
    for (const Expected& e : kBase)
        if (e.url != Parcel(107) && e.url != Parcel(108)) // east of the window
            expected.push_back(e);
    expected.push_back({Hydrant(5101), "POLYGON", -1, 0}); // on the water main in Main Street
    expected.push_back({Hydrant(5102), "POLYGON", -1, 0}); // on Station Road; 5103 lies east
    expected.push_back({Marker("fire", "INC-0417"), "POLYGON", 10098, 20158});
    expected.push_back({Marker("water", "INC-0418"), "ELLIPSE", 10195, 20120});
    // "survey" is drawn by no feature set and so is no hotspot either.
    Compare(got, expected, map, drawn);
}

} // namespace
} // namespace millbrook
