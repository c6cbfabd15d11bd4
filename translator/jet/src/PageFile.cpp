// Page I/O with pread/pwrite.
#include "PageFile.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet {

PageFile::~PageFile()
{
    if (fd_ >= 0) ::close(fd_);
}

Status PageFile::create(const std::string& path)
{
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (errno == EEXIST) return makeError(kErrDatabaseExists);
        if (errno == ENOENT || errno == ENOTDIR) return makeError(kErrInvalidPath, path);
        return makeError(kErrCannotOpen, path);
    }
    return success();
}

Status PageFile::openExisting(const std::string& path)
{
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return errno == ENOENT ? makeError(kErrFileNotFound, path) : makeError(kErrCannotOpen, path);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return makeError(kErrCannotOpen, path);
    pageCount_ = std::uint32_t(st.st_size / off_t(format::kPageSize));
    return success();
}

void PageFile::addFreePages(std::vector<std::uint32_t> pages)
{
    free_.insert(free_.end(), pages.begin(), pages.end());
    std::sort(free_.begin(), free_.end(), std::greater<>());
    free_.erase(std::unique(free_.begin(), free_.end()), free_.end());
}

Status PageFile::write(std::uint32_t page, const format::PageBuffer& data)
{
    const off_t at = off_t(page) * off_t(format::kPageSize);
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        // No room for the page: the disk is full, or the file may grow no
        // further (a quota, a file size limit).
        if (n <= 0)
            return makeError(errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? kErrDiskFull
                                                                                  : kErrDiskIo);
        done += std::size_t(n);
    }
    return success();
}

Status PageFile::read(std::uint32_t page, format::PageBuffer& data) const
{
    const off_t at = off_t(page) * off_t(format::kPageSize);
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pread(fd_, data.data() + done, data.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return makeError(kErrDiskIoRead);
        done += std::size_t(n);
    }
    return success();
}

Status PageFile::close()
{
    if (fd_ < 0) return success();
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? success() : makeError(kErrDiskIo);
}

} // namespace jet
