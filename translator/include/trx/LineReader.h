// Reads a text file line by line through a large buffer, handing out each
// line as a view without its line end ("\n" or "\r\n"). The dump files are
// large; this keeps reading them well below the cost of loading the rows.
#pragma once

#include <common/FileHandle.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trx {

class LineReader {
public:
    // Opens path for reading; false when it cannot be opened.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // The next line, valid until the next call; false at the end of the file.
    bool next(std::string_view& line);

    // Size of the open file in bytes (-1 when unknown).
    std::int64_t size() const { return size_; }

private:
    bool fill();

    common::FileHandle file_;
    std::int64_t size_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;   // one past the last valid byte
    bool eof_ = false;
    std::string longLine_; // a line that did not fit the buffer
};

} // namespace trx
