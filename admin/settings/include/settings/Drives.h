// Drives: what kind of storage holds a path, and which local drives the
// directory chooser offers. On this system a drive is a mounted file system;
// its kind comes from the file system type of the mount that holds the path
// and, for disks, from the block device's removable flag.
//
// The settings dialog and the chooser ask through DriveInfo, so tests choose
// the answers; SystemDrives reads the running system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The drive types, numbered as the settings' rules number them.
enum class DriveType {
    Unknown = 0,
    NoRootDirectory = 1, // nothing mounted holds the path
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// The types a cache directory may be placed on.
inline bool isAcceptedCacheDrive(DriveType type)
{
    return type == DriveType::NoRootDirectory || type == DriveType::Fixed;
}

class DriveInfo {
public:
    virtual ~DriveInfo() = default;
    // The type of the drive that holds path (or, for a path that does not
    // exist, its nearest existing parent).
    virtual DriveType driveType(const std::string& path) const = 0;
    // The drives to choose from: mount points, "/" first, then in
    // alphabetical order.
    virtual std::vector<std::string> drives() const = 0;
};

// The type a file system's type name stands for, before any look at its
// device: tmpfs and ramfs are RAM disks, iso9660 and udf CD-ROMs, network
// and cluster file systems remote, disk file systems fixed, the rest
// (proc, sysfs, squashfs, ...) unknown.
DriveType fileSystemDriveType(std::string_view fileSystemType);

// One line of /proc/self/mountinfo.
struct Mount {
    std::string mountPoint;     // with octal escapes (\040) resolved
    std::string fileSystemType; // "ext4", "fuse.sshfs", ...
    std::string device;         // "major:minor" of the mounted device
};
std::vector<Mount> parseMountInfo(std::string_view text);

class SystemDrives : public DriveInfo {
public:
    // The mount table and the block devices' sysfs folder are parameters so
    // tests can describe a machine; the defaults are the running system's.
    explicit SystemDrives(std::string mountInfoPath = "/proc/self/mountinfo",
                          std::string blockDevicesPath = "/sys/dev/block");

    // The mount holding the path after its links are resolved (the last
    // mount of that point wins, as the kernel stacks them); a disk file
    // system on a device whose "removable" flag is set is removable.
    DriveType driveType(const std::string& path) const override;
    // Mount points of disk file systems (fixed, removable, CD-ROM) that are
    // folders, without repeats.
    std::vector<std::string> drives() const override;

private:
    std::vector<Mount> mounts() const;
    bool removable(const std::string& device) const;

    std::string mountInfoPath_;
    std::string blockDevicesPath_;
};

} // namespace settings
