// UTF-8 <-> code page 1252.
#include "common/Cp1252.h"

#include <array>
#include <cstdint>

namespace common {
namespace {

// Unicode code points of bytes 0x80..0x9F in code page 1252 (0 = undefined).
constexpr std::array<std::uint16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toCp1252(std::uint32_t cp)
{
    // In these ranges the code point is the byte itself. U+0080 to U+009F are left out, so they
    // find no table entry and end as '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    // The index gives the byte: U+2019 stands at index 18, so it becomes 0x92. Zero entries mark
    // undefined bytes and must not match.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return char(0x80 + i);
    return '?';
}

} // namespace

std::string Utf8ToCp1252(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const auto b = std::uint8_t(in[i]);
        if (b < 0x80) {
            out.push_back(char(b));
            ++i;
            continue;
        }
        // The lead byte tells the length; 0 means it cannot start a sequence.
        int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = len > 0 && i + len <= in.size();
        // The mask keeps the lead byte's payload bits, 0x0F for three bytes: E2 82 AC gives 2,
        // then 0x82, then 0x20AC, written as 0x80.
        std::uint32_t cp = valid ? (b & (0x7F >> len)) : 0;
        for (int k = 1; valid && k < len; ++k) {
            const auto c = std::uint8_t(in[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (valid && (cp < 0x80 || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)))
            valid = false; // overlong forms are not UTF-8
        // Only this one byte is copied and the scan goes on at the next, so text already in code
        // page 1252, such as "Caf\xE9", passes unchanged.
        if (!valid) {
            out.push_back(char(b));
            ++i;
            continue;
        }
        out.push_back(toCp1252(cp));
        i += len;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (char ch : in) {
        std::uint32_t cp = std::uint8_t(ch);
        // Undefined bytes such as 0x81 become U+FFFD.
        if (cp >= 0x80 && cp < 0xA0) cp = kHigh[cp - 0x80] ? kHigh[cp - 0x80] : 0xFFFD;
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            // Table entries fit in 16 bits, so three bytes are enough.
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace common
