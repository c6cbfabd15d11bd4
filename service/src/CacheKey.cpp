// Building the cache key.

#include "service/CacheKey.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "common/IniFile.h"
#include "service/Sha256.h"

namespace service {

namespace {

// Bumped when the layout of the key or the entries changes.
constexpr std::string_view kKeyVersion = "plenmapd-cache 1";

// The MDF keys whose values name files the generator opens.
constexpr std::string_view kFileKeys[] = {"seedfile", "colormap", "fontmap"};

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// A file that cannot be opened gives no lines, the same as an empty one; its absence still reaches
// the key as "missing" through Stamp. A '\r' at the end of a line is kept here and dropped by
// Words, which splits at any white space.
std::vector<std::string> LinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool EndsWithRsc(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string tail = common::UpperAscii(name.substr(name.size() - 4));
    return tail == ".RSC";
}

// Keeps the first position of each path, so the list's order depends only on the order of the
// calls. Paths are compared as text: two spellings of one file both stay in the list.
void AddUnique(std::vector<std::string>& list, const std::string& path)
{
    if (path.empty()) return;
    for (const std::string& known : list)
        if (known == path) return;
    list.push_back(path);
}

// The file's state as text for the key, such as "1700000000.5 size 20 inode 2049:42". The
// nanoseconds are not padded, as the text is only hashed, never read back as a number. Device and
// inode tell apart a file put in place by a rename even when time and size agree. A file that
// cannot be examined counts as "missing", so its later appearance changes the key.
std::string Stamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "missing";
    std::ostringstream text;
    text << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << " size " << st.st_size << " inode " << st.st_dev
         << ":" << st.st_ino;
    return text.str();
}

} // namespace

std::string CacheKey::entryName(MapFormat format) const
{
    return digest + "." + std::string(ExtensionOf(format));
}

// An entity tag is a quoted string in HTTP. The extension in the name gives each format of one key
// its own tag.
std::string CacheKey::entityTag(MapFormat format) const
{
    return "\"" + entryName(format) + "\"";
}

// The files whose state decides whether a cached picture still holds. The file list, the MDF and
// its font maps are opened and read on each call, so a file newly named in one of them is included
// at once.
std::vector<std::string> DependencyFiles(const MapConfig& map, const std::string& session)
{
    std::vector<std::string> files;
    AddUnique(files, map.configPath);
    const std::string mdf = map.resolve(map.mdf);
    AddUnique(files, mdf);
    const std::string fileList = map.resolve(map.fileList);
    AddUnique(files, fileList);

    // File-list lines: "source path [numbers]" or just "path".
    for (const std::string& line : LinesOf(fileList)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        // With two or more words the second is the path: "a b.dgn 3" adds b.dgn, while "b.dgn"
        // alone adds itself.
        AddUnique(files, map.resolve(words.size() == 1 ? words[0] : words[1]));
    }
    AddUnique(files, map.resolve(map.colorTable));
    AddUnique(files, map.resolve(map.paintSpec));
    AddUnique(files, map.resolve(map.talvenPaintSpec));

    // Seed files, colour maps and font maps the MDF names, and the font
    // resources a font map names ("key file font" lines, ';' comments).
    if (const std::optional<common::IniFile> ini = common::IniFile::Load(mdf)) {
        std::vector<std::string> fontMaps;
        for (const std::string& section : ini->SectionNames()) {
            for (std::string_view key : kFileKeys) {
                const std::optional<std::string> value = ini->Value(section, key);
                if (!value || value->empty()) continue;
                AddUnique(files, map.resolve(*value));
                // A fontmap value ending in ".rsc", in any case, is listed as a file but not read
                // as text for further names.
                if (key == "fontmap" && !EndsWithRsc(*value)) AddUnique(fontMaps, map.resolve(*value));
            }
        }
        for (const std::string& fontMap : fontMaps) {
            for (const std::string& line : LinesOf(fontMap)) {
                const std::vector<std::string> words = Words(line);
                // Names inside a font map are resolved from the map's directory, not from the font
                // map's own folder.
                if (words.size() >= 2 && words[0][0] != ';') AddUnique(files, map.resolve(words[1]));
            }
        }
    }
    AddUnique(files, map.markerFile(session));
    return files;
}

CacheKey MakeCacheKey(const MapConfig& map, const Window& window, const std::string& session,
                      const std::vector<std::string>& programs)
{
    std::ostringstream text;
    text << kKeyVersion << "\n";
    text << "map " << map.name << "\n";
    text << "window " << FormatWindow(window) << "\n";
    // "-" cannot be mistaken for a session, since a valid session name starts with a letter or a
    // digit.
    text << "session " << (session.empty() ? "-" : session) << "\n";
    for (const std::string& program : programs)
        text << "program " << program << " " << Stamp(program) << "\n";
    // The order of these lines is part of the hashed text, so reordering DependencyFiles gives
    // every picture a new key.
    for (const std::string& file : DependencyFiles(map, session))
        text << "file " << file << " " << Stamp(file) << "\n";
    CacheKey key;
    key.text = text.str();
    // Only the first kDigestLength hex digits name the entry; key.text keeps the whole text they
    // were made from.
    key.digest = Sha256Hex(key.text).substr(0, kDigestLength);
    return key;
}

} // namespace service
