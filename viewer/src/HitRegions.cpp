// Hit regions with Clipper: fixed-point coordinates, round offsets for lines
// and edges, unions and the cut to the window.
#include "HitRegions.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace viewer::detail {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

// Fixed-point steps per device unit.
constexpr double kFixed = 64;
// Coordinates beyond this are damage; Clipper's range is far larger.
constexpr double kFarthest = 1e12;

// Rounds to 1/64 of a unit, so 1.5 becomes 96. The clamp comes before llround, whose result is
// unspecified out of range; the largest value, 6.4e13, fits Clipper's 64-bit integers.
IntPoint fixedOf(Point p)
{
    const auto clamp = [](double v) {
        return std::isfinite(v) ? std::fmax(-kFarthest, std::fmin(kFarthest, v)) : 0;
    };
    return {static_cast<cInt>(std::llround(clamp(p.x) * kFixed)),
            static_cast<cInt>(std::llround(clamp(p.y) * kFixed))};
}

ClipperLib::Path devicePath(const std::vector<Point>& points, double scale)
{
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const Point& p : points) path.push_back(fixedOf({p.x * scale, p.y * scale}));
    return path;
}

// Turns Clipper's integers back into device units; rings of fewer than three points enclose
// nothing and are dropped.
std::vector<std::vector<Point>> pointsOf(const ClipperLib::Paths& paths)
{
    std::vector<std::vector<Point>> rings;
    for (const ClipperLib::Path& path : paths) {
        std::vector<Point> ring;
        for (const IntPoint& p : path) ring.push_back({p.X / kFixed, p.Y / kFixed});
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return rings;
}

// A round offset by `delta` fixed-point units; the arc tolerance grows with
// the width so that a hostile width cannot ask for millions of points.
ClipperLib::Paths offset(const ClipperLib::Path& path, ClipperLib::EndType end, double delta)
{
    // The tolerance is 0.2 device units (12.8 steps) until delta passes 12800 steps, a band 400
    // units wide, and from there it is a thousandth of delta.
    ClipperLib::ClipperOffset o(2.0, std::fmax(0.2 * kFixed, delta * 1e-3));
    o.AddPath(path, ClipperLib::jtRound, end);
    ClipperLib::Paths out;
    o.Execute(out, delta);
    return out;
}

} // namespace

// Works in two heaps: `areas` takes the outlines of filled shapes, `bands` the widened edges and
// lines. They are filled by different rules, so they are merged only after the insides have been
// resolved.
std::vector<std::vector<Point>> hitRegion(const std::vector<HitShape>& shapes, const DeviceMapping& m)
{
    // No band need be wider than the window.
    const double widest = 2 * std::hypot(m.window.width(), m.window.height()) * m.scale + 2;
    ClipperLib::Paths areas, bands;
    // flatten works in page units, so 0.2 device units are divided by the scale: at scale 4 the
    // tolerance is 0.05. The lower bound avoids a division by zero.
    const double tolerance = 0.2 / std::fmax(m.scale, 1e-12);
    for (const HitShape& shape : shapes) {
        const std::vector<std::vector<Point>> pieces = shape.path.flatten(tolerance);
        // Runs parallel to `pieces`: both start a new entry at a move, or at the first drawing
        // step after a close, so index i means the same subpath in each.
        const std::vector<bool> closed = shape.path.closedSubpaths();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ClipperLib::Path path = devicePath(pieces[i], m.scale);
            if (shape.area) {
                // The edge is drawn centred on the outline, hence half its width to either side.
                // This has to come before `path` is moved into `areas`.
                if (shape.width > 0) {
                    const ClipperLib::Paths out =
                        offset(path, ClipperLib::etClosedLine,
                               std::fmin(shape.width * m.scale, widest) * kFixed / 2);
                    bands.insert(bands.end(), out.begin(), out.end());
                }
                areas.push_back(std::move(path));
            } else {
                const double width = std::fmax(shape.width * m.scale, m.minimumWidth);
                ClipperLib::ClipperOffset line(2.0, 0.2 * kFixed);
                line.AddPath(path, ClipperLib::jtRound,
                             i < closed.size() && closed[i] ? ClipperLib::etClosedLine
                                                            : ClipperLib::etOpenRound);
                ClipperLib::Paths out;
                // At least half a device unit, so a line of no width still yields an area when no
                // minimum is set.
                line.Execute(out, std::fmax(width, 0.5) * kFixed / 2);
                bands.insert(bands.end(), out.begin(), out.end());
            }
        }
    }

    // Insides by the parity rule, as they are filled; then with the bands.
    // (A lone band is already a union: the offset merges what it makes.)
    ClipperLib::Paths inside, all, cut;
    if (!areas.empty()) {
        // Even-odd needs a pass of its own: a hole whose ring runs the same way as the outer one
        // would be filled by the non-zero rule. The result has holes running opposite to outer
        // rings, so the non-zero passes that follow keep them open.
        ClipperLib::Clipper c;
        c.AddPaths(areas, ClipperLib::ptSubject, true);
        c.Execute(ClipperLib::ctUnion, inside, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    }
    if (inside.empty() && shapes.size() == 1) {
        all.swap(bands);
    } else {
        ClipperLib::Clipper c;
        c.AddPaths(inside, ClipperLib::ptSubject, true);
        c.AddPaths(bands, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctUnion, all, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    // Cut to the window, unless it all lies inside.
    const Rect w = m.window;
    const IntPoint low = fixedOf({w.x0 * m.scale, w.y0 * m.scale}),
                   high = fixedOf({w.x1 * m.scale, w.y1 * m.scale});
    // The window is convex, so when every corner of a ring lies in it the whole ring does, and the
    // intersection can be skipped.
    bool inWindow = true;
    for (const ClipperLib::Path& path : all)
        for (const IntPoint& p : path)
            if (p.X < low.X || p.X > high.X || p.Y < low.Y || p.Y > high.Y) inWindow = false;
    if (inWindow) {
        cut.swap(all);
    } else {
        const ClipperLib::Path window{low, {high.X, low.Y}, high, {low.X, high.Y}};
        ClipperLib::Clipper c;
        c.AddPaths(all, ClipperLib::ptSubject, true);
        c.AddPath(window, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctIntersection, cut, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    return pointsOf(cut);
}

// Expects rings that are not empty and whose holes run the other way, as hitRegion returns them;
// an empty region or a strip height that is not positive gives no rectangles.
std::vector<Rect> stripRectangles(const std::vector<std::vector<Point>>& region, double strip)
{
    std::vector<Rect> rects;
    if (region.empty() || !(strip > 0)) return rects;
    ClipperLib::Paths paths;
    double top = region[0][0].y, bottom = top;
    for (const auto& ring : region) {
        ClipperLib::Path path;
        for (const Point& p : ring) {
            path.push_back(fixedOf(p));
            top = std::fmin(top, p.y);
            bottom = std::fmax(bottom, p.y);
        }
        paths.push_back(std::move(path));
    }
    // Strips start at multiples of their height: a region from 25 to 41 with strips of 10 is cut
    // at 20, 30 and 40.
    for (double y = std::floor(top / strip) * strip; y < bottom; y += strip) {
        ClipperLib::Path band{fixedOf({-kFarthest / 2, y}), fixedOf({kFarthest / 2, y}),
                              fixedOf({kFarthest / 2, y + strip}), fixedOf({-kFarthest / 2, y + strip})};
        ClipperLib::Clipper c;
        c.AddPaths(paths, ClipperLib::ptSubject, true);
        c.AddPath(band, ClipperLib::ptClip, true);
        // The tree's direct children are the outermost contours; holes and whatever lies inside
        // them sit deeper and are already covered by the outer box.
        ClipperLib::PolyTree tree;
        c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // Each outer piece by its box; holes inside a strip are too thin to matter.
        for (const ClipperLib::PolyNode* node : tree.Childs) {
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            // The first point replaces the zeros, which would otherwise stretch each box to the
            // origin.
            bool first = true;
            for (const IntPoint& p : node->Contour) {
                const double px = p.X / kFixed, py = p.Y / kFixed;
                x0 = first ? px : std::fmin(x0, px);
                x1 = first ? px : std::fmax(x1, px);
                y0 = first ? py : std::fmin(y0, py);
                y1 = first ? py : std::fmax(y1, py);
                first = false;
            }
            // Pieces that merely touch the strip's edge have no height and are left out.
            if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1, y1});
        }
    }
    return rects;
}

} // namespace viewer::detail
