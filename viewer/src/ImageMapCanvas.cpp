// The image-map page.
#include "ImageMapCanvas.h"

#include <cmath>

#include "Format.h"
#include "Text.h"

namespace viewer::detail {

// Rings A and B become A0 A1 A2 A0 B0 B1 B2 B0 A0: the bridge from A0 to B0 is walked once each
// way and encloses nothing. The first ring must not be empty, as later rings return to its first
// point.
std::string areaCoordinates(const std::vector<std::vector<Point>>& rings)
{
    // Ring after ring, each closed on its first point; from the first
    // ring's start out to each further ring and back the same way.
    struct Pixel {
        long x, y;
        bool operator==(const Pixel&) const = default;
    };
    std::vector<Pixel> points;
    const auto add = [&](Point p) {
        const Pixel q{std::lround(p.x), std::lround(p.y)};
        // Neighbours that round to the same pixel are written once.
        if (points.empty() || !(points.back() == q)) points.push_back(q);
    };
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (rings[r].empty()) continue;
        for (const Point& p : rings[r]) add(p);
        add(rings[r][0]);
        if (r > 0) add(rings[0][0]);
    }
    std::string coords;
    for (const Pixel& p : points) {
        if (!coords.empty()) coords += ',';
        coords += std::to_string(p.x) + ',' + std::to_string(p.y);
    }
    return coords;
}

void ImageMapCanvas::beginMap(const MapLayout& layout)
{
    // hotspot relies on this scale, so beginMap has to come first: a map 400 wide shown at 800
    // pixels gives 2.
    mapping_.scale = png_.width / layout.width;
    mapping_.minimumWidth = png_.hitWidth;
    const long height = std::max(1L, std::lround(png_.width * layout.height / layout.width));
    out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendXmlEscaped(out_, options_.title);
    out_ += "</title>\n<style>body { margin: 0 } img { display: block } area { cursor: pointer }</style>\n"
            "</head>\n<body>\n<img src=\"";
    appendXmlEscaped(out_, options_.imageHref);
    out_ += "\" width=\"" + std::to_string(png_.width) + "\" height=\"" + std::to_string(height) +
            "\" usemap=\"#map\" alt=\"";
    appendXmlEscaped(out_, options_.title);
    out_ += "\">\n<map name=\"map\">\n";
}

// Must come before the first hotspot call, since hitRegion cuts to this window.
void ImageMapCanvas::beginHotspots(const Rect& window)
{
    mapping_.window = window;
}

void ImageMapCanvas::hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes)
{
    const std::vector<std::vector<Point>> rings = hitRegion(shapes, mapping_);
    // Nothing of the hotspot lies within the window, so it gets no area.
    if (rings.empty()) return;
    const std::string url = utf8Of(hotspot.url);
    out_ += "<area shape=\"poly\" coords=\"" + areaCoordinates(rings) + "\" href=\"";
    appendXmlEscaped(out_, url);
    out_ += "\" title=\"";
    appendXmlEscaped(out_, url);
    out_ += "\" alt=\"";
    appendXmlEscaped(out_, url);
    out_ += "\" data-hotspot=\"";
    appendXmlEscaped(out_, utf8Of(hotspot.id));
    out_ += "\">\n";
    // Hands the text on once it passes 64 KiB, so that a map with many hotspots is not held in
    // memory whole.
    if (out_.size() > (1 << 16)) {
        page_.write(out_);
        out_.clear();
    }
}

// Writes what is still buffered before finish, whose result and error text go back to the caller.
bool ImageMapCanvas::endMap(std::string& error)
{
    out_ += "</map>\n</body>\n</html>\n";
    page_.write(out_);
    out_.clear();
    return page_.finish(error);
}

} // namespace viewer::detail
