// Cairo drawing: round caps and joins, parity fills, dash patterns in page
// units, fonts opened by cairo itself from the files fontconfig named (so no
// face outlives its conversion), unhinted, as the layout measured them.
#include "CairoCanvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

#include "viewer/Fonts.h"

namespace viewer::detail {

// Arcs are added under a temporary matrix. Cairo transforms points as they enter the path, so
// putting the old matrix back afterwards leaves the arc in place and keeps the ellipse's skew away
// from a later stroke's pen.
void addPath(cairo_t* cr, const Path& path)
{
    for (const PathStep& step : path.steps()) {
        switch (step.kind) {
        case PathStep::Kind::MoveTo:
            cairo_move_to(cr, step.p.x, step.p.y);
            break;
        case PathStep::Kind::LineTo:
            cairo_line_to(cr, step.p.x, step.p.y);
            break;
        case PathStep::Kind::Arc: {
            // The unit circle mapped onto the ellipse by its conjugate radii.
            const double det = step.u.x * step.v.y - step.u.y * step.v.x;
            // The radii are parallel or zero, so the ellipse is flat. Its matrix has no inverse,
            // and cairo would enter an error state that stops all further drawing; the arc's two
            // end points are joined instead.
            if (std::abs(det) < 1e-12) {
                const Point a = arcPoint(step, step.t0), b = arcPoint(step, step.t1);
                cairo_line_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                break;
            }
            cairo_matrix_t saved;
            cairo_get_matrix(cr, &saved);
            cairo_translate(cr, step.p.x, step.p.y);
            cairo_matrix_t m;
            // The columns are u and v: (1, 0) on the unit circle lands on u and (0, 1) on v, so
            // angles given to cairo are the arc's own parameter t.
            cairo_matrix_init(&m, step.u.x, step.u.y, step.v.x, step.v.y, 0, 0);
            cairo_transform(cr, &m);
            // cairo_arc adds full turns to an end angle smaller than the start, so a falling
            // parameter needs the negative variant to run backwards.
            if (step.t1 >= step.t0)
                cairo_arc(cr, 0, 0, 1, step.t0, step.t1);
            else
                cairo_arc_negative(cr, 0, 0, 1, step.t0, step.t1);
            cairo_set_matrix(cr, &saved);
            break;
        }
        case PathStep::Kind::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// The font options belong to the canvas and are released in the destructor. With hinting off for
// shapes and metrics, glyphs keep their proportions at any output scale.
CairoCanvas::CairoCanvas(cairo_t* cr, double scale, double hairline, Canvas* hotspots)
    : cr_(cr), scale_(scale), hairline_(hairline), hotspots_(hotspots), options_(cairo_font_options_create())
{
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
}

// Gives back the one reference held for each cached face. The context counts its own reference to
// a face it still has set.
CairoCanvas::~CairoCanvas()
{
    for (auto& [font, face] : faces_) cairo_font_face_destroy(face);
    cairo_font_options_destroy(options_);
}

// The scale is multiplied into the context and not undone, so this must run once, before any
// drawing. With a scale of 2, a page of 100 by 50 fills 200 by 100 device units. Cap and join set
// here hold for all later strokes, while the listener gets the layout in unscaled page units.
void CairoCanvas::beginMap(const MapLayout& layout)
{
    cairo_scale(cr_, scale_, scale_);
    cairo_set_source_rgb(cr_, layout.background.r, layout.background.g, layout.background.b);
    cairo_rectangle(cr_, 0, 0, layout.width, layout.height);
    cairo_fill(cr_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    if (hotspots_) hotspots_->beginMap(layout);
}

// Fills first and strokes second, so that the inner half of an edge lies over the fill instead of
// under it. Either style may be null.
void CairoCanvas::drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke)
{
    cairo_new_path(cr_);
    addPath(cr_, path);
    if (fill) {
        cairo_set_fill_rule(cr_, fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgb(cr_, fill->colour.r, fill->colour.g, fill->colour.b);
        // A plain fill consumes the path; it is preserved when the stroke still needs it.
        if (stroke)
            cairo_fill_preserve(cr_);
        else
            cairo_fill(cr_);
    }
    if (stroke) {
        cairo_set_source_rgb(cr_, stroke->colour.r, stroke->colour.g, stroke->colour.b);
        // Widths are in page units, so the hairline is divided by the scale: 1 device unit at a
        // scale of 0.02 is 50 page units.
        cairo_set_line_width(cr_, stroke->width > 0 ? stroke->width : hairline_ / scale_);
        // Set for each stroke, since an empty list is what turns off the dashes of the stroke
        // before.
        cairo_set_dash(cr_, stroke->dashes.data(), static_cast<int>(stroke->dashes.size()), 0);
        cairo_stroke(cr_);
    }
    cairo_new_path(cr_);
}

// Opens a face at its first use and keeps it under the address of the Font, so Font objects must
// stay where they are while the canvas lives.
cairo_font_face_t* CairoCanvas::faceOf(const Font* font)
{
    const auto known = faces_.find(font);
    if (known != faces_.end()) return known->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font->file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, font->faceIndex);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    faces_.emplace(font, face);
    return face;
}

// Glyph positions and size are in the run's own space, and toPage carries them to the page. Save
// and restore confine that matrix, the font and the colour to this run.
void CairoCanvas::drawText(const TextRun& run)
{
    if (!run.font || run.glyphs.empty()) return;
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(run.glyphs.size());
    for (const Glyph& g : run.glyphs) glyphs.push_back({g.index, g.x, g.y});
    cairo_save(cr_);
    cairo_matrix_t m;
    cairo_matrix_init(&m, run.toPage.a, run.toPage.b, run.toPage.c, run.toPage.d, run.toPage.e, run.toPage.f);
    cairo_transform(cr_, &m);
    cairo_set_font_face(cr_, faceOf(run.font));
    cairo_set_font_options(cr_, options_);
    cairo_set_font_size(cr_, run.size);
    cairo_set_source_rgb(cr_, run.colour.r, run.colour.g, run.colour.b);
    cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr_);
}

// Hotspots leave no mark on the cairo surface; these three calls merely reach the listener, if
// there is one.
void CairoCanvas::beginHotspots(const Rect& window)
{
    if (hotspots_) hotspots_->beginHotspots(window);
}

void CairoCanvas::hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes)
{
    if (hotspots_) hotspots_->hotspot(hotspot, shapes);
}

void CairoCanvas::endHotspots()
{
    if (hotspots_) hotspots_->endHotspots();
}

// A cairo context keeps its first error and ignores drawing from then on, so one test here covers
// every earlier call. The listener's endMap() is not called from here.
bool CairoCanvas::endMap(std::string& error)
{
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS) return error = cairo_status_to_string(status), false;
    return true;
}

} // namespace viewer::detail
