// FontMap.cpp: font map files (symbol font lists and cross-references) and
// font lookup.
#include "resources/FontMap.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/FileHandle.h"
#include "resources/FontResource.h"

namespace resources {

namespace {

// Answers two questions from a text font map: whether a font number is listed as a symbol font,
// and which resource file and font name a key stands for. Each class reads a map on first use and
// keeps the parsed list under the map's name, so later calls search memory and do not notice a
// changed file. A map name ending in .rsc is not read as a map: IsSymbolFont answers 0, and
// LookupFont opens it directly with the key as font name. A load that fails leaves no list behind,
// so the next call tries the file again.
constexpr int kLinePiece = 250; // pieces of at most 249 characters
constexpr std::size_t kKeyMax = 49, kFileMax = 254, kFontNameMax = 50;
constexpr const char* kCheckFailed = "Error checking font in fontmap file";

bool IsComment(const char* line)
{
    // Looks at the first character only: a line with a blank before its '#' is handed on, and the
    // field scan decides what becomes of it.
    return line[0] == ';' || line[0] == '#' || line[0] == '\n' || line[0] == '\r' || line[0] == 0;
}

struct CrossReference {
    std::string key, file, fontName;
};

// Reads the three fields of a cross-reference line. A field longer than its
// limit refuses the line: a cut path or name would point somewhere else.
bool ReadCrossReference(const char* line, CrossReference* entry)
{
    char key[kLinePiece], file[kLinePiece], font[kLinePiece];
    // The widths of 249 leave room for the terminating zero in buffers of kLinePiece, so the two
    // must change together. Text after the third field is ignored.
    if (std::sscanf(line, "%249s %249s %249s", key, file, font) != 3) return false;
    if (std::strlen(key) > kKeyMax || std::strlen(file) > kFileMax || std::strlen(font) > kFontNameMax)
        return false;
    *entry = {key, file, font};
    return true;
}

// Reads the lines of `file` that are not comments, in pieces of at most 249
// characters, into `keep` (which adds what it reads to its list).
template <class Keep>
void ReadFontMapLines(std::FILE* file, Keep keep)
{
    char line[kLinePiece];
    while (std::fgets(line, sizeof line, file))
        if (!IsComment(line)) keep(line);
}

} // namespace

bool IsResourceFileName(const char* name)
{
    if (!name) return false;
    const std::size_t n = std::strlen(name);
    // At least one character must come before the ending, so a bare ".rsc" is refused. For
    // "a.rsc", n is 5 and s points at index 1.
    if (n <= 4) return false;
    const char* s = name + n - 4;
    return s[0] == '.' && (s[1] == 'r' || s[1] == 'R') && (s[2] == 's' || s[2] == 'S') &&
           (s[3] == 'c' || s[3] == 'C');
}

// ---- Symbol font lists -------------------------------------------------------

struct SymbolFontLists::Impl {
    std::unordered_map<std::string, std::vector<int>> lists;
};

SymbolFontLists::SymbolFontLists() : impl_(std::make_unique<Impl>()) {}
SymbolFontLists::~SymbolFontLists() = default;

int SymbolFontLists::IsSymbolFont(int fontNumber, const char* fontMapName, std::string& errorText,
                                  report::ReportLog& report)
{
    if (!fontMapName || !*fontMapName || IsResourceFileName(fontMapName)) return 0;
    auto failed = [&](const char* text) {
        errorText = text;
        report.Line(kCheckFailed, errorText);
        return 0;
    };
    const std::vector<int>* numbers = nullptr;
    // Set once this call has inserted a list. It tells the handler whether a half-filled list must
    // be erased, so both it and the iterator live outside the try block.
    bool recordMade = false;
    auto it = impl_->lists.end();
    try {
        const std::string name = fontMapName;
        it = impl_->lists.find(name);
        if (it == impl_->lists.end()) {
            common::FileHandle file = common::OpenInputFile(fontMapName, "r");
            if (!file) return failed(("Unable to open fontmap Xref file: " + name).c_str());
            it = impl_->lists.emplace(name, std::vector<int>()).first;
            recordMade = true;
            std::vector<int>& list = it->second;
            ReadFontMapLines(file.get(), [&](const char* line) {
                int number = 0;
                // "12 bold" adds 12; a line that does not start with a number is skipped without a
                // message.
                if (std::sscanf(line, "%d", &number) == 1) list.push_back(number);
            });
        }
        numbers = &it->second;
    } catch (const std::bad_alloc&) {
        // A list cut short would answer wrongly for the rest of the run; the
        // next check reads the file again.
        if (recordMade) impl_->lists.erase(it);
        return failed(recordMade ? "Insufficient memory while loading fontmap Xref file"
                                 : "Insufficient memory while loading fontmap file");
    }
    for (int n : *numbers)
        if (n == fontNumber) return 1;
    report.Line(kCheckFailed, errorText);
    return 0;
}

// ---- Cross-references ----------------------------------------------------------

struct FontMapCache::Impl {
    std::unordered_map<std::string, std::vector<CrossReference>> maps;
};

FontMapCache::FontMapCache() : impl_(std::make_unique<Impl>()) {}
FontMapCache::~FontMapCache() = default;

// The return value alone does not say that a font was found: 0 with a null *font means no key, no
// map name or no matching entry, while 1 means that a file, the font or memory failed.
int FontMapCache::LookupFont(FontCache& fonts, Font** font, const char* fontKey, const char* fontMapName,
                             char* message, std::size_t messageSize)
{
    *font = nullptr;
    if (!fontKey || !*fontKey || !fontMapName || !*fontMapName) return 0;
    auto openFont = [&](const char* file, const char* name) {
        *font = fonts.OpenFont(file, name);
        if (*font) return 0;
        // The font layer's own text says why; it goes to the caller's message so
        // that the report log shows it with the failed insertion.
        if (message && messageSize) {
            // OpenFont leaves this text empty when the name list was readable but the font or one
            // of its resources was not found; the message below covers that case.
            if (*fonts.LastError())
                std::snprintf(message, messageSize, "%s", fonts.LastError());
            else
                std::snprintf(message, messageSize, "Font <%s> not found in resource file <%s>", name, file);
        }
        return 1;
    };
    if (IsResourceFileName(fontMapName)) return openFont(fontMapName, fontKey);

    const std::vector<CrossReference>* entries = nullptr;
    bool recordMade = false;
    auto it = impl_->maps.end();
    try {
        const std::string name = fontMapName;
        it = impl_->maps.find(name);
        if (it == impl_->maps.end()) {
            common::FileHandle file = common::OpenInputFile(fontMapName, "r");
            if (!file) {
                if (message && messageSize)
                    std::snprintf(message, messageSize, "Unable to open fontmap Xref file: %s", fontMapName);
                return 1;
            }
            // Inserted before reading, so the lines go straight into the stored list. If memory
            // runs out the handler must erase it, or later calls would take the shortened list for
            // the whole map.
            it = impl_->maps.emplace(name, std::vector<CrossReference>()).first;
            recordMade = true;
            std::vector<CrossReference>& list = it->second;
            ReadFontMapLines(file.get(), [&](const char* line) {
                CrossReference entry;
                if (ReadCrossReference(line, &entry)) list.push_back(std::move(entry));
            });
        }
        entries = &it->second;
    } catch (const std::bad_alloc&) {
        if (recordMade) impl_->maps.erase(it);
        if (message && messageSize)
            std::snprintf(message, messageSize, "%s",
                          recordMade ? "Insufficient memory while loading fontmap Xref file"
                                     : "Unable to Allocate Memory for fontmap");
        return 1;
    }
    // The first match wins and "*" matches any key, so line order matters: with "* a.rsc X" above
    // "B b.rsc Y", key B opens X from a.rsc.
    for (const CrossReference& entry : *entries)
        if (entry.key == fontKey || entry.key == "*")
            return openFont(entry.file.c_str(), entry.fontName.c_str());
    return 0;
}

} // namespace resources
