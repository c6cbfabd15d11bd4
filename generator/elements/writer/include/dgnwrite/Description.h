// The in-memory form of a design-file description: what dgnwrite's text
// format says (docs/dgnwrite.md) after parsing, with every value already in
// the units stored in the file (UORs, 1/360000 degree, raw multipliers).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dgnwrite {

struct IntPoint {
    std::int32_t x = 0, y = 0, z = 0;
};

// Rotation of an ellipse, arc, text or text node: a 2D angle in 1/360000
// degree, or the four 32-bit quaternion values of a 3D element.
struct Rotation {
    std::int32_t angle = 0;
    std::optional<std::array<std::int32_t, 4>> quaternion;
};

enum class ElementKind {
    Line,          // type 3
    MultiPoint,    // types 4, 6, 11, 13 (and any type given with type=)
    Ellipse,       // type 15
    Arc,           // type 16
    Text,          // type 17
    TextNode,      // type 7 header
    Cell,          // type 2 header
    ComplexHeader, // types 12, 14 (chain, shape)
    SolidHeader,   // types 18, 19 (3D surface, solid)
    ColorTable,    // type 5, level 1
    Generic,       // any type, display header plus raw data words
};

struct ElementSpec {
    ElementKind kind = ElementKind::Generic;
    int type = 0; // type code written into byte 1
    int lineNumber = 0;

    // Display header.
    int level = 0;
    int color = 0;
    int weight = 0;
    int style = 0;
    int graphicGroup = 0;
    std::uint16_t properties = 0; // class and flag bits; hole and attribute bits are added
    bool deleted = false;
    bool hole = false;
    std::optional<bool> complexBit;                   // default: set on components only
    std::optional<std::array<std::int32_t, 6>> range; // default: computed from the geometry
    std::optional<int> attributeIndex;                // default: words up to the linkages

    // Attribute linkages, each already encoded as words.
    std::vector<std::vector<std::uint16_t>> linkages;

    // Geometry (what applies to the kind).
    std::vector<IntPoint> points;                // line, multipoint
    double primaryAxis = 0, secondaryAxis = 0;   // ellipse, arc (UORs)
    std::array<double, 3> realOrigin{0, 0, 0};   // ellipse, arc (UORs)
    std::int32_t startAngle = 0, sweepAngle = 0; // arc, 1/360000 degree, sweep signed
    Rotation rotation;
    IntPoint origin;          // text, text node, cell
    bool originGiven = false; // cell: otherwise the centre of the components

    // Text and text node.
    int font = 0;
    int justification = 0;
    std::int32_t lengthMultiplier = 0, heightMultiplier = 0; // as stored
    int enterDataFields = 0;
    std::string characters;                         // text
    int nodeNumber = 0, maxLength = 0, maxUsed = 0; // text node
    std::int32_t lineSpacing = 0;

    // Cell header.
    std::string cellName;
    int cellClass = 0;

    // 3D surface and solid headers.
    int surfaceType = 0;
    int boundaryElements = 1;

    // Colour table: entry 0 is the background (colour 255), entry k colour k-1.
    std::array<std::array<std::uint8_t, 3>, 256> colorEntries{};
    int screenFlag = 0;

    // Generic element data words (after the 36-byte display header).
    std::vector<std::uint16_t> data;

    // Complex elements: their components, and an optional count that
    // overrides the real number (to build damaged files for reader tests).
    std::vector<ElementSpec> components;
    std::optional<int> componentCount;
};

struct DesignHeader {
    bool is3D = false;
    std::int32_t uorPerSubUnit = 1;
    std::int32_t subUnitsPerMaster = 1;
    std::string masterUnitName; // at most 2 characters stored
    std::string subUnitName;
    std::array<double, 3> globalOrigin{0, 0, 0}; // UORs
};

// One record of a session-marker file.
struct MarkerRecord {
    std::string name;
    std::string id;
    int dimension = 2;
    bool endWord = false; // append the 0xFFFF end-of-design word after the element
    std::optional<std::array<std::int32_t, 6>> range; // default: the element's range
    ElementSpec element;
};

struct Description {
    enum class Kind { DesignFile, MarkerFile };
    Kind kind = Kind::DesignFile;
    DesignHeader header;
    std::vector<ElementSpec> elements; // design file, in file order after the control block
    std::vector<MarkerRecord> markers; // marker file
    bool endMarker = true;             // design file ends with the 0xFFFF word
};

// The colour table a `colortable` block starts from: the generator's
// built-in default colours (entry 0 background black, 1 white, ...).
std::array<std::array<std::uint8_t, 3>, 256> DefaultColorEntries();

} // namespace dgnwrite
