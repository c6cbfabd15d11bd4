// Walking and classifying attribute linkages.
#include "elements/Linkage.h"

namespace elements {

namespace {

// Locates the attribute area behind an element's data and walks the linkages packed in it.
// LinkageAreaOf sets the bounds; ReadLinkage then steps to the nth linkage and has Classify fill
// in its fields, while FindFillColor makes its own walk. An area points into the caller's element
// bytes, so these must outlive it.
constexpr std::uint16_t kUserDataBit = 0x1000; // bit 4 of header byte 1
constexpr std::uint16_t kFillUserId = 0x0041;
constexpr std::uint16_t kOxaSignature = 0x0F81;

// Word `index` of the linkage starting at byte `start`; words past the end of
// the area read as 0, so a short final linkage cannot lead outside it.
std::uint16_t WordAt(const LinkageArea& area, std::size_t start, std::size_t index)
{
    const std::size_t at = start + 2 * index;
    if (at + 1 >= area.size) return 0;
    return std::uint16_t(area.bytes[at] | area.bytes[at + 1] << 8);
}

std::size_t LinkageWords(std::uint16_t firstWord)
{
    // The low byte counts the words after the first: 0x1007 means 8 words, or 16 bytes. Without
    // the bit the length is fixed at 4 words.
    if (firstWord & kUserDataBit) return std::size_t(firstWord & 0xFF) + 1;
    return 4;
}

Linkage Classify(const LinkageArea& area, std::size_t start)
{
    const std::uint16_t w0 = WordAt(area, start, 0);
    const std::uint16_t w1 = WordAt(area, start, 1);
    const std::uint16_t w2 = WordAt(area, start, 2);
    const std::uint16_t w3 = WordAt(area, start, 3);
    Linkage link;
    // The order of the tests matters: without the user data bit, a w1 of 33 is still kind 'D'. A
    // linkage that matches no test keeps the default kind.
    if (!(w0 & kUserDataBit) && w1 != 0) {
        link.kind = 'D';
        link.entity = w1;
        // Only the low byte of w3 counts: w2 = 5 and w3 = 0x0102 give 5 + 2 * 65536 = 131077.
        link.mslink = std::int32_t(w2) + std::int32_t(w3 & 0xFF) * 65536;
        link.flag = (w0 & 0x8000) ? 1 : 0;
    } else if (w1 >= 32 && w1 <= 40) {
        link.kind = 'F';
        link.number = static_cast<std::int32_t>(std::uint32_t(w2) | std::uint32_t(w3) << 16);
        link.firstShort = static_cast<std::int16_t>(WordAt(area, start, 4));
        link.secondShort = static_cast<std::int16_t>(WordAt(area, start, 5));
    } else if (w2 == kOxaSignature) {
        link.kind = 'D';
        link.entity = w3;
        link.mslink = static_cast<std::int32_t>(std::uint32_t(WordAt(area, start, 4)) |
                                                std::uint32_t(WordAt(area, start, 5)) << 16);
        link.flag = (w0 & 0x8000) ? 1 : 0;
        link.userId = w1;
    }
    return link;
}

} // namespace

LinkageArea LinkageAreaOf(const std::uint8_t* element, std::size_t size)
{
    if (size < 36) return {};
    // Counted in words from byte 32, so an index of 4 puts the area at byte 40.
    const std::size_t attributeIndex = std::size_t(element[30] | element[31] << 8);
    const std::size_t start = 32 + 2 * attributeIndex;
    if (start + 8 > size) return {};
    return {element + start, size - start};
}

std::optional<Linkage> ReadLinkage(const LinkageArea& area, int n)
{
    if (n < 0) return std::nullopt;
    std::size_t start = 0;
    for (int i = 0;; ++i) {
        // Ends the walk, as each step moves on by at least one word. `n` counts from 0.
        if (start + 8 > area.size) return std::nullopt;
        if (i == n) return Classify(area, start);
        start += 2 * LinkageWords(WordAt(area, start, 0));
    }
}

std::optional<std::int32_t> FindFillColor(const LinkageArea& area)
{
    std::size_t at = 0;
    while (at + 4 <= area.size) {
        const std::uint16_t w0 = WordAt(area, at, 0);
        const std::uint16_t w1 = WordAt(area, at, 1);
        // Zero filler is stepped over in 8-byte units.
        if (w0 == 0 && w1 == 0) {
            at += 8;
            continue;
        }
        if (w0 & kUserDataBit) {
            // The colour takes bytes 8 to 11 of the linkage, hence the 12 bytes required.
            if (w1 == kFillUserId && at + 12 <= area.size) {
                const std::uint8_t* p = area.bytes + at + 8;
                return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                                 std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
            }
            at += std::size_t(w0 & 0xFF) * 2 + 2;
        } else {
            at += 8;
        }
    }
    return std::nullopt;
}

} // namespace elements
