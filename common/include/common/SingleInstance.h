// One running copy of a program per user: an exclusive advisory lock
// (flock) on "<program>.lock" in a folder only the user can write to, held
// for the life of the object and released by the system when the process
// ends, also when it crashes.
//
// The folder is $XDG_RUNTIME_DIR, or else "plenvia-<uid>" in $TMPDIR (/tmp
// when unset), created with mode 0700. Either way it must be a folder (not a
// link) owned by the user that no one else may write to, and the lock file
// in it a regular file of the user's: anything else could be planted by
// another user to keep the program from starting or to switch the rule off,
// so it is refused with a message saying what is wrong.
#pragma once

#include <string>

namespace common {

enum class InstanceLock {
    Acquired,       // this process holds the lock
    AlreadyRunning, // another process holds it
    Failed,         // the lock could not be taken safely; see the error text
};

class SingleInstance {
public:
    // program: the lock file's name without ".lock". folder empty: the
    // user's folder described above.
    explicit SingleInstance(std::string program, std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock (a second call after Acquired answers Acquired again).
    // Failed sets error to a sentence naming the folder or file and the fault.
    InstanceLock Acquire(std::string* error = nullptr);

    // The lock file's path; empty until Acquire has found the folder.
    const std::string& LockPath() const { return path_; }

private:
    std::string program_;
    std::string folder_;
    std::string path_;
    int fd_ = -1;
};

// The folder SingleInstance uses when none is given, created when it is the
// fallback; empty with error set when it is missing, not a folder, not the
// user's, or writable by others.
std::string UserLockFolder(std::string* error = nullptr);

} // namespace common
