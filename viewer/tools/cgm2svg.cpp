// cgm2svg: a map picture as one standalone SVG with clickable hotspots.
// Usage: cgm2svg [--width N] [--hit-width PX] MAP.cgm OUT.svg
#include <cstdio>

#include "CommandLine.h"
#include "viewer/Convert.h"

int main(int argc, char** argv)
{
    viewertool::CommandLine line(argc, argv, "cgm2svg [--width N] [--hit-width PX] MAP.cgm OUT.svg");
    viewer::SvgOptions options;
    line.option("--width", options.width);
    line.option("--hit-width", options.hitWidth);
    if (!line.finish(2)) return line.usage();
    const viewer::Conversion c = viewer::writeSvg(viewer::Input::file(line.argument(0)),
                                                  viewer::Output::file(line.argument(1)), options);
    return viewertool::report("cgm2svg", c);
}
