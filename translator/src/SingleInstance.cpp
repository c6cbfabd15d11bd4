// One running copy of the program, through an flock on a lock file.
#include "trx/SingleInstance.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace trx {

namespace {
std::string defaultLockPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/Trx2Mdb.lock";
    return "/tmp/Trx2Mdb-" + std::to_string(getuid()) + ".lock";
}
} // namespace

SingleInstance::SingleInstance(std::string lockPath)
    : path_(lockPath.empty() ? defaultLockPath() : std::move(lockPath))
{}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0) ::close(fd_); // releases the lock; the file stays for the next run
}

bool SingleInstance::acquire()
{
    if (fd_ >= 0) return true;
    // O_NOFOLLOW: in a shared /tmp a planted link must not make us open
    // another user's file.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true; // no lock to be had: running beats refusing to run
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

} // namespace trx
