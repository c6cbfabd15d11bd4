// The directory chooser's logic.
#include "settings/frmSelectDir.h"

#include "PathText.h"

#include "settings/Texts.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace settings {

namespace {

using common::MessageIcon;

// The folder as an absolute path without "." and ".." parts or a trailing '/'.
std::string AbsoluteFolder(const std::string& folder)
{
    // The overload with an error code reports failure without a filesystem_error. Normalizing
    // works on the text alone: "/srv/a/../b/" becomes "/srv/b", and links are not followed.
    std::error_code ignored;
    std::filesystem::path path = std::filesystem::absolute(folder, ignored);
    return detail::withoutTrailingSlash(path.lexically_normal().string());
}

// The character after the prefix must be a '/', so "/media/usb" holds "/media/usb/x" but not
// "/media/usb2". "/" needs its own case because "/srv" has no second slash at index 1.
bool Holds(const std::string& drive, const std::string& folder)
{
    if (drive == "/") return true;
    return folder.compare(0, drive.size(), drive) == 0 &&
           (folder.size() == drive.size() || folder[drive.size()] == '/');
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

frmSelectDir::frmSelectDir(common::UserInterface& ui, const DriveInfo& drives) : ui_(ui), drives_(drives)
{
    driveList_ = drives_.drives();
}

void frmSelectDir::setStartingPath(const std::string& path)
{
    // The list is read again so that drives mounted since construction are known before moveTo
    // looks for the holder.
    driveList_ = drives_.drives();
    startingPath_ = path;
    path_ = path;
    const std::string folder = detail::systemPath(path);
    if (detail::directoryExists(folder)) {
        moveTo(folder);
        lastGoodDrive_ = drive_;
    } else if (path.empty()) {
        moveTo("/");
        path_ = "/";
        lastGoodDrive_ = "/";
    } else if (ui_.askYesNo(kCreateDirectoryQuestion, kWarningTitle, MessageIcon::Warning)) {
        // mkdir makes one level, so a missing parent ends in the failure message. The process's
        // umask narrows the mode 0777.
        if (::mkdir(folder.c_str(), 0777) != 0) {
            ui_.showMessage(kCreateDirectoryFailed, kErrorTitle, MessageIcon::Warning);
            lastGoodDrive_ = "/";
        } else {
            // The new folder is what the person asked for: show it.
            moveTo(folder);
            lastGoodDrive_ = drive_;
        }
    }
    // Taken after the moves above, this is the place cancel returns to.
    startDrive_ = drive_;
    startDirectory_ = directory_;
}

void frmSelectDir::moveTo(const std::string& folder)
{
    directory_ = AbsoluteFolder(folder);
    // The drive shown is the one holding the folder: the longest mount point.
    std::string holder;
    for (const std::string& drive : driveList_)
        if (Holds(drive, directory_) && drive.size() > holder.size()) holder = drive;
    // If no listed drive holds the folder, the drive shown before stays selected, and the folder
    // is remembered under it.
    if (!holder.empty()) drive_ = holder;
    driveFolders_[drive_] = directory_;
}

bool frmSelectDir::readable(const std::string& folder)
{
    // Opening is the test, since a folder can exist and still refuse to be read. errno is taken
    // before any other call can change it.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        ui_.showMessage(detail::systemError(errno), kErrorTitle, MessageIcon::Warning);
        return false;
    }
    ::closedir(dir);
    return true;
}

void frmSelectDir::chooseDrive(const std::string& drive)
{
    // A drive visited before reopens at its last folder; a new one opens at its mount point.
    const auto remembered = driveFolders_.find(drive);
    const std::string folder = remembered == driveFolders_.end() ? drive : remembered->second;
    if (!readable(folder)) {
        // directory_ is not touched on failure, so the last good drive and its folder still match.
        drive_ = lastGoodDrive_;
        return;
    }
    drive_ = drive;
    lastGoodDrive_ = drive;
    // moveTo would select the drive by the longest mount point, which could differ from the one
    // chosen here.
    directory_ = AbsoluteFolder(folder);
    driveFolders_[drive_] = directory_;
}

std::vector<DirectoryEntry> frmSelectDir::directoryEntries() const
{
    // The list starts with the way down to the open folder: for "/srv/maps" that is "/" at level
    // 0, "srv" at 1 and "maps" at 2, flagged true. Its subfolders follow at level 3, flagged
    // false.
    std::vector<DirectoryEntry> entries{{"/", "/", 0, true}};
    std::string walked;
    int level = 0;
    for (const auto& part : std::filesystem::path(directory_).relative_path()) {
        walked += "/" + part.string();
        entries.push_back({walked, part.string(), ++level, true});
    }
    std::vector<DirectoryEntry> children;
    if (DIR* dir = ::opendir(directory_.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name.front() == '.') continue; // ".", ".." and hidden folders
            // For "/" the prefix is empty, which gives "/srv" and not "//srv".
            const std::string child = (directory_ == "/" ? "" : directory_) + "/" + name;
            if (detail::directoryExists(child)) children.push_back({child, name, level + 1, false});
        }
        ::closedir(dir);
    }
    std::sort(children.begin(), children.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        // Case is ignored first; the exact name then settles ties, so "Maps" comes before "maps"
        // whatever order readdir delivers.
        const std::string la = LowerAscii(a.name), lb = LowerAscii(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    entries.insert(entries.end(), children.begin(), children.end());
    return entries;
}

void frmSelectDir::openDirectory(const std::string& folder)
{
    if (readable(folder)) {
        moveTo(folder);
        lastGoodDrive_ = drive_;
    }
}

void frmSelectDir::ok()
{
    // Moving about changes directory_ alone; the result in path_ follows it here.
    path_ = directory_;
}

void frmSelectDir::cancel()
{
    // The result goes back to the text as it was passed in, even if it named no folder.
    path_ = startingPath_;
    drive_ = startDrive_;
    directory_ = startDirectory_;
}

} // namespace settings
