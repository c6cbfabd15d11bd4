// Loading the map configurations.

#include "service/MapCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/IniFile.h"

namespace service {

namespace {

constexpr std::string_view kSection = "map";
constexpr std::string_view kSuffix = ".map";

// The fallback stands in only when the file gives no value at all; an empty value that Value
// returns is passed on as it is.
std::string ValueOr(const common::IniFile& ini, std::string_view key, std::string fallback = {})
{
    std::optional<std::string> value = ini.Value(kSection, key);
    return value ? *value : fallback;
}

// "x,y,x,y" through the request parser's own rules, so the configured extent
// obeys what a request's window does.
std::optional<Window> ParseExtent(const std::string& text)
{
    auto parsed = ParseMapRequest("/maps/m.cgm?bbox=" + text);
    if (auto* request = std::get_if<MapRequest>(&parsed); request && request->window) return request->window;
    return std::nullopt;
}

// The whole text must be the number: "12x" stops strtoll at 'x' and is refused. A number too big
// for long long comes back clamped to the type's limit, so it is refused as long as the caller's
// range ends short of that limit, as both ranges used below do. On false, *value is left alone.
bool ParseWholeNumber(const std::string& text, long long low, long long high, long long* value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || number < low || number > high) return false;
    *value = number;
    return true;
}

} // namespace

std::string MapConfig::resolve(const std::string& path) const
{
    // Absolute paths and the empty path pass through unchanged; anything else is taken from the
    // map's directory.
    if (path.empty() || path.front() == '/') return path;
    return directory + "/" + path;
}

std::string MapConfig::markerFile(const std::string& session) const
{
    // An empty result means that there is no marker file, either because the map has no marker
    // folder or because the request has no session.
    if (markerFolder.empty() || session.empty()) return {};
    return markerFolder + "/" + session + ".mrk";
}

// Fills a local MapConfig and hands it over only at the end, so a failed load leaves *config as it
// was. The error pointer may be null.
bool MapCatalog::loadMap(const std::string& path, MapConfig* config, std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error) *error = path + ": " + text;
        return false;
    };
    const std::optional<common::IniFile> ini = common::IniFile::Load(path);
    if (!ini) return fail("cannot be read");
    if (!ini->HasSection(kSection)) return fail("has no [map] section");

    const std::filesystem::path file(path);
    MapConfig map;
    map.name = file.stem().string();
    map.configPath = std::filesystem::absolute(file).lexically_normal().string();
    const std::string folder = std::filesystem::path(map.configPath).parent_path().string();
    const std::string directory = ValueOr(*ini, "directory", folder);
    // A relative directory counts from the configuration file's folder, not from the service's
    // working directory: for /srv/conf/north.map, "../data" becomes /srv/data. An absolute one
    // replaces the folder, as the path operator / does.
    map.directory =
        std::filesystem::absolute(std::filesystem::path(folder) / directory).lexically_normal().string();
    // Normalizing keeps a trailing slash, and resolve adds its own, so it is cut here; the root
    // "/" stays.
    if (map.directory.size() > 1 && map.directory.back() == '/') map.directory.pop_back();
    map.mdf = ValueOr(*ini, "mdf");
    map.fileList = ValueOr(*ini, "files");
    map.colorTable = ValueOr(*ini, "colortable");
    map.paintSpec = ValueOr(*ini, "paint");
    map.talvenPaintSpec = ValueOr(*ini, "talvenpaint");
    map.site = ValueOr(*ini, "site");
    map.brand = ValueOr(*ini, "brand");
    const std::string markers = ValueOr(*ini, "markers");
    // resolve reads map.directory, so this must come after the directory is settled.
    if (!markers.empty()) map.markerFolder = map.resolve(markers);

    // The stem must obey the rule that requests are held to, or no request could name the map.
    // From north.v2.map the stem is "north.v2", whose dot is refused.
    if (!IsValidName(map.name)) return fail("the file name is not a valid map name");
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"mdf", map.mdf},
                                     {"colortable", map.colorTable},
                                     {"paint", map.paintSpec},
                                     {"talvenpaint", map.talvenPaintSpec},
                                     {"site", map.site}})
        if (value.size() > kGeneratorArgumentMax)
            return fail(std::string(key) + " is longer than plenweb takes (" +
                        std::to_string(kGeneratorArgumentMax) + " characters)");
    if (map.mdf.empty()) return fail("mdf is not set");
    if (map.fileList.empty()) return fail("files is not set");
    // A missing extent arrives as empty text, which the number parser refuses, so the key is
    // mandatory.
    const std::optional<Window> extent = ParseExtent(ValueOr(*ini, "extent"));
    if (!extent) return fail("extent must be four finite numbers xlo,ylo,xhi,yhi with lo < hi");
    map.extent = *extent;
    long long number = 0;
    const std::string maxSize = ValueOr(*ini, "maxsize");
    if (!maxSize.empty()) {
        // Every whole number up to 2^52 is exact in a double, so the cast below loses nothing.
        if (!ParseWholeNumber(maxSize, 1, 1LL << 52, &number))
            return fail("maxsize must be a whole number above 0");
        map.maxSize = static_cast<double>(number);
    }
    const std::string maxAge = ValueOr(*ini, "maxage");
    if (!maxAge.empty()) {
        if (!ParseWholeNumber(maxAge, 0, 31536000, &number))
            return fail("maxage must be 0 to 31536000 seconds");
        map.maxAgeSeconds = static_cast<int>(number);
    }
    *config = std::move(map);
    return true;
}

std::shared_ptr<const MapCatalog> MapCatalog::load(const std::string& folder,
                                                   std::vector<std::string>* problems)
{
    // A broken configuration costs only its own map: the error goes to problems, when given, and
    // loading goes on. A folder that cannot be opened yields an empty catalog and one problem, not
    // a null pointer.
    auto catalog = std::make_shared<MapCatalog>();
    std::error_code code;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        // The strict size test skips a file called just ".map", which has no name in front of the
        // suffix.
        if (name.size() > kSuffix.size() &&
            name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
            files.push_back(entry.path().string());
    }
    if (code && problems) problems->push_back(folder + ": " + code.message());
    // Directory order is unspecified; sorting makes the problems come out in the same order each
    // time.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        MapConfig config;
        std::string error;
        if (loadMap(file, &config, &error))
            catalog->maps_.emplace(config.name, std::move(config));
        else if (problems)
            problems->push_back(error);
    }
    return catalog;
}

// The pointer leads into this catalog, so the caller must keep the catalog alive while using it.
// Null means an unknown name.
const MapConfig* MapCatalog::find(const std::string& name) const
{
    const auto it = maps_.find(name);
    return it == maps_.end() ? nullptr : &it->second;
}

std::vector<std::string> MapCatalog::names() const
{
    std::vector<std::string> result;
    for (const auto& [name, config] : maps_) result.push_back(name);
    return result;
}

} // namespace service
