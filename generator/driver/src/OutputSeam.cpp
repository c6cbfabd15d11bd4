// Stand-in for the output library until its PLX functions are available:
// it keeps the run's output settings in a context of its own and refuses
// to write a picture ("not available"), so no run claims a map it did not
// make. Replace the bodies with the PLX calls when the library is linked.

#include "OutputSeam.h"

#include <new>

struct MapContext {
    mdf::Rgb frame;
    mdf::Rgb border;
    std::string branding;
    std::string siteAddress;
    int encoding = driver::kBinaryCgm;
    std::string message;
};

namespace driver::output {

long Initialize(MapContext** context)
{
    *context = new (std::nothrow) MapContext;
    return *context == nullptr ? 10 : 0;
}

void SetFrameColors(MapContext* context, mdf::Rgb frame, mdf::Rgb border)
{
    context->frame = frame;
    context->border = border;
}

void InsertedRange(MapContext*, double range[4])
{
    // Nothing is ever inserted into this stand-in.
    range[0] = range[1] = range[2] = range[3] = 0.0;
}

int Branding(MapContext* context, const std::string& text)
{
    context->branding = text;
    return 0;
}

int SetSiteAddress(MapContext* context, const std::string& address)
{
    context->siteAddress = address;
    return 0;
}

void SetEncoding(MapContext* context, int encoding)
{
    context->encoding = encoding;
}

int WriteCGM(MapContext* context, const std::string&, Point3, Point3, const std::string&, const std::string&)
{
    context->message = "CGM output is not available in this build";
    return 1;
}

double Scale(MapContext*)
{
    return 0.0;
}

std::string ErrorText(MapContext* context)
{
    return context->message;
}

void Terminate(MapContext* context)
{
    delete context;
}

}  // namespace driver::output
