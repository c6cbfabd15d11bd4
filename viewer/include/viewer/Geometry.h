// The plane the composed map is drawn on: points, rectangles, affine maps and
// paths made of straight runs and elliptic arcs. Page coordinates are picture
// (VDC) units measured from the top left corner of the picture, y downwards,
// as SVG, cairo and HTML image maps count them.
#pragma once

#include <vector>

namespace viewer {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x0 <= x1, y0 <= y1 once normalised

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    static Rect normalised(Point a, Point b);
};

// p' = (a x + c y + e, b x + d y + f), the layout of SVG's matrix() and
// cairo_matrix_t.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point map(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Point mapVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    double determinant() const { return a * d - b * c; }
};

// One piece of a path. An arc is the run of the ellipse
// centre + cos(t) * u + sin(t) * v for t from t0 to t1 (t1 > t0 goes the way
// from u towards v), u and v being conjugate radius vectors.
struct PathStep {
    enum class Kind { MoveTo, LineTo, Arc, Close };
    Kind kind = Kind::MoveTo;
    Point p;    // MoveTo, LineTo: the point; Arc: the centre
    Point u, v; // Arc only
    double t0 = 0, t1 = 0;
};

class Path {
public:
    void moveTo(Point p) { steps_.push_back({PathStep::Kind::MoveTo, p, {}, {}, 0, 0}); }
    void lineTo(Point p) { steps_.push_back({PathStep::Kind::LineTo, p, {}, {}, 0, 0}); }
    // Continues the path along an elliptic arc (a line joins the current point
    // to the arc's start, as cairo_arc does).
    void arc(Point centre, Point u, Point v, double t0, double t1)
    {
        steps_.push_back({PathStep::Kind::Arc, centre, u, v, t0, t1});
    }
    void close() { steps_.push_back({PathStep::Kind::Close, {}, {}, {}, 0, 0}); }
    void clear() { steps_.clear(); }

    const std::vector<PathStep>& steps() const { return steps_; }
    bool empty() const { return steps_.empty(); }

    // The path as polylines (one per subpath), arcs cut into straight pieces
    // no further than `tolerance` from the curve. A closed subpath repeats
    // its first point at its end.
    std::vector<std::vector<Point>> flatten(double tolerance) const;
    // Whether subpath `n` of flatten() was closed.
    std::vector<bool> closedSubpaths() const;

private:
    std::vector<PathStep> steps_;
};

// The point of an arc step at parameter t.
Point arcPoint(const PathStep& arc, double t);

// The principal radii and the rotation (radians, of the first radius) of the
// ellipse with conjugate radius vectors u and v.
struct EllipseAxes {
    double rx = 0, ry = 0, rotation = 0;
};
EllipseAxes principalAxes(Point u, Point v);

} // namespace viewer
