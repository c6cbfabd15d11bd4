// Test support: renders a CGM file with an independent reader (LibreOffice
// Impress, through cgm_to_pdf.py, then poppler's pdftoppm) and gives its
// pages (LibreOffice makes each picture a page) as RGB images whose pixels
// tests can read.
//
// LibreOffice places a picture whose VDC extent is (-32000, -32000) ..
// (32000, 32000) as a square of the page's height at the page's left edge on
// a 28 x 21 cm page; vdcToPixel maps VDC points of such a picture onto the
// image.
//
// Every run uses its own temp folder for the LibreOffice profile (HOME and
// -env:UserInstallation), so parallel tests do not clash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rtgrender {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// True when each component of a and b differs by at most `tolerance`.
bool near(const Rgb& a, const Rgb& b, int tolerance = 40);

class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, std::vector<uint8_t> rgb)
        : width_(width), height_(height), rgb_(std::move(rgb))
    {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // The pixel at column x, row y (row 0 at the top); black outside.
    Rgb at(int x, int y) const;
    // Fraction (0..1) of the pixels in the box [x1, x2] x [y1, y2] near `colour`.
    double coverage(int x1, int y1, int x2, int y2, const Rgb& colour, int tolerance = 40) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

struct PixelPoint {
    int x = 0, y = 0;
};

// Where the VDC point (x, y) of a picture with the VDC extent
// (-32000, -32000) .. (32000, 32000) lands in the rendered image.
PixelPoint vdcToPixel(const RgbImage& image, double x, double y);

struct RenderOptions {
    int dpi = 50;
    // When not empty, the rendered page is also written here as PNG, for a
    // person to look at.
    std::string pngPath;
    // LibreOffice reads a one-byte colour index as a signed value, so it
    // refuses a whole metafile whose MAXIMUM COLOUR INDEX is 128..255 at
    // 8-bit colour index precision (the value our map files carry, 255). When
    // set, the renderer feeds LibreOffice a copy in which that one byte is
    // 127; nothing else changes, and direct-colour pictures do not use the
    // colour table it sizes.
    bool workAroundMaxColourIndex = true;
    // LibreOffice turns a TEXT or RESTRICTED TEXT whose CHARACTER ORIENTATION
    // base vector is not along +x into a text shape on which it then sets
    // "RotationPointX", a property its shapes no longer have; the exception
    // ends the import and the whole file is refused. When set, the copy it
    // reads has every base vector along +x (integer VDC), and the script
    // rotates each text shape afterwards by the angle LibreOffice computes
    // from the original base vector, about the point it meant to use.
    bool workAroundRotatedText = true;
    int timeoutSeconds = 180;
};

// Renders the first page of `cgmPath`. Returns false with a message in
// `error` when a tool fails or LibreOffice cannot load the file.
bool renderCgm(const std::string& cgmPath, RgbImage& image, std::string& error,
               const RenderOptions& options = {});

// Renders every page of `cgmPath`, one image per picture in file order. With
// `options.pngPath` set ("x.png"), page n is also written as "x-n.png".
bool renderCgmPages(const std::string& cgmPath, std::vector<RgbImage>& pages, std::string& error,
                    const RenderOptions& options = {});

} // namespace rtgrender
