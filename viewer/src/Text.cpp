// Windows-1252, UTF-8, XML escaping and link schemes.
#include "Text.h"

#include <cctype>

namespace viewer::detail {
namespace {

// 0x80..0x9F of Windows-1252; 0xFFFD where the code page has no character.
constexpr std::uint16_t kHighControls[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                             0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

// Gives one code point per byte, so positions match the input. Outside 0x80..0x9F the byte is the
// code point: 0xE9 stays 0xE9, while 0x80 becomes 0x20AC.
std::vector<std::uint32_t> codepointsOf(std::string_view cp1252)
{
    std::vector<std::uint32_t> out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the table.
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

// Three bytes are the longest form, reaching 0xFFFF, which covers all that codepointsOf returns.
// 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8Of(std::string_view cp1252)
{
    std::string out;
    for (const std::uint32_t c : codepointsOf(cp1252)) appendUtf8(out, c);
    return out;
}

// Escapes every ampersand, so text must pass through once only: a second pass would turn &amp;
// into &amp;amp;.
void appendXmlEscaped(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // The cast keeps the bytes of multi-byte characters, which would compare as negative
            // where char is signed and be dropped.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
            break;
        }
    }
}

bool isSafeLink(std::string_view url)
{
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // A colon ends a scheme only when it comes before any slash, question mark or hash: in a/b:c
    // it belongs to the path, so the link is relative. An empty URL also counts as relative.
    const std::size_t colon = url.find(':');
    const std::size_t end = url.find_first_of("/?#");
    if (colon == std::string_view::npos || (end != std::string_view::npos && end < colon))
        return true; // relative
    std::string scheme;
    // Schemes ignore case, so HTTP: is compared as http.
    for (const char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

} // namespace viewer::detail
