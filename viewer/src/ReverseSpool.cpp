// Length-suffixed records in memory or in an unlinked temporary file, read
// back from the end in large blocks.
#include "ReverseSpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace viewer::detail {
namespace {

// Stores each record with its length behind it, so that the records can be walked from the last to
// the first. They gather in a string that is appended to a temporary file whenever it reaches 8
// MiB, always at a record boundary. The file therefore holds the older records, and replay goes
// through the string first and then through the file from its end.
constexpr std::size_t kKeptInMemory = std::size_t{8} << 20;
constexpr std::size_t kBlock = std::size_t{1} << 20;

void appendLength(std::string& to, std::uint32_t n)
{
    char bytes[4];
    std::memcpy(bytes, &n, 4);
    to.append(bytes, 4);
}

std::uint32_t lengthAt(const char* p)
{
    // Copied rather than read through a cast pointer, since a length may lie at any alignment.
    std::uint32_t n;
    std::memcpy(&n, p, 4);
    return n;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    // A write may accept only part of the data, so the rest is offered again until nothing is
    // left.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAt(int fd, char* into, std::size_t size, unsigned long long at)
{
    while (size > 0) {
        // pread leaves the file position alone, so a later spill still appends at the end. Reading
        // nothing counts as failure, because callers ask only for bytes already written.
        const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        size -= static_cast<std::size_t>(n);
        at += static_cast<unsigned long long>(n);
    }
    return true;
}

} // namespace

ReverseSpool::~ReverseSpool()
{
    if (fd_ >= 0) ::close(fd_);
}

bool ReverseSpool::spill()
{
    if (fd_ < 0) {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/plenvia-spool-XXXXXX";
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0)
            return error_ = "cannot create a temporary file: " + std::string(std::strerror(errno)), false;
        ::unlink(pattern.c_str()); // gone with the descriptor, whatever happens
    }
    if (!writeAll(fd_, memory_.data(), memory_.size()))
        return error_ = "cannot write a temporary file: " + std::string(std::strerror(errno)), false;
    // Counted only after the whole write, as replay takes this as the end of the last record.
    fileSize_ += memory_.size();
    memory_.clear();
    return true;
}

bool ReverseSpool::add(std::string_view record)
{
    memory_.append(record);
    // The length is kept in 32 bits, so a record must be shorter than 4 GiB.
    appendLength(memory_, static_cast<std::uint32_t>(record.size()));
    return memory_.size() < kKeptInMemory || spill();
}

bool ReverseSpool::replay(const std::function<bool(std::string_view)>& take)
{
    // What is still in memory came last.
    for (std::size_t end = memory_.size(); end >= 4;) {
        // With "ab" and "c" stored, memory holds 11 bytes: the length at 7 is 1, so "c" starts at
        // 6, and the length at 2 then leads to "ab" at 0.
        const std::uint32_t n = lengthAt(memory_.data() + end - 4);
        const std::size_t start = end - 4 - n;
        if (!take(std::string_view(memory_).substr(start, n))) return true;
        end = start;
    }
    std::string block;
    unsigned long long end = fileSize_;
    while (end > 0) {
        // Read up to a block ending at `end`, then hand out every record
        // that lies whole in it.
        std::size_t size = static_cast<std::size_t>(std::min<unsigned long long>(end, kBlock));
        block.resize(size);
        if (!readAt(fd_, block.data(), size, end - size))
            return error_ = "cannot read a temporary file", false;
        std::size_t at = size;
        while (at >= 4) {
            const std::uint32_t n = lengthAt(block.data() + at - 4);
            // The record begins before this block. If others were handed out first, the outer loop
            // reads a new block ending at this record; if it is the block's last, that would
            // repeat the same read forever, hence the separate one.
            if (n + 4 > at) {
                if (at == size) { // a record longer than the block: read it alone
                    block.resize(n + 4);
                    if (!readAt(fd_, block.data(), n + 4, end - n - 4))
                        return error_ = "cannot read a temporary file", false;
                    if (!take(std::string_view(block).substr(0, n))) return true;
                    at = 0;
                    end -= n + 4;
                }
                break;
            }
            if (!take(std::string_view(block).substr(at - 4 - n, n))) return true;
            // end and at move together, so end always marks where the unreplayed part of the file
            // stops.
            end -= n + 4;
            at -= n + 4;
        }
    }
    return true;
}

} // namespace viewer::detail
