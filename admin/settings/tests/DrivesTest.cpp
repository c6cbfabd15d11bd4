// Drive types: the file system table, the mount table's parsing, the mount
// that holds a path (links resolved, the deepest and last mount winning),
// the removable flag of a disk or its partition, the drive list, and the
// running system's own RAM disk.
#include "settings/Drives.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using settings::DriveType;
using settings::SystemDrives;
using testsupport::TempDir;
using testsupport::writeFile;
namespace fs = std::filesystem;

// The names are matched in full: "fuse.sshfs" is remote but "fuse.other" is unknown, so the
// "fuse." prefix decides nothing by itself. An empty name is unknown as well.
TEST(Drives, FileSystemTypesAndWhatTheyStandFor)
{
    struct Case {
        const char* type;
        DriveType drive;
    };
    const Case cases[] = {
        {"ext4", DriveType::Fixed},         {"xfs", DriveType::Fixed},     {"btrfs", DriveType::Fixed},
        {"vfat", DriveType::Fixed},         {"overlay", DriveType::Fixed}, {"fuseblk", DriveType::Fixed},
        {"tmpfs", DriveType::RamDisk},      {"ramfs", DriveType::RamDisk}, {"iso9660", DriveType::CdRom},
        {"udf", DriveType::CdRom},          {"nfs", DriveType::Remote},    {"nfs4", DriveType::Remote},
        {"cifs", DriveType::Remote},        {"smb3", DriveType::Remote},   {"9p", DriveType::Remote},
        {"fuse.sshfs", DriveType::Remote},  {"ceph", DriveType::Remote},   {"glusterfs", DriveType::Remote},
        {"proc", DriveType::Unknown},       {"sysfs", DriveType::Unknown}, {"squashfs", DriveType::Unknown},
        {"fuse.other", DriveType::Unknown}, {"", DriveType::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(settings::fileSystemDriveType(c.type), c.drive) << c.type;
}

// The three good lines carry one, two and no optional fields before the " - ", so the file system
// type has to be found from that separator and not by a fixed column. The octal escape \040 stands
// for a blank, and the line without the expected fields is dropped without spoiling the others.
TEST(Drives, MountInfoLinesWithOptionalFieldsAndEscapedBlanks)
{
    const std::vector<settings::Mount> mounts = settings::parseMountInfo(
        "32 2 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "40 32 8:17 / /media/USB\\040STICK rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
        "41 32 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
        "broken line\n");
    // ASSERT ends the test here if the count is wrong, before the indexing below could run past
    // the end.
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].fileSystemType, "ext4");
    // The device is the major:minor pair from the third column, not the /dev path; the sysfs tree
    // is searched by that pair.
    EXPECT_EQ(mounts[0].device, "254:0");
    EXPECT_EQ(mounts[1].mountPoint, "/media/USB STICK");
    EXPECT_EQ(mounts[1].fileSystemType, "vfat");
    EXPECT_EQ(mounts[1].device, "8:17");
    EXPECT_EQ(mounts[2].fileSystemType, "nfs4");
}

// A machine described in a private folder: mount points inside it, a mount
// table naming them and a sysfs tree where the USB disk is removable.
struct Machine {
    // The order of these members matters: each initializer uses the one before it, and the folder
    // must exist before its path is resolved.
    TempDir folder{"settings-mounts"};
    // The canonical path is needed because driveType follows links. If the temporary folder were
    // itself reached through a link, the resolved paths would not match the mount points in the
    // table.
    std::string root = fs::canonical(folder.path()).string();
    std::string mountInfo = root + "/mountinfo";
    std::string sys = root + "/sys/dev/block";

    Machine()
    {
        for (const char* point : {"disk", "disk/usb", "net", "ram", "cd", "proc", "over", "disk/sub"})
            fs::create_directories(root + "/" + point);
        // This gives the table a mount point that is a file, which the drive list has to leave
        // out.
        writeFile(root + "/bound-file", "a file mounted over a file");
        const std::string m = root + "/";
        // Three entries are there for special cases. "over" is mounted twice, first as ext4 and
        // then as tmpfs; "disk/sub" shows a subfolder of device 8:1 already mounted on "disk"; and
        // "bound-file" is no folder. The devices 254:0 and 8:2 get no sysfs entry below.
        writeFile(mountInfo, "1 0 254:0 / / rw - ext4 /dev/vda rw\n"
                             "2 1 8:1 / " +
                                 m +
                                 "disk rw - ext4 /dev/sda1 rw\n"
                                 "3 2 8:17 / " +
                                 m +
                                 "disk/usb rw - vfat /dev/sdb1 rw\n"
                                 "4 1 0:40 / " +
                                 m +
                                 "net rw - nfs4 server:/x rw\n"
                                 "5 1 0:41 / " +
                                 m +
                                 "ram rw - tmpfs tmpfs rw\n"
                                 "6 1 11:0 / " +
                                 m +
                                 "cd ro - iso9660 /dev/sr0 ro\n"
                                 "7 1 0:4 / " +
                                 m +
                                 "proc rw - proc proc rw\n"
                                 "8 1 8:2 / " +
                                 m +
                                 "over rw - ext4 /dev/sda2 rw\n"
                                 "9 1 0:42 / " +
                                 m +
                                 "over rw - tmpfs tmpfs rw\n"
                                 "10 1 8:1 / " +
                                 m +
                                 "bound-file rw - ext4 /dev/sda1 rw\n"
                                 "11 1 8:1 /sub " +
                                 m + "disk/sub rw - ext4 /dev/sda1 rw\n");
        // sysfs: /sys/dev/block/M:m links to the device's folder; a
        // partition's folder lies inside its disk's, which has the flag.
        const std::string devices = root + "/sys/devices";
        fs::create_directories(devices + "/sda/sda1");
        fs::create_directories(devices + "/sdb/sdb1");
        // The flags differ between the two disks, and neither partition folder has one of its own,
        // so the answer for sda1 and sdb1 must come from the folder above.
        writeFile(devices + "/sda/removable", "0\n");
        writeFile(devices + "/sda/sda1/partition", "1\n");
        writeFile(devices + "/sdb/removable", "1\n");
        writeFile(devices + "/sdb/sdb1/partition", "1\n");
        fs::create_directories(sys);
        // A relative link target counts from the link's own folder, so from sys/dev/block this
        // leads to sys/devices.
        fs::create_directory_symlink("../../devices/sda/sda1", sys + "/8:1");
        fs::create_directory_symlink("../../devices/sdb/sdb1", sys + "/8:17");
        // By its name this link lies on "disk", but it leads to "ram"; the two answers differ,
        // which shows whether links are resolved.
        fs::create_directory_symlink(root + "/ram", root + "/disk/to-ram");
    }
};

// For "disk/usb" the path leads from the mount's device 8:17 to sdb1 and on to sdb, whose flag is
// 1, hence Removable. "disk" goes through 8:1 to sda with flag 0 and is Fixed. "diskette" falls to
// the root mount, whose device has no sysfs entry, and is Fixed too.
TEST(Drives, TheMountHoldingAPathDecidesItsType)
{
    Machine machine;
    SystemDrives drives(machine.mountInfo, machine.sys);
    const std::string m = machine.root + "/";
    struct Case {
        std::string path;
        DriveType type;
    };
    const Case cases[] = {
        {m + "disk", DriveType::Fixed},
        {m + "disk/sub", DriveType::Fixed},
        {m + "disk/usb", DriveType::Removable}, // the partition's disk is removable
        {m + "disk/usb/", DriveType::Removable},
        {m + "net", DriveType::Remote},
        {m + "ram", DriveType::RamDisk},
        {m + "cd", DriveType::CdRom},
        {m + "proc", DriveType::Unknown},
        {m + "over", DriveType::RamDisk},             // the last mount on a point hides the others
        {m + "disk/to-ram", DriveType::RamDisk},      // a link counts where it leads
        {m + "ram/not/made/yet", DriveType::RamDisk}, // the nearest existing parent
        {m + "diskette", DriveType::Fixed},           // not inside "disk": the root's
        {"", DriveType::NoRootDirectory},
    };
    for (const Case& c : cases) EXPECT_EQ(drives.driveType(c.path), c.type) << c.path;

    // Without a mount table no mount holds the path, so even an existing folder has no root
    // directory.
    SystemDrives nothingMounted(machine.root + "/no-mountinfo", machine.sys);
    EXPECT_EQ(nothingMounted.driveType(m + "disk"), DriveType::NoRootDirectory);
}

// "net", "ram" and "proc" are missing because of their types, "over" because the tmpfs mounted
// last hides the ext4 one, and "bound-file" because it is a file. The expected order is sorted,
// not that of the table, where "disk/usb" stands before "disk/sub" and "cd" comes later still.
TEST(Drives, TheDriveListHoldsTheDiskMountsThatAreFolders)
{
    Machine machine;
    SystemDrives drives(machine.mountInfo, machine.sys);
    const std::string m = machine.root + "/";
    EXPECT_EQ(drives.drives(),
              (std::vector<std::string>{"/", m + "cd", m + "disk", m + "disk/sub", m + "disk/usb"}));
}

// The default constructor reads the running system's own tables, so this test depends on the
// machine. A missing /dev/shm makes it fail, not skip.
TEST(Drives, OnThisSystemDevShmIsARamDiskAndProcIsNoDisk)
{
    ASSERT_TRUE(fs::is_directory("/dev/shm")) << "the RAM disk /dev/shm is needed";
    SystemDrives drives;
    EXPECT_EQ(drives.driveType("/dev/shm"), DriveType::RamDisk);
    // /proc/self is a link to the process's own folder, which still lies inside /proc.
    EXPECT_EQ(drives.driveType("/proc/self"), DriveType::Unknown);
    const std::vector<std::string> list = drives.drives();
    EXPECT_TRUE(std::find(list.begin(), list.end(), "/dev/shm") == list.end());
}
