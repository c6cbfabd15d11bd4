// Reading and writing INI (private profile) files: the classic form of
// "[section]" headers and "key=value" entries used by the map definition
// files, with the lookup rules both programs rely on.
//
// Reading rules:
//  - lines end in CR LF or LF; leading and trailing blanks of a line are
//    ignored; a line whose first character is ';' is a comment;
//  - section names and keys compare without regard to (ASCII) case, and
//    when a section or a key occurs twice, the first occurrence counts;
//  - a value is the text after the first '=', trimmed of blanks; a value
//    enclosed in one pair of double quotes loses them;
//  - the section list holds every section header in file order.
// Blanks are space, tab, newline, carriage return, form feed, vertical tab.
//
// Texts are 8-bit and kept whole: no line or value length limit applies.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace common {

// True for the six blank characters of the format.
bool IsIniBlank(char c);
// The text without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);
// ASCII upper case, other bytes unchanged (names are compared this way).
std::string UpperAscii(std::string_view text);

class IniFile {
public:
    // Parses a whole file. Returns none when the file cannot be read.
    static std::optional<IniFile> Load(const std::string& path);
    // Parses text already in memory.
    static IniFile FromText(std::string_view text);

    // Section names as written (trimmed), in file order, repeats included.
    const std::vector<std::string>& SectionNames() const { return sectionNames_; }

    bool HasSection(std::string_view section) const;

    // The value of a key in the first section of that name, or none when
    // the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // The lines of the first section of that name, trimmed, without
    // comments and blank lines, in file order (what an editor lists).
    std::vector<std::string> SectionLines(std::string_view section) const;

private:
    struct Entry {
        std::string key;   // as written, trimmed
        std::string value; // trimmed, quotes removed
    };
    struct Section {
        std::vector<std::string> lines;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> firstEntryByKey; // upper-case key
    };

    std::vector<std::string> sectionNames_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> firstSectionByName_; // upper-case name

    const Section* FindSection(std::string_view section) const;
};

// Writes one key into a section of the file: replaces the key's line in the
// first section of that name, or adds the entry at the end of that section,
// or appends the section with the entry at the end of the file. A missing
// file is created. Lines are written with CR LF. Returns false when the file
// cannot be read or written.
bool WriteIniKey(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

// Appends one raw line (CR LF added) at the end of the file, creating it when
// missing. Returns false when the file cannot be written.
bool AppendIniLine(const std::string& path, std::string_view line);

} // namespace common
