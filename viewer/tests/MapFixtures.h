// Test support for the viewer's tests on the Millbrook sample: runs the built
// plenweb and our converters, reads PNG files into pixels, and maps design
// points (metres) of the sample onto those pixels.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport/Program.h"

namespace viewertest {

// A map request of the sample: its clip rectangle in design units (UORs).
struct Window {
    long xlow, ylow, xhigh, yhigh;
};
inline void PrintTo(const Window& w, std::ostream* os)
{
    *os << "-c " << w.xlow << "," << w.ylow << "," << w.xhigh << "," << w.yhigh;
}
constexpr Window kWholeBlock{10000000, 20000000, 10400000, 20300000};
constexpr Window kDetail{10050000, 20100000, 10250000, 20250000};

// Runs plenweb from the repository root on the sample with `window`, writing
// `cgm` (clear text with `clearText`); returns the scale it printed, or 0
// (with a test failure) when it failed.
double makeMap(const Window& window, const std::string& cgm, bool clearText = false);

// Runs a program of the build tree ("viewer/cgm2png") or of PATH with its
// arguments; fails the test when it does not exit with 0.
testsupport::ProgramResult run(const std::vector<std::string>& arguments);
std::string buildProgram(const std::string& relative);

struct Rgb {
    int r = 0, g = 0, b = 0;
};
bool near(const Rgb& a, const Rgb& b, int tolerance);

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB

    Rgb at(int x, int y) const;
    // Share of the pixels of the box (x0, y0)-(x1, y1), inclusive, near `colour`.
    double coverage(int x0, int y0, int x1, int y1, const Rgb& colour, int tolerance) const;
};
// The PNG file's pixels; an empty image (and a test failure) when it cannot be read.
Image readPng(const std::string& path);

// Design points to pixels of a picture `width` pixels wide showing the whole
// VDC extent (-32000..32000): the window's centre, the printed scale, as the
// composition maps them.
struct PixelMapping {
    double centreX = 0, centreY = 0, scale = 1, pixelsPerUnit = 1;
    PixelMapping(const Window& window, double printedScale, int width);
    double x(double metres) const;
    double y(double metres) const;
};

} // namespace viewertest
