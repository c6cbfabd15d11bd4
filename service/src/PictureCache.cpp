// Entries, locks and the cleanup of the picture cache.

#include "service/PictureCache.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/AtomicFile.h"

namespace service {

namespace {

// Finished pictures lie directly in a map's folder and work files in this subfolder. CleanCache
// joins the same name, so both sides must keep using this constant.
constexpr std::string_view kWorkFolder = "work";
constexpr std::string_view kLockSuffix = ".lock";

// An existing folder counts as success, so repeated calls and calls racing in several processes
// agree. mkdir makes one level only, so the parent must exist already.
bool MakeFolder(const std::string& path, std::string* error)
{
    if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    if (error) *error = "cannot make " + path + ": " + std::strerror(errno);
    return false;
}

// Lower case only: a name with "AB" in its digest is not taken for ours, and the cleanup leaves
// such a file alone.
bool IsDigest(std::string_view text)
{
    if (text.size() != kDigestLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// "<digest>.<extension>" of one of ours: an entry, a work file or a lock.
bool IsOurName(std::string_view name)
{
    // The first dot splits the name, so "<digest>.png.bak" is judged by "png.bak" and not by its
    // last part.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || !IsDigest(name.substr(0, dot))) return false;
    const std::string_view extension = name.substr(dot + 1);
    return extension == "lock" || FormatFromExtension(extension).has_value();
}

// ".<our name>.XXXXXX", a temporary file of common::AtomicFile.
bool IsOurTemporary(std::string_view name)
{
    if (name.size() < 8 || name[0] != '.') return false;
    // In ".<digest>.cgm.Ab12Cd" the last dot starts a tail of 7 characters, the dot and six more.
    // What lies between the leading dot and that one must itself be one of our names.
    const std::size_t last = name.rfind('.');
    return last > 1 && name.size() - last == 7 && IsOurName(name.substr(1, last - 1));
}

// Removes our files last modified before the cutoff and adds the counts to the caller's result, so
// one result can sum many folders. Files with other names are neither touched nor counted, and a
// folder that cannot be opened adds nothing.
void CleanFolder(const std::string& folder, std::chrono::system_clock::time_point cutoff,
                 CleanupResult& result)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const auto cutoffSeconds = std::chrono::system_clock::to_time_t(cutoff);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsOurName(name) && !IsOurTemporary(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a symbolic link fails the regular-file test and is
        // skipped. A file that vanished since readdir is skipped too, uncounted.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The comparison is in whole seconds, and a file stamped in the cutoff's own second is
        // kept.
        if (st.st_mtim.tv_sec >= cutoffSeconds) {
            ++result.kept;
            continue;
        }
        const bool isLock =
            name.size() > kLockSuffix.size() &&
            name.compare(name.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) == 0;
        int lockFd = -1;
        if (isLock) {
            // A lock someone waits on or holds stays; it is removed while we
            // hold it, and a waiter that then gets it sees it was removed
            // (PictureCache::lock looks again).
            lockFd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
                if (lockFd >= 0) ::close(lockFd);
                ++result.kept;
                continue;
            }
        }
        // ENOENT means somebody else removed the file first; the aim is reached, so it counts as
        // removed.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT)
            ++result.removed;
        else
            ++result.failed;
        // Closing gives up the flock, so it comes after the unlink: a waiter wakes only once the
        // name is gone.
        if (lockFd >= 0) ::close(lockFd);
    }
    ::closedir(dir);
}

} // namespace

std::string PictureCache::entryPath(const std::string& map, const CacheKey& key, MapFormat format) const
{
    return mapFolder(map) + "/" + key.entryName(format);
}

std::string PictureCache::workPath(const std::string& map, const CacheKey& key) const
{
    return mapFolder(map) + "/" + std::string(kWorkFolder) + "/" + key.entryName(MapFormat::Cgm);
}

// An empty file gives an empty string; nullopt means the file could not be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    // An interrupted read is repeated. The loop ends with n at 0 at the end of the file or below 0
    // on a real error, and the test after the close relies on that value.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0) return std::nullopt;
    return bytes;
}

// Takes no lock; a caller that needs to keep others from working on the same key holds lock()
// around its calls.
std::optional<std::string> PictureCache::read(const std::string& map, const CacheKey& key,
                                              MapFormat format) const
{
    return ReadWholeFile(entryPath(map, key, format));
}

bool PictureCache::store(const std::string& map, const CacheKey& key, MapFormat format,
                         const std::string& bytes, std::string* error) const
{
    return common::WriteFileAtomically(entryPath(map, key, format), bytes, common::Durability::Rename, error);
}

// The map's folder comes first because the work folder lies inside it, and a failure of the first
// skips the second. lock() creates its file but no folder, so it needs this to have succeeded
// before.
bool PictureCache::prepare(const std::string& map, std::string* error) const
{
    return MakeFolder(mapFolder(map), error) &&
           MakeFolder(mapFolder(map) + "/" + std::string(kWorkFolder), error);
}

PictureCache::KeyLock::~KeyLock()
{
    if (fd_ >= 0) ::close(fd_); // closing releases the flock
}

// Waits until nobody else holds the key's lock file, then returns an object whose destructor
// releases it. On failure the object comes back without a descriptor and the error text is filled
// in.
PictureCache::KeyLock PictureCache::lock(const std::string& map, const CacheKey& key,
                                         std::string* error) const
{
    // The name holds the digest but no format, so all formats of one key share a single lock.
    const std::string path = mapFolder(map) + "/" + key.digest + std::string(kLockSuffix);
    KeyLock lock;
    // Each round lost to the cleanup starts again with a fresh file; the bound keeps a caller from
    // looping forever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
            return lock;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
        // The cleanup may have removed the file while we waited: then the
        // lock guards nothing, and we take the new file's.
        struct stat held {};
        struct stat current {};
        // Device and inode tell whether the path still names the file we locked. If it was
        // unlinked, stat either fails or finds the inode of a newer file, whose lock another
        // process could hold at the same time.
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
            held.st_ino == current.st_ino) {
            lock.fd_ = fd;
            return lock;
        }
        ::close(fd);
    }
    if (error) *error = "cannot take the lock " + path;
    return lock;
}

// Goes through the map folders below the cache folder, each with its work folder. The cutoff is
// computed once, so every folder is measured against the same moment: at 12:00 with a maxAge of
// 3600 seconds, files from before 11:00 go.
CleanupResult CleanCache(const std::string& folder, std::chrono::seconds maxAge,
                         std::chrono::system_clock::time_point now)
{
    CleanupResult result;
    const auto cutoff = now - maxAge;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return result;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsValidName(name)) continue;
        const std::string mapFolder = folder + "/" + name;
        struct stat st {};
        // A symbolic link to a folder is not a folder to lstat, so the cleanup does not follow it
        // out of the cache.
        if (::lstat(mapFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        CleanFolder(mapFolder, cutoff, result);
        // CleanFolder does not descend into folders, so the work folder needs its own pass.
        CleanFolder(mapFolder + "/" + std::string(kWorkFolder), cutoff, result);
    }
    ::closedir(dir);
    return result;
}

} // namespace service
