// The decoded form of one design-file element: the header fields every
// element has and the type data of the element types the generator draws.
// A plain record shared by the design-file pass, the display rules and the
// element translation.
#pragma once

#include "elements/ElementReader.h"
#include "elements/Geometry.h"
#include "elements/Linkage.h"

#include <cstddef>
#include <cstdint>

namespace elements {

// The most vertices a line string, shape or curve may carry.
inline constexpr std::size_t kMaxVertices = 128;
// The most attribute linkage bytes kept for one element.
inline constexpr std::size_t kMaxLinkageBytes = 1500;

struct DecodedElement {
    // Header.
    std::uint8_t levelByte = 0; // bits 0-5 level, bit 7 complex component
    std::uint8_t type = 0;      // bits 0-6 of byte 1 (deleted bit removed)
    bool deleted = false;
    std::uint16_t wordsToFollow = 0;
    std::int32_t range[6] = {}; // x low, y low, z low, x high, y high, z high
    std::uint16_t graphicGroup = 0;
    std::uint16_t attributeIndex = 0;
    std::uint16_t properties = 0; // bit 15: hole
    std::uint16_t symbology = 0;  // low byte: bits 0-2 style, 3-7 weight; high byte colour

    // Attribute linkages, copied from the element.
    std::uint16_t linkageSize = 0;
    std::uint8_t linkages[kMaxLinkageBytes];

    // Lines, line strings, shapes, curves (points), ellipses and arcs.
    std::uint16_t vertexCount = 0;
    IntPoint3 points[kMaxVertices];
    std::uint16_t complexWords = 0; // complex chain and shape: total length in words
    std::uint16_t componentCount = 0;
    double primaryAxis = 0.0;
    double secondaryAxis = 0.0;
    std::int32_t startAngle = 0;
    std::int32_t sweepAngle = 0;     // signed (stored as sign and magnitude)
    std::int32_t rotation = 0;       // 2D ellipse, arc and text
    std::int32_t quaternion[4] = {}; // 3D
    Point3 origin;                   // ellipse and arc

    // Text.
    std::uint8_t font = 0;
    std::uint8_t justification = 0;
    std::int32_t lengthMultiplier = 0;
    std::int32_t heightMultiplier = 0;
    IntPoint3 textOrigin{};
    std::uint8_t characterCount = 0;
    std::uint8_t enterDataCount = 0;
    char characters[256];

    int Level() const { return levelByte & 0x3F; }
    bool IsComponent() const { return (levelByte & 0x80) != 0; }
    int Color() const { return symbology >> 8; }
    int Weight() const { return (symbology & 0xFF) >> 3; }
    int Style() const { return symbology & 0x07; }
    bool IsHole() const { return (properties & 0x8000) != 0; }
    LinkageArea Linkages() const { return {linkages, linkageSize}; }
};

enum class DecodeStatus {
    Ok,
    TooShort,       // the element is too short for its type's fixed fields
    BadVertexCount, // more vertices than the element holds or than kMaxVertices
    BadTextLength,  // more characters than the element holds
};

// Decodes `element` into `decoded`, which is cleared first (the arrays past
// their counts are left as they were). Never reads past element.size; a
// refused element keeps its header fields.
DecodeStatus DecodeElement(const RawElement& element, bool is3D, DecodedElement& decoded);

const char* DecodeStatusText(DecodeStatus status);

} // namespace elements
