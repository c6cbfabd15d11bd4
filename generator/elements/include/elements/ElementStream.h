// A read-only byte stream over a design file or over bytes in memory, with
// its own buffering and position.
//
// The element reader asks for the position of every element and peeks at the
// header of the next one; a C stream's ftell() costs a system call each time,
// which made reading a large file system-call bound. This stream keeps the
// position itself and seeks in its buffer, and it lets the reader look at an
// element where it lies in the buffer (Peek) before deciding to copy it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace elements {

class ElementStream {
public:
    // Reads from an open file, from its current position. Does not own it.
    // A regular file is read at the offsets the stream keeps (pread), and
    // the C stream's own position stays where it was.
    explicit ElementStream(std::FILE* file);
    // Reads from `size` bytes at `data`, which must outlive the stream; they
    // are the bytes of a file from offset `base` on (positions are file
    // offsets).
    ElementStream(const std::uint8_t* data, std::size_t size, long base = 0);

    ElementStream(const ElementStream&) = delete;
    ElementStream& operator=(const ElementStream&) = delete;

    // Copies up to `count` bytes; returns how many there were.
    std::size_t Read(void* destination, std::size_t count);
    // The next bytes, up to `count` of them (at most kPeekMax), contiguous in
    // the stream's buffer, without moving the position; `available` tells
    // how many there are (fewer only where the bytes end). The pointer is
    // good until the next call on the stream.
    const std::uint8_t* Peek(std::size_t count, std::size_t& available)
    {
        if (size_ - position_ >= count) {
            available = count;
            return data_ + position_;
        }
        return PeekAcrossRefill(count, available);
    }
    // The bytes the stream holds from its position on, without reading
    // more (`available` of them, possibly none); good until the next call.
    const std::uint8_t* Buffered(std::size_t& available) const
    {
        available = size_ - position_;
        return data_ + position_;
    }
    // Moves to an absolute byte offset; false when the offset cannot be
    // reached or lies past the end of the bytes or of a regular file (a
    // later Read then returns 0).
    bool Seek(long offset);
    bool Skip(std::size_t count)
    {
        if (count <= size_ - position_) {
            position_ += count;
            return true;
        }
        return Seek(Tell() + static_cast<long>(count));
    }
    long Tell() const { return base_ + static_cast<long>(position_); }

    // The most bytes one Peek returns: more than the longest element.
    static constexpr std::size_t kPeekMax = 64 * 1024;

    // Called with each piece the stream reads from its file, with the file
    // offset of the piece's first byte, as it is read: another reader of
    // the same bytes (the colour-table search) rides along instead of
    // reading the file again. A piece may come again after a seek back.
    using ReadObserver = std::function<void(long offset, const std::uint8_t* data, std::size_t size)>;
    void ObserveReads(ReadObserver observer) { observer_ = std::move(observer); }

private:
    bool Refill();
    // Reads up to `count` more bytes of the file behind the buffered ones.
    std::size_t ReadFile(std::size_t count);
    const std::uint8_t* PeekAcrossRefill(std::size_t count, std::size_t& available);

    std::FILE* file_ = nullptr;
    long fileSize_ = -1; // regular files: their size, else -1
    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* data_ = nullptr; // the buffer's or the caller's bytes
    std::size_t size_ = 0;               // bytes valid at data_
    std::size_t position_ = 0;           // within data_
    long base_ = 0;                      // file offset of data_[0]
    ReadObserver observer_;
};

} // namespace elements
