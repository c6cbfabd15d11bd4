// The cairo surfaces the PNG and PDF writers draw on, made once the map's
// size is known (at beginMap), with everything passed on to a CairoCanvas.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <vector>

#include "CairoCanvas.h"
#include "HitRegions.h"
#include "Sink.h"
#include "viewer/Convert.h"

namespace viewer::detail {

// Forwards every call to the CairoCanvas that beginMap makes.
class SurfaceCanvas : public Canvas {
public:
    ~SurfaceCanvas() override;

    void beginPicture(const std::string& name, PictureKind kind) override
    {
        canvas_->beginPicture(name, kind);
    }
    void endPicture() override { canvas_->endPicture(); }
    void drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke) override
    {
        canvas_->drawPath(path, fill, stroke);
    }
    void drawText(const TextRun& run) override { canvas_->drawText(run); }
    void beginHotspots(const Rect& window) override { canvas_->beginHotspots(window); }
    void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) override
    {
        canvas_->hotspot(hotspot, shapes);
    }
    void endHotspots() override { canvas_->endHotspots(); }

protected:
    // Makes the CairoCanvas on the surface and starts its map.
    void start(cairo_surface_t* surface, double scale, double hairline, Canvas* hotspots,
               const MapLayout& layout);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<CairoCanvas> canvas_;
};

class PngCanvas : public SurfaceCanvas {
public:
    // `page`, when given, receives the hotspots (the image map).
    PngCanvas(Sink& png, const PngOptions& options, Canvas* page) : png_(png), options_(options), page_(page)
    {}

    void beginMap(const MapLayout& layout) override;
    bool endMap(std::string& error) override;

private:
    Sink& png_;
    PngOptions options_;
    Canvas* page_;
};

// The pixels of a PNG drawn in horizontal bands by several conversions at
// once: the first band to learn the map's size makes the buffer, each band
// draws into its own rows through a surface of its own.
class BandBuffer {
public:
    explicit BandBuffer(int width, int bands) : width_(width), bands_(bands) {}
    // The buffer for a map of `layout` (made on the first call), and the
    // rows of band `band`: [y0, y1).
    unsigned char* rows(const MapLayout& layout, int band, int& y0, int& y1, int& stride);
    int height() const { return height_; }
    int width() const { return width_; }
    unsigned char* data() { return pixels_.data(); }
    int stride() const { return stride_; }

private:
    std::mutex mutex_;
    int width_, bands_, height_ = 0, stride_ = 0;
    std::vector<unsigned char> pixels_;
};

// One band of a PNG; the hotspots go to `page` when given (one band only).
class BandCanvas : public SurfaceCanvas {
public:
    BandCanvas(BandBuffer& buffer, int band, const PngOptions& options, Canvas* page)
        : buffer_(buffer), band_(band), options_(options), page_(page)
    {}

    void beginMap(const MapLayout& layout) override;
    bool endMap(std::string& error) override;

private:
    BandBuffer& buffer_;
    int band_;
    PngOptions options_;
    Canvas* page_;
};

// Writes the buffer as a PNG to `png` and finishes it.
bool writeBuffer(BandBuffer& buffer, Sink& png, std::string& error);

class PdfCanvas : public SurfaceCanvas {
public:
    PdfCanvas(Sink& pdf, const PdfOptions& options) : pdf_(pdf), options_(options) {}

    void beginMap(const MapLayout& layout) override;
    void beginHotspots(const Rect& window) override;
    void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) override;
    void endHotspots() override;
    bool endMap(std::string& error) override;

private:
    struct Link {
        std::string uri;
        std::vector<Rect> rects;
    };

    Sink& pdf_;
    PdfOptions options_;
    DeviceMapping mapping_;
    std::vector<Link> links_;
};

// The attributes of a cairo link tag for `uri` over `rects`.
std::string linkAttributes(const std::string& uri, const std::vector<Rect>& rects);

} // namespace viewer::detail
