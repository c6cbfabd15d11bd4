// Keeps a second copy of the program from running: an exclusive advisory
// lock (flock) on a file in the user's runtime folder, held for the life of
// the process and released by the system when the process ends, also when it
// crashes.
#pragma once

#include <string>

namespace trx {

class SingleInstance {
public:
    // lockPath empty: $XDG_RUNTIME_DIR/Trx2Mdb.lock, or /tmp/Trx2Mdb-<uid>.lock
    // when there is no runtime folder.
    explicit SingleInstance(std::string lockPath = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (no other copy runs).
    bool acquire();
    const std::string& lockPath() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace trx
