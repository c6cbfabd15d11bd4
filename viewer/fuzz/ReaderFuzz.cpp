// Fuzz target: any bytes as a map picture, read and composed into an SVG and
// an image map in memory. Damaged pictures must end with an error, never
// with a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/Convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const viewer::Input input = viewer::Input::memory(bytes);
    std::string svg;
    const viewer::Conversion c = viewer::writeSvg(input, viewer::Output::memory(svg));
    if (!c.ok && c.error.empty()) __builtin_trap(); // a failure must say why
    // The image map exercises the hit regions; a small PNG keeps the run quick.
    if (c.ok) {
        std::string png, page;
        viewer::PngOptions options;
        options.width = 64;
        viewer::PageOptions pageOptions;
        pageOptions.imageHref = "map.png";
        const viewer::Output pageOutput = viewer::Output::memory(page);
        viewer::writePng(input, viewer::Output::memory(png), &pageOutput, options, pageOptions);
    }
    return 0;
}
