// cgm2pdf: a map picture as a vector PDF page with a link per hotspot.
// Usage: cgm2pdf [--width-mm N] MAP.cgm OUT.pdf
#include "CommandLine.h"
#include "viewer/Convert.h"

int main(int argc, char** argv)
{
    viewertool::CommandLine line(argc, argv, "cgm2pdf [--width-mm N] MAP.cgm OUT.pdf");
    viewer::PdfOptions options;
    line.option("--width-mm", options.widthMillimetres);
    if (!line.finish(2)) return line.usage();
    const viewer::Conversion c = viewer::writePdf(viewer::Input::file(line.argument(0)),
                                                  viewer::Output::file(line.argument(1)), options);
    return viewertool::report("cgm2pdf", c);
}
