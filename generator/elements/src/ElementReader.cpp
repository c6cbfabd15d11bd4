// Element-at-a-time reading of design files.
#include "elements/ElementReader.h"

namespace elements {

namespace {

std::uint16_t HeaderWord(const std::uint8_t* header, int index)
{
    return std::uint16_t(header[2 * index] | header[2 * index + 1] << 8);
}

// Bit 15 makes the word negative as a signed number: 0x9105 counts as deleted, 0x1105 does not.
// Zero counts as deleted too.
bool IsDeletedWord(std::uint16_t firstWord)
{
    return static_cast<std::int16_t>(firstWord) <= 0;
}

} // namespace

ReadStatus ReadElement(ElementStream& file, RawElement& element)
{
    element.size = 0;
    element.offset = file.Tell();
    const std::size_t got = file.Read(element.bytes, 4);
    if (got == 0) return ReadStatus::End;
    if (got < 2 || HeaderWord(element.bytes, 0) == kEndOfDesign)
        return got < 2 ? ReadStatus::Truncated : ReadStatus::End;
    if (got < 4) return ReadStatus::Truncated;

    element.size = 4;
    // The header counts the words after its first two: 30 gives 60 body bytes, 64 in all.
    const std::size_t bodyBytes = 2 * std::size_t(HeaderWord(element.bytes, 1));
    // A deleted element comes back with size 4 and its body skipped, so callers must check size
    // before reading further.
    if (IsDeletedWord(HeaderWord(element.bytes, 0))) {
        if (!file.Skip(bodyBytes)) return ReadStatus::Truncated;
        return ReadStatus::Element;
    }
    if (4 + bodyBytes > kMaxElementBytes) {
        // Too long for the element buffer, so the body is skipped unread and the next call starts
        // at the following element.
        if (!file.Skip(bodyBytes)) return ReadStatus::Truncated;
        return ReadStatus::TooLong;
    }
    if (file.Read(element.bytes + 4, bodyBytes) != bodyBytes) {
        element.size = 0;
        return ReadStatus::Truncated;
    }
    element.size = 4 + bodyBytes;
    return ReadStatus::Element;
}

void SkipComponents(ElementStream& file)
{
    for (;;) {
        const long start = file.Tell();
        std::uint8_t header[4];
        if (file.Read(header, 4) != 4) {
            file.Seek(start);
            return;
        }
        const std::uint16_t first = HeaderWord(header, 0);
        const bool isComponent = (header[0] & 0x80) != 0;
        if (first == kEndOfDesign || IsDeletedWord(first) || !isComponent) {
            // Back to the start of this header, so that the next ReadElement reads it whole.
            file.Seek(start);
            return;
        }
        if (!file.Skip(2 * std::size_t(HeaderWord(header, 1)))) return;
    }
}

} // namespace elements
