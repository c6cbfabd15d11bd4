// Parsing of the request target. Every check refuses what it does not know
// rather than repairing it: the service never guesses what a request meant.

#include "service/MapRequest.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace service {

namespace {

constexpr std::string_view kMapsPrefix = "/maps/";
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxNumberLength = 32;

struct FormatEntry {
    MapFormat format;
    std::string_view extension;
    std::string_view contentType;
};

// The one table behind the three lookups below; a new format needs its row here to be both
// requested and answered.
constexpr std::array<FormatEntry, 5> kFormats = {{
    {MapFormat::Cgm, "cgm", "image/cgm"},
    {MapFormat::Svg, "svg", "image/svg+xml"},
    {MapFormat::Png, "png", "image/png"},
    {MapFormat::Pdf, "pdf", "application/pdf"},
    {MapFormat::Html, "html", "text/html; charset=utf-8"},
}};

RequestError Refuse(int status, std::string text)
{
    return RequestError{status, std::move(text)};
}

// Returns -1 for anything but a hex digit, which Decode takes as a broken escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding. None for a broken escape or for a control character
// (NUL included) anywhere in the result.
std::optional<std::string> Decode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: "%41" at the start has size 3 and passes
            // with i + 2 = 2, while "%4" has size 2 and fails.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // The test is on the decoded byte, so "%0A" is refused like a raw newline. The unsigned
        // cast keeps bytes from 0x80 up from counting as negative and thus as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return std::nullopt;
        decoded.push_back(c);
    }
    return decoded;
}

// A decimal number: optional sign, digits with an optional fraction, an
// optional exponent. Anything strtod would also take (hex, "nan", "inf",
// blanks) is refused, and so is a value that overflows to infinity.
std::optional<double> ParseNumber(std::string_view text)
{
    if (text.empty() || text.size() > kMaxNumberLength) return std::nullopt;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass while "." and "-" do
    // not.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // A string_view need not end in NUL, which strtod relies on to stop.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Takes exactly four comma-separated numbers in the order xLow, yLow, xHigh, yHigh. An empty piece
// is an error, so a missing number is never read as 0.
std::variant<Window, RequestError> ParseWindow(std::string_view text)
{
    std::array<double, 4> values{};
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // Tested before the store below, so a fifth piece cannot run past the array. With
        // "1,2,3,4," that fifth piece is the empty text after the last comma.
        if (count == 4) return Refuse(400, "bbox needs four numbers");
        const std::optional<double> value = ParseNumber(piece);
        if (!value) return Refuse(400, "bbox numbers must be finite decimal numbers");
        values[count++] = *value;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count != 4) return Refuse(400, "bbox needs four numbers");
    const Window window{values[0], values[1], values[2], values[3]};
    // The comparison is strict: a window of no width or no height is refused.
    if (!(window.xLow < window.xHigh) || !(window.yLow < window.yHigh))
        return Refuse(400, "bbox must run from the low corner to the high corner");
    // Finite corners can still lie too far apart: from -1e308 to 1e308 the width is 2e308, which
    // overflows to infinity.
    if (!std::isfinite(window.width()) || !std::isfinite(window.height()))
        return Refuse(400, "bbox is too large");
    return window;
}

std::string FormatNumber(double value)
{
    char buffer[64];
    // Without a precision, to_chars picks the shortest digits that read back as the same double,
    // so 1e3 and 1000.0 both become "1000". Fixed notation keeps exponents out of the text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

} // namespace

std::string_view ExtensionOf(MapFormat format)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.format == format) return entry.extension;
    return {};
}

std::string_view ContentTypeOf(MapFormat format)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.format == format) return entry.contentType;
    return {};
}

// The match is exact and case counts: "PNG" finds nothing and ends as a 404 in ParseMapRequest.
std::optional<MapFormat> FormatFromExtension(std::string_view extension)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.extension == extension) return entry.format;
    return std::nullopt;
}

bool Window::contains(const Window& other) const
{
    // Shared edges count as inside, so a window equal to the whole extent is contained in it.
    return other.xLow >= xLow && other.yLow >= yLow && other.xHigh <= xHigh && other.yHigh <= yHigh;
}

std::string FormatWindow(const Window& window)
{
    return FormatNumber(window.xLow) + "," + FormatNumber(window.yLow) + "," + FormatNumber(window.xHigh) +
           "," + FormatNumber(window.yHigh);
}

// Map and session names share this rule. It admits neither '/' nor '.', so a session name remains
// a single file name when MapConfig::markerFile puts it into a path.
bool IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // '_' and '-' are allowed after the first character only, so "a-1" passes and "-a" does
        // not.
        if (!alnum && (i == 0 || (c != '_' && c != '-'))) return false;
    }
    return true;
}

// Turns a target such as "/maps/north.png?bbox=0,0,10,5" into map "north", format Png and that
// window. Only the form is checked; whether the map exists and the window fits it is left to
// MapService::handle. Without a bbox the window stays unset.
std::variant<MapRequest, RequestError> ParseMapRequest(std::string_view target)
{
    if (target.size() > kMaxTargetLength) return Refuse(414, "request target too long");
    const std::size_t question = target.find('?');
    const std::string_view rawPath = target.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);

    // The path: "/maps/" and one file name, nothing more.
    const std::optional<std::string> path = Decode(rawPath);
    // The path is decoded before it is checked, so "%2F" counts as a slash in the checks that
    // follow. A path shorter than the prefix compares unequal and is refused too.
    if (!path || path->compare(0, kMapsPrefix.size(), kMapsPrefix) != 0) return Refuse(404, "no such map");
    const std::string_view file = std::string_view(*path).substr(kMapsPrefix.size());
    // Splits at the last dot; an earlier one stays in the name and fails IsValidName, so "a.b.png"
    // is a 404.
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return Refuse(404, "no such map");
    MapRequest request;
    request.map = std::string(file.substr(0, dot));
    if (!IsValidName(request.map)) return Refuse(404, "no such map");
    const std::optional<MapFormat> format = FormatFromExtension(file.substr(dot + 1));
    if (!format) return Refuse(404, "no such format");
    request.format = *format;

    // The query: "name=value" pairs joined by '&'; each known name once.
    bool seenBbox = false;
    bool seenSession = false;
    std::size_t start = 0;
    // The end is marked by start = size + 1, not size. After a trailing '&' start equals size, so
    // one more, empty pair is read and refused for having no '='. A bare "?" leaves the query
    // empty and is accepted.
    while (!query.empty() && start <= query.size()) {
        const std::size_t amp = query.find('&', start);
        const std::string_view pair =
            query.substr(start, amp == std::string_view::npos ? query.npos : amp - start);
        start = amp == std::string_view::npos ? query.size() + 1 : amp + 1;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return Refuse(400, "malformed query");
        const std::string_view name = pair.substr(0, equals);
        // Only the value is decoded, so "bbox=1%2C2%2C3%2C4" works, while an escaped parameter
        // name falls through to "unknown parameter".
        const std::optional<std::string> value = Decode(pair.substr(equals + 1));
        if (!value) return Refuse(400, "malformed query");
        if (name == "bbox") {
            if (seenBbox) return Refuse(400, "bbox given twice");
            seenBbox = true;
            auto window = ParseWindow(*value);
            if (auto* error = std::get_if<RequestError>(&window)) return *error;
            request.window = std::get<Window>(window);
        } else if (name == "session") {
            if (seenSession) return Refuse(400, "session given twice");
            seenSession = true;
            if (!IsValidName(*value)) return Refuse(400, "malformed session");
            request.session = *value;
        } else {
            return Refuse(400, "unknown parameter");
        }
    }
    return request;
}

} // namespace service
