// Paths flattened to polylines and ellipses turned to their principal axes.
#include "viewer/Geometry.h"

#include <algorithm>
#include <cmath>

namespace viewer {

Rect Rect::normalised(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point arcPoint(const PathStep& arc, double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {arc.p.x + c * arc.u.x + s * arc.v.x, arc.p.y + c * arc.u.y + s * arc.v.y};
}

namespace {

// Pieces for an arc: enough that no chord strays further than `tolerance`
// from the curve, and never so many that a hostile radius stalls the caller.
int arcPieces(const PathStep& arc, double tolerance)
{
    constexpr int kMostPieces = 4096;
    // The curve stays within |u| + |v| of the centre; the larger of the two
    // is a close enough measure of its curvature for the piece count.
    const double radius = std::max(std::hypot(arc.u.x, arc.u.y), std::hypot(arc.v.x, arc.v.y));
    const double sweep = std::abs(arc.t1 - arc.t0);
    if (!(radius > tolerance) || !(sweep > 0)) return 1;
    const double step = 2 * std::acos(std::clamp(1 - tolerance / radius, -1.0, 1.0));
    const double pieces = std::ceil(sweep / std::max(step, 1e-6));
    return static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMostPieces)));
}

} // namespace

std::vector<std::vector<Point>> Path::flatten(double tolerance) const
{
    std::vector<std::vector<Point>> lines;
    std::vector<Point>* current = nullptr;
    Point start;
    for (const PathStep& step : steps_) {
        switch (step.kind) {
        case PathStep::Kind::MoveTo:
            lines.emplace_back();
            current = &lines.back();
            current->push_back(step.p);
            start = step.p;
            break;
        case PathStep::Kind::LineTo:
            if (!current) {
                lines.emplace_back();
                current = &lines.back();
                start = step.p;
            }
            current->push_back(step.p);
            break;
        case PathStep::Kind::Arc: {
            const int pieces = arcPieces(step, tolerance);
            if (!current) {
                lines.emplace_back();
                current = &lines.back();
                start = arcPoint(step, step.t0);
            }
            for (int i = 0; i <= pieces; ++i)
                current->push_back(arcPoint(step, step.t0 + (step.t1 - step.t0) * i / pieces));
            break;
        }
        case PathStep::Kind::Close:
            if (current) {
                current->push_back(start);
                current = nullptr;
            }
            break;
        }
    }
    return lines;
}

std::vector<bool> Path::closedSubpaths() const
{
    std::vector<bool> closed;
    bool open = false;
    for (const PathStep& step : steps_) {
        if (step.kind == PathStep::Kind::MoveTo || (!open && step.kind != PathStep::Kind::Close)) {
            closed.push_back(false);
            open = true;
        }
        if (step.kind == PathStep::Kind::Close && open) {
            closed.back() = true;
            open = false;
        }
    }
    return closed;
}

EllipseAxes principalAxes(Point u, Point v)
{
    // The singular value decomposition of the 2 x 2 matrix [u v].
    const double m00 = u.x, m01 = v.x, m10 = u.y, m11 = v.y;
    const double e = (m00 + m11) / 2, f = (m00 - m11) / 2, g = (m10 + m01) / 2, h = (m10 - m01) / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    const double a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    return {q + r, std::abs(q - r), (a2 + a1) / 2};
}

} // namespace viewer
