// Element converters: decoded geometry to master units, then the inserters.
#include "InsertVTF.h"

#include "output/ListSegment.h"
#include "output/Plx.h"
#include "resources/FontMap.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <vector>

namespace elements {

namespace {

// Draws decoded elements by turning each one's geometry into points and handing them, with the
// texts of the draw and hotspot sides, to a PLXInsert call. Lines, line strings and shapes go in
// as whole design units when the divisor is positive; the other kinds are divided into master
// units first. Each converter returns 0 for success: Checked reports a failed insert, while
// failures before the insert set the error text. Complex shapes also read their components from
// the element stream and so move its position.
const char* Text(const std::string& text)
{
    return text.c_str();
}

const char* Text(const std::optional<std::string>& text)
{
    // Null tells a text that is not given apart from one that is given but empty.
    return text ? text->c_str() : nullptr;
}

// The hotspot side's text, or the draw side's very text when the two are
// equal: a translation list handed the same texts for both sides of an
// element resolves them once.
const char* HotText(const std::string& hot, const std::string& draw)
{
    // Equal contents are not enough for the sharing; it is the same pointer that has to go out for
    // both sides.
    return hot == draw ? draw.c_str() : hot.c_str();
}

const char* HotText(const std::optional<std::string>& hot, const std::optional<std::string>& draw)
{
    // A hotspot side without the text stays null even when the draw side has one; nothing is
    // inherited.
    if (!hot) return nullptr;
    return draw && *hot == *draw ? draw->c_str() : hot->c_str();
}

// Empty texts stand for a side that is not given.
const mdf::DisplayAttributes& SideOrEmpty(const mdf::DisplayAttributes* side)
{
    // Static, because callers pass on pointers into its texts after this function has returned.
    static const mdf::DisplayAttributes empty;
    return side ? *side : empty;
}

int OverlayOf(const TranslationSides& sides)
{
    // The draw side's number wins when both sides are present, as one insert call carries a single
    // overlay number.
    return sides.draw ? sides.draw->overlayNumber : sides.hotspot ? sides.hotspot->overlayNumber : 0;
}

void SetError(const TranslationSettings& settings, const char* text)
{
    if (settings.errorText) *settings.errorText = text;
}

// Reports a failed insertion with the context's message and passes on its result.
int Checked(const TranslationSettings& settings, int result, const char* message)
{
    // The report line is optional, but the result goes back to the caller either way.
    if (result != 0 && settings.report) settings.report->Line(message, PLXGetErrorText(settings.context));
    return result;
}

// The double divisor keeps fractions of a master unit: 2500 at 1000 units per master unit gives
// 2.5.
PLXPoint ToMaster(const IntPoint3& p, double uors)
{
    return {p.x / uors, p.y / uors, p.z / uors};
}

PLXPoint ToMaster(const Point3& p, double uors)
{
    return {p.x / uors, p.y / uors, p.z / uors};
}

// The vertices a line string, curve or conic element draws, as indices
// [first, last): curves lose their first and last two vertices (end
// conditions of the curve) when they have more than four.
struct VertexSpan {
    int first;
    int last;
};

VertexSpan DrawnSpan(const DecodedElement& element)
{
    // A curve of 7 vertices gives {2, 5}, so vertices 2, 3 and 4 are drawn; one of 4 is drawn
    // whole.
    if (element.type == DGNT_CURVE && element.vertexCount > 4) return {2, element.vertexCount - 2};
    return {0, element.vertexCount};
}

// The drawn vertices in master units; a single vertex is drawn as two equal
// points. Returns the number written to `out` (which has room for
// kMaxVertices + 1 points).
int DrawnVertices(const DecodedElement& element, double uors, PLXPoint* out)
{
    const VertexSpan span = DrawnSpan(element);
    int count = 0;
    for (int i = span.first; i < span.last; ++i) out[count++] = ToMaster(element.points[i], uors);
    if (element.vertexCount == 1) out[count++] = out[0];
    return count;
}

// The drawn vertices in whole design units, as DrawnVertices takes them.
int DrawnUnitVertices(const DecodedElement& element, PLXUnitPoint* out)
{
    const VertexSpan span = DrawnSpan(element);
    int count = 0;
    // Only x and y are carried over, so the height of a 3D element is dropped on this path.
    for (int i = span.first; i < span.last; ++i) out[count++] = {element.points[i].x, element.points[i].y};
    if (element.vertexCount == 1) out[count++] = out[0];
    return count;
}

// Whether the list can take an element's design units as they are: the
// design units per master unit set for it are the divisor (TranslateElement
// sets them, and keeps 0 for a divisor that is not positive).
bool TakesDesignUnits(const TranslationSettings& settings)
{
    return settings.uorsPerMasterUnit > 0;
}

// Points in master units (PLXPoint) or in design units (PLXUnitPoint).
template <class Point>
int InsertPolyline(const TranslationSides& sides, const Point* points, int count)
{
    const TranslationSettings& s = sides.settings;
    const mdf::DisplayAttributes& d = SideOrEmpty(sides.draw);
    const mdf::DisplayAttributes& h = SideOrEmpty(sides.hotspot);
    // Picks the inserter for the point type at compile time. The branch not taken is discarded,
    // which leaves the lambda one return type although the two inserters take different point
    // types.
    constexpr auto insert = [] {
        if constexpr (std::is_same_v<Point, PLXUnitPoint>)
            return PLXInsertPolylineUnits;
        else
            return PLXInsertPolyline;
    }();
    // The two flags tell which sides are drawn; a missing side still fills its arguments, from the
    // empty attributes. Draw texts come first, then the hotspot ones through HotText so that equal
    // texts share a pointer.
    return insert(s.context, points, count, sides.draw != nullptr, sides.hotspot != nullptr, Text(d.weight),
                  0, Text(d.style), 0, Text(d.color), Text(d.colorMap), sides.url,
                  HotText(h.weight, d.weight), 0, HotText(h.style, d.style), 0, HotText(h.color, d.color),
                  HotText(h.colorMap, d.colorMap), OverlayOf(sides));
}

template <class Point>
int InsertPolygon(const TranslationSides& sides, const Point* points, int count)
{
    const TranslationSettings& s = sides.settings;
    const mdf::DisplayAttributes& d = SideOrEmpty(sides.draw);
    const mdf::DisplayAttributes& h = SideOrEmpty(sides.hotspot);
    constexpr auto insert = [] {
        if constexpr (std::is_same_v<Point, PLXUnitPoint>)
            return PLXInsertPolygonUnits;
        else
            return PLXInsertPolygon;
    }();
    // Same order of arguments as in InsertPolyline, with a fill colour added before the colour map
    // on each side.
    return insert(s.context, points, count, sides.draw != nullptr, sides.hotspot != nullptr, Text(d.weight),
                  0, Text(d.style), 0, Text(d.color), Text(d.fillColor), Text(d.colorMap), sides.url,
                  HotText(h.weight, d.weight), 0, HotText(h.style, d.style), 0, HotText(h.color, d.color),
                  HotText(h.fillColor, d.fillColor), HotText(h.colorMap, d.colorMap), OverlayOf(sides));
}

// Appends the points a complex shape component contributes, in design units.
bool AppendComponentPoints(const DecodedElement& component, bool is3D, std::vector<Point3>& into,
                           const TranslationSettings& settings)
{
    switch (component.type) {
    case DGNT_LINE:
    case DGNT_LINE_STRING:
    case DGNT_CURVE:
    case DGNT_CONIC: {
        const VertexSpan span = DrawnSpan(component);
        // Takes the same span as a curve drawn alone, so an outline joined from components leaves
        // out the same end vertices.
        for (int i = span.first; i < span.last; ++i)
            into.push_back({double(component.points[i].x), double(component.points[i].y),
                            double(component.points[i].z)});
        // Repeats a lone vertex as DrawnVertices does. back() is this component's own point,
        // because the loop has just added it.
        if (component.type != DGNT_LINE && component.vertexCount == 1) into.push_back(into.back());
        return true;
    }
    case DGNT_ARC: {
        // The arc is stroked in design units like the other components; the division comes once,
        // after all of them are joined.
        const std::vector<Point3> stroked = StrokeArc(ArcOf(component), is3D);
        if (stroked.empty()) {
            SetError(settings, "StrokeArc failed, possibly insufficient memory");
            return false;
        }
        into.insert(into.end(), stroked.begin(), stroked.end());
        return true;
    }
    default:
        // Other component types add no points, which does not count as an error.
        return true;
    }
}

int InsertSymbolAt(const TranslationSides& sides, const double origin[2], bool byOrigin,
                   const mdf::DisplayAttributes* overlaySide)
{
    const TranslationSettings& s = sides.settings;
    const mdf::DisplayAttributes& d = SideOrEmpty(sides.draw);
    const mdf::DisplayAttributes& h = SideOrEmpty(sides.hotspot);
    auto glyph = [](const mdf::DisplayAttributes& side) {
        // The cast to unsigned char keeps codes above 127 positive: byte 0xE9 goes out as 233, not
        // -23. A side without a character gives 0.
        return static_cast<unsigned char>(side.fontChar.empty() ? 0 : side.fontChar[0]);
    };
    // Not OverlayOf(sides): the sides given here may lack the draw side whose number still applies
    // to the element.
    const int overlay = overlaySide ? overlaySide->overlayNumber : 0;
    auto insert = byOrigin ? PLXInsertSymbolByOrigin : PLXInsertSymbol;
    const int result =
        insert(s.context, origin, sides.draw != nullptr, sides.hotspot != nullptr, d.rotation, glyph(d),
               CharacterSize(s, d.charSize), Text(d.font), Text(d.fontMap), Text(d.color), Text(d.colorMap),
               sides.url, h.rotation, glyph(h), CharacterSize(s, h.charSize), Text(h.font), Text(h.fontMap),
               Text(h.color), Text(h.colorMap), overlay);
    return Checked(s, result, byOrigin ? "Error on PLXInsertSymbolByOrigin" : "Error on PLXInsertSymbol");
}

bool IsSymbolFontSide(const TranslationSettings& settings, const mdf::DisplayAttributes* side,
                      const DecodedElement& element)
{
    // A text can be a symbol only as a single character, on a side that names a font map, with a
    // symbol font lookup present in the settings.
    if (!side || element.characterCount != 1 || !settings.symbolFonts || !side->fontMap) return false;
    // The lookup takes its error text and log by reference, so local ones stand in where the
    // settings have none.
    std::string scratch;
    std::string& errorText = settings.errorText ? *settings.errorText : scratch;
    report::ReportLog noReport;
    report::ReportLog& log = settings.report ? *settings.report : noReport;
    // Any result other than 1 leaves the side to be drawn as ordinary text.
    return settings.symbolFonts->IsSymbolFont(element.font, side->fontMap->c_str(), errorText, log) == 1;
}

} // namespace

ArcGeometry ArcOf(const DecodedElement& element)
{
    // Values stay in stored units. Both the 2D rotation and the quaternion are copied, and
    // StrokeArc uses one of them depending on is3D.
    ArcGeometry arc;
    arc.startAngle = element.startAngle;
    arc.sweepAngle = element.sweepAngle;
    arc.primaryAxis = element.primaryAxis;
    arc.secondaryAxis = element.secondaryAxis;
    arc.rotation = element.rotation;
    std::copy(std::begin(element.quaternion), std::end(element.quaternion), arc.quaternion);
    arc.origin = element.origin;
    return arc;
}

// Lines, line strings and shapes hand their design units to the list as
// they are; master units only where the divisor is not positive.
int InsertVTF_line(const TranslationSides& sides, const DecodedElement& element)
{
    const double uors = sides.settings.uorsPerMasterUnit;
    int result;
    if (TakesDesignUnits(sides.settings)) {
        const PLXUnitPoint points[2] = {{element.points[0].x, element.points[0].y},
                                        {element.points[1].x, element.points[1].y}};
        result = InsertPolyline(sides, points, 2);
    } else {
        const PLXPoint points[2] = {ToMaster(element.points[0], uors), ToMaster(element.points[1], uors)};
        result = InsertPolyline(sides, points, 2);
    }
    return Checked(sides.settings, result, "Error on PLXInsertPolyline");
}

int InsertVTF_linestring(const TranslationSides& sides, const DecodedElement& element)
{
    int result;
    if (TakesDesignUnits(sides.settings)) {
        // The extra slot is for the repeated point of a one-vertex element.
        PLXUnitPoint points[kMaxVertices + 1];
        const int count = DrawnUnitVertices(element, points);
        result = InsertPolyline(sides, points, count);
    } else {
        PLXPoint points[kMaxVertices + 1];
        const int count = DrawnVertices(element, sides.settings.uorsPerMasterUnit, points);
        result = InsertPolyline(sides, points, count);
    }
    return Checked(sides.settings, result, "Error on PLXInsertPolyline");
}

int InsertVTF_shape(const TranslationSides& sides, const DecodedElement& element)
{
    int result;
    if (TakesDesignUnits(sides.settings)) {
        // No extra slot here, as a shape's single vertex is not repeated; vertexCount must not
        // exceed kMaxVertices.
        PLXUnitPoint points[kMaxVertices];
        for (int i = 0; i < element.vertexCount; ++i) points[i] = {element.points[i].x, element.points[i].y};
        result = InsertPolygon(sides, points, element.vertexCount);
    } else {
        PLXPoint points[kMaxVertices];
        const double uors = sides.settings.uorsPerMasterUnit;
        for (int i = 0; i < element.vertexCount; ++i) points[i] = ToMaster(element.points[i], uors);
        result = InsertPolygon(sides, points, element.vertexCount);
    }
    return Checked(sides.settings, result, "Error on PLXInsertPolygon");
}

// Joins the points of all components, in file order, into one polygon that can be filled.
// TranslateElement calls it only when a side has a fill colour, and afterwards looks for further
// components from where this leaves the stream.
int InsertVTF_cplxshape(ElementStream& file, const TranslationSides& sides, const DecodedElement& header,
                        bool is3D)
{
    const TranslationSettings& s = sides.settings;
    std::vector<Point3> joined;
    RawElement component;
    DecodedElement decoded;
    try {
        for (int i = 0; i < header.componentCount; ++i) {
            // Remembered before each read, so that an element which does not belong to the shape
            // can be given back.
            const long at = file.Tell();
            const ReadStatus status = ReadElement(file, component);
            // The header promised more components than the file holds, so nothing is drawn from
            // the part read so far.
            if (status == ReadStatus::End || status == ReadStatus::Truncated) {
                SetError(s, "InsertVTF_cplxshape, unexpected end of file");
                return 1;
            }
            // A component count larger than the components present stops
            // at the next element, which is left for the pass (an over-long
            // one too, so that the pass reports it).
            const bool stored = status == ReadStatus::Element || status == ReadStatus::TooLong;
            if (stored && !component.IsDeleted() && !component.IsComponent()) {
                file.Seek(at);
                break;
            }
            // A component that cannot be read or decoded uses up one of the count and adds no
            // points; the shape goes on without it.
            if (status != ReadStatus::Element || DecodeElement(component, is3D, decoded) != DecodeStatus::Ok)
                continue;
            // The error text has already been set by AppendComponentPoints.
            if (!AppendComponentPoints(decoded, is3D, joined, s)) return 1;
        }
    } catch (const std::bad_alloc&) {
        // Reached when `joined` cannot grow while points are being added; the exception becomes an
        // ordinary failure result.
        SetError(s, "InsertVTF_cplxshape failed, insufficient memory");
        return 1;
    }

    std::vector<PLXPoint> points;
    try {
        // Reserving the full size puts the allocation inside the try block, so the push_back calls
        // below do not allocate.
        points.reserve(joined.size());
    } catch (const std::bad_alloc&) {
        SetError(s, "InsertVTF_cplxshape failed, insufficient memory");
        return 1;
    }
    for (const Point3& p : joined) points.push_back(ToMaster(p, s.uorsPerMasterUnit));
    return Checked(s, InsertPolygon(sides, points.data(), static_cast<int>(points.size())),
                   "Error on PLXInsertPolygon in InsertVTF_cplxshape");
}

int InsertVTF_arc(const TranslationSides& sides, const DecodedElement& element, bool is3D)
{
    const std::vector<Point3> stroked = StrokeArc(ArcOf(element), is3D);
    if (stroked.empty()) {
        SetError(sides.settings, "StrokeArc failed, possibly insufficient memory");
        return 1;
    }
    // Master units even with a positive divisor, because stroked points seldom fall on whole
    // design units.
    std::vector<PLXPoint> points;
    points.reserve(stroked.size());
    for (const Point3& p : stroked) points.push_back(ToMaster(p, sides.settings.uorsPerMasterUnit));
    return Checked(sides.settings, InsertPolyline(sides, points.data(), static_cast<int>(points.size())),
                   "Error on PLXInsertPolyline");
}

int InsertVTF_ellipse(const TranslationSides& sides, const DecodedElement& element, bool is3D)
{
    const Matrix3 matrix =
        is3D ? QuaternionMatrix(element.quaternion) : AngleMatrix(element.rotation * kAngleFactor);
    // The ends of the two half axes, laid out flat around the zero point, before the rotation and
    // the move to the origin.
    const Point3 axes[2] = {{element.primaryAxis, 0, 0}, {0, element.secondaryAxis, 0}};
    Point3 ends[2];
    // The result can be ignored, as two points and a matrix rule out the refusal. Example: a
    // primary axis of 2000 turned by 90 degrees about origin (1000, 0) ends at (1000, 2000), or
    // (1, 2) at 1000 units per master unit.
    TransformPoints(2, &matrix, &element.origin, axes, ends);
    const double uors = sides.settings.uorsPerMasterUnit;
    const PLXPoint centre = ToMaster(element.origin, uors);
    const PLXPoint first = ToMaster(ends[0], uors);
    const PLXPoint second = ToMaster(ends[1], uors);

    const TranslationSettings& s = sides.settings;
    const mdf::DisplayAttributes& d = SideOrEmpty(sides.draw);
    const mdf::DisplayAttributes& h = SideOrEmpty(sides.hotspot);
    const int result = PLXInsertEllipse(
        s.context, &centre, &first, &second, sides.draw != nullptr, sides.hotspot != nullptr, Text(d.weight),
        0, Text(d.style), 0, Text(d.color), Text(d.fillColor), Text(d.colorMap), sides.url,
        HotText(h.weight, d.weight), 0, HotText(h.style, d.style), 0, HotText(h.color, d.color),
        HotText(h.fillColor, d.fillColor), HotText(h.colorMap, d.colorMap), OverlayOf(sides));
    return Checked(s, result, "Error on PLXInsertEllipse");
}

int InsertVTF_text(const TranslationSides& sides, const DecodedElement& element)
{
    const TranslationSettings& s = sides.settings;
    // The symbol-font check may read a font map: the run's list does texts.
    if (output::IsSegment(s.context)) throw output::NeedsSequentialPass{};
    // Each side is tested by itself, since its own font map decides: one may be drawn as a symbol
    // and the other as text.
    const bool drawSymbol = IsSymbolFontSide(s, sides.draw, element);
    const bool hotSymbol = IsSymbolFontSide(s, sides.hotspot, element);

    if (drawSymbol || hotSymbol) {
        // Sides that stay text are null here, otherwise they would be drawn twice.
        const TranslationSides symbolSides{s, drawSymbol ? sides.draw : nullptr,
                                           hotSymbol ? sides.hotspot : nullptr, sides.url};
        const int result =
            InsertVTF_symbolAtOrigin(symbolSides, element, sides.draw ? sides.draw : sides.hotspot);
        // A failed symbol ends the element before its text side is tried.
        if (result != 0) return result;
    }
    mdf::DisplayAttributes* drawText = drawSymbol ? nullptr : sides.draw;
    mdf::DisplayAttributes* hotText = hotSymbol ? nullptr : sides.hotspot;
    // Both sides have been drawn as symbols, or there was none to draw.
    if (!drawText && !hotText) return 0;

    const double uors = s.uorsPerMasterUnit;
    const double origin[2] = {element.textOrigin.x / uors, element.textOrigin.y / uors};
    // characters[] is NUL-terminated by the decoder at characterCount.
    const mdf::DisplayAttributes& d = SideOrEmpty(drawText);
    const mdf::DisplayAttributes& h = SideOrEmpty(hotText);
    // The overlay number comes from the full `sides`, not from the sides left for text. With the
    // draw side gone as a symbol, the hotspot text still gets the draw side's number, the same as
    // the symbol got.
    const int result =
        PLXInsertText(s.context, origin, drawText != nullptr, hotText != nullptr, element.characters,
                      d.rotation, CharacterSize(s, d.charSize), Text(d.font), Text(d.fontMap), Text(d.color),
                      Text(d.colorMap), sides.url, h.rotation, CharacterSize(s, h.charSize), Text(h.font),
                      Text(h.fontMap), Text(h.color), Text(h.colorMap), OverlayOf(sides));
    return Checked(s, result, "Error on PLXInsertText");
}

int InsertVTF_symbol(const TranslationSides& symbolSides, const DecodedElement& element,
                     const mdf::DisplayAttributes* overlaySide)
{
    const double uors = symbolSides.settings.uorsPerMasterUnit;
    // range holds the three low bounds, then the three high ones, so 0 and 3 are the x pair.
    // Converting to double before subtracting avoids integer overflow on a wide range. Bounds 1000
    // and 3000 give 2000, or 2.0 at 1000 units per master unit.
    auto centre = [&](int low, int high) {
        return (element.range[low] + (double(element.range[high]) - element.range[low]) * 0.5) / uors;
    };
    const double origin[2] = {centre(0, 3), centre(1, 4)};
    return InsertSymbolAt(symbolSides, origin, false, overlaySide);
}

int InsertVTF_symbolAtOrigin(const TranslationSides& symbolSides, const DecodedElement& element,
                             const mdf::DisplayAttributes* overlaySide)
{
    const double uors = symbolSides.settings.uorsPerMasterUnit;
    // Uses the element's stored text origin instead of its range, and the true flag below selects
    // the by-origin inserter to match.
    const double origin[2] = {element.textOrigin.x / uors, element.textOrigin.y / uors};
    return InsertSymbolAt(symbolSides, origin, true, overlaySide);
}

} // namespace elements
