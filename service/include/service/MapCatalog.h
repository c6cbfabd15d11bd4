// The maps the service publishes: one configuration file per map in a
// configured folder, "<name>.map", in INI form:
//
//   [map]
//   directory=/srv/maps/millbrook   ; the folder plenweb runs in (default: the .map file's folder)
//   mdf=millbrook.mdf               ; -m (required)
//   files=filelist.txt              ; -f (required)
//   extent=10000000,20000000,10400000,20300000   ; the largest window, design units (required)
//   maxsize=250000                  ; the widest side of a window (default: no limit beyond the extent)
//   colortable=dgn/seed.dgn         ; -C (optional)
//   paint=paint.txt                 ; -p (optional)
//   talvenpaint=tpaint.txt          ; -P (optional)
//   markers=/var/lib/plenvia/sessions  ; session marker folder: session=ID reads <markers>/ID.mrk
//   site=maps.example.org           ; -N (optional)
//   brand=(c) Town of Example       ; PLENVIA_BRAND_TEXT for plenweb (optional)
//   maxage=0                        ; seconds a browser may keep a picture without asking again
//
// The file names are the only names the service asks for: a request names a
// map by one of these, never a file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/MapRequest.h"

namespace service {

// The longest path or name plenweb takes as an option's argument (-m, -M,
// -o, -C, -p, -P, -N).
inline constexpr std::size_t kGeneratorArgumentMax = 119;

struct MapConfig {
    std::string name;       // the .map file's base name
    std::string configPath; // the .map file
    std::string directory;  // absolute; plenweb's working folder
    // Paths as written in the configuration, handed to plenweb as they are;
    // relative ones are taken from directory.
    std::string mdf;
    std::string fileList;
    std::string colorTable;
    std::string paintSpec;
    std::string talvenPaintSpec;
    std::string markerFolder;
    std::string site;
    std::string brand;
    Window extent;
    double maxSize = 0; // 0: no limit beyond the extent
    int maxAgeSeconds = 0;

    // A path of the configuration as plenweb will open it from directory.
    std::string resolve(const std::string& path) const;
    // The marker file of a session (empty without a marker folder).
    std::string markerFile(const std::string& session) const;
};

class MapCatalog {
public:
    // Reads every "<name>.map" of the folder whose name is a valid map name.
    // A configuration that cannot be used is left out and its problem added
    // to problems ("<file>: <what>"); the others load.
    static std::shared_ptr<const MapCatalog> load(const std::string& folder,
                                                  std::vector<std::string>* problems);

    // One configuration file, for tests and for load().
    static bool loadMap(const std::string& path, MapConfig* config, std::string* error);

    // The map of that name, or null.
    const MapConfig* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, MapConfig> maps_;
};

} // namespace service
