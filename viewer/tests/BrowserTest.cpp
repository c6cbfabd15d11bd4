// The detail map in a real browser: headless Chromium (Debian's chromium,
// driven by playwright-core) loads the SVG and the image-map page and clicks
// inside a parcel, beside a thin road line, on a hydrant symbol, on a session
// marker drawn over a parcel, and outside the frame's window. The first four
// navigate to their own URLs (caught by a route handler, never sent out);
// the marker wins over the park below it, the hydrant over the marker round
// it; the last does not navigate.
#include <gtest/gtest.h>

#include <regex>

#include "MapFixtures.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace viewertest {
namespace {

const std::string kSite = "http://maps.example.org/plenvia/";

struct Click {
    double x, y;           // design metres
    std::string what, url; // url empty: no navigation
};

const std::vector<Click> kClicks{
    {10070, 20200, "inside parcel 101",
     kSite + "parcel.asp?source=PARCELS&entity=7&mslink=101&session=session"},
    // Station Road is 2.4 m wide; 2 m beside its middle is off the drawn
    // line but within the minimum hit width.
    {10202, 20220, "beside the thin line of Station Road", kSite + "road.asp?source=ROADS&entity=5&mslink=2"},
    {10195, 20120, "on hydrant 5102, inside the water marker",
     kSite + "feature.asp?source=UTILITY&sid=42&gid=7&ufid=5102&fnum=101"},
    {10188.5, 20120, "on the water marker where it lies over the park",
     kSite + "marker.asp?source=PLX_SESSION_MARKERS&marker=water&id=INC-0418&session=session"},
    {10150, 20130, "in the park", kSite + "parcel.asp?source=PARCELS&entity=7&mslink=104&session=session"},
    {10200, 20270, "on Station Road beyond the window, under the frame", ""},
    {10150, 19980, "outside the window", ""},
};

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

TEST(Browser, HotspotsOfTheDetailMapNavigateWhereTheyShould)
{
    testsupport::TempDir dir("viewer-browser");
    const std::string cgm = dir / "detail.cgm";
    const double scale = makeMap(kDetail, cgm);
    ASSERT_GT(scale, 0);
    run({buildProgram("viewer/cgm2svg"), "--width", "1024", cgm, dir / "detail.svg"});
    run({buildProgram("viewer/cgm2png"), "--width", "1024", "--html", dir / "detail.html", cgm,
         dir / "detail.png"});

    const PixelMapping pixels(kDetail, scale, 1024);
    std::string clicks;
    for (const Click& c : kClicks) {
        if (!clicks.empty()) clicks += ",";
        clicks += "{\"x\":" + std::to_string(pixels.x(c.x)) + ",\"y\":" + std::to_string(pixels.y(c.y)) +
                  ",\"what\":" + jsonString(c.what) + "}";
    }
    const std::string plan = "{\"pages\":[{\"file\":" + jsonString(dir / "detail.svg") + ",\"clicks\":[" +
                             clicks + "]},{\"file\":" + jsonString(dir / "detail.html") + ",\"clicks\":[" +
                             clicks + "]}]}";
    testsupport::writeFile(dir / "plan.json", plan);

    testsupport::ProgramRun r;
    r.arguments = {"node", testsupport::sourcePath("viewer/tests/browser/click-hotspots.mjs"),
                   dir / "plan.json"};
    r.environment = {"PLENVIA_NODE_MODULES=" PLENVIA_NODE_MODULES, "HOME=" + dir.str(),
                     "XDG_CONFIG_HOME=" + dir.str(), "XDG_CACHE_HOME=" + dir.str()};
    r.workingDirectory = testsupport::sourcePath("viewer/tests/browser");
    r.timeoutSeconds = 180;
    const testsupport::ProgramResult result = testsupport::runProgram(r);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;

    // {"page":"detail.svg","what":"...","navigated":"http://..." or null}
    const std::regex entry(R"re(\{"page":"([^"]*)","what":"([^"]*)","navigated":(null|"([^"]*)")\})re");
    std::vector<std::smatch> found;
    int n = 0;
    const std::string& out = result.standardOutput;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), entry); it != std::sregex_iterator();
         ++it, ++n) {
        const Click& c = kClicks[static_cast<std::size_t>(n) % kClicks.size()];
        const std::smatch& m = *it;
        EXPECT_EQ(m[2].str(), c.what);
        EXPECT_EQ(m[4].str(), c.url) << m[1] << ": " << c.what;
    }
    EXPECT_EQ(n, static_cast<int>(2 * kClicks.size())) << out;
}

} // namespace
} // namespace viewertest
