// CgmOut.h: per-entry CGM output of the composition (private to gen_output).
//
// Every routine returns 0 or a failure code; a failing library call leaves
// "<call> failed: <code>\n" in the message buffer.
#pragma once

#include "MapContext.h"
#include "cgm/Rtg.h"

namespace output {

// Message for a failed library call, then result 1.
int CgmCallFailed(MapContext* context, const char* call);

// Runs one library call; on failure sets its message and returns from the
// calling function with 1. The call's name is left in the context first, for
// a write of the library's writer thread that fails later.
#define CGM_CALL(context, call, name)                                                                        \
    do {                                                                                                     \
        (context)->cgmCall = name;                                                                           \
        if ((call) != 0) return CgmCallFailed(context, name);                                                \
    } while (0)

// Design-file coordinate to VDC, truncated toward zero. The extent keeps
// every drawn entry inside -32000..32000; a hotspot inserted before the first
// display entry can lie outside it (the extent restarted after it), and is
// held to the 16-bit VDC range instead of wrapping around.
inline std::int32_t ToVdc(double v)
{
    if (!(v > -32767.0)) return -32767; // also NaN
    if (v > 32767.0) return 32767;
    return static_cast<std::int32_t>(v);
}
inline std::int32_t VdcX(const MapContext* c, double x)
{
    return ToVdc((x - c->centreX) / c->scale);
}
inline std::int32_t VdcY(const MapContext* c, double y)
{
    return ToVdc((y - c->centreY) / c->scale);
}

RtgColor DirectColor(const std::uint8_t rgb[3]);

// Line and edge width of a weight: trunc(max(w, h) * weight * 0.002).
long WidthOfWeight(const MapContext* context, int weight);

// The attribute reset at the start of every picture body.
int ResetAttributes(MapContext* context);
// The attribute state ResetAttributes leaves.
AttributeState AttributesAfterReset();

// Attribute elements, each written only when it differs from the
// AttributeState (which is then updated).
int SetLineAttributes(MapContext* context, int lineType, long width, const std::uint8_t rgb[3]);
int SetFillAttributes(MapContext* context, bool filled, const std::uint8_t fill[3], int edgeType, long width,
                      const std::uint8_t edge[3]);
int SetTextColour(MapContext* context, const std::uint8_t rgb[3]);

// Draws one entry's geometry with the given symbology (CGMOutLine,
// CGMOutPolygon, CGMOutEllipse, CGMOutText or CGMOutSymbol by its kind).
int CGMOutEntry(MapContext* context, const EntryGeometry* geometry, const EntrySymbology& symbology);

// The attribute state CGMOutEntry leaves after drawing a line, polygon or
// ellipse (and after an entry that draws nothing) from `state`; false, and
// `state` as it was, for texts and symbols, whose glyphs set more.
bool TrackAttributes(const MapContext* context, AttributeState& state, const EntryGeometry* geometry,
                     const EntrySymbology& symbology);

} // namespace output
