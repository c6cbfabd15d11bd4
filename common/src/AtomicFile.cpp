#include "common/AtomicFile.h"

#include "PagesAhead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int code)
{
    if (error) *error = what + " " + path + ": " + std::strerror(code);
}

// Removes the file an exchange replaced, on a thread left in `removal` when
// there is one to be had.
void RemoveReplaced(std::string path, std::jthread* removal)
{
    if (removal) {
        try {
            *removal = std::jthread([path] { ::unlink(path.c_str()); });
            return;
        } catch (...) {
            // No thread: removed here.
        }
    }
    ::unlink(path.c_str());
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t PermissionsFor(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Puts the file at `temp` in the place of the regular file `target` by
// exchanging the two names (atomic: a reader opening the target gets the old
// file or the new one), then removes the old file under the temporary name.
// False, with nothing changed, when the target is not a regular file (none
// there: the rename makes it) or the exchange cannot be made (a file system
// or a kernel without it): the caller renames then.
//
// Why not rename over it: ext4 takes a rename over an existing file as the
// sign of a program that rewrites a file without fsync, and starts writing
// the new file's data back at once (auto_da_alloc), inside the rename. We do
// not fsync pictures, so that only moved the disk's work into the request;
// an exchange of two names is left to the usual writeback.
bool ExchangeWithTarget(const std::string& temp, const std::string& target)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)temp;
    (void)target;
    return false;
#endif
}

} // namespace

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open(const std::string& target, std::string* error)
{
    Discard();
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        // Never renamed over: a device or a FIFO is written as it is, and a
        // folder cannot take a file.
        if (S_ISDIR(existing.st_mode)) {
            SetError(error, "cannot write", target, EISDIR);
            return false;
        }
        stream_ = std::fopen(target.c_str(), "wb");
        if (!stream_) {
            SetError(error, "cannot open", target, errno);
            return false;
        }
        target_ = target;
        return true;
    }
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot create a temporary file for", target, errno);
        return false;
    }
    ::fchmod(fd, PermissionsFor(target));
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int code = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        SetError(error, "cannot open", pattern, code);
        return false;
    }
    target_ = target;
    tempPath_ = pattern;
    return true;
}

bool AtomicFile::PrepareAhead()
{
    if (!stream_ || InPlace()) return false;
    if (!ahead_) ahead_ = detail::PagesAhead::Start(::fileno(stream_));
    return ahead_ != nullptr;
}

int AtomicFile::Descriptor() const
{
    return stream_ ? ::fileno(stream_) : -1;
}

bool AtomicFile::Commit(Durability durability, std::string* error, std::jthread* removal)
{
    if (!stream_) {
        if (error) *error = "no file open";
        return false;
    }
    const bool prepared = ahead_ != nullptr;
    ahead_.reset();
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    int code = ok ? 0 : errno;
    // The prepared pages past the last write go: every write was sequential
    // from the start, so the stream's position is the file's end.
    if (ok && prepared) {
        const off_t end = ::ftello(stream_);
        if (end < 0 || ::ftruncate(::fileno(stream_), end) != 0) {
            ok = false;
            code = errno;
        }
    }
    if (ok && durability == Durability::Sync && !tempPath_.empty() && ::fsync(::fileno(stream_)) != 0) {
        ok = false;
        code = errno;
    }
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        code = errno;
    }
    stream_ = nullptr;
    if (!ok) {
        SetError(error, "cannot write", target_, code ? code : EIO);
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    if (tempPath_.empty()) return true; // written in place
    const bool exchanged = ExchangeWithTarget(tempPath_, target_);
    if (!exchanged && ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        SetError(error, "cannot replace", target_, errno);
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    // The old file now has the temporary name. The exchange needed the
    // rights to remove both names, so its removal is not refused.
    if (exchanged) RemoveReplaced(std::move(tempPath_), removal);
    tempPath_.clear();
    if (durability == Durability::Sync) SyncFolder(FolderOf(target_));
    return true;
}

void AtomicFile::Discard()
{
    ahead_.reset();
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool WriteFileAtomically(const std::string& target, std::string_view bytes, Durability durability,
                         std::string* error)
{
    AtomicFile file;
    if (!file.Open(target, error)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
        SetError(error, "cannot write", target, errno ? errno : EIO);
        return false;
    }
    return file.Commit(durability, error);
}

} // namespace common
