// The file list of plenweb: the design files of one run, from the
// file-list file (-f) or a single path (-i). One line per design file:
//   source-name design-file-path [segment [sid [gid]]]
// or a line of one word, the path (empty source name). Blank lines are
// skipped; missing or non-numeric columns are -1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// Longest line the format allows (without the line end).
inline constexpr std::size_t kFileListLineMax = 249;
// Longest source name (a 40-character field with its terminator).
inline constexpr std::size_t kSourceNameMax = 39;

// One design file to read.
struct FileListEntry {
    std::string sourceName;    // may be empty; at most kSourceNameMax characters
    std::string path;          // any length
    std::int32_t segment = -1; // matched by a feature set's CLASS; written to the marker lists
    std::int32_t sid = -1;     // "%sid%" in hotspot URLs
    std::int32_t gid = -1;     // "%gid%" in hotspot URLs
};

enum class FileListLineStatus { Entry, Blank, SourceNameTooLong };

// Reads one line (without its line end) into entry.
FileListLineStatus ParseFileListLine(std::string_view line, FileListEntry& entry);

// Appends the entries of the file to the list. On failure prints the
// message on err and returns false: the file cannot be opened
// (" Unable to open file: %s\n"), a line is longer than 249 characters, or
// a source name longer than 39. The list is then unchanged.
bool ReadFileListFile(const std::string& path, std::vector<FileListEntry>& list, std::FILE* err);

} // namespace driver
