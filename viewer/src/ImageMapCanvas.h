// The HTML page of a PNG map: the image and its image map, one <area> per
// hotspot, the topmost first (a browser gives a click to the first area
// that holds it). Each area is one polygon: the hotspot's rings joined by
// zero-width bridges, which the even-odd rule of area polygons leaves out.
#pragma once

#include "HitRegions.h"
#include "Sink.h"
#include "viewer/Canvas.h"
#include "viewer/Convert.h"

namespace viewer::detail {

class ImageMapCanvas : public Canvas {
public:
    ImageMapCanvas(Sink& page, const PngOptions& png, const PageOptions& options)
        : page_(page), png_(png), options_(options)
    {}

    void beginMap(const MapLayout& layout) override;
    void beginPicture(const std::string&, PictureKind) override {}
    void endPicture() override {}
    void drawPath(const Path&, const FillStyle*, const StrokeStyle*) override {}
    void drawText(const TextRun&) override {}
    void beginHotspots(const Rect& window) override;
    void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) override;
    void endHotspots() override {}
    bool endMap(std::string& error) override;

private:
    Sink& page_;
    PngOptions png_;
    PageOptions options_;
    DeviceMapping mapping_;
    std::string out_;
};

// Passes every call on to `canvas` but endMap, which the owner makes later.
class HeldEnd : public Canvas {
public:
    explicit HeldEnd(Canvas& canvas) : canvas_(canvas) {}
    void beginMap(const MapLayout& layout) override { canvas_.beginMap(layout); }
    void beginPicture(const std::string& name, PictureKind kind) override
    {
        canvas_.beginPicture(name, kind);
    }
    void endPicture() override { canvas_.endPicture(); }
    void drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke) override
    {
        canvas_.drawPath(path, fill, stroke);
    }
    void drawText(const TextRun& run) override { canvas_.drawText(run); }
    void beginHotspots(const Rect& window) override { canvas_.beginHotspots(window); }
    void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) override
    {
        canvas_.hotspot(hotspot, shapes);
    }
    void endHotspots() override { canvas_.endHotspots(); }
    bool endMap(std::string&) override { return true; }

private:
    Canvas& canvas_;
};

// The coords of one area polygon for `rings`, in whole pixels.
std::string areaCoordinates(const std::vector<std::vector<Point>>& rings);

} // namespace viewer::detail
