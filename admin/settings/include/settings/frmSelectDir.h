// The logic of the directory chooser ("Select Directory"): a drive list and
// a directory list, a starting path that may be created on request, OK and
// Cancel. One chooser serves every opening of the settings dialog and is
// only hidden in between, so its lists keep their last position.
//
// Drives are the mount points DriveInfo lists; "/" is the drive a path
// without one starts on. The directory list shows the folders from "/" down
// to its current folder, then that folder's subfolders.
#pragma once

#include "common/UserInterface.h"
#include "settings/Drives.h"

#include <map>
#include <string>
#include <vector>

namespace settings {

struct DirectoryEntry {
    std::string path;  // the folder's full path
    std::string name;  // as the list shows it ("/" for the root)
    int level = 0;     // indentation: 0 for "/"
    bool open = false; // the current folder or one of its parents
    bool operator==(const DirectoryEntry&) const = default;
};

class frmSelectDir {
public:
    frmSelectDir(common::UserInterface& ui, const DriveInfo& drives);

    // Before each showing: refreshes the drive list, keeps path as the
    // chooser's path and moves the lists to it. An empty path starts at "/";
    // a path that is no folder is offered for creation.
    void setStartingPath(const std::string& path);

    // The path the chooser returns.
    const std::string& path() const { return path_; }

    // cmbDevice: the drives, the one shown, and the last one that could be read.
    const std::vector<std::string>& driveList() const { return driveList_; }
    const std::string& drive() const { return drive_; }
    const std::string& lastGoodDrive() const { return lastGoodDrive_; }
    // Moves the directory list to the drive's current folder (the folder
    // last shown on it, else its root). A drive that cannot be read is
    // reported with the system's reason and the last good drive comes back.
    void chooseDrive(const std::string& drive);

    // dirList: its current folder and its entries.
    const std::string& directory() const { return directory_; }
    std::vector<DirectoryEntry> directoryEntries() const;
    // Opens a folder of the list (a double-click); one that cannot be read
    // is reported and the list stays.
    void openDirectory(const std::string& folder);

    // OK: the directory list's folder becomes the chooser's path.
    void ok();
    // Cancel: the chooser's path is again the one it was given, and the
    // lists go back to where that path put them.
    void cancel();

private:
    void moveTo(const std::string& folder);
    bool readable(const std::string& folder);

    common::UserInterface& ui_;
    const DriveInfo& drives_;

    std::string startingPath_;
    std::string path_;
    std::vector<std::string> driveList_;
    std::string drive_ = "/";
    std::string lastGoodDrive_ = "/";
    std::string directory_ = "/";
    std::map<std::string, std::string> driveFolders_; // the folder last shown on each drive

    // Where setStartingPath left the lists, for Cancel.
    std::string startDrive_ = "/";
    std::string startDirectory_ = "/";
};

} // namespace settings
