// The sample metafile, written in the binary encoding, is read and drawn by
// an independent reader (LibreOffice); the colours at the places the
// primitives cover show that each was understood where it was put.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CgmRender.h"
#include "CgmTestSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "SampleMetafile.h"

using namespace rtgtest;
using rtgrender::Rgb;

namespace {

const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0}, kMagenta{255, 0, 255},
    kCyan{0, 200, 200};

// Fraction of a VDC box's pixels near `colour`, the box shrunk by `inset`
// VDC units on every side so that edges and anti-aliasing do not count.
double coverage(const rtgrender::RgbImage& image, int x1, int y1, int x2, int y2, const Rgb& colour,
                int inset = 800)
{
    auto a = rtgrender::vdcToPixel(image, std::min(x1, x2) + inset, std::max(y1, y2) - inset);
    auto b = rtgrender::vdcToPixel(image, std::max(x1, x2) - inset, std::min(y1, y2) + inset);
    return image.coverage(a.x, a.y, b.x, b.y, colour);
}

// The rotated-text fixture: character height, how far below its base line
// LibreOffice puts the middle of the glyphs, and the half side of the boxes
// probed (VDC).
struct RotatedText {
    static constexpr int height = 3000, hang = 3300, box = 1500;
};

Rgb pixelAt(const rtgrender::RgbImage& image, int x, int y)
{
    auto p = rtgrender::vdcToPixel(image, x, y);
    return image.at(p.x, p.y);
}

} // namespace

TEST(Render, LibreOfficeDrawsThePrimitivesWhereTheyWerePut)
{
    using L = SampleLayout;
    testsupport::TempDir dir{"cgm"};
    const std::string path = dir / "sample.cgm";
    ASSERT_EQ(writeSampleMetafile(path, RTG_ENCODING_BINARY), 0);

    rtgrender::RgbImage image;
    std::string error;
    rtgrender::RenderOptions options;
    options.pngPath = "rendered-sample.png"; // in the test's build folder, to look at
    ASSERT_TRUE(rtgrender::renderCgm(path, image, error, options)) << error;
    ASSERT_GT(image.height(), 300);
    // A 28 x 21 cm page.
    EXPECT_NEAR(static_cast<double>(image.width()) / image.height(), 28.0 / 21.0, 0.02);

    EXPECT_GT(coverage(image, L::polygonX1, L::polygonY1, L::polygonX2, L::polygonY2, kRed), 0.98);
    EXPECT_GT(coverage(image, L::rectX1, L::rectY1, L::rectX2, L::rectY2, kBlue), 0.98);
    EXPECT_GT(coverage(image, L::hotX1, L::hotY1, L::hotX2, L::hotY2, kCyan), 0.95)
        << "the polygon inside the nested application structures";

    // The ellipse: filled at its centre and along both axes, white at the
    // corners of its bounding box (so it is an ellipse, not a box).
    EXPECT_TRUE(rtgrender::near(pixelAt(image, L::ellipseX, L::ellipseY), kGreen));
    EXPECT_TRUE(rtgrender::near(pixelAt(image, L::ellipseX + L::ellipseRx - 1000, L::ellipseY), kGreen));
    EXPECT_TRUE(rtgrender::near(pixelAt(image, L::ellipseX, L::ellipseY + L::ellipseRy - 1000), kGreen));
    EXPECT_TRUE(rtgrender::near(pixelAt(image, L::ellipseX - L::ellipseRx + 1000, L::ellipseY), kGreen));
    EXPECT_TRUE(rtgrender::near(
        pixelAt(image, L::ellipseX + L::ellipseRx - 1500, L::ellipseY + L::ellipseRy - 1500), kWhite));
    EXPECT_TRUE(rtgrender::near(
        pixelAt(image, L::ellipseX - L::ellipseRx + 1500, L::ellipseY - L::ellipseRy + 1500), kWhite));
    // ...and not wider than its radii.
    EXPECT_TRUE(rtgrender::near(pixelAt(image, L::ellipseX + L::ellipseRx + 1500, L::ellipseY), kWhite));
    EXPECT_TRUE(rtgrender::near(pixelAt(image, L::ellipseX, L::ellipseY + L::ellipseRy + 1500), kWhite));

    // The polyline: magenta along its length at its width, white beside it.
    EXPECT_GT(coverage(image, L::lineX1, L::lineY - L::lineWidth / 2, L::lineX2, L::lineY + L::lineWidth / 2,
                       kMagenta, 300),
              0.9);
    EXPECT_TRUE(rtgrender::near(pixelAt(image, (L::lineX1 + L::lineX2) / 2, L::lineY + 2500), kWhite));

    // Places that nothing covers stay white.
    EXPECT_TRUE(rtgrender::near(pixelAt(image, 0, 0), kWhite));
    EXPECT_TRUE(rtgrender::near(pixelAt(image, -16000, 0), kWhite));
    EXPECT_TRUE(rtgrender::near(pixelAt(image, 26000, 26000), kWhite));

    // The texts: dark strokes about their origins. (LibreOffice places a text
    // by its own rules: centred on the origin, hanging below it, whatever
    // the TEXT ALIGNMENT; so only the neighbourhood is checked.)
    auto darkAround = [&](int x, int y) {
        auto a = rtgrender::vdcToPixel(image, x - 8000, y + 4000);
        auto b = rtgrender::vdcToPixel(image, x + 8000, y - 4000);
        return image.coverage(a.x, a.y, b.x, b.y, Rgb{0, 0, 0}, 100);
    };
    for (auto [x, y] : {std::pair{L::textX, L::textY}, std::pair{L::brandX, L::brandY}}) {
        const double dark = darkAround(x, y);
        EXPECT_GT(dark, 0.04) << "text at " << x << ", " << y;
        EXPECT_LT(dark, 0.8) << "text at " << x << ", " << y;
    }
}

namespace {

// One picture per angle, each holding one black TEXT at the VDC origin whose
// CHARACTER ORIENTATION is turned by that angle (counterclockwise, degrees),
// as the map composition writes a street name along its road.
void writeRotatedTexts(const std::string& path, const std::vector<double>& angles)
{
    writeMetafile(path, RTG_ENCODING_BINARY, [&] {
        ASSERT_EQ(writeDescriptor(RTG_ENCODING_BINARY, "rotated.cgm"), 0);
        for (double degrees : angles) {
            ASSERT_EQ(writePictureStart(("S" + std::to_string(degrees)).c_str(), 255, 255, 255), 0);
            const int height = RotatedText::height;
            const double a = degrees * M_PI / 180;
            const int c = static_cast<int>(height * std::cos(a)), s = static_cast<int>(height * std::sin(a));
            ASSERT_EQ(RTG_CharHeight(RtgInt(height)), 0);
            RtgTextAlignment align;
            align.horizontal = RTG_HALIGN_LEFT;
            align.vertical = RTG_VALIGN_BOTTOM;
            ASSERT_EQ(RTG_TextAlign(align), 0);
            ASSERT_EQ(RTG_TextPath(RTG_PATH_RIGHT), 0);
            ASSERT_EQ(RTG_CharOrient(RtgIntPoint(-s, c), RtgIntPoint(c, s)), 0);
            RtgText text;
            text.origin = RtgIntPoint(0, 0);
            text.text = "MMMMMMMM";
            ASSERT_EQ(RTG_Text(text), 0);
            ASSERT_EQ(RTG_EndPicture(), 0);
        }
        ASSERT_EQ(RTG_EndMF(), 0);
    });
}

} // namespace

// LibreOffice refuses rotated texts itself; the render support hands it an
// upright copy and turns the texts afterwards (see RenderOptions). The text
// must then lie along its base direction through its origin, and not along
// the x axis.
TEST(Render, RotatedTextRunsAlongItsBaseVector)
{
    const std::vector<double> angles = {30, -60};
    testsupport::TempDir dir{"cgm"};
    const std::string path = dir / "rotated.cgm";
    writeRotatedTexts(path, angles);

    std::vector<rtgrender::RgbImage> pages;
    std::string error;
    rtgrender::RenderOptions options;
    options.pngPath = "rendered-rotated.png";
    ASSERT_TRUE(rtgrender::renderCgmPages(path, pages, error, options)) << error;
    ASSERT_EQ(pages.size(), angles.size());

    for (size_t page = 0; page < angles.size(); ++page) {
        const rtgrender::RgbImage& image = pages[page];
        const double a = angles[page] * M_PI / 180;
        // Dark share of a box around the point `along` VDC units from the
        // origin in direction (dx, dy), moved below the base line by the
        // reader's own offset (it hangs the string below its text point).
        auto darkAt = [&](double along, double dx, double dy) {
            const double x = along * dx + RotatedText::hang * std::sin(a);
            const double y = along * dy - RotatedText::hang * std::cos(a);
            const int r = RotatedText::box;
            auto p = rtgrender::vdcToPixel(image, x - r, y + r);
            auto q = rtgrender::vdcToPixel(image, x + r, y - r);
            return image.coverage(p.x, p.y, q.x, q.y, Rgb{0, 0, 0}, 100);
        };
        for (double along : {-12000.0, -6000.0, 6000.0, 12000.0})
            EXPECT_GT(darkAt(along, std::cos(a), std::sin(a)), 0.05)
                << angles[page] << " degrees, " << along << " along the base vector";
        for (double along : {-12000.0, 12000.0})
            EXPECT_LT(darkAt(along, 1, 0), 0.01) << angles[page] << " degrees, " << along << " along x";
    }
}
