// Text layout in text space (x along the base vector, y towards the text's
// foot) and the map from there to the page.
#include "TextLayout.h"

#include <cmath>

#include "Text.h"

namespace viewer::detail {
namespace {

Point unit(Point v, Point fallback)
{
    const double n = std::hypot(v.x, v.y);
    return n > 0 && std::isfinite(n) ? Point{v.x / n, v.y / n} : fallback;
}

} // namespace

bool layoutText(const TextRequest& q, TextRun& run, Point& penEnd)
{
    run.glyphs.clear();
    run.text.clear();
    const Font* font = q.font;
    if (!font || !(q.height > 0) || !std::isfinite(q.height) || q.height > 1e9) return false;
    const Point base = unit(q.base, {1, 0});
    const Point up = unit(q.up, {-base.y, -base.x});
    double size = q.height / font->capHeight;
    const double expansion = q.expansion > 0 && q.expansion < 1e3 ? q.expansion : 1;
    const double spacing = std::isfinite(q.spacing) ? q.spacing * q.height : 0;

    // Glyphs along the baseline at the unexpanded size; the expansion is in
    // the map to the page.
    std::vector<Glyph> glyphs;
    double pen = 0;
    for (const std::uint32_t c : codepointsOf(q.text)) {
        if (c < 0x20) continue;
        Glyph g;
        g.codepoint = c;
        g.index = font->glyphIndex(c);
        glyphs.push_back(g);
    }
    if (glyphs.empty()) return false;
    std::vector<double> advances;
    for (const Glyph& g : glyphs) advances.push_back(font->advance(g.index) * size);
    double width = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        width += advances[i] + (i + 1 < glyphs.size() ? spacing / expansion : 0);

    // A restricted text shrinks to fit its box (widths by the run, heights by
    // the capitals).
    if (q.restricted) {
        double k = 1;
        if (q.extentWidth > 0 && width * expansion > q.extentWidth)
            k = std::fmin(k, q.extentWidth / (width * expansion));
        if (q.extentHeight > 0 && q.height > q.extentHeight) k = std::fmin(k, q.extentHeight / q.height);
        size *= k;
        width *= k;
        for (double& a : advances) a *= k;
    }

    const bool vertical = q.path == 2 || q.path == 3;
    const bool leftwards = q.path == 1;
    const double ascent = font->ascent * size, descent = font->descent * size, cap = font->capHeight * size;

    // Horizontal alignment: where along the run the text point lies.
    int horizontal = q.horizontal;
    if (horizontal == 0) horizontal = leftwards ? 3 : vertical ? 2 : 1;
    double shiftX = 0; // text-space x of the text point
    const double extent = vertical ? 0 : width;
    switch (horizontal) {
    case 2:
        shiftX = extent / 2;
        break;
    case 3:
        shiftX = extent;
        break;
    case 4:
        shiftX = q.continuousHorizontal * extent;
        break;
    default:
        break;
    }
    // Vertical alignment: the text point's height above the baseline.
    int verticalAlign = q.vertical;
    if (verticalAlign == 0) verticalAlign = q.path == 3 ? 1 : 4;
    double reference = 0;
    switch (verticalAlign) {
    case 1:
        reference = ascent;
        break;
    case 2:
        reference = cap;
        break;
    case 3:
        reference = cap / 2;
        break;
    case 5:
        reference = -descent;
        break;
    case 6:
        reference = -descent + q.continuousVertical * (ascent + descent);
        break;
    default:
        break;
    }

    if (vertical) {
        // Characters stacked along the up vector (path up) or against it
        // (path down), each centred on the line.
        const double step = (ascent + descent) + spacing;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i].x = -advances[i] / 2;
            glyphs[i].y = reference + (q.path == 3 ? 1.0 : -1.0) * step * static_cast<double>(i);
        }
        pen = 0;
        run.glyphs = glyphs;
    } else {
        pen = -shiftX;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const std::size_t at = leftwards ? glyphs.size() - 1 - i : i;
            glyphs[at].x = pen;
            glyphs[at].y = reference;
            pen += advances[at] + spacing / expansion;
        }
        run.glyphs = glyphs;
    }
    for (const Glyph& g : run.glyphs) appendUtf8(run.text, g.codepoint);

    // Text space to page: x along the base vector (widened by the
    // expansion), y downwards along minus the up vector.
    run.toPage = {base.x * expansion, base.y * expansion, -up.x, -up.y, q.origin.x, q.origin.y};
    run.size = size;
    run.font = font;
    run.colour = q.colour;
    penEnd = run.toPage.map({pen, reference});
    return true;
}

Path textBox(const TextRun& run)
{
    double x0 = 0, x1 = 0, top = 0, bottom = 0;
    bool first = true;
    for (const Glyph& g : run.glyphs) {
        const double a = g.x, b = g.x + run.font->advance(g.index) * run.size;
        const double t = g.y - run.font->ascent * run.size, u = g.y + run.font->descent * run.size;
        x0 = first ? a : std::fmin(x0, a);
        x1 = first ? b : std::fmax(x1, b);
        top = first ? t : std::fmin(top, t);
        bottom = first ? u : std::fmax(bottom, u);
        first = false;
    }
    Path box;
    box.moveTo(run.toPage.map({x0, top}));
    box.lineTo(run.toPage.map({x1, top}));
    box.lineTo(run.toPage.map({x1, bottom}));
    box.lineTo(run.toPage.map({x0, bottom}));
    box.close();
    return box;
}

} // namespace viewer::detail
