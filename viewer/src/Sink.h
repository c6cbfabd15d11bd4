// The writers' output: bytes in, committed at the end or thrown away.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace viewer::detail {

class Sink {
public:
    virtual ~Sink() = default;
    // False once a write has failed; later writes are ignored.
    virtual bool write(const char* data, std::size_t size) = 0;
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Makes the output visible: renames the file into place, or hands the
    // bytes to the caller's string. False with `error` set on any failure;
    // the output is then left as it was.
    virtual bool finish(std::string& error) = 0;
};

} // namespace viewer::detail
