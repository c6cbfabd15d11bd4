// PNG and PDF surfaces: an RGB raster written as PNG, and a vector page with
// one link annotation per hotspot (cairo's link tags), the topmost last so
// that a viewer showing the annotations in order puts it on top.
#include "SurfaceCanvas.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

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

std::string creationDate()
{
    std::time_t when = 0;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
        when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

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

unsigned char* BandBuffer::rows(const MapLayout& layout, int band, int& y0, int& y1, int& stride)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (pixels_.empty()) {
        height_ = std::max(1, static_cast<int>(std::lround(width_ * layout.height / layout.width)));
        stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width_);
        pixels_.assign(static_cast<std::size_t>(stride_) * height_, 0);
    }
    const int rowsPerBand = (height_ + bands_ - 1) / bands_;
    y0 = std::min(height_, band * rowsPerBand);
    y1 = std::min(height_, y0 + rowsPerBand);
    stride = stride_;
    return pixels_.data() + static_cast<std::size_t>(stride_) * y0;
}

void BandCanvas::beginMap(const MapLayout& layout)
{
    int y0 = 0, y1 = 0, stride = 0;
    unsigned char* rows = buffer_.rows(layout, band_, y0, y1, stride);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(rows, CAIRO_FORMAT_RGB24, options_.width,
                                                                   std::max(0, y1 - y0), stride);
    // The band's rows are the map's rows y0 and on.
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, -y0);
    surface_ = surface;
    cr_ = cr;
    canvas_ = std::make_unique<CairoCanvas>(cr_, options_.width / layout.width, 1.0, page_);
    canvas_->beginMap(layout);
}

bool BandCanvas::endMap(std::string& error)
{
    if (!canvas_->endMap(error)) return false;
    cairo_surface_flush(surface_);
    return true;
}

bool writeBuffer(BandBuffer& buffer, Sink& png, std::string& error)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        buffer.data(), CAIRO_FORMAT_RGB24, buffer.width(), buffer.height(), buffer.stride());
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, writeToSink, &png);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return error = std::string("cannot write the PNG: ") + cairo_status_to_string(status), false;
    return png.finish(error);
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
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writeToSink, &pdf_, width, height);
    // The same picture gives the same bytes (caches and tests compare
    // them), so the document's date is not the clock's: the picture holds no
    // date, and cairo cannot leave it out, so it is the start of the Unix
    // epoch (or SOURCE_DATE_EPOCH, as reproducible builds set it).
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, creationDate().c_str());
    start(surface, mapping_.scale, 0.25, nullptr, layout);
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
