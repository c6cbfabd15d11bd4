// PNG and PDF surfaces: an RGB raster written as PNG, and a vector page with
// one link annotation per hotspot (cairo's link tags), the topmost last so
// that a viewer showing the annotations in order puts it on top.
#include "SurfaceCanvas.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

#include "Format.h"
#include "Text.h"

namespace viewer::detail {
namespace {

cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length)
{
    return static_cast<Sink*>(closure)->write(reinterpret_cast<const char*>(data), length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

constexpr double kPointsPerMillimetre = 72 / 25.4;

} // namespace

SurfaceCanvas::~SurfaceCanvas()
{
    canvas_.reset();
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void SurfaceCanvas::start(cairo_surface_t* surface, double scale, double hairline, Canvas* hotspots,
                          const MapLayout& layout)
{
    surface_ = surface;
    cr_ = cairo_create(surface_);
    canvas_ = std::make_unique<CairoCanvas>(cr_, scale, hairline, hotspots);
    canvas_->beginMap(layout);
}

void PngCanvas::beginMap(const MapLayout& layout)
{
    const int height =
        std::max(1, static_cast<int>(std::lround(options_.width * layout.height / layout.width)));
    start(cairo_image_surface_create(CAIRO_FORMAT_RGB24, options_.width, height),
          options_.width / layout.width, 1.0, page_, layout);
}

bool PngCanvas::endMap(std::string& error)
{
    if (!canvas_->endMap(error)) return false;
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface_, writeToSink, &png_);
    if (status != CAIRO_STATUS_SUCCESS) // the unfinished output is thrown away
        return error = std::string("cannot write the PNG: ") + cairo_status_to_string(status), false;
    if (!png_.finish(error)) return false;
    return !page_ || page_->endMap(error);
}

std::string linkAttributes(const std::string& uri, const std::vector<Rect>& rects)
{
    std::string text = "uri='";
    for (const char c : uri) {
        if (c == '\'' || c == '\\') text += '\\';
        text += c;
    }
    text += "' rect=[";
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (i) text += ' ';
        for (const double v : {rects[i].x0, rects[i].y0, rects[i].width(), rects[i].height()}) {
            appendNumber(text, v, 2);
            text += ' ';
        }
        text.pop_back();
    }
    text += ']';
    return text;
}

void PdfCanvas::beginMap(const MapLayout& layout)
{
    const double width = options_.widthMillimetres * kPointsPerMillimetre;
    const double height = width * layout.height / layout.width;
    mapping_.scale = width / layout.width;
    // Links for lines as wide as a fingertip on paper held at reading
    // distance: 2 mm.
    mapping_.minimumWidth = 2 * kPointsPerMillimetre;
    start(cairo_pdf_surface_create_for_stream(writeToSink, &pdf_, width, height), mapping_.scale, 0.25,
          nullptr, layout);
}

void PdfCanvas::beginHotspots(const Rect& window)
{
    mapping_.window = window;
}

void PdfCanvas::hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes)
{
    const std::vector<std::vector<Point>> region = hitRegion(shapes, mapping_);
    if (region.empty()) return;
    // Strips of half a point follow slanted and round edges closely enough.
    links_.push_back({utf8Of(hotspot.url), stripRectangles(region, 0.5)});
}

void PdfCanvas::endHotspots()
{
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    for (auto link = links_.rbegin(); link != links_.rend(); ++link) {
        if (link->rects.empty()) continue;
        const std::string attributes = linkAttributes(link->uri, link->rects);
        cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
        cairo_tag_end(cr_, CAIRO_TAG_LINK);
    }
    cairo_restore(cr_);
    links_.clear();
}

bool PdfCanvas::endMap(std::string& error)
{
    if (!canvas_->endMap(error)) return false;
    cairo_show_page(cr_);
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS)
        return error = std::string("cannot write the PDF: ") + cairo_status_to_string(status), false;
    return pdf_.finish(error);
}

} // namespace viewer::detail
