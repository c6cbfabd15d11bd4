// MapContext.h: the layout of the MapContext, its arena and the translation
// list entries (private to gen_output).
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/Plx.h"
#include "output/TranslationList.h"
#include "resources/ColorTable.h"
#include "resources/FontMap.h"
#include "resources/FontResource.h"

namespace output {

// Memory for entries, geometry, point arrays and text copies. Blocks are
// taken in large chunks and released together with the context; nothing is
// freed one by one.
class Arena {
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Memory for `size` bytes (16-byte aligned), or null when memory is exhausted.
    void* Allocate(std::size_t size);
    template <class T>
    T* New()
    {
        void* p = Allocate(sizeof(T));
        return p ? new (p) T() : nullptr;
    }
    char* CopyText(const char* text);

    // Refuse allocations once `bytes` have been handed out (negative: no
    // limit); output::SetMemoryLimit.
    void SetLimit(long long bytes) { limit_ = bytes; }
    std::size_t BytesInUse() const { return used_; }

private:
    struct Block {
        Block* next;
        std::size_t size;
        std::size_t used;
    };
    Block* head_ = nullptr;
    std::size_t used_ = 0;
    long long limit_ = -1;
};

struct Point2 {
    double x, y;
};

struct EntryGeometry {
    GeometryKind kind{}; // 0 until an inserter sets it: drawn as nothing
    // polyline, polygon
    int count = 0;
    Point2* points = nullptr;
    // symbol, text: the origin; ellipse: the centre
    Point2 origin{};
    int byOrigin = 0; // symbol: 1 = the glyph's own origin is placed there
    int textLength = 0;
    char* text = nullptr;
    // ellipse: end points of the two conjugate diameters
    Point2 firstEnd{}, secondEnd{};
};

struct EntrySymbology {
    // drawn kinds
    int weight = 0;
    int lineType = 1;
    std::uint8_t colour[3] = {};
    std::uint8_t fillColour[3] = {};
    std::uint8_t filled = 0;
    // symbol and text
    resources::Font* font = nullptr;
    float angle = 0;
    std::uint8_t glyphCode = 0;
    double size = 0;
    resources::ColorTable* colourTable = nullptr;
};

struct DisplayEntry {
    EntryGeometry* geometry = nullptr;
    EntrySymbology symbology;
    std::uint8_t filled = 0;
    long group = 0;
    double groupSize = -1.0;
    long sequence = 0;
    int overlay = 0;
    DisplayEntry* next = nullptr;
};

struct HotspotEntry {
    EntryGeometry* geometry = nullptr;
    EntrySymbology symbology;
    char* url = nullptr;
    long group = 0;
    double groupSize = -1.0;
    long sequence = 0;
    HotspotEntry* next = nullptr;
};

struct AttributeState {
    int interiorStyle = 0;
    std::uint8_t fillColour[3] = {};
    std::uint8_t edgeColour[3] = {};
    int edgeVisible = 0;
    int edgeType = 0;
    long edgeWidth = 0;
    std::uint8_t lineColour[3] = {};
    long lineWidth = 0;
    int lineType = 0;
    std::uint8_t textColour[3] = {};
};

constexpr std::size_t kMessageSize = 255;
constexpr std::size_t kNameSize = 256; // up to 255 characters
constexpr std::size_t kBrandingMax = 254;

} // namespace output

// The output-side state of one run (declared in output/Plx.h).
struct MapContext {
    output::DisplayEntry* displayHead = nullptr;
    output::DisplayEntry* displayTail = nullptr;
    long displayCount = 0;
    output::HotspotEntry* hotspotHead = nullptr;
    output::HotspotEntry* hotspotTail = nullptr;
    long hotspotCount = 0;

    bool extentSet = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double centreX = 0, centreY = 0, scale = 0;
    std::int32_t vdcX1 = 0, vdcY1 = 0, vdcX2 = 0, vdcY2 = 0;

    std::uint8_t encoding = PLX_ENCODING_BINARY;
    char message[output::kMessageSize + 1] = {};
    char outputFile[output::kNameSize] = {};
    char siteAddress[output::kNameSize] = {};
    std::uint8_t background[3] = {0, 0, 0};
    std::uint8_t frame[3] = {0, 0, 0};
    std::uint8_t border[3] = {0, 0, 0};
    char branding[output::kBrandingMax + 1] = {};

    resources::ColorTableCache colourTables;
    resources::FontCache fonts; // the run's fonts and glyphs, released with the context
    resources::FontMapCache fontMaps;
    output::AttributeState attributes;
    output::Arena arena;

    long group = 0;
    long groupCounter = 0;
    double groupSize = -1.0;
};

namespace output {

// Sets the message buffer (printf style).
void SetMessage(MapContext* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Runs the composition of the map into the CGM file named in the context.
// 0 when the file is complete, 1 otherwise (message buffer set).
int ComposeMap(MapContext* context);

} // namespace output
