// Prepares the page cache of a file being written, a little ahead of its
// writer, so that the writes land in large folios already in the cache.
//
// Why: a write into a new ext4 file allocates the page cache a page at a time
// when the writes are of a size that is not a multiple of the page (a CGM
// writer's 8,191 bytes), and reserves delayed allocation for each page; the
// same writes into a region that was allocated (unwritten extents) and read
// once (zeros; the read makes large folios) take a third of the time. The
// writes themselves are not changed: their sizes, order and bytes stay the
// writer's.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace common::detail {

class PagesAhead {
public:
    // Starts preparing the regular file open on fd (which must be readable
    // and stay open until Stop) ahead of its file position. Null when there is
    // nothing to gain or it would change what the writes do: the file is not
    // a regular file, a file-size limit applies (an allocation past it would
    // raise SIGXFSZ), or no thread can be started. The caller keeps fd.
    static std::unique_ptr<PagesAhead> Start(int fd);

    // Stops the thread and waits for it. The file then may extend past what
    // was written, with allocated zeros: the caller truncates it.
    ~PagesAhead();

    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

private:
    explicit PagesAhead(int fd) : fd_(fd) {}
    void Run();
    bool RoomFor(off_t bytes) const;
    // Waits before looking at the writer again; true when told to stop.
    bool WaitOrStop(bool writerMoved);

    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace common::detail
