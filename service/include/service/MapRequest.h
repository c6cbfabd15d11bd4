// One map request as the service understands it, taken from the request
// target ("/maps/<name>.<format>?bbox=xlo,ylo,xhi,yhi&session=ID").
//
// Nothing in a request becomes a path, an option or a command: the parser
// only accepts a map name of a fixed form (looked up later in the configured
// list), one of the known formats, finite numbers and a session name of a
// fixed form; every other parameter, a repeated one, a bad escape or an
// over-long target is refused with a 4xx status and a short text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace service {

enum class MapFormat { Cgm, Svg, Png, Pdf, Html };

// The file name extension and the Content-Type of each format.
std::string_view ExtensionOf(MapFormat format);
std::string_view ContentTypeOf(MapFormat format);
std::optional<MapFormat> FormatFromExtension(std::string_view extension);

// A map window in design-file units (the units of plenweb's -c), low corner
// first. The parser guarantees finite numbers with low < high.
struct Window {
    double xLow = 0;
    double yLow = 0;
    double xHigh = 0;
    double yHigh = 0;

    double width() const { return xHigh - xLow; }
    double height() const { return yHigh - yLow; }
    bool contains(const Window& other) const;
    bool operator==(const Window&) const = default;
};

// The window as "xlo,ylo,xhi,yhi", each number the shortest decimal text that
// reads back as the same double: one text per window, for the cache key, the
// log and plenweb's -c.
std::string FormatWindow(const Window& window);

struct MapRequest {
    std::string map; // the name's form is checked, not its existence
    MapFormat format = MapFormat::Cgm;
    std::optional<Window> window; // none: the map's configured extent
    std::string session;          // empty: no session
};

struct RequestError {
    int status = 400;
    std::string text; // short, fixed text; never an echo of the request
};

// The longest request target (path and query) the service reads.
inline constexpr std::size_t kMaxTargetLength = 1024;

// Parses the raw request target as the client sent it (REQUEST_URI).
std::variant<MapRequest, RequestError> ParseMapRequest(std::string_view target);

// True for a map or session name the service accepts: 1 to 64 characters
// of letters, digits, '_' and '-', starting with a letter or a digit.
bool IsValidName(std::string_view name);

} // namespace service
