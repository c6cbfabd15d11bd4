// A metafile written with the calls and values that the map composition uses
// for its metafile descriptor and picture start, and a picture with one of
// each primitive at known places. Shared by the rendering, decoding and
// clear-text tests.
#pragma once

#include <string>

namespace rtgtest {

// The descriptor: BEGIN METAFILE ... COLOUR VALUE EXTENT, with the values of
// `encoding` where the two encodings take different ones. Returns 0 or the
// first failing call's result.
int writeDescriptor(int encoding, const char* fileName);

// BEGIN PICTURE ... BEGIN PICTURE BODY and the attribute reset.
int writePictureStart(const char* name, int red, int green, int blue);

// Where the sample picture puts its primitives (VDC, extent -32000..32000).
struct SampleLayout {
    // Filled polygon (red), top left.
    static constexpr int polygonX1 = -28000, polygonY1 = 4000, polygonX2 = -4000, polygonY2 = 28000;
    // Filled rectangle (blue), bottom left.
    static constexpr int rectX1 = -28000, rectY1 = -28000, rectX2 = -4000, rectY2 = -4000;
    // Filled ellipse (green), top right: centre and radii.
    static constexpr int ellipseX = 16000, ellipseY = 16000, ellipseRx = 12000, ellipseRy = 8000;
    // Thick horizontal polyline (magenta), right.
    static constexpr int lineX1 = 4000, lineX2 = 28000, lineY = -6000, lineWidth = 2000;
    // Filled polygon inside the nested application structures (cyan).
    static constexpr int hotX1 = 6000, hotY1 = -22000, hotX2 = 14000, hotY2 = -14000;
    // Text (black), bottom right, and restricted text below the polyline.
    static constexpr int textX = 18000, textY = -26000, textHeight = 3000;
    static constexpr int brandX = 16000, brandY = -11000, brandWidth = 14000;
};

// A complete metafile: descriptor, one picture with lines, polygons, an
// axis-aligned ellipse, rectangles, text, restricted text and two nested
// application structures, END METAFILE. Returns 0 or the first failure.
int writeSampleMetafile(const std::string& path, int encoding);

} // namespace rtgtest
