// The driver's calls into the output side (translation list, composition,
// CGM writing), in run order. OutputPlx.cpp implements them over the PLX
// functions of gen_output.
#pragma once

#include <string>

#include "driver/RunOptions.h"
#include "mdf/MapDefinition.h"

namespace driver::output {

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// PLXInitialize: 0, or the error number.
long Initialize(MapContext** context);
// Frame and border colours of the map (from the MDF's map section).
void SetFrameColors(MapContext* context, mdf::Rgb frame, mdf::Rgb border);
// The range of everything inserted so far: x low, y low, x high, y high.
void InsertedRange(MapContext* context, double range[4]);
// PLXBranding, PLXSetSiteAddress.
int Branding(MapContext* context, const std::string& text);
int SetSiteAddress(MapContext* context, const std::string& address);
void SetEncoding(MapContext* context, int encoding);
// PLXWriteCGM: 0, or non-zero with the message in ErrorText.
int WriteCGM(MapContext* context, const std::string& outputFile, Point3 low, Point3 high,
             const std::string& backgroundColor, const std::string& colorTableFile);
// The scale PLXWriteCGM computed (master units per picture unit).
double Scale(MapContext* context);
// PLXGetErrorText.
std::string ErrorText(MapContext* context);
// PLXTerminate.
void Terminate(MapContext* context);

} // namespace driver::output
