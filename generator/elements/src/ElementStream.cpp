// Buffered, position-keeping input for the element reader.
#include "elements/ElementStream.h"

#include <algorithm>
#include <cstring>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace elements {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
static_assert(kBufferSize >= ElementStream::kPeekMax);
} // namespace

ElementStream::ElementStream(std::FILE* file) : file_(file), buffer_(kBufferSize)
{
    const long at = file ? std::ftell(file) : -1;
    base_ = at < 0 ? 0 : at;
    data_ = buffer_.data();
    // Knowing the size lets a skip past the end fail, as it does in memory:
    // fseek() itself accepts any offset.
    struct stat status {};
    if (file && fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode))
        fileSize_ = static_cast<long>(status.st_size);
}

ElementStream::ElementStream(const std::uint8_t* data, std::size_t size, long base)
    : data_(data), size_(size), base_(base)
{}

std::size_t ElementStream::ReadFile(std::size_t count)
{
    std::uint8_t* into = buffer_.data() + size_;
    const long offset = base_ + static_cast<long>(size_);
    std::size_t got = 0;
    if (fileSize_ >= 0) {
        // A regular file is read where the stream is, straight into the
        // buffer: no C stream buffer to copy through, no seeks.
        const int fd = fileno(file_);
        while (got < count) {
            const ssize_t n = ::pread(fd, into + got, count - got, offset + static_cast<long>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    } else {
        got = std::fread(into, 1, count, file_);
    }
    if (observer_ && got > 0) observer_(offset, into, got);
    size_ += got;
    return got;
}

bool ElementStream::Refill()
{
    if (!file_) return false;
    base_ += static_cast<long>(size_);
    position_ = 0;
    size_ = 0;
    return ReadFile(buffer_.size()) > 0;
}

const std::uint8_t* ElementStream::PeekAcrossRefill(std::size_t count, std::size_t& available)
{
    if (count > kPeekMax) count = kPeekMax;
    if (size_ - position_ < count && file_) {
        // Keep what is left at the front of the buffer and read on behind it.
        const std::size_t rest = size_ - position_;
        std::memmove(buffer_.data(), buffer_.data() + position_, rest);
        base_ += static_cast<long>(position_);
        position_ = 0;
        size_ = rest;
        while (size_ < count)
            if (ReadFile(buffer_.size() - size_) == 0) break;
    }
    available = std::min(count, size_ - position_);
    return data_ + position_;
}

std::size_t ElementStream::Read(void* destination, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < count) {
        if (position_ >= size_ && !Refill()) break;
        const std::size_t piece = std::min(count - done, size_ - position_);
        std::memcpy(out + done, data_ + position_, piece);
        position_ += piece;
        done += piece;
    }
    return done;
}

bool ElementStream::Seek(long offset)
{
    if (offset < 0) return false;
    if (offset >= base_ && offset <= base_ + static_cast<long>(size_)) {
        position_ = static_cast<std::size_t>(offset - base_);
        return true;
    }
    if (!file_) {
        // Past the end of the bytes: nothing more can be read.
        position_ = size_;
        return false;
    }
    if (fileSize_ >= 0 && offset > fileSize_) {
        // Past the end of the file: nothing more can be read.
        base_ = fileSize_;
        size_ = 0;
        position_ = 0;
        return false;
    }
    // A regular file is read at the stream's own offsets; other files move.
    if (fileSize_ < 0 && std::fseek(file_, offset, SEEK_SET) != 0) return false;
    base_ = offset;
    size_ = 0;
    position_ = 0;
    return true;
}

} // namespace elements
