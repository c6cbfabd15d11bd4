// The request checks: what the service accepts, and every way of asking for
// something else refused with its status.
#include "service/MapRequest.h"

#include <gtest/gtest.h>

using namespace service;

namespace {

struct Refusal {
    std::string target;
    int status;
};

} // namespace

TEST(MapRequest, AcceptsTheFormsOfAMapRequest)
{
    // The window mixes plain, fractional and exponent numbers: 2.025e7 must come out as 20250000.
    // The session shows that a hyphen and an underscore are accepted inside the name.
    auto parsed =
        ParseMapRequest("/maps/millbrook.png?bbox=10050000,20100000.5,10250000,2.025e7&session=s-1_a");
    ASSERT_TRUE(std::holds_alternative<MapRequest>(parsed));
    const MapRequest& request = std::get<MapRequest>(parsed);
    EXPECT_EQ(request.map, "millbrook");
    EXPECT_EQ(request.format, MapFormat::Png);
    ASSERT_TRUE(request.window);
    EXPECT_EQ(*request.window, (Window{10050000, 20100000.5, 10250000, 20250000}));
    EXPECT_EQ(request.session, "s-1_a");

    // Without a bbox the window stays unset rather than becoming a zero rectangle, so the caller
    // can tell that none was asked for. ExtensionOf has to give back the same text the format was
    // parsed from.
    for (const char* format : {"cgm", "svg", "png", "pdf", "html"}) {
        auto plain = ParseMapRequest(std::string("/maps/Map_2.") + format);
        ASSERT_TRUE(std::holds_alternative<MapRequest>(plain)) << format;
        EXPECT_FALSE(std::get<MapRequest>(plain).window);
        EXPECT_EQ(ExtensionOf(std::get<MapRequest>(plain).format), format);
    }
    // Escaped commas, as a form or a script may send them.
    auto escaped = ParseMapRequest("/maps/m.cgm?bbox=1%2C2%2c3%2C4");
    ASSERT_TRUE(std::holds_alternative<MapRequest>(escaped));
    EXPECT_EQ(*std::get<MapRequest>(escaped).window, (Window{1, 2, 3, 4}));
}

TEST(MapRequest, RefusesEverythingElse)
{
    // Bad paths, names and extensions give 404, bad queries give 400, and an overlong target gives
    // 414. The bounds -1.7e308 and 1.7e308 are each finite, but their width, 3.4e308, overflows a
    // double. The last target also has an unknown parameter, which alone would be 400, so its 414
    // shows that length is checked first.
    const std::vector<Refusal> cases = {
        // names and paths
        {"/maps/../etc/passwd", 404},
        {"/maps/..%2Fetc%2Fpasswd.cgm", 404},
        {"/maps/%2e%2e.cgm", 404},
        {"/maps/a/b.cgm", 404},
        {"/maps/a%00.cgm", 404},
        {"/maps/.cgm", 404},
        {"/maps/_x.cgm", 404},
        {"/maps/millbrook", 404},
        {"/maps/millbrook.exe", 404},
        {"/maps/millbrook.CGM", 404},
        {"/maps/millbrook.cgm.sh", 404},
        {"/other/millbrook.cgm", 404},
        {"/maps/" + std::string(65, 'a') + ".cgm", 404},
        // windows
        {"/maps/m.cgm?bbox=nan,0,1,1", 400},
        {"/maps/m.cgm?bbox=NaN,0,1,1", 400},
        {"/maps/m.cgm?bbox=0,0,inf,1", 400},
        {"/maps/m.cgm?bbox=-infinity,0,1,1", 400},
        {"/maps/m.cgm?bbox=0,0,1e999,1", 400},
        {"/maps/m.cgm?bbox=-1.7e308,0,1.7e308,1", 400},
        {"/maps/m.cgm?bbox=0x10,0,20,1", 400},
        {"/maps/m.cgm?bbox=%201,0,2,1", 400},
        {"/maps/m.cgm?bbox=1,0,2", 400},
        {"/maps/m.cgm?bbox=1,0,2,1,5", 400},
        {"/maps/m.cgm?bbox=1,,2,1", 400},
        {"/maps/m.cgm?bbox=", 400},
        {"/maps/m.cgm?bbox=2,0,1,1", 400}, // reversed x
        {"/maps/m.cgm?bbox=0,1,1,0", 400}, // reversed y
        {"/maps/m.cgm?bbox=0,0,0,1", 400}, // no width
        {"/maps/m.cgm?bbox=1,2,3,4&bbox=1,2,3,4", 400},
        {"/maps/m.cgm?bbox=" + std::string(40, '1') + ",0,1,1", 400},
        // other parameters and the query's form
        {"/maps/m.cgm?format=png", 400},
        {"/maps/m.cgm?BBOX=1,2,3,4", 400},
        {"/maps/m.cgm?bbox=1,2,3,4&", 400},
        {"/maps/m.cgm?&bbox=1,2,3,4", 400},
        {"/maps/m.cgm?bbox", 400},
        {"/maps/m.cgm?bbox=1,2,3,4%", 400},
        {"/maps/m.cgm?bbox=1,2,3,4%zz", 400},
        {"/maps/m.cgm?session=../x", 400},
        {"/maps/m.cgm?session=a%2Fb", 400},
        {"/maps/m.cgm?session=", 400},
        {"/maps/m.cgm?session=a%0Ab", 400},
        {"/maps/m.cgm?session=a&session=b", 400},
        // size
        {"/maps/m.cgm?bbox=1,2,3,4&x=" + std::string(kMaxTargetLength, 'x'), 414},
    };
    for (const Refusal& refusal : cases) {
        auto parsed = ParseMapRequest(refusal.target);
        // This must hold before std::get below, which would throw on a request that was accepted.
        // The ASSERT ends the test at the first such target and prints it.
        ASSERT_TRUE(std::holds_alternative<RequestError>(parsed)) << refusal.target;
        const RequestError& error = std::get<RequestError>(parsed);
        EXPECT_EQ(error.status, refusal.status) << refusal.target;
        EXPECT_FALSE(error.text.empty());
        // The message has to stay short whatever the target's length, so it cannot simply repeat
        // the refused input.
        EXPECT_LT(error.text.size(), 80u);
    }
}

TEST(MapRequest, AWindowHasOneText)
{
    EXPECT_EQ(FormatWindow({10050000, 20100000, 10250000, 20250000}), "10050000,20100000,10250000,20250000");
    // Numbers take a short decimal form without an exponent: 1e6 becomes 1000000, and 0.1 does not
    // show its binary rounding digits.
    EXPECT_EQ(FormatWindow({0.1, -0.5, 1e6, 2.25}), "0.1,-0.5,1000000,2.25");
    // Two spellings of one window give one text (one cache entry).
    auto a = ParseMapRequest("/maps/m.cgm?bbox=1.0,2,3e0,4.000");
    auto b = ParseMapRequest("/maps/m.cgm?bbox=1,2,3,4");
    // The text is made from the parsed doubles, not from the query, so 1.0 and 1, or 3e0 and 3,
    // end up alike.
    EXPECT_EQ(FormatWindow(*std::get<MapRequest>(a).window), FormatWindow(*std::get<MapRequest>(b).window));
}
