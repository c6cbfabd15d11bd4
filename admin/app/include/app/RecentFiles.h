// The recent-file list of the File menu: four full paths, most recent first,
// kept in the settings' "FileList" section as File1 to File4.
//
// add() puts a path at the top (a path already listed, compared without
// regard to case, moves up instead of appearing twice; otherwise the oldest
// falls off); refresh() drops the entries whose files no longer exist, for
// good, closes the gaps, and gives the menu its captions "&1 path" to
// "&4 path".
#pragma once

#include "app/Commands.h"
#include "app/SettingsStore.h"

#include <array>
#include <string>

namespace app {

class RecentFiles {
public:
    explicit RecentFiles(SettingsStore& settings) : settings_(settings) {}

    // AddRecentFile.
    void add(const std::string& path);
    // RefreshRecentFiles.
    void refresh();

    // The stored entry of a position (0 to 3), trimmed; empty when none.
    std::string stored(int position) const;

    // The menu as the last refresh left it: entry n's caption, empty when
    // the entry is hidden, and whether the separator mnuDash1 shows.
    const std::string& caption(int position) const
    {
        return captions_.at(static_cast<std::size_t>(position));
    }
    bool separatorVisible() const { return separatorVisible_; }

private:
    std::array<std::string, kRecentEntries> readAll() const;
    void storeAll(const std::array<std::string, kRecentEntries>& entries);

    SettingsStore& settings_;
    std::array<std::string, kRecentEntries> captions_;
    bool separatorVisible_ = false;
};

// The key of a position (0 to 3): "File1" to "File4".
std::string RecentFileKey(int position);

} // namespace app
