/*
 * Holds a program to one running instance per lock folder through an exclusive flock on a file
 * named after the program. Acquire settles the folder, opens and checks the file there, then tries
 * the lock without waiting. The descriptor kept in fd_ carries the lock until the destructor
 * closes it. Failures put a message in the optional error string, while a lock held elsewhere
 * gives AlreadyRunning and no message.
 */
#include "common/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

std::string SystemText(int code)
{
    return std::strerror(code);
}

// A folder of this user's (not a link to one) that no one else may write to.
bool IsPrivateFolder(const std::string& folder, std::string* error)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        SetError(error, "cannot use the folder " + folder + " for the lock file: " + SystemText(errno));
        return false;
    }
    // Mode 0755 passes; 0775 fails on the group's write bit.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        SetError(error,
                 "the folder " + folder +
                     " for the lock file is not a folder of this user's that only this user can write to");
        return false;
    }
    return true;
}

} // namespace

std::string UserLockFolder(std::string* error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A runtime folder that is set decides the matter: if it fails the check, the result is empty
    // and the temporary folder is not tried.
    if (runtime && *runtime) return IsPrivateFolder(runtime, error) ? std::string(runtime) : std::string();

    const char* temporary = std::getenv("TMPDIR");
    std::string folder = temporary && *temporary ? temporary : "/tmp";
    // "/var/tmp/" becomes "/var/tmp"; the size test keeps a bare "/" from becoming empty.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/plenvia-" + std::to_string(::geteuid());
    // EEXIST is the normal case after the first run; whatever already bears the name still has to
    // pass the check below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, "cannot create the folder " + folder + " for the lock file: " + SystemText(errno));
        return {};
    }
    return IsPrivateFolder(folder, error) ? folder : std::string();
}

SingleInstance::SingleInstance(std::string program, std::string folder)
    : program_(std::move(program)), folder_(std::move(folder))
{}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0) ::close(fd_); // releases the lock; the file stays for the next run
}

InstanceLock SingleInstance::Acquire(std::string* error)
{
    // A second open would get its own open file description, and its flock would conflict with the
    // lock already held here.
    if (fd_ >= 0) return InstanceLock::Acquired;
    const std::string folder = folder_.empty() ? UserLockFolder(error) : folder_;
    // UserLockFolder has checked its own result, so only a folder given by the caller is checked
    // here.
    if (folder.empty() || (!folder_.empty() && !IsPrivateFolder(folder, error))) return InstanceLock::Failed;
    path_ = folder + "/" + program_ + ".lock";

    // O_NOFOLLOW and O_NONBLOCK: a planted link or FIFO is neither followed
    // nor waited on; the checks below refuse it.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "cannot open the lock file " + path_ + ": " + SystemText(errno));
        return InstanceLock::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        SetError(error, "the lock file " + path_ + " is not a file of this user's");
        return InstanceLock::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return InstanceLock::AlreadyRunning;
        SetError(error, "cannot lock the lock file " + path_ + ": " + SystemText(code));
        return InstanceLock::Failed;
    }
    // Set only once the lock is held, so fd_ >= 0 means exactly that.
    fd_ = fd;
    return InstanceLock::Acquired;
}

} // namespace common
