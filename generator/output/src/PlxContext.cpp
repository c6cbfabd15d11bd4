// PlxContext.cpp: creating and releasing the MapContext, map decoration, and
// PLXWriteCGM.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Extent.h"
#include "MapContext.h"

// The PLX functions are the library's interface, outside any namespace; the
// parts of the context they work on are gen_output's own.
using namespace output;

// Creates and frees the map context that every other call here works on, keeps run settings in it,
// and turns the collected map into a picture at the end. Design units and groups are read while
// elements are inserted, so they have to be set before the insertions they apply to. PLXWriteCGM
// comes last: it derives centre, scale and VDC corners from the extent the inserters have grown,
// then hands the context to ComposeMap. Refused input leaves its reason in the context's one
// message buffer, which the next message overwrites.
void output::SetMessage(MapContext* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // A message longer than the buffer is cut, but still ends in a terminator.
    std::vsnprintf(context->message, sizeof context->message, format, args);
    va_end(args);
}

int PLXInitialize(MapContext** context)
{
    if (!context) return 1;
    *context = new (std::nothrow) MapContext;
    return *context ? 0 : 1;
}

int PLXTerminate(MapContext* context)
{
    delete context;
    return 0;
}

// The text returned lies inside the context, so it changes with the next message and dies with
// PLXTerminate.
const char* PLXGetErrorText(MapContext* context)
{
    if (!context) return "";
    // A segment's message may still be the run's from before the segment.
    if (SegmentState* segment = context->segment.get();
        segment && std::strcmp(context->message, segment->startMessage) == 0)
        segment->startMessageRead = true;
    return context->message;
}

int PLXSetDesignUnits(MapContext* context, double unitsPerMasterUnit)
{
    // Zero, negative and NaN all become 0, which makes the inserters keep points as doubles and
    // refuse points given in whole design units.
    context->designUnits = unitsPerMasterUnit > 0 ? unitsPerMasterUnit : 0;
    return 0;
}

int PLXBeginGroup(MapContext* context)
{
    // Group 0 means no group is open. A begin inside an open group keeps that group's number, so
    // groups do not nest and a single PLXEndGroup closes it.
    if (CurrentGroup(context) == 0) SetGroup(context, ++context->groupCounter);
    return 0;
}

int PLXEndGroup(MapContext* context)
{
    SetGroup(context, 0);
    SetGroupSize(context, -1.0);
    return 0;
}

int PLXBranding(MapContext* context, const char* text, int /*unused*/)
{
    // Null keeps the branding set before, while an empty text clears it.
    if (!text) return 0;
    if (std::strlen(text) > kBrandingMax) {
        SetMessage(context, "PLXBranding Specified Branding Text exceeds limit of %d characters",
                   static_cast<int>(kBrandingMax));
        return PLX_ERR_BRANDING_TOO_LONG;
    }
    std::snprintf(context->branding, sizeof context->branding, "%s", text);
    return 0;
}

int PLXSetSiteAddress(MapContext* context, const char* text)
{
    if (!text) text = "";
    // The terminator needs one place, so the longest address accepted is kNameSize - 1 characters.
    if (std::strlen(text) >= kNameSize) {
        // A cut address would name another site in the picture name; refuse it.
        SetMessage(context, "PLXSetSiteAddress Specified Site Address exceeds limit of %d characters",
                   static_cast<int>(kNameSize - 1));
        return 1;
    }
    std::snprintf(context->siteAddress, sizeof context->siteAddress, "%s", text);
    return 0;
}

int PLXSetFrameColors(MapContext* context, const unsigned char frame[3], const unsigned char border[3])
{
    if (frame) std::memcpy(context->frame, frame, 3);
    if (border) std::memcpy(context->border, border, 3);
    return 0;
}

bool PLXColorTableNeeded(MapContext* context, const char* name)
{
    return name && *name && std::strcmp(name, resources::kDefaultColorTableName) != 0 &&
           !context->colourTables.Find(name);
}

int PLXPrepareColorTable(MapContext* context, const char* name, const resources::ColorTableSearch& search)
{
    context->colourTables.Prepare(name, search);
    return 0;
}

int PLXSetThreads(MapContext* context, unsigned threads)
{
    context->threads = threads > 0 ? threads : 1;
    return 0;
}

int PLXSetEncoding(MapContext* context, int encoding)
{
    // Checked before the value is narrowed to eight bits, where 256, for instance, would turn into
    // 0.
    if (encoding != PLX_ENCODING_BINARY && encoding != PLX_ENCODING_CLEAR_TEXT) {
        SetMessage(context, "PLXSetEncoding Unknown CGM encoding %d", encoding);
        return 1;
    }
    context->encoding = static_cast<std::uint8_t>(encoding);
    return 0;
}

int PLXGetExtent(MapContext* context, double* xmin, double* ymin, double* xmax, double* ymax)
{
    *xmin = context->xmin;
    *ymin = context->ymin;
    *xmax = context->xmax;
    *ymax = context->ymax;
    // The four values are written even when no extent has been set; only the result of 1 tells the
    // caller not to use them.
    return context->extentSet ? 0 : 1;
}

double PLXGetScale(MapContext* context)
{
    return context->scale;
}

int PLXGetCentre(MapContext* context, double* x, double* y)
{
    *x = context->centreX;
    *y = context->centreY;
    return 0;
}

int PLXGetEntryCounts(MapContext* context, long* displayCount, long* hotspotCount)
{
    if (displayCount) *displayCount = static_cast<long>(context->displays.Count());
    if (hotspotCount) *hotspotCount = static_cast<long>(context->hotspots.Count());
    return 0;
}

int PLXWriteCGM(MapContext* context, const char* outputFile, const PLXPoint extent[2],
                const char* backgroundColour, const char* colourTable)
{
    // The background changes only when both the colour and its table are given.
    if (backgroundColour && *backgroundColour && colourTable && *colourTable) {
        if (resources::ResolveColor(context->colourTables, context->message, sizeof context->message,
                                    context->background, nullptr, backgroundColour, colourTable))
            return 1;
    }
    const Point2 corners[2] = {{extent[0].x, extent[0].y}, {extent[1].x, extent[1].y}};
    GrowExtent(context, corners, 2);

    context->centreX = (extent[0].x + extent[1].x) / 2;
    context->centreY = (extent[0].y + extent[1].y) / 2;
    const double cx = context->centreX, cy = context->centreY;
    // Twice the distance to the farther side, so the box stays centred on the requested extent yet
    // reaches every element. With corners at 0 and 100 and an element at -20, the centre is 50 and
    // the width 2 * max(70, 50) = 140.
    const double width = 2 * std::max(cx - context->xmin, context->xmax - cx);
    const double height = 2 * std::max(cy - context->ymin, context->ymax - cy);
    // The factor is 1/64000, so the farthest coordinate lands about 32000 VDC units from the
    // centre. A width of 140 gives a scale of 0.0021875, and -20 becomes -70 / 0.0021875 = -32000.
    context->scale = std::max(width, height) * 0.000015625;
    // A map of a single point has no size; one design unit per VDC unit keeps
    // the coordinate conversion finite.
    if (!(context->scale > 0)) context->scale = 1.0;

    // Truncation goes toward zero, so corners equally far from the centre stay symmetric: 0 and
    // 100 become -22857 and 22857.
    auto toVdc = [&](double v, double c) {
        return static_cast<std::int32_t>(std::trunc((v - c) / context->scale));
    };
    context->vdcX1 = toVdc(extent[0].x, cx);
    context->vdcY1 = toVdc(extent[0].y, cy);
    context->vdcX2 = toVdc(extent[1].x, cx);
    context->vdcY2 = toVdc(extent[1].y, cy);

    // Tested after the centre and scale are stored, so PLXGetCentre and PLXGetScale give the new
    // values even when the name is refused.
    if (!outputFile || std::strlen(outputFile) >= kNameSize) {
        SetMessage(context, "Output file name missing or longer than %d characters",
                   static_cast<int>(kNameSize - 1));
        return 1;
    }
    std::snprintf(context->outputFile, sizeof context->outputFile, "%s", outputFile);
    return ComposeMap(context);
}
