// Reading DGN (version 7) elements one at a time from an open design file.
//
// An element is a sequence of little-endian 16-bit words: a 4-byte header
// (level and type, words to follow) and a body of 2 * (words to follow)
// bytes. The reader never holds more than one element and refuses elements
// that do not fit the 768-word element store.
#pragma once

#include <cstddef>
#include <cstdint>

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

// True for the element types the generator draws, when not deleted.
bool IsDrawableType(const RawElement& element);

// Cells, text nodes, complex chains and shapes, surfaces, solids and the
// other headers whose components follow them.
bool IsComplexHeaderType(int type);

// Skips every following element with the complex-component bit set, up to
// the first that has it clear, is deleted, or is the end marker (the file
// is left before that one).
void SkipComponents(ElementStream& file);

} // namespace elements
