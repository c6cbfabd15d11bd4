#include "PagesAhead.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace common::detail {

namespace {

// How far the prepared region runs ahead of the writer: enough for some
// milliseconds of writing, so the writer does not catch up between two looks.
constexpr off_t kLead = off_t{32} << 20;
// Allocation in large steps (one extent update each), reads in steps the
// page cache turns into large folios.
constexpr off_t kAllocationStep = off_t{64} << 20;
constexpr off_t kReadStep = off_t{1} << 20;
// What is read is thrown away: each read step goes into the same small
// buffer many times over (one request of the whole step for the kernel), so
// the helper adds next to nothing to the program's memory.
constexpr std::size_t kReadPiece = std::size_t{64} << 10;
constexpr int kPiecesPerStep = static_cast<int>(kReadStep / kReadPiece);
// Free space the file system keeps after an allocation step: a nearly full
// disk is written exactly as without the preparation, so the allocated tail
// never makes a write fail that would have succeeded.
constexpr unsigned long long kLeastFreeBytes = 1ull << 30;
constexpr unsigned kLeastFreePercent = 10;

// While the writer moves the helper looks again soon; while it waits (the
// composition between two pictures' parts) the helper backs off.
constexpr std::chrono::microseconds kQuickLook{100};
constexpr std::chrono::microseconds kSlowLook{1000};

} // namespace

std::unique_ptr<PagesAhead> PagesAhead::Start(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // An allocation past a file-size limit fails with SIGXFSZ: under a limit
    // the file is written as it always was.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) return nullptr;
    std::unique_ptr<PagesAhead> ahead(new PagesAhead(fd));
    try {
        ahead->thread_ = std::thread(&PagesAhead::Run, ahead.get());
    } catch (...) {
        return nullptr;
    }
    return ahead;
}

PagesAhead::~PagesAhead()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool PagesAhead::RoomFor(off_t bytes) const
{
    struct statvfs fs {};
    if (::fstatvfs(fd_, &fs) != 0) return false;
    const unsigned long long unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const unsigned long long total = static_cast<unsigned long long>(fs.f_blocks) * unit;
    const unsigned long long available = static_cast<unsigned long long>(fs.f_bavail) * unit;
    const unsigned long long kept = std::max(kLeastFreeBytes, total / 100 * kLeastFreePercent);
    return available >= static_cast<unsigned long long>(bytes) + kept;
}

bool PagesAhead::WaitOrStop(bool writerMoved)
{
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, writerMoved ? kQuickLook : kSlowLook, [this] { return stop_; });
}

// The helper touches only its own counters and the descriptor: it reads the
// writer's position (lseek of offset 0 changes nothing), allocates past the
// end of the file (mode 0: unwritten extents, the size grows, never shrinks)
// and reads what it allocated. Whatever fails ends the preparation and
// leaves the writes to the file system as they would be without it.
void PagesAhead::Run()
{
    try {
        std::vector<char> buffer(kReadPiece);
        std::array<iovec, kPiecesPerStep> pieces;
        pieces.fill(iovec{buffer.data(), buffer.size()});
        off_t prepared = 0;  // read into the page cache up to here
        off_t allocated = 0; // allocated up to here
        off_t lastPosition = -1;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
            }
            const off_t position = ::lseek(fd_, 0, SEEK_CUR);
            if (position < 0) return;
            // Pages the writer has passed are in the cache already.
            if (prepared < position) prepared = (position + kReadStep - 1) / kReadStep * kReadStep;
            if (prepared >= position + kLead) {
                const bool moved = position != lastPosition;
                lastPosition = position;
                if (WaitOrStop(moved)) return;
                continue;
            }
            lastPosition = position;
            if (prepared + kReadStep > allocated) {
                // The step covers the next read: `from` is never more than a
                // read step past `prepared`.
                const off_t from = std::max(allocated, position);
                if (!RoomFor(kAllocationStep) || ::fallocate(fd_, 0, from, kAllocationStep) != 0) return;
                allocated = from + kAllocationStep;
            }
            if (::preadv(fd_, pieces.data(), kPiecesPerStep, prepared) <= 0) return;
            prepared += kReadStep;
        }
    } catch (...) {
        // Without memory for the buffer there is nothing to prepare.
    }
}

} // namespace common::detail
