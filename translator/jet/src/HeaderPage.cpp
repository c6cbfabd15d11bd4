// Database definition page.
#include "HeaderPage.h"

#include <cstring>

namespace jet {
namespace {

using namespace format;

constexpr std::size_t kMaskOffset = 0x18;
constexpr std::size_t kMaskLength = 126;
constexpr std::uint8_t kMaskKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
constexpr std::size_t kUsageTableOffset = 0x600;
constexpr std::size_t kUsageTableEntries = 256;

void rc4(std::uint8_t* data, std::size_t n)
{
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = std::uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + kMaskKey[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

} // namespace

PageBuffer buildHeaderPage()
{
    PageBuffer p{};
    p[0] = kPageHeader;
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 15);
    p[0x14] = 0x00; // Jet 3
    // The masked area as a new Jet 3 database holds it: a table of small
    // numbers the engine keeps there, then the locale.
    static constexpr std::uint8_t kMasked[] = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                                               0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                                               0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
    std::memcpy(p.data() + kMaskOffset, kMasked, sizeof kMasked);
    put16(p.data() + 0x38, 0x0001);
    put16(p.data() + 0x3A, kSortGeneral);
    put16(p.data() + 0x3C, kCodePage1252);
    put32(p.data() + 0x3E, 0); // no database key: not encrypted
    put16(p.data() + 0x56, 0x251E);
    rc4(p.data() + kMaskOffset, kMaskLength);
    // Every database Access 97 writes holds 256 two-byte entries from 0x600
    // whose second byte is 1; the first byte of the first ones counts up as
    // the file is used, and a little-used file shows 1 in the first entry and
    // 0 in all others. They are written so; no reader we know looks at them.
    for (std::size_t k = 0; k < kUsageTableEntries; ++k) {
        p[kUsageTableOffset + 2 * k] = k == 0 ? 0x01 : 0x00;
        p[kUsageTableOffset + 2 * k + 1] = 0x01;
    }
    return p;
}

PageBuffer unmaskHeaderPage(const PageBuffer& page)
{
    PageBuffer p = page;
    rc4(p.data() + kMaskOffset, kMaskLength);
    return p;
}

} // namespace jet
