// Attribute linkages of design-file elements: database (entity, MSLINK)
// links, TALVEN feature numbers and the fill-colour linkage.
//
// The linkage area starts at byte 32 + 2 * (attribute index) and runs to the
// end of the element. All readers here stay inside the bytes they are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace elements {

struct LinkageArea {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0; // in bytes; 0 when the element has no linkages
};

struct Linkage {
    char kind = 'U';              // 'D' database, 'F' TALVEN feature, 'U' not used
    std::uint16_t entity = 0;     // 'D'
    std::int32_t mslink = 0;      // 'D'
    std::uint8_t flag = 0;        // 'D': bit 15 of the first word
    std::uint16_t userId = 0;     // 'D'
    std::int32_t number = 0;      // 'F'
    std::int16_t firstShort = 0;  // 'F'
    std::int16_t secondShort = 0; // 'F'
};

// The linkage area of an element of `size` bytes (header included); empty
// when the attribute index points outside the element or fewer than four
// words remain.
LinkageArea LinkageAreaOf(const std::uint8_t* element, std::size_t size);

// The n-th linkage (from 0) of the area, or none past the last one.
std::optional<Linkage> ReadLinkage(const LinkageArea& area, int n);

// The fill colour of the area's fill linkage (user ID 0x0041), or none.
std::optional<std::int32_t> FindFillColor(const LinkageArea& area);

} // namespace elements
