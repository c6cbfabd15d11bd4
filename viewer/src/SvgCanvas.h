// The SVG writer: one standalone document, a group per overlay picture, and
// the hotspots as links around transparent hit shapes, painted topmost last.
#pragma once

#include <string>

#include "ReverseSpool.h"
#include "Sink.h"
#include "viewer/Canvas.h"
#include "viewer/Convert.h"

namespace viewer::detail {

class SvgCanvas : public Canvas {
public:
    SvgCanvas(Sink& sink, const SvgOptions& options) : sink_(sink), options_(options) {}

    void beginMap(const MapLayout& layout) override;
    void beginPicture(const std::string& name, PictureKind kind) override;
    void endPicture() override;
    void drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke) override;
    void drawText(const TextRun& run) override;
    void beginHotspots(const Rect& window) override;
    void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) override;
    void endHotspots() override;
    bool endMap(std::string& error) override;

private:
    void flush(bool force = false);
    std::string uniqueId(const std::string& name);

    Sink& sink_;
    SvgOptions options_;
    std::string out_;
    ReverseSpool hotspots_;
    std::vector<std::string> ids_;
    std::string error_;
    double hairline_ = 1;
    std::string record_, url_;
};

// The SVG path data of `path`: moves, lines, elliptic arcs and closes.
void appendPathData(std::string& out, const Path& path);

} // namespace viewer::detail
