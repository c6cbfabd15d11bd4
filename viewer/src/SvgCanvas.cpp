// SVG output. Shapes keep the page's coordinates (picture units) under a
// viewBox; the document's width and height give its size on a screen.
#include "SvgCanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "Format.h"
#include "Text.h"
#include "viewer/Fonts.h"

namespace viewer::detail {
namespace {

// Turns the map's drawing calls into SVG markup collected in out_, which goes to the sink whenever
// it holds 65536 bytes or more. beginMap must come first, because it opens the document and sets
// hairline_, which later strokes and line hotspots use. Pictures are written as groups in the
// order they arrive. Hotspots go as finished records into a reverse spool and reach out_ only at
// endHotspots. Spool errors are kept in error_ until endMap closes the document and reports them.
constexpr std::size_t kFlushAt = 1 << 16;

void appendPoint(std::string& out, Point p)
{
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
}

// `hairline`: the width of one pixel at the document's own size.
void appendStroke(std::string& out, const StrokeStyle& s, double hairline)
{
    out += " stroke=\"";
    appendColour(out, s.colour);
    out += '"';
    // The thinnest line is one pixel wide at the document's own size (a
    // width that does not scale would be truer, but independent renderers
    // such as librsvg do not draw it).
    out += " stroke-width=\"";
    appendNumber(out, s.width > 0 ? s.width : hairline);
    out += '"';
    // Dash lengths are in page units like the stroke width, so the pattern scales with the
    // drawing.
    if (!s.dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < s.dashes.size(); ++i) {
            if (i) out += ' ';
            appendNumber(out, s.dashes[i]);
        }
        out += '"';
    }
}

// The family name sits in single quotes inside a double-quoted attribute, so characters that would
// end either quoting or start markup are dropped, not escaped: A'B becomes AB. The generic family
// follows unquoted because CSS reads a quoted one as a font's name.
void appendFontFamily(std::string& out, const Font& font)
{
    out += " font-family=\"'";
    for (const char c : font.family)
        if (c != '\'' && c != '"' && c != '<' && c != '&') out += c;
    out += "', ";
    out += font.generic;
    out += '"';
}

} // namespace

// Appends to what the caller has already written, normally an open d=" attribute, hence the tests
// for a closing quote before adding a space. A move to 0,0, lines to 1,0 and 1,1 and a close give
// M0 0 L1 0 1 1 Z.
void appendPathData(std::string& out, const Path& path)
{
    bool haveCurrent = false;
    Point current;
    char last = 0;
    for (const PathStep& step : path.steps()) {
        switch (step.kind) {
        case PathStep::Kind::MoveTo:
        case PathStep::Kind::LineTo: {
            const char command = step.kind == PathStep::Kind::MoveTo || !haveCurrent ? 'M' : 'L';
            // A repeated L may be left out, but M may not: SVG reads further points after an M as
            // lines, which would join separate subpaths.
            if (command != last || command == 'M') {
                if (!out.empty() && out.back() != '"') out += ' ';
                out += command;
            } else {
                out += ' ';
            }
            appendPoint(out, step.p);
            current = step.p;
            haveCurrent = true;
            last = command;
            break;
        }
        case PathStep::Kind::Arc: {
            const Point start = arcPoint(step, step.t0);
            if (!out.empty() && out.back() != '"') out += ' ';
            // An arc is joined to the current point by a straight line, or opens the subpath when
            // there is no point yet.
            out += haveCurrent ? 'L' : 'M';
            appendPoint(out, start);
            const EllipseAxes axes = principalAxes(step.u, step.v);
            const double det = step.u.x * step.v.y - step.u.y * step.v.x;
            const double sweep = step.t1 - step.t0;
            // Quarter turns at most, so that no piece is ambiguous.
            const int pieces =
                std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2))), 1, 64);
            // SVG's sweep flag is 1 for increasing angles on the page. With u = (1,0) and v =
            // (0,1) det is 1, so a positive sweep gives 1; with v = (0,-1) the axes are mirrored
            // and the same sweep gives 0.
            const bool positive = (det > 0) == (sweep > 0);
            for (int i = 1; i <= pieces; ++i) {
                // Each end point is computed from t0, so rounding does not add up over the pieces.
                // A full turn makes four arcs; as a single arc its ends would coincide and SVG
                // would draw nothing.
                const Point p = arcPoint(step, step.t0 + sweep * i / pieces);
                out += " A";
                appendNumber(out, axes.rx);
                out += ' ';
                appendNumber(out, axes.ry);
                out += ' ';
                appendNumber(out, axes.rotation * 180 / std::numbers::pi, 3);
                out += positive ? " 0 1 " : " 0 0 ";
                appendPoint(out, p);
                current = p;
            }
            haveCurrent = true;
            last = 'A';
            break;
        }
        case PathStep::Kind::Close:
            out += " Z";
            last = 'Z';
            break;
        }
    }
    (void)current;
}

// The test comes after an append, so out_ can exceed the threshold by the length of the last
// element.
void SvgCanvas::flush(bool force)
{
    if (out_.size() >= kFlushAt || force) {
        sink_.write(out_);
        out_.clear();
    }
}

// Expects UTF-8 and works byte by byte. "road 1" becomes road_1, and a second picture of that name
// road_1-2; "12a" becomes p12a and an empty name p. Each result is remembered in ids_, so a
// suffixed id is also tested against the names already given.
std::string SvgCanvas::uniqueId(const std::string& name)
{
    std::string id;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        id += (std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':') ? c : '_';
    }
    if (id.empty() || !std::isalpha(static_cast<unsigned char>(id[0]))) id = "p" + id;
    std::string unique = id;
    for (int n = 2; std::find(ids_.begin(), ids_.end(), unique) != ids_.end(); ++n)
        unique = id + "-" + std::to_string(n);
    ids_.push_back(unique);
    return unique;
}

void SvgCanvas::beginMap(const MapLayout& layout)
{
    // The height follows the map's proportions: 1024 pixels wide for a 400 by 300 page gives 768.
    // A very flat map could round to 0, which would turn off rendering, so at least 1 is written
    // below.
    const double height = std::round(options_.width * layout.height / layout.width);
    // Page units per pixel at the document's own size, such as 400 / 1024 = 0.39.
    hairline_ = layout.width / options_.width;
    out_ +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    out_ += " width=\"" + std::to_string(options_.width) + "\" height=\"";
    appendNumber(out_, std::fmax(height, 1), 0);
    out_ += "\" viewBox=\"0 0 ";
    appendNumber(out_, layout.width);
    out_ += ' ';
    appendNumber(out_, layout.height);
    out_ += "\" fill-rule=\"evenodd\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n<rect width=\"";
    appendNumber(out_, layout.width);
    out_ += "\" height=\"";
    appendNumber(out_, layout.height);
    out_ += "\" fill=\"";
    appendColour(out_, layout.background);
    out_ += "\"/>\n";
}

void SvgCanvas::beginPicture(const std::string& name, PictureKind)
{
    // The id may be altered to be valid and unique, so data-picture keeps the name itself.
    const std::string utf8 = utf8Of(name);
    out_ += "<g id=\"";
    appendXmlEscaped(out_, uniqueId(utf8));
    out_ += "\" data-picture=\"";
    appendXmlEscaped(out_, utf8);
    out_ += "\">\n";
}

void SvgCanvas::endPicture()
{
    out_ += "</g>\n";
    flush();
}

void SvgCanvas::drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke)
{
    out_ += "<path d=\"";
    appendPathData(out_, path);
    out_ += "\" fill=\"";
    // Without a fill attribute SVG would paint the shape black, so none is spelled out.
    if (fill)
        appendColour(out_, fill->colour);
    else
        out_ += "none";
    out_ += '"';
    // Even-odd is inherited from the root element, so only the other rule needs writing.
    if (fill && !fill->evenOdd) out_ += " fill-rule=\"nonzero\"";
    if (stroke) appendStroke(out_, *stroke, hairline_);
    out_ += "/>\n";
    flush();
}

void SvgCanvas::drawText(const TextRun& run)
{
    // One text element when the glyphs sit on one baseline in reading
    // order at their own advances; else one element per glyph.
    bool simple = true;
    double spacing = 0;
    for (std::size_t i = 0; i + 1 < run.glyphs.size() && simple; ++i) {
        const Glyph &a = run.glyphs[i], &b = run.glyphs[i + 1];
        // The space left between two glyphs beyond the advance of the first. At size 10 with
        // advances of 0.6, glyphs at 0, 7 and 14 leave gaps of 1 and become one element with a
        // letter-spacing of 1.
        const double gap = b.x - a.x - run.font->advance(a.index) * run.size;
        if (i == 0) spacing = gap;
        simple = a.y == b.y && std::abs(gap - spacing) < 1e-6 * run.size && b.x > a.x;
    }
    // Leaves the start tag open, so that the caller can add attributes before closing it.
    const auto open = [&](double x, double y) {
        out_ += "<text transform=\"matrix(";
        for (const double v : {run.toPage.a, run.toPage.b, run.toPage.c, run.toPage.d}) {
            appendNumber(out_, v, 6);
            out_ += ' ';
        }
        appendNumber(out_, run.toPage.e);
        out_ += ' ';
        appendNumber(out_, run.toPage.f);
        out_ += ")\" x=\"";
        appendNumber(out_, x);
        out_ += "\" y=\"";
        appendNumber(out_, y);
        out_ += '"';
        appendFontFamily(out_, *run.font);
        out_ += " font-size=\"";
        appendNumber(out_, run.size);
        out_ += "\" fill=\"";
        appendColour(out_, run.colour);
        out_ += '"';
    };
    if (simple) {
        open(run.glyphs[0].x, run.glyphs[0].y);
        if (std::abs(spacing) > 1e-9) {
            out_ += " letter-spacing=\"";
            appendNumber(out_, spacing);
            out_ += '"';
        }
        // Without this, a row of spaces would collapse into one and shift the text after it.
        out_ += " xml:space=\"preserve\">";
        appendXmlEscaped(out_, run.text);
        out_ += "</text>\n";
    } else {
        for (const Glyph& g : run.glyphs) {
            open(g.x, g.y);
            out_ += '>';
            std::string one;
            appendUtf8(one, g.codepoint);
            appendXmlEscaped(out_, one);
            out_ += "</text>\n";
        }
    }
    flush();
}

void SvgCanvas::beginHotspots(const Rect& window)
{
    out_ += "<clipPath id=\"map-window\"><rect x=\"";
    appendNumber(out_, window.x0);
    out_ += "\" y=\"";
    appendNumber(out_, window.y0);
    out_ += "\" width=\"";
    // A negative width or height is an error in SVG, so an inverted window becomes an empty one.
    appendNumber(out_, std::fmax(0, window.width()));
    out_ += "\" height=\"";
    appendNumber(out_, std::fmax(0, window.height()));
    out_ += "\"/></clipPath>\n";
    // The clip also stops clicks outside the window. The shapes stay invisible, yet their
    // pointer-events values make them respond whether painted or not.
    out_ +=
        "<g id=\"hotspots\" clip-path=\"url(#map-window)\" fill=\"none\" stroke=\"none\" stroke-width=\"0\" "
        "style=\"cursor:pointer\">\n";
}

void SvgCanvas::hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes)
{
    // The record and path buffers are members, reused from hotspot to hotspot.
    std::string& record = record_;
    record.clear();
    url_.clear();
    for (const std::uint32_t c : codepointsOf(hotspot.url)) appendUtf8(url_, c);
    record += "<a href=\"";
    appendXmlEscaped(record, url_);
    record += "\" data-hotspot=\"";
    appendXmlEscaped(record, utf8Of(hotspot.id));
    record += "\"><title>";
    appendXmlEscaped(record, url_);
    record += "</title>";
    for (const HitShape& shape : shapes) {
        record += "<path d=\"";
        appendPathData(record, shape.path);
        if (shape.area) {
            record += "\" pointer-events=\"all\"";
            // With pointer-events all the stroke's width counts as well, so the border of the area
            // can be clicked too; otherwise the group's width of 0 applies.
            if (shape.width > 0) {
                record += " stroke-width=\"";
                appendNumber(record, shape.width);
                record += '"';
            }
            record += "/>";
        } else {
            // The line as drawn, or as wide as the minimum hit width at the
            // document's own size when that is wider. (A width that does not
            // scale with the zoom would be truer, but Chromium's hit testing
            // ignores vector-effect.)
            record += "\" pointer-events=\"stroke\" stroke-width=\"";
            appendNumber(record, std::fmax(shape.width, options_.hitWidth * hairline_));
            record += "\"/>";
        }
    }
    record += "</a>\n";
    // Only the first error is kept, as later ones may just follow from it.
    if (!hotspots_.add(record) && error_.empty()) error_ = hotspots_.error();
}

void SvgCanvas::endHotspots()
{
    flush(true);
    // The topmost hotspot comes first in the picture and must be painted last.
    if (!hotspots_.replay([&](std::string_view record) {
            out_.append(record);
            flush();
            return true;
        }) &&
        error_.empty())
        error_ = hotspots_.error();
    out_ += "</g>\n";
}

bool SvgCanvas::endMap(std::string& error)
{
    out_ += "</svg>\n";
    flush(true);
    // A spool error takes precedence, and the sink is finished only when there was none.
    if (!error_.empty()) return error = error_, false;
    return sink_.finish(error);
}

} // namespace viewer::detail
