// Sample maps, program runs and PNG pixels for the viewer's tests.
#include "MapFixtures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "testsupport/Files.h"

namespace viewertest {

// Failure is recorded with EXPECT, so the result comes back in either case and the caller's test
// goes on with whatever output there is.
testsupport::ProgramResult run(const std::vector<std::string>& arguments)
{
    testsupport::ProgramRun r;
    r.arguments = arguments;
    r.timeoutSeconds = 120;
    const testsupport::ProgramResult result = testsupport::runProgram(r);
    std::string line;
    // The command line is put together just for the failure message.
    for (const std::string& a : arguments) line += a + " ";
    EXPECT_EQ(result.exitStatus, 0) << line << "\n" << result.standardError;
    return result;
}

std::string buildProgram(const std::string& relative)
{
    return testsupport::buildPath(relative);
}

// The window becomes one comma-separated argument; kDetail gives
// "10050000,20100000,10250000,20250000".
double makeMap(const Window& window, const std::string& cgm, bool clearText)
{
    testsupport::ProgramRun r;
    r.arguments = {buildProgram("generator/driver/plenweb"),
                   "-f",
                   "samples/project/filelist.txt",
                   "-m",
                   "samples/project/millbrook.mdf",
                   "-M",
                   "samples/project/session.mrk",
                   "-N",
                   "maps.example.org",
                   "-c",
                   std::to_string(window.xlow) + "," + std::to_string(window.ylow) + "," +
                       std::to_string(window.xhigh) + "," + std::to_string(window.yhigh),
                   "-o",
                   cgm};
    if (clearText) r.arguments.push_back("-a");
    // The sample paths above are relative to the source root, so the program has to start there. A
    // relative `cgm` would be resolved against that directory too.
    r.workingDirectory = testsupport::sourcePath("");
    r.timeoutSeconds = 60;
    const testsupport::ProgramResult result = testsupport::runProgram(r);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    // atof gives 0 when the output does not start with a number, so a caller that asks for more
    // than 0 catches this case as well as a failed run.
    return result.exitStatus == 0 ? std::atof(result.standardOutput.c_str()) : 0;
}

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    // Each channel must be close on its own. {250,226,182} and {242,186,186} are 40 apart in
    // green, so a tolerance of 30 still tells them apart.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb Image::at(int x, int y) const
{
    // Outside the image the result is far from any real channel value, so it is near no colour at
    // the tolerances used: a probe for a colour fails there, while one for its absence passes.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1000, -1000, -1000};
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    // The shift binds tighter than the mask: 0x00E89628 gives 232, 150, 40.
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

double Image::coverage(int x0, int y0, int x1, int y1, const Rgb& colour, int tolerance) const
{
    // The corners may come in either order, which helps callers whose y axis points the other way.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // This local `near` hides the function of the same name, hence the qualified call below.
    int near = 0, all = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixels of the box that lie outside the image count here but match no colour, so they
            // lower the share.
            ++all;
            near += viewertest::near(at(x, y), colour, tolerance);
        }
    return all ? static_cast<double>(near) / all : 0;
}

Image readPng(const std::string& path)
{
    Image image;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not a null pointer, so the status has
    // to be asked and the surface still be destroyed.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "cannot read " << path;
        cairo_surface_destroy(png);
        return image;
    }
    // Drawn onto white, so that any transparency reads as a real renderer shows it.
    image.width = cairo_image_surface_get_width(png);
    image.height = cairo_image_surface_get_height(png);
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo wants pending drawing finished before the pixels are read directly.
    cairo_surface_flush(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    // Rows may be padded, so each one is found by the stride in bytes and not by the width.
    const int stride = cairo_image_surface_get_stride(rgb);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // The top byte of an RGB24 pixel is unused. Masking it off lets two images be compared with ==
    // on their pixel vectors.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] &
                0xFFFFFF;
    // `data` belongs to this surface, so it may go only after the copy.
    cairo_surface_destroy(rgb);
    cairo_surface_destroy(png);
    return image;
}

// Dividing by 2000 halves the sum and turns design units into metres: kDetail's centre is (10150,
// 20175). A width of 2048 gives 0.032 pixels per unit.
PixelMapping::PixelMapping(const Window& window, double printedScale, int width)
    : centreX((window.xlow + window.xhigh) / 2000.0), centreY((window.ylow + window.yhigh) / 2000.0),
      scale(printedScale), pixelsPerUnit(width / 64000.0)
{}

double PixelMapping::x(double metres) const
{
    // Cut to whole units first, like integer coordinates. With the centre at 10200 and a scale of
    // 0.00625, x = 10300 gives 16000 units and so pixel 48000 * 0.032 = 1536.
    return (std::trunc((metres - centreX) / scale) + 32000) * pixelsPerUnit;
}

double PixelMapping::y(double metres) const
{
    // Subtracted, because pixel rows count downwards: 50 m north of the centre at scale 0.00625 is
    // 8000 units, so row 24000 * 0.032 = 768.
    return (32000 - std::trunc((metres - centreY) / scale)) * pixelsPerUnit;
}

} // namespace viewertest
