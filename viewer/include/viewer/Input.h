// Where a picture is read from: a file, or bytes the caller holds in memory.
// Every conversion opens the input anew and reads it from the start in
// blocks, so a picture of any size is read with a fixed buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace viewer {

// A stream of the input's bytes.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Copies up to `size` bytes to `into`; 0 at the end. -1 on a read error,
    // with the reason in error().
    virtual long read(char* into, std::size_t size) = 0;
    virtual const std::string& error() const = 0;
};

class Input {
public:
    // A picture file; it is opened by each conversion.
    static Input file(std::string path);
    // Bytes in memory; the caller keeps them alive and unchanged while
    // conversions of this input run.
    static Input memory(std::string_view bytes);

    // A new stream from the start of the input; nullptr with `error` set
    // (naming the file and the system's reason) when the file cannot be opened.
    std::unique_ptr<ByteStream> open(std::string& error) const;

    // The size in bytes; 0 when a file cannot be looked at.
    unsigned long long size() const;

    // The file's path, or "(memory)", for messages.
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string_view bytes_;
    bool inMemory_ = false;
};

} // namespace viewer
