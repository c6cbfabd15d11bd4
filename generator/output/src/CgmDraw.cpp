// CgmDraw.cpp: drawing one entry: polylines, polygons, ellipses, text and
// symbols made of glyph strokes.
#include <cmath>
#include <memory>
#include <new>
#include <cstring>

#include "CgmOut.h"

namespace output {

namespace {

// Turns one list entry into CGM elements. CGMOutEntry chooses the drawing function by geometry
// kind; that function first brings the attributes up to date, since they apply to the elements
// after them, then maps the geometry from master units to VDC and passes it to RTG. Centre, scale
// and VDC extent are read from the context, so they must be fixed before the first entry is drawn.
// A non-zero result means the entry was not completed. TrackAttributes works out the attributes an
// entry would leave behind without writing anything.
constexpr int kFixedPoints = 200;
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Points in VDC: a fixed buffer for up to 200, a temporary array beyond.
// The fixed buffer is raw storage: each point is made where it is set, so a
// call does not first clear 200 points it will not use.
class VdcPoints {
public:
    // Call before Set and List. 200 points still fit the fixed buffer, 201 go to the heap; false
    // means that allocation failed, and the object must then not be filled.
    bool Reserve(int count)
    {
        count_ = count;
        if (count <= kFixedPoints) {
            points_ = reinterpret_cast<RtgPoint*>(fixed_);
            return true;
        }
        heap_.reset(new (std::nothrow) RtgPoint[count]);
        points_ = heap_.get();
        return points_ != nullptr;
    }
    // Does not check i, which must be below the reserved count. No destructor runs for points in
    // the fixed buffer.
    void Set(int i, const RtgPoint& point) { new (points_ + i) RtgPoint(point); }
    // Lends the storage without copying, so the list is good only while this object lives, and
    // only after every point up to the count has been set.
    RtgPointList List() const { return {count_, points_}; }

private:
    alignas(RtgPoint) unsigned char fixed_[kFixedPoints * sizeof(RtgPoint)];
    std::unique_ptr<RtgPoint[]> heap_;
    RtgPoint* points_ = nullptr;
    int count_ = 0;
};

RtgPoint Vdc(const MapContext* c, const Point2& p)
{
    return RtgIntPoint(VdcX(c, p.x), VdcY(c, p.y));
}

int OutPoints(MapContext* context, const EntryGeometry* g, bool polygon)
{
    VdcPoints points;
    if (!points.Reserve(g->count)) {
        SetMessage(context,
                   polygon ? "_CGMOutPolygon, insufficient memory" : "_CGMOutLine, insufficient memory");
        return PLX_ERR_NO_MEMORY;
    }
    // Unit points lie as x, y pairs of whole design units and are divided back to master units
    // here: with 1000 units per master unit, 12345 becomes 12.345. The context must still hold the
    // design units the points were inserted with.
    if (g->unitPoints) {
        const auto* units = static_cast<const std::int32_t*>(DataOf(g));
        const double d = context->designUnits;
        for (int i = 0; i < g->count; ++i)
            points.Set(i, RtgIntPoint(VdcX(context, units[2 * i] / d), VdcY(context, units[2 * i + 1] / d)));
    } else {
        const auto* stored = static_cast<const Point2*>(DataOf(g));
        for (int i = 0; i < g->count; ++i) points.Set(i, Vdc(context, stored[i]));
    }
    if (polygon)
        CGM_CALL(context, RTG_Polygon(points.List()), "RTG_Polygon");
    else
        CGM_CALL(context, RTG_Line(points.List()), "RTG_Line");
    return 0;
}

int CGMOutLine(MapContext* context, const EntryGeometry* g, const EntrySymbology& s)
{
    if (int rc = SetLineAttributes(context, s.lineType, WidthOfWeight(context, s.weight), s.colour))
        return rc;
    return OutPoints(context, g, false);
}

// Polygons and ellipses share the interior and edge attributes.
int SetAreaAttributes(MapContext* context, const EntrySymbology& s)
{
    // The entry's line type, weight and colour describe the edge here; only the fill colour
    // concerns the interior.
    return SetFillAttributes(context, s.filled != 0, s.fillColour, s.lineType,
                             WidthOfWeight(context, s.weight), s.colour);
}

int CGMOutPolygon(MapContext* context, const EntryGeometry* g, const EntrySymbology& s)
{
    if (int rc = SetAreaAttributes(context, s)) return rc;
    return OutPoints(context, g, true);
}

int CGMOutEllipse(MapContext* context, const EntryGeometry* g, const EntrySymbology& s)
{
    if (int rc = SetAreaAttributes(context, s)) return rc;
    // The centre and one end of each conjugate diameter define the ellipse, so a rotated one needs
    // no angle: mapping the three points is enough.
    CGM_CALL(context,
             RTG_Ellipse(Vdc(context, PlacedPoints(g)[0]), Vdc(context, PlacedPoints(g)[1]),
                         Vdc(context, PlacedPoints(g)[2])),
             "RTG_Ellipse");
    return 0;
}

int CGMOutText(MapContext* context, const EntryGeometry* g, const EntrySymbology& s)
{
    if (int rc = SetTextColour(context, s.colour)) return rc;
    // Master units divided by the scale, then converted to VDC. Text so small that its height
    // becomes 0 is skipped as a success, although its colour has already been written and
    // recorded.
    const std::int32_t height = ToVdc(s.size / context->scale);
    if (height == 0) return 0;
    const double a = s.angle * kDegrees;
    RtgTextAlignment align;
    align.horizontal = RTG_HALIGN_LEFT;
    align.vertical = RTG_VALIGN_BOTTOM;
    // The two vectors carry direction only; length 100 keeps it usable after the cut to whole
    // numbers. At 90 degrees up is (-100, 0) and base is (0, 100), so the text runs along the y
    // axis.
    const RtgPoint up = RtgIntPoint(static_cast<std::int32_t>(-100 * std::sin(a)),
                                    static_cast<std::int32_t>(100 * std::cos(a)));
    const RtgPoint base = RtgIntPoint(static_cast<std::int32_t>(100 * std::cos(a)),
                                      static_cast<std::int32_t>(100 * std::sin(a)));
    RtgText text;
    text.origin = Vdc(context, PlacedPoints(g)[0]);
    text.final = RTG_FINAL;
    text.text = TextOf(g);
    // The text writer reports no failure of its own: the result alone ends the
    // composition, and the message buffer keeps what it held.
    context->cgmCall = nullptr;
    // Runs left to right and stops at the first failure, so height, alignment, path and
    // orientation are in the file before the text they govern. They are not part of the attribute
    // record and are written again for each text.
    if (RTG_CharHeight(RtgInt(height)) != 0 || RTG_TextAlign(align) != 0 ||
        RTG_TextPath(RTG_PATH_RIGHT) != 0 || RTG_CharOrient(up, base) != 0 || RTG_Text(text) != 0)
        return 1;
    return 0;
}

// Draws the glyph as separate lines and polygons, not as a text element. The text colour is still
// set first, because strokes without a colour take theirs from that record.
int CGMOutSymbol(MapContext* context, const EntryGeometry* g, const EntrySymbology& s)
{
    if (int rc = SetTextColour(context, s.colour)) return rc;
    if (!s.font) {
        SetMessage(context, "No Resource Id Specified");
        return 1;
    }
    const resources::Glyph* glyph = context->fonts.GetGlyph(s.font, s.glyphCode);
    // A glyph the font cannot supply ends the composition; the font layer
    // keeps its own text, the message buffer is left as it is.
    if (!glyph) return 1;
    // A font without height gives no scale for its glyphs; nothing to draw.
    if (glyph->height == 0) return 0;
    const double H = glyph->height;
    // Scale from glyph units to the map: size 10, glyph height 20 and map scale 100 give 10 / (20
    // * 100) = 0.005 for each glyph unit.
    const double k = s.size / (H * context->scale);
    const double a = s.angle * kDegrees;
    double ax = PlacedPoints(g)[0].x, ay = PlacedPoints(g)[0].y;
    // Moves the anchor back by the middle of the glyph's box, in master units: for size 10, height
    // 20 and a box from x 0 to 16, the middle is at 8 glyph units, so ax drops by 4. A symbol
    // placed by origin skips this.
    if (!g->byOrigin) {
        ax -= s.size * (glyph->xmin + glyph->xmax) / (2 * H);
        ay -= s.size * (glyph->ymin + glyph->ymax) / (2 * H);
    }
    const double x0 = (ax - context->centreX) / context->scale;
    const double y0 = (ay - context->centreY) / context->scale;
    const double kc = k * std::cos(a), ks = k * std::sin(a);

    std::uint8_t own[3];
    std::memcpy(own, context->attributes.textColour, 3);
    for (const resources::GlyphStroke& stroke : glyph->strokes) {
        if (stroke.kind != resources::kStrokeOpenLine && stroke.kind != resources::kStrokeFilledPolygon)
            continue;
        if (stroke.points.empty()) continue; // nothing to draw, and no element without points
        std::uint8_t colour[3];
        // 0 stands for the symbol's own colour; other numbers count from 1, so colour 3 reads
        // entries[2].
        if (stroke.colour == 0) {
            std::memcpy(colour, own, 3);
        } else if (s.colourTable) {
            std::memcpy(colour, s.colourTable->entries[stroke.colour - 1], 3);
        } else {
            // Without a colour table on the entry, the built-in table is loaded into a local
            // array.
            std::uint8_t entries[256][3];
            resources::LoadDefaultColorTable(entries);
            std::memcpy(colour, entries[stroke.colour - 1], 3);
        }
        const int count = static_cast<int>(stroke.points.size());
        VdcPoints points;
        if (!points.Reserve(count)) {
            SetMessage(context, "_CGMOutSymbol, insufficient memory");
            return PLX_ERR_NO_MEMORY;
        }
        for (int i = 0; i < count; ++i) {
            const double gx = stroke.points[i].x, gy = stroke.points[i].y;
            // Rotates and scales about the glyph's origin, then shifts to the anchor: at 90
            // degrees a point on the glyph's x axis lands on the y axis through (x0, y0).
            points.Set(i, RtgIntPoint(ToVdc(x0 + kc * gx - ks * gy), ToVdc(y0 + ks * gx + kc * gy)));
        }
        if (stroke.kind == resources::kStrokeOpenLine) {
            // Strokes use line type 1 and width 0 whatever the entry's weight and style. Going
            // through the Set... functions keeps the record right for the next entry.
            if (int rc = SetLineAttributes(context, 1, 0, colour)) return rc;
            CGM_CALL(context, RTG_Line(points.List()), "RTG_Line");
        } else {
            // The edge takes the fill's colour, so no outline of another colour shows around the
            // shape.
            if (int rc = SetFillAttributes(context, true, colour, 1, 0, colour)) return rc;
            CGM_CALL(context, RTG_Polygon(points.List()), "RTG_Polygon");
        }
    }
    return 0;
}

} // namespace

int CGMOutEntry(MapContext* context, const EntryGeometry* g, const EntrySymbology& s)
{
    switch (KindOf(g)) {
    case GeometryKind::Polyline:
        return CGMOutLine(context, g, s);
    case GeometryKind::Polygon:
        return CGMOutPolygon(context, g, s);
    case GeometryKind::Ellipse:
        return CGMOutEllipse(context, g, s);
    case GeometryKind::Text:
        return CGMOutText(context, g, s);
    case GeometryKind::Symbol:
        return CGMOutSymbol(context, g, s);
    // An unknown kind draws nothing and counts as success; TrackAttributes likewise leaves the
    // state as it is and returns true.
    default:
        return 0;
    }
}

// Must be changed together with SetLineAttributes, SetFillAttributes and the functions calling
// them. False means the state was not worked out and is untouched: a symbol's final line and fill
// attributes depend on its glyph's strokes, which are not looked up here, and text is refused as
// well.
bool TrackAttributes(const MapContext* context, AttributeState& state, const EntryGeometry* geometry,
                     const EntrySymbology& symbology)
{
    // As SetLineAttributes and SetFillAttributes leave it, whatever it was.
    switch (KindOf(geometry)) {
    case GeometryKind::Polyline:
        state.lineType = symbology.lineType;
        state.lineWidth = WidthOfWeight(context, symbology.weight);
        std::memcpy(state.lineColour, symbology.colour, 3);
        return true;
    case GeometryKind::Polygon:
    case GeometryKind::Ellipse:
        state.interiorStyle = symbology.filled != 0 ? RTG_INTSTYLE_SOLID : RTG_INTSTYLE_EMPTY;
        if (symbology.filled != 0) std::memcpy(state.fillColour, symbology.fillColour, 3);
        state.edgeVisible = RTG_ON;
        state.edgeType = symbology.lineType;
        state.edgeWidth = WidthOfWeight(context, symbology.weight);
        std::memcpy(state.edgeColour, symbology.colour, 3);
        return true;
    case GeometryKind::Text:
    case GeometryKind::Symbol:
        return false;
    default:
        return true;
    }
}

} // namespace output
