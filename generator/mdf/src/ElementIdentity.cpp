// The element summary from an element's header bytes.

#include "mdf/ElementIdentity.h"

namespace mdf {

// Unpacks type, level, class and symbology from the raw header bytes by masks and shifts.
ElementSummary SummaryFromHeader(const std::uint8_t* header, std::size_t size)
{
    // Bytes past the end read as 0, so a short header is never overrun.
    const auto byte = [&](std::size_t i) -> int { return i < size ? header[i] : 0; };
    ElementSummary summary;
    summary.type = static_cast<std::int16_t>(byte(1) & 0x7f);
    summary.color = static_cast<std::int16_t>(byte(35));
    summary.level = static_cast<std::int16_t>(byte(0) & 0x3f);
    // Byte 34 = 0x2B gives weight 5 and style 3.
    summary.weight = static_cast<std::int16_t>((byte(34) >> 3) & 0x1f);
    summary.style = static_cast<std::int16_t>(byte(34) & 0x07);
    summary.elementClass = static_cast<std::int16_t>(byte(32) & 0x0f);
    return summary;
}

} // namespace mdf
