// The main window's placement: top, left, height and width in twips
// (1/1440 inch), stored in the settings' "Form" section and pulled back onto
// the screen at start-up. The screen's size comes from the caller, so that
// any screen can be tried.
#pragma once

#include "app/SettingsStore.h"

namespace app {

struct Placement {
    long top = 1110;
    long left = 945;
    long height = 8280;
    long width = 10110;
    bool operator==(const Placement&) const = default;
};

// The screen's size in twips.
struct ScreenSize {
    long height = 0;
    long width = 0;
};

// The stored placement; a value that is missing or not a number keeps its
// default (1110, 945, 8280, 10110).
Placement ReadPlacement(const SettingsStore& settings);

// Stores the four values as decimal text.
void StorePlacement(SettingsStore& settings, const Placement& placement);

// The start-up corrections, in this order: a negative top becomes 1, a
// negative left 1; a top beyond the screen's height becomes 1110, a left
// beyond its width 945; a height reaching below the screen becomes the
// screen's height less the top, a width reaching past it the screen's width
// less the left.
Placement PullOntoScreen(Placement placement, const ScreenSize& screen);

// Pixels and twips at a screen's logical resolution (dots per inch).
long PixelsToTwips(int pixels, double dotsPerInch);
int TwipsToPixels(long twips, double dotsPerInch);

} // namespace app
