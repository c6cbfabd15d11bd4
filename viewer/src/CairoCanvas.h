// Drawing through cairo, for the PNG and PDF writers: the canvas scales the
// page to the surface and draws every path and glyph run; hotspots go to an
// optional listener (the image map, the PDF links).
#pragma once

#include <cairo.h>

#include <map>

#include "viewer/Canvas.h"

namespace viewer::detail {

class CairoCanvas : public Canvas {
public:
    // Draws on `cr` (borrowed) with the page scaled by `scale` device units
    // per page unit; a zero-width line is `hairline` device units wide.
    // Hotspot calls are passed on to `hotspots` when given.
    CairoCanvas(cairo_t* cr, double scale, double hairline, Canvas* hotspots = nullptr);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void beginMap(const MapLayout& layout) override;
    void beginPicture(const std::string&, PictureKind) override {}
    void endPicture() override {}
    void drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke) override;
    void drawText(const TextRun& run) override;
    void beginHotspots(const Rect& window) override;
    void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) override;
    void endHotspots() override;
    // Reports cairo's error state; the writers finish the output themselves.
    bool endMap(std::string& error) override;

private:
    cairo_font_face_t* faceOf(const Font* font);

    cairo_t* cr_;
    double scale_, hairline_;
    Canvas* hotspots_;
    std::map<const Font*, cairo_font_face_t*> faces_;
    cairo_font_options_t* options_;
};

// Adds `path` to cr's current path (in the current user space).
void addPath(cairo_t* cr, const Path& path);

} // namespace viewer::detail
