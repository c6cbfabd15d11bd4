// File and memory inputs.
#include "viewer/Input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace viewer {
namespace {

// Hands out the bytes of a named file or of a caller's memory through one stream interface, where
// a read gives the count of bytes delivered, 0 at the end and -1 on failure. The factory that
// built the input settles which stream open() makes, and every call to it starts again from the
// first byte. The file stream owns its descriptor and closes it, while the memory stream only
// views the bytes, so these must outlive it.
class FileStream : public ByteStream {
public:
    explicit FileStream(int fd) : fd_(fd) {}
    ~FileStream() override { ::close(fd_); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    long read(char* into, std::size_t size) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into, size);
            if (got >= 0) return static_cast<long>(got);
            // A signal that arrives before any data is no failure, so the read is simply tried
            // again.
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            return -1;
        }
    }
    const std::string& error() const override { return error_; }

private:
    int fd_;
    std::string error_;
};

class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes) {}
    long read(char* into, std::size_t size) override
    {
        // at_ never passes the size, so the subtraction cannot wrap; at the end n is 0.
        const std::size_t n = std::min(size, bytes_.size() - at_);
        std::memcpy(into, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<long>(n);
    }
    const std::string& error() const override { return error_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

} // namespace

Input Input::file(std::string path)
{
    Input input;
    input.name_ = std::move(path);
    return input;
}

Input Input::memory(std::string_view bytes)
{
    Input input;
    input.name_ = "(memory)";
    input.bytes_ = bytes;
    input.inMemory_ = true;
    return input;
}

unsigned long long Input::size() const
{
    if (inMemory_) return bytes_.size();
    struct stat info;
    // A failed stat gives 0, the same answer as for an empty file.
    return ::stat(name_.c_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_size) : 0;
}

std::unique_ptr<ByteStream> Input::open(std::string& error) const
{
    if (inMemory_) return std::make_unique<MemoryStream>(bytes_);
    const int fd = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = name_ + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<FileStream>(fd);
}

} // namespace viewer
