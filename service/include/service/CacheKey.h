// The cache key of a map picture: everything its bytes depend on. Besides
// the request (map, window, session) it names every file the generator reads
// for the map — the map's configuration, the MDF, the file list, each design
// file, the colour tables and font files the MDF names, the paint
// specifications, the session's marker file — with its modification time,
// size and inode, and the generator program and the service themselves. A
// design file touched, replaced or removed gives a new key, so a changed map
// is never served from an old picture.
#pragma once

#include <string>
#include <vector>

#include "service/MapCatalog.h"
#include "service/MapRequest.h"

namespace service {

// The digest's length in hex digits: the first 128 bits of a SHA-256. Short,
// because plenweb takes output paths of at most 119 characters and the work
// file's name holds the digest.
inline constexpr std::size_t kDigestLength = 32;

struct CacheKey {
    std::string text;   // the description the digest is taken of
    std::string digest; // the first kDigestLength digits of Sha256Hex(text): the entries' base name

    // "<digest>.<extension>", the entry of one format.
    std::string entryName(MapFormat format) const;
    // The HTTP entity tag of one format ("\"<digest>.<extension>\"").
    std::string entityTag(MapFormat format) const;
};

// The files the generator reads for a map and session, as paths the service
// can stat (resolved from the map's folder). The MDF and the file list are
// read to find the design files and the colour, font and font map files they
// name; a file that cannot be read adds nothing further.
std::vector<std::string> DependencyFiles(const MapConfig& map, const std::string& session);

// programs: the generator and anything else whose change changes the picture.
CacheKey MakeCacheKey(const MapConfig& map, const Window& window, const std::string& session,
                      const std::vector<std::string>& programs);

} // namespace service
