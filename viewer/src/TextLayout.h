// Places the glyphs of one CGM text: character height as the height of the
// capitals, orientation from the up and base vectors, expansion, spacing,
// alignment and path, and the fit of a restricted text into its box.
#pragma once

#include <string_view>

#include "viewer/Canvas.h"
#include "viewer/Fonts.h"

namespace viewer::detail {

struct TextRequest {
    Point origin;    // the text point, on the page
    Point up{0, -1}; // unit vectors on the page
    Point base{1, 0};
    std::string_view text; // Windows-1252
    const Font* font = nullptr;
    double height = 0; // character height, page units
    double expansion = 1, spacing = 0;
    int path = 0; // right, left, up, down
    int horizontal = 0, vertical = 0;
    double continuousHorizontal = 0, continuousVertical = 0;
    bool restricted = false; // fit into extentWidth x extentHeight
    double extentWidth = 0, extentHeight = 0;
    Rgb colour;
};

// Fills `run`; false when there is nothing to draw (no font, no height, no
// printable character). `penEnd` receives where a following APPEND TEXT
// would start.
bool layoutText(const TextRequest& request, TextRun& run, Point& penEnd);

// The box of the run's character bodies, as a closed path on the page.
Path textBox(const TextRun& run);

} // namespace viewer::detail
