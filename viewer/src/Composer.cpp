// The composition: attribute state per picture, pictures classified by their
// names, primitives turned into page paths with their styles, the frame's
// window, and the hotspot structures collected into hotspots with hit shapes.
#include "viewer/Composer.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <strings.h>

#include "Attributes.h"
#include "Text.h"
#include "TextLayout.h"

namespace viewer {
namespace {

using detail::Attributes;

// The parameter range of a whole ellipse, and the step by which an arc's end is moved past its
// start.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Ignores case. The length test comes first because the pointer to the tail would otherwise lie
// before the string.
bool endsWith(const std::string& s, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

bool startsWith(const std::string& s, const char* prefix)
{
    return strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The suffix is tested before the prefixes, so a picture named "FRAME1:type:hotspot" counts as
// hotspots and not as frame. Names that match nothing are overlays.
PictureKind kindOf(const std::string& name)
{
    if (endsWith(name, ":type:hotspot")) return PictureKind::Hotspot;
    if (startsWith(name, "FRAME")) return PictureKind::Frame;
    if (startsWith(name, "BGROUND")) return PictureKind::Background;
    return PictureKind::Overlay;
}

// The colours of indexes no COLOUR TABLE sets: 0 the background, 1 black,
// then the usual primaries.
Rgb tableDefault(int index, const Rgb& background)
{
    static constexpr Rgb kBasic[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                     {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    if (index == 0) return background;
    // Index 0 is dealt with above, so the array starts at index 1: index 2 reads kBasic[1], red.
    // Negative indexes and those above 7 come out grey.
    if (index >= 1 && index <= 7) return kBasic[index - 1];
    return {0.5, 0.5, 0.5};
}

// An enumerated value or index read as a number: clear text may hold any
// number there, and anything out of range is as unknown as -1.
int enumOf(double v)
{
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. NaN fails both comparisons and also becomes -1.
    return v > -1e6 && v < 1e6 ? static_cast<int>(v) : -1;
}

bool finite(const Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The parameter of the arc point in direction `d` from the centre of the
// ellipse with conjugate radii u, v.
double parameterOf(Point u, Point v, Point d)
{
    // Solves d = alpha * u + beta * v by Cramer's rule; the length of d cancels out in atan2. For
    // u = (2, 0), v = (0, 1), d = (2, 1) both factors are 1 and the parameter is pi/4, whereas the
    // plain angle of d would be about 0.46. Parallel radii have no solution and fall back to that
    // plain angle.
    const double det = u.x * v.y - u.y * v.x;
    if (det == 0) return std::atan2(d.y, d.x);
    const double alpha = (d.x * v.y - d.y * v.x) / det, beta = (u.x * d.y - u.y * d.x) / det;
    return std::atan2(beta, alpha);
}

// The open url of an Actions attribute: openurl "URL".
std::string urlOfAction(const std::string& action)
{
    // Other actions give an empty string, which later counts as having no link. In openurl "x" the
    // quotes are at 8 and 10, so one character from 9 is returned.
    if (strncasecmp(action.c_str(), "openurl", 7) != 0) return {};
    const std::size_t first = action.find('"', 7), last = action.rfind('"');
    if (first == std::string::npos || last <= first) {
        // Unquoted: the rest of the words.
        const std::size_t start = action.find_first_not_of(' ', 7);
        return start == std::string::npos ? std::string() : action.substr(start);
    }
    return action.substr(first + 1, last - first - 1);
}

} // namespace

// Turns the reader's elements into canvas calls. run() sends each element to the attribute state,
// the picture bookkeeping, the structures or draw(). The first picture body fixes the page through
// startMap(), and everything later is mapped with the same toPage_. draw() builds a page path and
// passes it to paintLine() or paintArea(), where kind_ decides between drawing it and keeping it
// as a hit shape.
class Composer::Impl {
public:
    Impl(Canvas& canvas, FontLibrary& fonts) : canvas_(canvas), fonts_(fonts) {}

    bool run(Reader& reader, std::string& error);
    std::vector<std::string> warnings;

private:
    void setAttribute(const Element& e, Attributes& a);
    void startMap();
    void beginPicture(const std::string& name);
    void beginBody();
    void endPicture();
    void draw(const Element& e);
    void structure(const Element& e);

    // Positions take the translation of toPage_ and directions do not; mixing the two up would
    // shift radii and text vectors by the page origin.
    Point page(Point vdc) const { return toPage_.map(vdc); }
    Point pageVector(Point vdc) const { return toPage_.mapVector(vdc); }
    double widthOf(double value, bool scaled) const;
    Rgb colourOf(const Colour& c) const;
    StrokeStyle stroke(const Colour& colour, double width, int type) const;
    void paintArea(const Path& path, bool edges = true);
    void paintLine(const Path& path);
    void hit(Path path, bool area, double width);
    void addArc(Path& path, Point centre, Point u, Point v, Point start, Point end, int close, bool full);
    void drawText(const Element& e);
    void drawMarkers(const Element& e);
    void warnOnce(const std::string& message);
    void frameRectangle(const Path& rect);

    Canvas& canvas_;
    FontLibrary& fonts_;
    // defaults_ collects the metafile defaults; current_ is the working state and is overwritten
    // from it at every BEGIN PICTURE.
    Attributes defaults_, current_;
    bool vdcReal_ = false;
    // mapStarted_ stays set for the whole run, while the other two are reset with each picture.
    // inBody_ implies that the canvas has been told about the picture or its hotspots.
    bool mapStarted_ = false, inPicture_ = false, inBody_ = false;
    PictureKind kind_ = PictureKind::Overlay;
    std::string pictureName_;
    Affine toPage_;
    MapLayout layout_;
    double nominal_ = 1; // the nominal line width and the unit of dash patterns
    // The part of the page the frame leaves open. It starts as the full page and can only shrink;
    // the canvas receives it once, with beginHotspots(), so frame pictures count only if they come
    // before the first hotspot picture.
    Rect window_;
    bool hotspotsBegun_ = false;

    // One open application structure of a hotspot picture. It is active unless an attribute says
    // otherwise.
    struct Structure {
        std::string id, type, url;
        bool active = true, bodyBegun = false;
    };
    // The open structures, the innermost at the back.
    std::vector<Structure> structures_;
    // True from the body of the outermost Hotspot structure to its end. Only then are primitives
    // of a hotspot picture used.
    bool collecting_ = false;
    Hotspot hotspot_;
    std::vector<HitShape> shapes_;
    // Where appended text continues, in page coordinates; meaningful only while textEndValid_ is
    // set.
    Point textEnd_;
    bool textEndValid_ = false;
    std::vector<std::string> warned_;
    Path path_;
};

Composer::Composer(Canvas& canvas, FontLibrary& fonts) : impl_(std::make_unique<Impl>(canvas, fonts)) {}
Composer::~Composer() = default;

bool Composer::run(Reader& reader, std::string& error)
{
    return impl_->run(reader, error);
}

const std::vector<std::string>& Composer::warnings() const
{
    return impl_->warnings;
}

// The message text itself is the key, so a warning that contains a hotspot's id appears once for
// each id.
void Composer::Impl::warnOnce(const std::string& message)
{
    for (const std::string& w : warned_)
        if (w == message) return;
    warned_.push_back(message);
    warnings.push_back(message);
}

// The canvas sees beginMap, then pictures and hotspots, then endHotspots and endMap. Elements the
// reader does not know are skipped before any of their values are touched.
bool Composer::Impl::run(Reader& reader, std::string& error)
{
    Element e;
    while (reader.next(e)) {
        if (!e.known) continue;
        Attributes& target = e.inDefaults ? defaults_ : current_;
        switch (e.code) {
        case el::kEndMf:
            if (inPicture_) endPicture();
            break;
        case el::kBegPic:
            // A picture whose END PICTURE is missing is closed here, so that the canvas gets its
            // endPicture() before the next beginPicture().
            if (inPicture_) endPicture();
            beginPicture(e.strings.at(0));
            break;
        case el::kBegPicBody:
            beginBody();
            break;
        case el::kEndPic:
            endPicture();
            break;
        case el::kBegAps:
        case el::kBegApsBody:
        case el::kEndAps:
        case el::kApsAttr:
            structure(e);
            break;
        case el::kFontList:
            fonts_.setFontList(e.strings);
            break;
        case el::kVdcType:
            vdcReal_ = e.numbers.at(0) == 1;
            break;
        default:
            if (e.elementClass == 4)
                draw(e);
            else
                setAttribute(e, target);
            break;
        }
        // Keeps the working state in step with the defaults, so that a map started without any
        // picture still sees them.
        if (e.inDefaults) current_ = defaults_;
    }
    // next() returns false both at the proper end and on damage; only the error text tells them
    // apart. On damage the canvas never gets endMap().
    if (!reader.error().empty()) {
        error = reader.error();
        return false;
    }
    // A metafile without any picture body still produces a page, and one without hotspots still
    // gets a matching begin and end of the hotspot list.
    if (!mapStarted_) startMap();
    if (!hotspotsBegun_) canvas_.beginHotspots(window_);
    canvas_.endHotspots();
    return canvas_.endMap(error);
}

// Stores values as they come, in VDC units and unresolved colours; scaling and table lookup wait
// until something is drawn, so a later COLOUR TABLE also affects colours chosen earlier.
void Composer::Impl::setAttribute(const Element& e, Attributes& a)
{
    // Numbers the element lacks read as 0. Unlike enumOf(), index() also turns values out of range
    // into 0 and not -1.
    const auto number = [&](std::size_t i) { return i < e.numbers.size() ? e.numbers[i] : 0.0; };
    const auto index = [&](std::size_t i) {
        const double v = number(i);
        return v > -1e6 && v < 1e6 ? static_cast<int>(v) : 0;
    };
    switch (e.code) {
    case el::kScaleMode:
        a.scaleMode = number(0);
        a.metricFactor = number(1);
        break;
    case el::kVdcExt:
        a.extent0 = e.points.at(0);
        a.extent1 = e.points.at(1);
        break;
    case el::kBackColr:
        a.background = e.colours.at(0);
        break;
    case el::kLineType:
        a.lineType = index(0);
        break;
    case el::kLineWidth:
        a.lineWidth = number(0);
        // Tells whether the width is a multiple of the nominal width or a length in VDC; widthOf()
        // needs it to read the number.
        a.lineWidthScaled = e.scaledWidth;
        break;
    case el::kLineColr:
        a.lineColour = e.colours.at(0);
        break;
    case el::kMarkerType:
        a.markerType = index(0);
        break;
    case el::kMarkerSize:
        a.markerSize = number(0);
        a.markerSizeScaled = e.scaledWidth;
        break;
    case el::kMarkerColr:
        a.markerColour = e.colours.at(0);
        break;
    case el::kTextFontIndex:
        a.fontIndex = index(0);
        break;
    case el::kCharExpan:
        a.expansion = number(0);
        break;
    case el::kCharSpace:
        a.spacing = number(0);
        break;
    case el::kTextColr:
        a.textColour = e.colours.at(0);
        break;
    case el::kCharHeight:
        a.charHeight = number(0);
        break;
    case el::kCharOri:
        // Four numbers: the up vector first, then the base vector.
        a.up = {number(0), number(1)};
        a.base = {number(2), number(3)};
        break;
    case el::kTextPath:
        a.textPath = index(0);
        break;
    case el::kTextAlign:
        a.horizontal = index(0);
        a.vertical = index(1);
        a.continuousHorizontal = number(2);
        a.continuousVertical = number(3);
        break;
    case el::kIntStyle:
        a.interiorStyle = index(0);
        break;
    case el::kFillColr:
        a.fillColour = e.colours.at(0);
        break;
    case el::kEdgeType:
        a.edgeType = index(0);
        break;
    case el::kEdgeWidth:
        a.edgeWidth = number(0);
        a.edgeWidthScaled = e.scaledWidth;
        break;
    case el::kEdgeColr:
        a.edgeColour = e.colours.at(0);
        break;
    case el::kEdgeVis:
        a.edgeVisible = number(0) == 1;
        break;
    case el::kColrTable: {
        // The colours fill consecutive indexes from the given start: a start of 5 with three
        // colours sets 5, 6 and 7, replacing earlier entries.
        int at = index(0);
        for (const Colour& c : e.colours) a.colourTable[at++] = c;
        break;
    }
    default:
        break;
    }
}

// Runs once, on the state of the first picture whose body begins. Later pictures do not change the
// layout, even if their own extent differs.
void Composer::Impl::startMap()
{
    mapStarted_ = true;
    const Attributes& a = current_;
    Point e0 = a.extent0, e1 = a.extent1;
    // Written as !(w > 0) in the test below, so that NaN is rejected along with zero.
    const double w = std::abs(e1.x - e0.x), h = std::abs(e1.y - e0.y);
    // No picture is ten thousand times wider than high; such an extent is
    // damage, and a raster of its shape could not be made.
    if (!finite(e0) || !finite(e1) || !(w > 0) || !(h > 0) || w / h > 1e4 || h / w > 1e4 ||
        !std::isfinite(w) || !std::isfinite(h)) {
        warnOnce("the picture's VDC extent is empty or out of shape; the default extent is used");
        e0 = {0, 0};
        e1 = vdcReal_ ? Point{1, 1} : Point{32767, 32767};
    }
    // The first corner is the lower left one: x grows towards the second
    // corner, and y grows upwards from it, so the page's y runs the other way.
    const double sx = e1.x > e0.x ? 1 : -1, sy = e1.y > e0.y ? -1 : 1;
    // Maps the second corner to (width, 0), the top right, and the first to (0, height). For the
    // extent (0, 0) to (32767, 32767), sx is 1, sy is -1 and the offsets are 0 and 32767. For
    // (100, 200) to (0, 0) the signs swap and the offsets are 100 and 0, so the first corner lands
    // on (0, 200).
    toPage_ = {sx, 0, 0, sy, -e0.x * sx, -e1.y * sy};
    layout_.width = std::abs(e1.x - e0.x);
    layout_.height = std::abs(e1.y - e0.y);
    layout_.background = colourOf(a.background);
    // Zero when the picture gives no metric scale.
    layout_.millimetresPerUnit = a.scaleMode == 1 ? a.metricFactor : 0;
    // A thousandth of the longer side: 32.767 units for the default extent.
    nominal_ = std::fmax(layout_.width, layout_.height) / 1000;
    window_ = {0, 0, layout_.width, layout_.height};
    canvas_.beginMap(layout_);
}

// Only resets the state. The canvas hears nothing yet, because the extent and background that
// startMap() needs may follow before the body.
void Composer::Impl::beginPicture(const std::string& name)
{
    current_ = defaults_;
    inPicture_ = true;
    inBody_ = false;
    pictureName_ = name;
    kind_ = kindOf(name);
    structures_.clear();
    collecting_ = false;
    textEndValid_ = false;
}

// Stray or repeated calls are ignored. Hotspot pictures are not announced as pictures; the first
// of them opens the hotspot list, which later ones continue.
void Composer::Impl::beginBody()
{
    if (!inPicture_ || inBody_) return;
    inBody_ = true;
    if (!mapStarted_) startMap();
    if (kind_ == PictureKind::Hotspot) {
        if (!hotspotsBegun_) canvas_.beginHotspots(window_);
        hotspotsBegun_ = true;
    } else {
        canvas_.beginPicture(pictureName_, kind_);
    }
}

// The canvas gets an endPicture() only where beginBody() sent a beginPicture(), so inBody_ must be
// read before it is cleared. Outside a picture this does nothing but reset.
void Composer::Impl::endPicture()
{
    if (inBody_ && kind_ != PictureKind::Hotspot) canvas_.endPicture();
    inPicture_ = inBody_ = false;
    collecting_ = false;
    structures_.clear();
}

// The result 0 stands for the thinnest line the canvas can draw. A scaled width of 2 on the
// default extent gives 65.534; a negative scaled width gives 0, a negative absolute one its
// magnitude. The upper limit keeps damaged values within what a canvas can work with.
double Composer::Impl::widthOf(double value, bool scaled) const
{
    const double w = scaled ? value * nominal_ : std::abs(value);
    return std::isfinite(w) && w > 0 ? std::fmin(w, 1e7) : 0;
}

// Direct colours pass through; indexed ones are looked up in the current picture's table and then
// among the built-in colours, where index 0 follows the current background.
Rgb Composer::Impl::colourOf(const Colour& c) const
{
    if (!c.indexed) return {c.r, c.g, c.b};
    const auto set = current_.colourTable.find(c.index);
    if (set != current_.colourTable.end()) return {set->second.r, set->second.g, set->second.b};
    return tableDefault(c.index, {current_.background.r, current_.background.g, current_.background.b});
}

StrokeStyle Composer::Impl::stroke(const Colour& colour, double width, int type) const
{
    StrokeStyle s;
    s.colour = colourOf(colour);
    s.width = width;
    // Patterns grow with thick lines but not below the nominal width, since a line of width 0
    // would otherwise have dashes of length 0. With a nominal width of 32.767, a type 2 hairline
    // has dashes of 196.602 and gaps of 98.301.
    const double u = std::fmax(width, nominal_);
    switch (type) {
    case 2:
        s.dashes = {6 * u, 3 * u};
        break;
    case 3:
        s.dashes = {u, 2 * u};
        break;
    case 4:
        s.dashes = {6 * u, 2 * u, u, 2 * u};
        break;
    case 5:
        s.dashes = {6 * u, 2 * u, u, 2 * u, u, 2 * u};
        break;
    default:
        break; // solid, and the private (negative) types
    }
    return s;
}

// In a hotspot picture the line is kept for hit testing with its width and is not drawn.
void Composer::Impl::paintLine(const Path& path)
{
    if (kind_ == PictureKind::Hotspot)
        return hit(path, false, widthOf(current_.lineWidth, current_.lineWidthScaled));
    const StrokeStyle s =
        stroke(current_.lineColour, widthOf(current_.lineWidth, current_.lineWidthScaled), current_.lineType);
    canvas_.drawPath(path, nullptr, &s);
}

// Draws fill and edge in one canvas call. `edges` is false for polygon sets, which stroke their
// own selection of sides afterwards.
void Composer::Impl::paintArea(const Path& path, bool edges)
{
    const Attributes& a = current_;
    const double edgeWidth = widthOf(a.edgeWidth, a.edgeWidthScaled);
    // A visible edge widens the area that can be hit; colours and interior style play no part, so
    // even a hollow shape counts as an area.
    if (kind_ == PictureKind::Hotspot) return hit(path, true, a.edgeVisible ? edgeWidth : 0);
    FillStyle fill;
    fill.colour = colourOf(a.fillColour);
    const bool filled = a.interiorStyle == 1 || a.interiorStyle == 2 || a.interiorStyle == 3;
    if (a.interiorStyle == 2) warnOnce("pattern interiors are drawn solid in their fill colour");
    if (a.interiorStyle == 3) warnOnce("hatched interiors are drawn solid in their fill colour");
    std::optional<StrokeStyle> edge;
    if (edges && a.edgeVisible) edge = stroke(a.edgeColour, edgeWidth, a.edgeType);
    // A hollow interior shows its boundary in the fill colour.
    if (a.interiorStyle == 0 && !edge) edge = stroke(a.fillColour, 0, 1);
    // What remains here is an interior that is neither hollow nor filled and has no edge to show,
    // so there is nothing to draw.
    if (!filled && !edge) return;
    canvas_.drawPath(path, filled ? &fill : nullptr, edge ? &*edge : nullptr);
}

// The path is taken by value because callers pass the shared path_, which the next primitive
// clears. Shapes outside a hotspot structure are dropped.
void Composer::Impl::hit(Path path, bool area, double width)
{
    if (!collecting_ || path.empty()) return;
    shapes_.push_back({std::move(path), area, width});
}

// `close` is -1 for an open arc, 0 for a pie and positive for a chord. The angles are found from
// the VDC vectors but used with the page vectors: an affine map leaves the parameter of an ellipse
// point unchanged, including where it flips y.
void Composer::Impl::addArc(Path& path, Point centre, Point u, Point v, Point start, Point end, int close,
                            bool full)
{
    const Point c = page(centre), pu = pageVector(u), pv = pageVector(v);
    double t0 = 0, t1 = kTwoPi;
    if (!full) {
        // atan2 gives values from -pi to pi, so the end is raised until it follows the start. A
        // start at (0, 1) and an end at (1, 0) on a circle give pi/2 and 0, raised to 2 pi: three
        // quarters of a turn. Equal directions give a full turn.
        t0 = parameterOf(u, v, start);
        t1 = parameterOf(u, v, end);
        while (t1 <= t0) t1 += kTwoPi;
    }
    path.arc(c, pu, pv, t0, t1);
    if (close == 0) path.lineTo(c); // pie; any other close type closes as a chord
    if (close >= 0 || full) path.close();
}

// Expects an open body, and in a hotspot picture also an open hotspot. A single point that is not
// finite discards the whole element, since a partial shape would mislead and such numbers must not
// reach the canvas.
void Composer::Impl::draw(const Element& e)
{
    if (!inBody_) return;
    if (kind_ == PictureKind::Hotspot && !collecting_) return;
    for (const Point& p : e.points)
        if (!finite(p)) return;
    Path& path = path_; // reused: one allocation for the whole picture
    path.clear();
    switch (e.code) {
    case el::kLine:
        if (e.points.size() < 2) return;
        path.moveTo(page(e.points[0]));
        for (std::size_t i = 1; i < e.points.size(); ++i) path.lineTo(page(e.points[i]));
        return paintLine(path);
    case el::kDisjtLine:
        // A leftover point without a partner is ignored.
        for (std::size_t i = 0; i + 1 < e.points.size(); i += 2) {
            path.moveTo(page(e.points[i]));
            path.lineTo(page(e.points[i + 1]));
        }
        if (path.empty()) return;
        return paintLine(path);
    case el::kPolygon:
    case el::kRect:
        if (e.code == el::kRect) {
            const Point a = e.points.at(0), b = e.points.at(1);
            // The corners run round the rectangle, so steps 0 and 2 are opposite ones;
            // frameRectangle() relies on that.
            path.moveTo(page(a));
            path.lineTo(page({b.x, a.y}));
            path.lineTo(page(b));
            path.lineTo(page({a.x, b.y}));
        } else {
            if (e.points.size() < 3) return;
            path.moveTo(page(e.points[0]));
            for (std::size_t i = 1; i < e.points.size(); ++i) path.lineTo(page(e.points[i]));
        }
        path.close();
        if (kind_ == PictureKind::Frame && e.code == el::kRect) frameRectangle(path);
        return paintArea(path);
    // Each point has a flag for the side that starts there: 1 and 3 show the side, 2 and 3 end the
    // polygon. A triangle with flags 1, 0, 3 shows its first side and the closing one.
    case el::kPolygonSet: {
        // Fill the polygons together; edges only where their flags show them.
        Path edges;
        bool open = false;
        Point first;
        for (std::size_t i = 0; i < e.points.size(); ++i) {
            const Point p = page(e.points[i]);
            if (!open) {
                path.moveTo(p);
                first = p;
                open = true;
            } else {
                path.lineTo(p);
            }
            const int flag = enumOf(e.numbers.at(i));
            // The side from the last point of a polygon leads back to its first point. The same
            // holds for the very last point, whatever its flag, because the path is closed below.
            const Point next = (flag >= 2 || i + 1 == e.points.size()) ? first : page(e.points[i + 1]);
            if (flag == 1 || flag == 3) {
                edges.moveTo(p);
                edges.lineTo(next);
            }
            if (flag >= 2) {
                path.close();
                open = false;
            }
        }
        if (open) path.close();
        if (kind_ == PictureKind::Hotspot) return hit(path, true, 0);
        paintArea(path, false);
        if (current_.edgeVisible && !edges.empty()) {
            const StrokeStyle s =
                stroke(current_.edgeColour, widthOf(current_.edgeWidth, current_.edgeWidthScaled),
                       current_.edgeType);
            canvas_.drawPath(edges, nullptr, &s);
        }
        return;
    }
    case el::kCircle: {
        // Radii in VDC are taken by magnitude, as the sign would otherwise turn the ellipse's
        // vectors round.
        const double r = std::abs(e.numbers.at(0));
        if (!std::isfinite(r)) return;
        addArc(path, e.points[0], {r, 0}, {0, r}, {}, {}, -1, true);
        return paintArea(path);
    }
    case el::kEllipse: {
        const Point c = e.points.at(0), p1 = e.points.at(1), p2 = e.points.at(2);
        // The element gives end points of two conjugate diameters; subtracting the centre makes
        // them the radius vectors that addArc() wants.
        addArc(path, c, {p1.x - c.x, p1.y - c.y}, {p2.x - c.x, p2.y - c.y}, {}, {}, -1, true);
        return paintArea(path);
    }
    case el::kEllipArc:
    case el::kEllipArcClose: {
        const Point c = e.points.at(0), p1 = e.points.at(1), p2 = e.points.at(2);
        // The numbers are the start vector, the end vector and then the close type. Without a
        // close type, or with one out of range, the arc is painted as a line.
        const int close = e.code == el::kEllipArcClose ? enumOf(e.numbers.at(4)) : -1;
        addArc(path, c, {p1.x - c.x, p1.y - c.y}, {p2.x - c.x, p2.y - c.y}, {e.numbers[0], e.numbers[1]},
               {e.numbers[2], e.numbers[3]}, close, false);
        return close < 0 ? paintLine(path) : paintArea(path);
    }
    case el::kArcCtr:
    case el::kArcCtrClose: {
        // Here the radius follows the two direction vectors, so the close type moves to position
        // 5.
        const double r = std::abs(e.numbers.at(4));
        const int close = e.code == el::kArcCtrClose ? enumOf(e.numbers.at(5)) : -1;
        addArc(path, e.points.at(0), {r, 0}, {0, r}, {e.numbers[0], e.numbers[1]},
               {e.numbers[2], e.numbers[3]}, close, false);
        return close < 0 ? paintLine(path) : paintArea(path);
    }
    case el::kArc3Pt:
    case el::kArc3PtClose: {
        // The circle through the three points, from the first through the
        // second to the third.
        const Point a = e.points.at(0), b = e.points.at(1), c = e.points.at(2);
        // Four times the signed area of the triangle, and the divisor of the centre below. It is 0
        // when the points lie on one line and no finite circle passes through them.
        const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const int close = e.code == el::kArc3PtClose ? enumOf(e.numbers.at(0)) : -1;
        if (d == 0) { // collinear: a straight line
            path.moveTo(page(a));
            path.lineTo(page(c));
            return close < 0 ? paintLine(path) : paintArea(path);
        }
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
        // The point equally far from all three. For (1, 0), (0, 1), (-1, 0), d is 4, both sums are
        // 0 and the centre is the origin with radius 1.
        const Point m{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                      (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
        const double r = std::hypot(a.x - m.x, a.y - m.y);
        // Counterclockwise when the middle point lies left of the chord.
        const bool ccw = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;
        // addArc() always runs towards a growing parameter, so a clockwise arc is made by pointing
        // the second radius downwards.
        addArc(path, m, {r, 0}, {0, ccw ? r : -r}, {a.x - m.x, a.y - m.y}, {c.x - m.x, c.y - m.y}, close,
               false);
        return close < 0 ? paintLine(path) : paintArea(path);
    }
    case el::kText:
    case el::kRestrText:
    case el::kApndText:
        return drawText(e);
    case el::kMarker:
        return drawMarkers(e);
    default:
        return;
    }
}

// Works on the page path, where y has been flipped, hence the normalising. Taking the larger lower
// bound and the smaller upper bound makes the order of the four rectangles irrelevant. On a page
// of 1000 by 800, a rectangle from (0, 0) to (1000, 100) moves window_.y0 to 100. One that covers
// the entire page matches neither branch and changes nothing.
void Composer::Impl::frameRectangle(const Path& rect)
{
    // The frame covers everything outside the map with four filled
    // rectangles, each spanning the picture's whole width or height; what
    // they leave open is the map window.
    if (current_.interiorStyle != 1) return;
    const Point a = rect.steps()[0].p, b = rect.steps()[2].p;
    const Rect r = Rect::normalised(a, b);
    // Allows for rounding in the mapped corners; it grows with the page so that it suits both
    // unit-sized and very large extents.
    const double eps = 1e-9 * std::fmax(layout_.width, layout_.height);
    const bool fullWidth = r.x0 <= eps && r.x1 >= layout_.width - eps;
    const bool fullHeight = r.y0 <= eps && r.y1 >= layout_.height - eps;
    if (fullWidth && !fullHeight) {
        if (r.y0 <= eps)
            window_.y0 = std::fmax(window_.y0, r.y1);
        else if (r.y1 >= layout_.height - eps)
            window_.y1 = std::fmin(window_.y1, r.y0);
    } else if (fullHeight && !fullWidth) {
        if (r.x0 <= eps)
            window_.x0 = std::fmax(window_.x0, r.x1);
        else if (r.x1 >= layout_.width - eps)
            window_.x1 = std::fmin(window_.x1, r.x0);
    }
}

// Gathers the request in page coordinates, lets layoutText() place the glyphs and remembers where
// the text ended for an APPEND TEXT.
void Composer::Impl::drawText(const Element& e)
{
    const Attributes& a = current_;
    detail::TextRequest q;
    if (e.code == el::kApndText) {
        // Appended text needs a predecessor in the same picture that was marked as not final;
        // otherwise it has no position and is dropped.
        if (!textEndValid_) return;
        q.origin = textEnd_;
        q.horizontal = 1;
        q.vertical = a.vertical;
    } else {
        q.origin = page(e.points.at(0));
        q.horizontal = a.horizontal;
        q.vertical = a.vertical;
    }
    q.up = pageVector(a.up);
    q.base = pageVector(a.base);
    q.text = e.strings.at(0);
    q.font = fonts_.font(a.fontIndex);
    q.height = a.charHeight >= 0 ? a.charHeight : std::fmax(layout_.width, layout_.height) / 100;
    q.expansion = a.expansion;
    q.spacing = a.spacing;
    q.path = a.textPath;
    q.continuousHorizontal = a.continuousHorizontal;
    q.continuousVertical = a.continuousVertical;
    if (e.code == el::kRestrText) {
        q.restricted = true;
        q.extentWidth = std::abs(e.numbers.at(0));
        q.extentHeight = std::abs(e.numbers.at(1));
    }
    q.colour = colourOf(a.textColour);
    TextRun run;
    Point end;
    if (!detail::layoutText(q, run, end)) return;
    // Restricted text has its width and height ahead of the final flag, so the flag is number 2
    // there and number 0 in the other text elements.
    const std::size_t finalAt = e.code == el::kRestrText ? 2 : 0;
    textEndValid_ = e.numbers.size() > finalAt && e.numbers[finalAt] == 0; // not final: more may follow
    textEnd_ = end;
    // Comes after textEnd_ is stored, so that appended text also continues correctly inside a
    // hotspot.
    if (kind_ == PictureKind::Hotspot) return hit(detail::textBox(run), true, 0);
    canvas_.drawText(run);
}

void Composer::Impl::drawMarkers(const Element& e)
{
    const Attributes& a = current_;
    // A scaled size of 1 is a hundredth of the longer side, 327.67 on the default extent. Half the
    // size, h, is the reach of a marker from its centre.
    const double size = a.markerSizeScaled ? a.markerSize * std::fmax(layout_.width, layout_.height) / 100
                                           : std::abs(a.markerSize);
    if (!(size > 0) || !std::isfinite(size)) return;
    const double h = std::fmin(size, 1e7) / 2;
    for (const Point& vdc : e.points) {
        const Point p = page(vdc);
        Path path;
        if (kind_ == PictureKind::Hotspot) {
            // A line of no length whose width is the marker size: the hit area is the spot around
            // the point, whatever the marker's type.
            path.moveTo(p);
            path.lineTo(p);
            hit(path, false, 2 * h);
            continue;
        }
        StrokeStyle s = stroke(a.markerColour, 0, 1);
        switch (a.markerType) {
        case 1: { // dot: a small disc
            path.arc(p, {h / 4, 0}, {0, h / 4}, 0, kTwoPi);
            path.close();
            FillStyle fill{s.colour, false};
            canvas_.drawPath(path, &fill, nullptr);
            // A dot is filled, not outlined, so it skips the stroke after the switch.
            continue;
        }
        case 4:
            path.arc(p, {h, 0}, {0, h}, 0, kTwoPi);
            path.close();
            break;
        case 5:
            path.moveTo({p.x - h, p.y - h});
            path.lineTo({p.x + h, p.y + h});
            path.moveTo({p.x - h, p.y + h});
            path.lineTo({p.x + h, p.y - h});
            break;
        default: // plus, and asterisk as plus and cross
            path.moveTo({p.x - h, p.y});
            path.lineTo({p.x + h, p.y});
            path.moveTo({p.x, p.y - h});
            path.lineTo({p.x, p.y + h});
            if (a.markerType != 2) {
                // About one over the square root of two, so that the slanting arms are as long as
                // the upright ones: with h = 100, d is 70.71.
                const double d = h * 0.7071;
                path.moveTo({p.x - d, p.y - d});
                path.lineTo({p.x + d, p.y + d});
                path.moveTo({p.x - d, p.y + d});
                path.lineTo({p.x + d, p.y - d});
            }
            break;
        }
        canvas_.drawPath(path, nullptr, &s);
    }
}

// Follows nested structures in a hotspot picture and passes on one hotspot for each outermost
// structure of type Hotspot, with the shapes drawn while it was open.
void Composer::Impl::structure(const Element& e)
{
    if (kind_ != PictureKind::Hotspot || !inBody_) return;
    switch (e.code) {
    case el::kBegAps:
        structures_.push_back({e.strings.at(0), e.strings.at(1), {}, true, false});
        break;
    case el::kApsAttr: {
        // An attribute belongs to the innermost open structure, and only the first entry of its
        // record is used.
        if (structures_.empty() || e.record.empty()) break;
        Structure& s = structures_.back();
        const std::string& name = e.strings.at(0);
        const RecordEntry& value = e.record[0];
        if (strcasecmp(name.c_str(), "IsActive") == 0 && !value.numbers.empty())
            s.active = value.numbers[0] != 0;
        if (strcasecmp(name.c_str(), "Actions") == 0 && !value.strings.empty())
            s.url = urlOfAction(value.strings[0]);
        break;
    }
    case el::kBegApsBody:
        if (structures_.empty()) break;
        structures_.back().bodyBegun = true;
        // A Hotspot inside another does not start over; its shapes join those already being
        // collected.
        if (!collecting_ && strcasecmp(structures_.back().type.c_str(), "Hotspot") == 0) {
            collecting_ = true;
            hotspot_ = {structures_.back().id, structures_.back().url};
            shapes_.clear();
        }
        break;
    case el::kEndAps: {
        if (structures_.empty()) break;
        const Structure done = structures_.back();
        structures_.pop_back();
        // A link found on an inner structure moves up to its parent when that has none, so the
        // first child with a link decides and a link on the parent wins.
        if (!structures_.empty() && structures_.back().url.empty()) structures_.back().url = done.url;
        if (!collecting_ || strcasecmp(done.type.c_str(), "Hotspot") != 0) break;
        // The hotspot's outermost structure ends: hand it over.
        bool outermost = true;
        // The ending structure is already off the stack, so any Hotspot left with a begun body
        // encloses it.
        for (const Structure& s : structures_)
            if (strcasecmp(s.type.c_str(), "Hotspot") == 0 && s.bodyBegun) outermost = false;
        if (!outermost) break;
        collecting_ = false;
        // Replaces the link copied when the body began, since an inner structure may have supplied
        // one in the meantime.
        hotspot_.url = done.url;
        // Shapes of an inactive hotspot stay behind until the next hotspot clears them.
        if (!done.active) break;
        if (hotspot_.url.empty()) {
            warnOnce("hotspot " + hotspot_.id + " has no openurl action and is left out");
        } else if (!detail::isSafeLink(hotspot_.url)) {
            warnings.push_back("hotspot " + hotspot_.id + " is left out: its link is not a web address");
        } else if (!shapes_.empty()) {
            canvas_.hotspot(hotspot_, shapes_);
        }
        shapes_.clear();
        break;
    }
    default:
        break;
    }
}

} // namespace viewer
