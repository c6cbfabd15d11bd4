// The main window's placement: defaults, the start-up corrections in their
// order, twips.

#include <gtest/gtest.h>

#include "app/Placement.h"

namespace {

using app::Placement;

// Checks the placement's three parts without a window: reading and storing it as text in a
// settings store kept in memory, fitting it to a screen, and converting between twips and pixels.
// A placement is written as top, left, height, width.
TEST(Placement, DefaultsAndValuesThatAreNoNumbers)
{
    app::MemorySettingsStore settings;
    EXPECT_EQ(app::ReadPlacement(settings), (Placement{1110, 945, 8280, 10110}));
    settings.setValue("Form", "Top", "2000");
    // A leading blank is accepted, while the word and the empty text below fall back to the
    // defaults 8280 and 10110.
    settings.setValue("Form", "Left", " 300");
    settings.setValue("Form", "Height", "tall");
    settings.setValue("Form", "Width", "");
    EXPECT_EQ(app::ReadPlacement(settings), (Placement{2000, 300, 8280, 10110}));
}

TEST(Placement, StoredAsDecimalText)
{
    app::MemorySettingsStore settings;
    app::StorePlacement(settings, {-15, 30, 4000, 7000});
    EXPECT_EQ(settings.value("Form", "Top"), "-15");
    EXPECT_EQ(settings.value("Form", "Left"), "30");
    EXPECT_EQ(settings.value("Form", "Height"), "4000");
    EXPECT_EQ(settings.value("Form", "Width"), "7000");
}

TEST(Placement, PulledOntoTheScreenInOrder)
{
    const app::ScreenSize screen{11520, 15360}; // 768 x 1024 pixels at 96 dpi
    struct Case {
        Placement stored, expected;
        const char* why;
    };
    // The corner is corrected before the size, and the size is then cut to what remains. In the
    // fourth case top 90000 becomes 1110, so the height is 11520 - 1110 = 10410, and left 945
    // leaves a width of 15360 - 945 = 14415.
    const Case cases[] = {
        {{1110, 945, 8280, 10110}, {1110, 945, 8280, 10110}, "on screen: unchanged"},
        {{-300, -20, 5000, 6000}, {1, 1, 5000, 6000}, "negative top and left become 1"},
        {{90000, 80000, 5000, 6000}, {1110, 945, 5000, 6000}, "far off screen: the default corner"},
        {{90000, 80000, 90000, 90000}, {1110, 945, 10410, 14415}, "then the size is cut to the screen"},
        {{6000, 9000, 8000, 9000}, {6000, 9000, 5520, 6360}, "reaching past the edges"},
        {{-500, 100, 11520, 1000}, {1, 100, 11519, 1000}, "the top first, then the height from it"},
        {{11520, 15360, 10, 10}, {11520, 15360, 0, 0}, "exactly at the edge is on screen"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::PullOntoScreen(c.stored, screen), c.expected) << c.why;
}

TEST(Placement, TwipsAtTheScreensResolution)
{
    // An inch has 1440 twips, so at 96 dpi a pixel is 15 twips and at 120 dpi it is 12.
    EXPECT_EQ(app::PixelsToTwips(100, 96), 1500);
    EXPECT_EQ(app::PixelsToTwips(100, 120), 1200);
    EXPECT_EQ(app::TwipsToPixels(1500, 96), 100);
    EXPECT_EQ(app::TwipsToPixels(945, 96), 63);
    // At 144 dpi a pixel is exactly 10 twips, so the way there and back gives the same number.
    EXPECT_EQ(app::TwipsToPixels(app::PixelsToTwips(737, 144), 144), 737);
}

} // namespace
