// CgmAttributes.cpp: attribute elements written only when they change.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CgmOut.h"

namespace output {

// Writes CGM attribute elements through the RTG calls and remembers in context->attributes what
// the picture currently has, so that an element goes out only when its value changes.
// ResetAttributes writes a known starting set and makes the record match it; the Set... functions
// then compare, write and record, in that order. Drawing code must therefore change these
// attributes through these functions, or the record and the file drift apart and a needed element
// is left out. A failing RTG call leaves its name and error number in the message buffer and gives
// 1.
int CgmCallFailed(MapContext* context, const char* call)
{
    SetMessage(context, "%s failed: %d\n", call, RTG_GetError());
    return 1;
}

RtgColor DirectColor(const std::uint8_t rgb[3])
{
    RtgColor c;
    c.direct = 1;
    c.value[0] = rgb[0];
    c.value[1] = rgb[1];
    c.value[2] = rgb[2];
    return c;
}

// Each weight step is 0.2 percent of the longer side of the map's VDC extent, cut to a whole
// number: with a longer side of 32767, weight 3 gives 196.602, so 196. Weight 0 gives width 0. The
// VDC extent must be fixed before this is called.
long WidthOfWeight(const MapContext* context, int weight)
{
    const long w = static_cast<long>(context->vdcX2) - context->vdcX1;
    const long h = static_cast<long>(context->vdcY2) - context->vdcY1;
    return static_cast<long>(std::trunc(static_cast<double>(std::max(w, h)) * weight * 0.002));
}

namespace {
bool Same(const std::uint8_t a[3], const std::uint8_t b[3])
{
    return std::memcmp(a, b, 3) == 0;
}
} // namespace

int ResetAttributes(MapContext* context)
{
    static const std::uint8_t kBlack[3] = {0, 0, 0};
    const RtgColor black = DirectColor(kBlack);
    CGM_CALL(context, RTG_TextPrec(RTG_TEXTPREC_STROKE), "RTG_TextPrec");
    // Modes go out before the values they govern: absolute mode makes the widths of 100 below VDC
    // lengths, and direct colour mode makes the colours RGB triples.
    CGM_CALL(context, RTG_LineWidthMode(RTG_MODE_ABSOLUTE), "RTG_LineWidthMode");
    CGM_CALL(context, RTG_EdgeWidthMode(RTG_MODE_ABSOLUTE), "RTG_EdgeWidthMode");
    CGM_CALL(context, RTG_MarkerSizeMode(RTG_MODE_ABSOLUTE), "RTG_MarkerSizeMode");
    CGM_CALL(context, RTG_ColorMode(RTG_COLOR_DIRECT), "RTG_ColorMode");
    CGM_CALL(context, RTG_InteriorStyle(RTG_INTSTYLE_SOLID), "RTG_InteriorStyle");
    CGM_CALL(context, RTG_EdgeVisible(RTG_ON), "RTG_EdgeVisible");
    CGM_CALL(context, RTG_EdgeType(1), "RTG_EdgeType");
    CGM_CALL(context, RTG_LineType(1), "RTG_LineType");
    CGM_CALL(context, RTG_EdgeWidth(RtgInt(100)), "RTG_EdgeWidth");
    CGM_CALL(context, RTG_LineWidth(RtgInt(100)), "RTG_LineWidth");
    CGM_CALL(context, RTG_FillColor(black), "RTG_FillColor");
    CGM_CALL(context, RTG_EdgeColor(black), "RTG_EdgeColor");
    CGM_CALL(context, RTG_LineColor(black), "RTG_LineColor");
    CGM_CALL(context, RTG_TextColor(black), "RTG_TextColor");
    // Replaced only once every call has succeeded. The values must stay equal to those written
    // above.
    context->attributes = AttributesAfterReset();
    return 0;
}

// Sets no colours, so AttributeState's own initial colours have to be the black that
// ResetAttributes writes.
AttributeState AttributesAfterReset()
{
    AttributeState s;
    s.interiorStyle = RTG_INTSTYLE_SOLID;
    s.edgeVisible = RTG_ON;
    s.edgeType = 1;
    s.lineType = 1;
    s.edgeWidth = 100;
    s.lineWidth = 100;
    return s;
}

// A second line of the same type, width and colour writes no attribute at all. Each field is
// recorded after its call, so a failed call leaves the old value on record.
int SetLineAttributes(MapContext* context, int lineType, long width, const std::uint8_t rgb[3])
{
    AttributeState& s = context->attributes;
    if (s.lineType != lineType) {
        CGM_CALL(context, RTG_LineType(lineType), "RTG_LineType");
        s.lineType = lineType;
    }
    if (s.lineWidth != width) {
        CGM_CALL(context, RTG_LineWidth(RtgInt(static_cast<std::int32_t>(width))), "RTG_LineWidth");
        s.lineWidth = width;
    }
    if (!Same(s.lineColour, rgb)) {
        CGM_CALL(context, RTG_LineColor(DirectColor(rgb)), "RTG_LineColor");
        std::memcpy(s.lineColour, rgb, 3);
    }
    return 0;
}

int SetFillAttributes(MapContext* context, bool filled, const std::uint8_t fill[3], int edgeType, long width,
                      const std::uint8_t edge[3])
{
    AttributeState& s = context->attributes;
    const int style = filled ? RTG_INTSTYLE_SOLID : RTG_INTSTYLE_EMPTY;
    if (s.interiorStyle != style) {
        CGM_CALL(context, RTG_InteriorStyle(style), "RTG_InteriorStyle");
        s.interiorStyle = style;
    }
    // An unfilled shape leaves the fill colour alone, in the file and in the record: red filled,
    // unfilled, red filled changes the interior style twice but writes red once. TrackAttributes
    // in CgmDraw.cpp follows the same rule.
    if (filled && !Same(s.fillColour, fill)) {
        CGM_CALL(context, RTG_FillColor(DirectColor(fill)), "RTG_FillColor");
        std::memcpy(s.fillColour, fill, 3);
    }
    // Weights are never negative, so the edge is always visible.
    if (s.edgeVisible != RTG_ON) {
        CGM_CALL(context, RTG_EdgeVisible(RTG_ON), "RTG_EdgeVisible");
        s.edgeVisible = RTG_ON;
    }
    if (s.edgeType != edgeType) {
        CGM_CALL(context, RTG_EdgeType(edgeType), "RTG_EdgeType");
        s.edgeType = edgeType;
    }
    if (s.edgeWidth != width) {
        CGM_CALL(context, RTG_EdgeWidth(RtgInt(static_cast<std::int32_t>(width))), "RTG_EdgeWidth");
        s.edgeWidth = width;
    }
    if (!Same(s.edgeColour, edge)) {
        CGM_CALL(context, RTG_EdgeColor(DirectColor(edge)), "RTG_EdgeColor");
        std::memcpy(s.edgeColour, edge, 3);
    }
    return 0;
}

// CGMOutSymbol also reads the colour recorded here, for strokes that carry none of their own.
int SetTextColour(MapContext* context, const std::uint8_t rgb[3])
{
    AttributeState& s = context->attributes;
    if (!Same(s.textColour, rgb)) {
        CGM_CALL(context, RTG_TextColor(DirectColor(rgb)), "RTG_TextColor");
        std::memcpy(s.textColour, rgb, 3);
    }
    return 0;
}

} // namespace output
