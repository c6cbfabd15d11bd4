// Where a converted picture goes: a file, written through common::AtomicFile
// (a reader sees the previous file or the whole new one, never a part), or a
// string in memory, filled only when the conversion succeeds.
#pragma once

#include <memory>
#include <string>

namespace viewer {

namespace detail {
class Sink;
}

class Output {
public:
    static Output file(std::string path);
    // `bytes` must outlive the conversion; it is replaced on success and
    // left as it was on failure.
    static Output memory(std::string& bytes);

    // The file's path; empty for memory.
    const std::string& path() const { return path_; }

    // For the writers: a sink that takes the bytes and, at its finish,
    // commits them. Null with `error` set when the file cannot be created.
    std::unique_ptr<detail::Sink> open(std::string& error) const;

private:
    std::string path_;
    std::string* bytes_ = nullptr;
};

} // namespace viewer
