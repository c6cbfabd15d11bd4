// Converting a map picture: to one standalone SVG, to a PNG with an HTML page
// holding its image map, or to a PDF with a link per hotspot. Each call reads
// the input once, start to end, and writes each output whole or not at all.
//
//   viewer::Conversion c = viewer::writeSvg(viewer::Input::file("map.cgm"),
//                                           viewer::Output::file("map.svg"));
//   if (!c.ok) std::fprintf(stderr, "%s\n", c.error.c_str());
//
// Calls share nothing, so separate threads may convert separate pictures.
#pragma once

#include <string>
#include <vector>

#include "viewer/Input.h"
#include "viewer/Output.h"

namespace viewer {

struct Conversion {
    bool ok = false;
    std::string error;                 // what failed, naming the input or output
    std::vector<std::string> warnings; // what was drawn otherwise or left out
};

struct SvgOptions {
    int width = 1024;     // the picture's size in CSS pixels (the height follows its shape)
    double hitWidth = 10; // lines and points are clickable this wide, in screen pixels
};

struct PngOptions {
    int width = 1024;     // pixels; the height follows the picture's shape
    double hitWidth = 10; // in the image map, pixels
    // Threads drawing bands of the raster at once, each reading the input
    // itself; 0 takes up to 4 (as the machine has cores) for pictures over
    // 4 MiB and 1 below.
    int threads = 0;
};

struct PageOptions {
    std::string imageHref;     // the page's <img src>; empty: the PNG file's name
    std::string title = "Map"; // the page's title, UTF-8
};

struct PdfOptions {
    double widthMillimetres = 200; // the page is the picture, this wide
};

Conversion writeSvg(const Input& input, const Output& svg, const SvgOptions& options = {});

// The PNG, and with `page` the HTML page showing it with an image map (one
// area per hotspot, the topmost first so it takes the click).
Conversion writePng(const Input& input, const Output& png, const Output* page = nullptr,
                    const PngOptions& options = {}, const PageOptions& pageOptions = {});

Conversion writePdf(const Input& input, const Output& pdf, const PdfOptions& options = {});

} // namespace viewer
