// Buffered line reading for dump files.
#include "trx/LineReader.h"

#include <cstring>
#include <sys/stat.h>

namespace trx {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
}

bool LineReader::open(const std::string& path)
{
    close();
    // Only a regular file, and the open never waits (a FIFO without a writer).
    file_ = common::OpenInputFile(path);
    if (!file_) return false;
    struct stat st {};
    if (fstat(fileno(file_.get()), &st) != 0) {
        close();
        return false;
    }
    size_ = static_cast<std::int64_t>(st.st_size);
    buffer_.resize(kBufferSize);
    begin_ = end_ = 0;
    eof_ = false;
    return true;
}

void LineReader::close()
{
    file_.reset();
    size_ = -1;
    begin_ = end_ = 0;
    eof_ = true;
}

// Moves the unread rest to the front of the buffer and reads more after it.
bool LineReader::fill()
{
    if (eof_ || !file_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_.get());
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool LineReader::next(std::string_view& line)
{
    if (!file_) return false;
    longLine_.clear();
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* nl = std::memchr(start, '\n', end_ - begin_);
        if (nl) {
            std::size_t length = static_cast<const char*>(nl) - start;
            std::size_t consumed = length + 1;
            if (!longLine_.empty()) {
                longLine_.append(start, length);
                begin_ += consumed;
                if (!longLine_.empty() && longLine_.back() == '\r') longLine_.pop_back();
                line = longLine_;
                return true;
            }
            if (length > 0 && start[length - 1] == '\r') --length;
            line = std::string_view(start, length);
            begin_ += consumed;
            return true;
        }
        // No line end in what is buffered: a line longer than the buffer is
        // collected aside; otherwise read more.
        if (begin_ == 0 && end_ == buffer_.size()) {
            longLine_.append(buffer_.data(), end_);
            begin_ = end_ = 0;
        }
        if (!fill()) {
            // The last line of a file that does not end with a line end.
            if (end_ > begin_ || !longLine_.empty()) {
                longLine_.append(buffer_.data() + begin_, end_ - begin_);
                begin_ = end_;
                if (!longLine_.empty() && longLine_.back() == '\r') longLine_.pop_back();
                line = longLine_;
                return true;
            }
            return false;
        }
    }
}

} // namespace trx
