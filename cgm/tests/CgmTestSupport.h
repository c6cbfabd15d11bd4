// Helpers of the CGM writer tests: a metafile written through the library
// into a byte string, and readable forms of bytes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cgm/Rtg.h"
#include "testsupport/Files.h"

namespace rtgtest {

// Initializes the library, opens `path` in `encoding`, makes it active, runs
// `calls`, closes and terminates. Returns the file's bytes. A failing open
// gives an empty result.
std::string writeMetafile(const std::string& path, int encoding, const std::function<void()>& calls);

// Same, into a file of a private temp folder.
std::string writeMetafile(int encoding, const std::function<void()>& calls);

// A direct colour record.
RtgColor directColor(int red, int green, int blue);

// Bytes from a list like {0x00, 0xA0}.
std::string bytes(std::initializer_list<int> values);

// The bytes in hex pairs separated by blanks, for readable failures.
std::string hex(const std::string& data);

using testsupport::splitLines;

// An allocator for RTG_Initialize that counts the blocks it gives and takes
// back, and refuses the one numbered `failAt` (from 0; -1: none). A test
// sets the counts before it uses it.
inline int allocations = 0, releases = 0, failAt = -1;
inline void* countingAllocate(std::size_t bytes)
{
    if (allocations++ == failAt) return nullptr;
    return std::malloc(bytes);
}
inline void countingRelease(void* block)
{
    ++releases;
    std::free(block);
}

// A stream of the test's on which the library writes: it keeps every write
// (bytes and size, and whether the test's own thread made it) and refuses
// the writes from number `failFrom` on (counted from 1), as a full disk
// does. While `held`, a write waits until the test lets it go; a `slow` one
// takes a while, so that the caller fills the ring and waits.
class TestStream {
public:
    explicit TestStream(int failFrom = 0, bool slow = false)
        : failFrom_(failFrom), slow_(slow), caller_(std::this_thread::get_id())
    {
        stream_ = fopencookie(this, "w", {nullptr, &TestStream::write, nullptr, nullptr});
        std::setvbuf(stream_, nullptr, _IONBF, 0); // one write per fwrite, as plenweb has it
    }
    ~TestStream() { std::fclose(stream_); }
    TestStream(const TestStream&) = delete;
    TestStream& operator=(const TestStream&) = delete;

    std::FILE* stream() const { return stream_; }

    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void letGo()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    // What was written, once the library has waited for its writer.
    std::string bytes;
    std::vector<std::size_t> sizes;
    int attempts = 0;
    int byOtherThreads = 0;

private:
    static ssize_t write(void* cookie, const char* data, std::size_t size)
    {
        auto* self = static_cast<TestStream*>(cookie);
        if (self->slow_) std::this_thread::sleep_for(std::chrono::microseconds(300));
        std::unique_lock lock(self->mutex_);
        self->changed_.wait(lock, [self] { return !self->held_; });
        ++self->attempts;
        if (std::this_thread::get_id() != self->caller_) ++self->byOtherThreads;
        if (self->failFrom_ != 0 && self->attempts >= self->failFrom_) return 0; // a write error
        self->sizes.push_back(size);
        self->bytes.append(data, size);
        return static_cast<ssize_t>(size);
    }

    const int failFrom_;
    const bool slow_;
    const std::thread::id caller_;
    std::FILE* stream_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
};

} // namespace rtgtest
