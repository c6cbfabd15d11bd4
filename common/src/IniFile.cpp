// INI (private profile) reading and the two writing operations.

#include "common/IniFile.h"

#include "common/AtomicFile.h"
#include "common/FileHandle.h"
#include "common/SplitList.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace common {

// Parses INI text into sections for lookup, and changes files on disk as text. Load reads the
// whole file and hands it to FromText; HasSection, Value and SectionLines then go through
// FindSection on that copy in memory, so what WriteIniKey or AppendIniLine writes shows only after
// a new Load. WriteIniKey edits the text itself instead of the parsed form, which keeps comments
// and the order of lines. Section names and keys are compared trimmed and in ASCII upper case.
bool IsIniBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into `text` and lives no longer than it does; a text of blanks alone gives
// an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsIniBlank(text[begin])) ++begin;
    while (end > begin && IsIniBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string UpperAscii(std::string_view text)
{
    // Only a to z change, whatever the locale; bytes above 0x7F must match exactly.
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

namespace {

// "[name]" -> name; the name runs to the first ']' (or the line end).
std::string_view SectionHeaderName(std::string_view trimmedLine)
{
    // The line must start with '[', which both callers check first. "[ Map ] x" gives "Map".
    std::string_view inside = trimmedLine.substr(1);
    const std::size_t close = inside.find(']');
    if (close != std::string_view::npos) inside = inside.substr(0, close);
    return TrimBlanks(inside);
}

std::string_view UnquoteValue(std::string_view value)
{
    // The size check keeps a lone quote, which is both first and last character. Just one pair is
    // removed.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// A regular file only: a FIFO or a device such as /dev/zero would block the
// reader or grow the text without end.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    FileHandle in = OpenInputFile(path, "rb");
    if (!in) return false;
    text.clear();
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, got);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    return !std::ferror(in.get());
}

} // namespace

std::optional<IniFile> IniFile::Load(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text)) return std::nullopt;
    return FromText(text);
}

IniFile IniFile::FromText(std::string_view text)
{
    IniFile file;
    // Points into file.sections_ and is set anew after each emplace_back, which may move the
    // sections.
    Section* current = nullptr;
    ForEachLine(text, [&](std::string_view rawLine) {
        const std::string_view line = TrimBlanks(rawLine);
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
            const std::string name(SectionHeaderName(line));
            file.sectionNames_.push_back(name);
            file.sections_.emplace_back();
            // try_emplace keeps the first index, so of [A], [B], [a] the name A stays at 0 and the
            // third section is not found by name.
            file.firstSectionByName_.try_emplace(UpperAscii(name), file.sections_.size() - 1);
            current = &file.sections_.back();
            return;
        }
        if (current == nullptr) return; // entries before the first header belong to no section
        // Kept whole even without '=', so that SectionLines can return sections that are plain
        // lists.
        current->lines.emplace_back(line);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        Entry entry;
        entry.key = std::string(TrimBlanks(line.substr(0, equals)));
        // Trimmed before the quotes go, so blanks inside them survive. The first '=' splits:
        // "a=b=c" has the value "b=c".
        entry.value = std::string(UnquoteValue(TrimBlanks(line.substr(equals + 1))));
        // The size before push_back is the index the entry will get; for a repeated key the first
        // entry wins.
        current->firstEntryByKey.try_emplace(UpperAscii(entry.key), current->entries.size());
        current->entries.push_back(std::move(entry));
    });
    return file;
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const
{
    const auto found = firstSectionByName_.find(UpperAscii(TrimBlanks(section)));
    return found == firstSectionByName_.end() ? nullptr : &sections_[found->second];
}

bool IniFile::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    if (found == nullptr) return std::nullopt;
    const auto entry = found->firstEntryByKey.find(UpperAscii(TrimBlanks(key)));
    if (entry == found->firstEntryByKey.end()) return std::nullopt;
    return found->entries[entry->second].value;
}

std::vector<std::string> IniFile::SectionLines(std::string_view section) const
{
    const Section* found = FindSection(section);
    return found == nullptr ? std::vector<std::string>{} : found->lines;
}

bool WriteIniKey(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value)
{
    std::string text;
    // A missing file starts as empty text and is created below. One that exists but cannot be read
    // must stop here, or the write would replace it with the new entry alone.
    if (access(path.c_str(), F_OK) == 0 && !ReadWholeFile(path, text)) return false;

    const std::string wantedSection = UpperAscii(TrimBlanks(section));
    const std::string wantedKey = UpperAscii(TrimBlanks(key));
    const std::string entryLine = std::string(key) + "=" + std::string(value);

    // Walk the lines keeping their byte offsets: where the section starts,
    // where its last entry ends, and where the key's line is.
    enum class State { Before, Inside, After } state = State::Before;
    std::size_t insertAt = std::string::npos; // after the last line of the section
    std::size_t keyBegin = std::string::npos, keyEnd = std::string::npos;
    std::size_t start = 0;
    // Stops at the key or at the next header after the section, so only the first section of that
    // name is edited, the same one that lookups find.
    while (start < text.size() && state != State::After && keyBegin == std::string::npos) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string_view raw(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        // Without the '\r', keyEnd lies before the line end, and a replaced entry keeps the line
        // end it had.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string_view line = TrimBlanks(raw);
        if (!line.empty() && line.front() == '[') {
            if (state == State::Inside)
                state = State::After;
            else if (UpperAscii(SectionHeaderName(line)) == wantedSection) {
                state = State::Inside;
                insertAt = next;
            }
        } else if (state == State::Inside && !line.empty()) {
            if (line.front() != ';') {
                const std::size_t equals = line.find('=');
                if (equals != std::string_view::npos &&
                    UpperAscii(TrimBlanks(line.substr(0, equals))) == wantedKey) {
                    // In "[A]\r\nx=1\r\n" the key x has start 5 and a raw size of 3, so bytes 5 to
                    // 7 are replaced.
                    keyBegin = start;
                    keyEnd = start + raw.size();
                }
            }
            // Comments move the insertion point too but blank lines do not, so a new entry goes
            // before the blank lines that end the section.
            insertAt = next;
        }
        start = next;
    }

    if (keyBegin != std::string::npos) {
        text.replace(keyBegin, keyEnd - keyBegin, entryLine);
    } else if (insertAt != std::string::npos) {
        std::string insertion = entryLine + "\r\n";
        // The section may end the file without a line break: adding y=2 to "[A]\nx=1" must not
        // give "x=1y=2".
        if (insertAt > 0 && text[insertAt - 1] != '\n') insertion = "\r\n" + insertion;
        text.insert(insertAt, insertion);
    } else {
        if (!text.empty() && text.back() != '\n') text += "\r\n";
        text += "[" + std::string(section) + "]\r\n" + entryLine + "\r\n";
    }
    return WriteFileAtomically(path, text, Durability::Sync);
}

bool AppendIniLine(const std::string& path, std::string_view line)
{
    // Mode "ab" creates a missing file and writes at its end, so the line falls into whichever
    // section stands last.
    std::FILE* out = std::fopen(path.c_str(), "ab");
    if (out == nullptr) return false;
    const std::string text = std::string(line) + "\r\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose comes first in the expression so that it runs even after a short write; buffered
    // bytes may also fail only there.
    return std::fclose(out) == 0 && written;
}

} // namespace common
