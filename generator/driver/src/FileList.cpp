// Reading the file-list file.

#include "driver/FileList.h"

#include <cerrno>
#include <cstdlib>

#include "common/FileHandle.h"
#include "common/IniFile.h"

namespace driver {

namespace {

// A whole word read as a decimal integer, or -1 when it is not one (the
// columns after such a word are then -1 too).
bool ReadColumn(std::string_view word, std::int32_t& column)
{
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    column = static_cast<std::int32_t>(value);
    return true;
}

// The next line without its line end; false at the end of the file.
bool ReadLine(std::FILE* in, std::string& line)
{
    line.clear();
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
    return c == '\n' || !line.empty();
}

} // namespace

FileListLineStatus ParseFileListLine(std::string_view line, FileListEntry& entry)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size() && words.size() < 5) {
        while (i < line.size() && common::IsIniBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !common::IsIniBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    if (words.empty()) return FileListLineStatus::Blank;

    entry = FileListEntry{};
    if (words.size() == 1) {
        entry.path = std::string(words[0]);
        return FileListLineStatus::Entry;
    }
    if (words[0].size() > kSourceNameMax) return FileListLineStatus::SourceNameTooLong;
    entry.sourceName = std::string(words[0]);
    entry.path = std::string(words[1]);
    std::int32_t* columns[] = {&entry.segment, &entry.sid, &entry.gid};
    for (std::size_t c = 0; c < 3 && 2 + c < words.size(); ++c) {
        if (!ReadColumn(words[2 + c], *columns[c])) break;
    }
    return FileListLineStatus::Entry;
}

bool ReadFileListFile(const std::string& path, std::vector<FileListEntry>& list, std::FILE* err)
{
    // Only a regular file: a FIFO or a device would block or never end.
    common::FileHandle in = common::OpenInputFile(path);
    if (!in) {
        std::fprintf(err, " Unable to open file: %s\n", path.c_str());
        return false;
    }
    std::vector<FileListEntry> read;
    std::string line;
    int lineNumber = 0;
    while (ReadLine(in.get(), line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kFileListLineMax) {
            std::fprintf(err, "File list %s: line %d is longer than %zu characters\n", path.c_str(),
                         lineNumber, kFileListLineMax);
            return false;
        }
        FileListEntry entry;
        switch (ParseFileListLine(line, entry)) {
        case FileListLineStatus::Blank:
            break;
        case FileListLineStatus::Entry:
            read.push_back(std::move(entry));
            break;
        case FileListLineStatus::SourceNameTooLong:
            std::fprintf(err, "File list %s: line %d has a source name longer than %zu characters\n",
                         path.c_str(), lineNumber, kSourceNameMax);
            return false;
        }
    }
    if (std::ferror(in.get())) {
        std::fprintf(err, " Unable to open file: %s\n", path.c_str());
        return false;
    }
    list.insert(list.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}

} // namespace driver
