// Drive types and the drive list from the kernel's mount table and the block
// devices' sysfs entries.
#include "settings/Drives.h"

#include "PathText.h"
#include "common/SplitList.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

constexpr std::array<std::string_view, 3> kRamFileSystems = {"tmpfs", "ramfs", "devtmpfs"};
constexpr std::array<std::string_view, 2> kCdRomFileSystems = {"iso9660", "udf"};
// Network and cluster file systems, FUSE ones by their subtype.
constexpr std::array<std::string_view, 30> kRemoteFileSystems = {
    "nfs",       "nfs4",         "cifs",         "smb3",      "smbfs",       "9p",
    "sshfs",     "fuse.sshfs",   "ceph",         "fuse.ceph", "glusterfs",   "fuse.glusterfs",
    "afs",       "ncpfs",        "coda",         "lustre",    "gpfs",        "beegfs",
    "ocfs2",     "gfs2",         "virtiofs",     "davfs",     "fuse.davfs2", "fuse.rclone",
    "fuse.s3fs", "fuse.gcsfuse", "fuse.juicefs", "orangefs",  "pvfs2",       "fuse.moosefs",
};
// File systems kept on a local disk (overlay: a container's root over one).
constexpr std::array<std::string_view, 23> kDiskFileSystems = {
    "ext2",    "ext3",    "ext4",     "xfs",     "btrfs", "f2fs",  "jfs",     "reiserfs",
    "reiser4", "zfs",     "bcachefs", "nilfs2",  "vfat",  "msdos", "exfat",   "ntfs",
    "ntfs3",   "fuseblk", "hfs",      "hfsplus", "ufs",   "minix", "overlay",
};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Mount points in mountinfo escape blanks, tabs, newlines and backslashes as
// three octal digits.
std::string Unescape(std::string_view field)
{
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when prefix is the mount point of a file system holding path.
bool Holds(std::string_view mountPoint, std::string_view path)
{
    if (mountPoint == "/") return !path.empty() && path.front() == '/';
    return path.substr(0, mountPoint.size()) == mountPoint &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The path with its links resolved; for a path that does not exist, its
// nearest existing parent's. Empty when nothing of it can be resolved.
std::string ResolvedPath(const std::string& path)
{
    if (path.empty()) return {};
    std::string candidate = path;
    if (candidate.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return {};
        candidate = std::string(cwd) + "/" + candidate;
    }
    while (true) {
        char resolved[PATH_MAX];
        if (::realpath(candidate.c_str(), resolved)) return resolved;
        if (errno != ENOENT && errno != ENOTDIR) return {};
        const std::string parent = detail::parentFolder(candidate);
        if (parent == candidate) return {};
        candidate = parent;
    }
}

} // namespace

DriveType fileSystemDriveType(std::string_view type)
{
    if (OneOf(kRamFileSystems, type)) return DriveType::RamDisk;
    if (OneOf(kCdRomFileSystems, type)) return DriveType::CdRom;
    if (OneOf(kRemoteFileSystems, type)) return DriveType::Remote;
    if (OneOf(kDiskFileSystems, type)) return DriveType::Fixed;
    return DriveType::Unknown;
}

std::vector<Mount> parseMountInfo(std::string_view text)
{
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue":
    // id, parent, major:minor, root, mount point, options, optional fields,
    // "-", type, source, super options.
    std::vector<Mount> mounts;
    common::ForEachLine(text, [&](std::string_view line) {
        std::istringstream fields{std::string(line)};
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        const auto separator = std::find(words.begin(), words.end(), "-");
        if (words.size() < 6 || separator == words.end() || separator + 1 == words.end()) return;
        mounts.push_back({Unescape(words[4]), *(separator + 1), words[2]});
    });
    return mounts;
}

SystemDrives::SystemDrives(std::string mountInfoPath, std::string blockDevicesPath)
    : mountInfoPath_(std::move(mountInfoPath)), blockDevicesPath_(std::move(blockDevicesPath))
{}

std::vector<Mount> SystemDrives::mounts() const
{
    return parseMountInfo(ReadSmallFile(mountInfoPath_));
}

bool SystemDrives::removable(const std::string& device) const
{
    // A partition's flag is its disk's: sysfs puts the partition's folder
    // inside the disk's.
    char resolved[PATH_MAX];
    const std::string entry = blockDevicesPath_ + "/" + device;
    if (!::realpath(entry.c_str(), resolved)) return false;
    std::string folder = resolved;
    if (::access((folder + "/partition").c_str(), F_OK) == 0) folder = detail::parentFolder(folder);
    const std::string flag = ReadSmallFile(folder + "/removable");
    return !flag.empty() && flag.front() == '1';
}

DriveType SystemDrives::driveType(const std::string& path) const
{
    const std::string resolved = ResolvedPath(path);
    if (resolved.empty()) return DriveType::NoRootDirectory;
    const Mount* holder = nullptr;
    const std::vector<Mount> table = mounts();
    for (const Mount& mount : table) {
        // The longest mount point wins; of equal ones the last mounted.
        if (Holds(mount.mountPoint, resolved) &&
            (!holder || mount.mountPoint.size() >= holder->mountPoint.size()))
            holder = &mount;
    }
    if (!holder) return DriveType::NoRootDirectory;
    const DriveType type = fileSystemDriveType(holder->fileSystemType);
    if (type == DriveType::Fixed && removable(holder->device)) return DriveType::Removable;
    return type;
}

std::vector<std::string> SystemDrives::drives() const
{
    // A point mounted twice shows the last mount: it decides.
    const std::vector<Mount> table = mounts();
    std::vector<std::string> points;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Mount& mount = table[i];
        const bool hidden =
            std::any_of(table.begin() + static_cast<std::ptrdiff_t>(i) + 1, table.end(),
                        [&](const Mount& later) { return later.mountPoint == mount.mountPoint; });
        const DriveType type = fileSystemDriveType(mount.fileSystemType);
        if (hidden || (type != DriveType::Fixed && type != DriveType::CdRom)) continue;
        if (!IsDirectory(mount.mountPoint)) continue; // a file bound over a file
        if (std::find(points.begin(), points.end(), mount.mountPoint) == points.end())
            points.push_back(mount.mountPoint);
    }
    std::sort(points.begin(), points.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/") return a == "/" && b != "/";
        return a < b;
    });
    return points;
}

} // namespace settings
