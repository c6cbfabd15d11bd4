// cgm2png: a map picture as a PNG, and with --html a page showing it with an
// HTML image map of its hotspots.
// Usage: cgm2png [--width N] [--hit-width PX] [--html OUT.html] [--title TEXT] [--threads N] MAP.cgm OUT.png
#include "CommandLine.h"
#include "viewer/Convert.h"

int main(int argc, char** argv)
{
    viewertool::CommandLine line(
        argc, argv,
        "cgm2png [--width N] [--hit-width PX] [--html OUT.html] [--title TEXT] [--threads N] MAP.cgm OUT.png");
    viewer::PngOptions options;
    viewer::PageOptions page;
    std::string html;
    line.option("--width", options.width);
    line.option("--hit-width", options.hitWidth);
    line.option("--html", html);
    line.option("--title", page.title);
    line.option("--threads", options.threads);
    if (!line.finish(2)) return line.usage();
    const viewer::Output pageOutput = viewer::Output::file(html);
    const viewer::Conversion c =
        viewer::writePng(viewer::Input::file(line.argument(0)), viewer::Output::file(line.argument(1)),
                         html.empty() ? nullptr : &pageOutput, options, page);
    return viewertool::report("cgm2png", c);
}
