// Reading DGN (version 7) elements one at a time from an open design file.
//
// An element is a sequence of little-endian 16-bit words: a 4-byte header
// (level and type, words to follow) and a body of 2 * (words to follow)
// bytes. The reader never holds more than one element and refuses elements
// that do not fit the 768-word element store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "elements/ElementStream.h"
#include "elements/ElementType.h"

namespace elements {

// The element store: the largest element the reader accepts.
inline constexpr std::size_t kMaxElementWords = 768;
inline constexpr std::size_t kMaxElementBytes = 2 * kMaxElementWords;

// Header word 0 of the end-of-design marker.
inline constexpr std::uint16_t kEndOfDesign = 0xFFFF;

struct RawElement {
    std::uint8_t bytes[kMaxElementBytes];
    std::size_t size = 0; // bytes held: 4 for a deleted element, else 4 + 2 * words to follow
    long offset = 0;      // byte offset of the element's first byte in its file

    int Type() const { return bytes[1] & 0x7F; }
    int Level() const { return bytes[0] & 0x3F; }
    bool IsDeleted() const { return (bytes[1] & 0x80) != 0; }
    bool IsComponent() const { return (bytes[0] & 0x80) != 0; }
    std::uint16_t Word(std::size_t index) const
    {
        return 2 * index + 1 < size ? std::uint16_t(bytes[2 * index] | bytes[2 * index + 1] << 8) : 0;
    }
};

enum class ReadStatus {
    Element,   // `element` holds the element (header only when deleted)
    End,       // end-of-design marker, or the file ended at an element boundary
    Truncated, // the file ended inside an element: nothing more can be read
    TooLong,   // an element longer than 768 words: its body was skipped,
               // `element` holds its header and offset
};

// Reads the element at the file's position. Deleted elements (first word
// 0 or negative as a signed value) keep only their header; their body is
// skipped. Leaves the file after the element.
ReadStatus ReadElement(ElementStream& file, RawElement& element);

// The element at the file's position where it lies in the stream's buffer,
// without reading it (the position stays): its bytes, with their number in
// `size`; null unless ReadElement would return the same bytes (a stored
// element, not deleted, within the element store, all of it present).
// Lets the pass look at an element it may pass over without copying it.
inline const std::uint8_t* PeekElement(ElementStream& file, std::size_t& size)
{
    std::size_t available = 0;
    const std::uint8_t* header = file.Peek(4, available);
    if (available < 4) return nullptr;
    const auto first = static_cast<std::int16_t>(header[0] | header[1] << 8);
    const std::size_t bytes = 4 + 2 * std::size_t(header[2] | header[3] << 8);
    // The end-of-design word is negative too.
    if (first <= 0 || bytes > kMaxElementBytes) return nullptr;
    const std::uint8_t* element = file.Peek(bytes, available);
    if (available < bytes) return nullptr;
    size = bytes;
    return element;
}

namespace detail {

// One bit per element type (0..127): the types of a list.
struct TypeSet {
    std::uint64_t bits[2] = {};
    constexpr TypeSet(std::initializer_list<int> types)
    {
        for (int t : types) bits[t >> 6] |= std::uint64_t{1} << (t & 63);
    }
    constexpr bool Holds(int type) const { return (bits[(type >> 6) & 1] >> (type & 63)) & 1; }
};

// 58 and 59: two further types the generator counts as drawn.
inline constexpr TypeSet kDrawableTypes{DGNT_CELL_HEADER,
                                        DGNT_LINE,
                                        DGNT_LINE_STRING,
                                        DGNT_SHAPE,
                                        DGNT_TEXT_NODE,
                                        DGNT_CURVE,
                                        DGNT_COMPLEX_CHAIN_HEADER,
                                        DGNT_CONIC,
                                        DGNT_COMPLEX_SHAPE_HEADER,
                                        DGNT_ELLIPSE,
                                        DGNT_ARC,
                                        DGNT_TEXT,
                                        DGNT_3DSURFACE_HEADER,
                                        DGNT_3DSOLID_HEADER,
                                        DGNT_BSPLINE_POLE,
                                        DGNT_POINT_STRING,
                                        DGNT_CONE,
                                        DGNT_BSPLINE_SURFACE_HEADER,
                                        DGNT_BSPLINE_SURFACE_BOUNDARY,
                                        DGNT_BSPLINE_KNOT,
                                        DGNT_BSPLINE_CURVE_HEADER,
                                        DGNT_BSPLINE_WEIGHT_FACTOR,
                                        DGNT_DIMENSION,
                                        DGNT_SHARED_CELL_ELEM,
                                        DGNT_MULTILINE,
                                        58,
                                        59};

inline constexpr TypeSet kComplexHeaderTypes{
    DGNT_CELL_HEADER,      DGNT_TEXT_NODE,      DGNT_COMPLEX_CHAIN_HEADER,   DGNT_COMPLEX_SHAPE_HEADER,
    DGNT_3DSURFACE_HEADER, DGNT_3DSOLID_HEADER, DGNT_BSPLINE_SURFACE_HEADER, DGNT_BSPLINE_CURVE_HEADER,
    DGNT_SHARED_CELL_DEFN, DGNT_RASTER_HEADER};

} // namespace detail

// True for the element types the generator draws, when not deleted: the
// same for an element's header bytes (at least 2).
inline bool IsDrawableType(const std::uint8_t* header)
{
    return (header[1] & 0x80) == 0 && detail::kDrawableTypes.Holds(header[1] & 0x7F);
}
inline bool IsDrawableType(const RawElement& element)
{
    return element.size >= 4 && IsDrawableType(element.bytes);
}

// Cells, text nodes, complex chains and shapes, surfaces, solids and the
// other headers whose components follow them.
inline bool IsComplexHeaderType(int type)
{
    return type >= 0 && type < 128 && detail::kComplexHeaderTypes.Holds(type);
}

// Skips every following element with the complex-component bit set, up to
// the first that has it clear, is deleted, or is the end marker (the file
// is left before that one).
void SkipComponents(ElementStream& file);

} // namespace elements
