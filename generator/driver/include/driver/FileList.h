// The file-list file of plenweb (-f): one design file per line, as
//   source-name design-file-path [column3 [column4 [column5]]]
// or a line of one word, the path (empty source name). Blank lines are
// skipped; missing or non-numeric columns are -1.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/RunOptions.h"

namespace driver {

// Longest line the format allows (without the line end).
inline constexpr std::size_t kFileListLineMax = 249;

enum class FileListLineStatus { Entry, Blank, SourceNameTooLong };

// Reads one line (without its line end) into entry.
FileListLineStatus ParseFileListLine(std::string_view line, FileListEntry& entry);

// Appends the entries of the file to the list. On failure prints the
// message on err and returns false: the file cannot be opened
// (" Unable to open file: %s\n"), a line is longer than 249 characters, or
// a source name longer than 39. The list is then unchanged.
bool ReadFileListFile(const std::string& path, std::vector<FileListEntry>& list, std::FILE* err);

} // namespace driver
