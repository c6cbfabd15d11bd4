// The driver's output calls over the translation list's PLX functions.

#include "OutputSeam.h"

#include "output/Plx.h"

namespace driver::output {

long Initialize(MapContext** context)
{
    return PLXInitialize(context);
}

void SetFrameColors(MapContext* context, mdf::Rgb frame, mdf::Rgb border)
{
    const unsigned char frameBytes[3] = {frame.red, frame.green, frame.blue};
    const unsigned char borderBytes[3] = {border.red, border.green, border.blue};
    PLXSetFrameColors(context, frameBytes, borderBytes);
}

void InsertedRange(MapContext* context, double range[4])
{
    // All zero while nothing has been inserted.
    PLXGetExtent(context, &range[0], &range[1], &range[2], &range[3]);
}

int Branding(MapContext* context, const std::string& text)
{
    return PLXBranding(context, text.c_str(), 0);
}

int SetSiteAddress(MapContext* context, const std::string& address)
{
    return PLXSetSiteAddress(context, address.c_str());
}

void SetEncoding(MapContext* context, int encoding)
{
    PLXSetEncoding(context, encoding);
}

int WriteCGM(MapContext* context, const std::string& outputFile, Point3 low, Point3 high,
             const std::string& backgroundColor, const std::string& colorTableFile)
{
    const PLXPoint extent[2] = {{low.x, low.y, low.z}, {high.x, high.y, high.z}};
    return PLXWriteCGM(context, outputFile.c_str(), extent, backgroundColor.c_str(), colorTableFile.c_str());
}

double Scale(MapContext* context)
{
    return PLXGetScale(context);
}

std::string ErrorText(MapContext* context)
{
    const char* text = PLXGetErrorText(context);
    return text ? text : "";
}

void Terminate(MapContext* context)
{
    PLXTerminate(context);
}

} // namespace driver::output
