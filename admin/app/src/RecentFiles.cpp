// The recent-file list.

#include "app/RecentFiles.h"

#include "app/Texts.h"
#include "common/Paths.h"

#include <algorithm>

namespace app {

namespace {

// Keeps the recent-file list in the settings store and derives the menu captions from it. The
// store holds the list itself; the captions and the separator flag are only a copy made by
// refresh(), so they are empty until it first runs. add() reorders the stored paths and then calls
// refresh(), which writes the list back.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Folds only A to Z; other bytes, such as those of accented letters in UTF-8, must match exactly.
bool SameWithoutCase(const std::string& a, const std::string& b)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::string RecentFileKey(int position)
{
    return kFileKeyPrefix + std::to_string(position + 1);
}

std::string RecentFiles::stored(int position) const
{
    return Trimmed(settings_.value(kFileListSection, RecentFileKey(position)));
}

std::array<std::string, kRecentEntries> RecentFiles::readAll() const
{
    std::array<std::string, kRecentEntries> entries;
    for (int i = 0; i < kRecentEntries; ++i) entries[static_cast<std::size_t>(i)] = stored(i);
    return entries;
}

void RecentFiles::storeAll(const std::array<std::string, kRecentEntries>& entries)
{
    for (int i = 0; i < kRecentEntries; ++i)
        settings_.setValue(kFileListSection, RecentFileKey(i), entries[static_cast<std::size_t>(i)]);
}

// The file should exist by now, because the closing refresh() drops missing files, the new one
// included.
void RecentFiles::add(const std::string& path)
{
    std::array<std::string, kRecentEntries> entries = readAll();
    std::size_t at = entries.size() - 1; // not listed: the oldest falls off
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (SameWithoutCase(entries[i], path)) {
            at = i;
            break;
        }
    }
    // Shifts only the entries above the old place. With A, B, C, D stored, adding c finds at = 2
    // and gives c, A, B, D; adding E gives E, A, B, C.
    for (std::size_t i = at; i > 0; --i) entries[i] = entries[i - 1];
    entries[0] = path;
    storeAll(entries);
    refresh();
}

void RecentFiles::refresh()
{
    captions_ = {};
    separatorVisible_ = false;
    std::array<std::string, kRecentEntries> entries = readAll();
    for (std::string& entry : entries)
        if (!entry.empty() && !common::FileExists(entry)) entry.clear();
    // Empty entries to the end, the others in their order.
    std::stable_partition(entries.begin(), entries.end(), [](const std::string& e) { return !e.empty(); });
    // Numbers follow the closed-up order: if the second of A, B, C is gone, the captions are "&1
    // A" and "&2 C".
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].empty()) captions_[i] = "&" + std::to_string(i + 1) + " " + entries[i];
    storeAll(entries);
    // The partition moved empty entries to the end, so an empty first entry means an empty list.
    separatorVisible_ = !entries[0].empty();
}

} // namespace app
