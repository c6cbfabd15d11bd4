// The writer thread of a handle whose flushes are written in the background:
// the caller hands each full output buffer over and goes on encoding into the
// next one of a small ring, while the thread writes the buffers in the order
// they came, one fwrite each, exactly as the caller's own flushes would have.
// The caller waits only when every buffer of the ring is still to be written,
// and then until half of them are.
//
// A write that fails is kept with the name the caller gave for the call that
// flushed it. What is handed over after it is not written (the file has lost
// bytes already); every later hand-over and wait reports the failure.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace rtg {

class BackgroundWriter {
public:
    static constexpr int kBuffers = 64;
    // The thread sleeps while it has nothing to write, and is woken once this
    // many buffers wait for it (or when the caller waits for it): each wake-up
    // costs the caller a system call, and the thread writes faster than the
    // caller fills. On the 1,000,000-line map a wake-up per 8 buffers of 16
    // took the whole map from 0.56 to 0.52 s against one per 4 of 8, and one
    // per 32 of 64 (half a megabyte) from 0.34 to 0.32 s written to /dev/null.
    static constexpr uint64_t kWakeAfter = 32;
    // A caller that found every buffer taken is woken when this many are
    // still to be written.
    static constexpr uint64_t kWakeCallerAt = kBuffers / 2;

    // A writer on `stream`, its buffers taken from the library's allocator;
    // nullptr when memory or a thread cannot be had. The stream is borrowed
    // until Stop.
    static BackgroundWriter* Start(std::FILE* stream);
    // Lets the thread write what it was handed, ends it, and releases the
    // writer and its buffers.
    static void Stop(BackgroundWriter* writer);

    // The buffer the caller fills now.
    uint8_t* Current() const { return buffers_[handed_ % kBuffers]; }

    // Hands Current() over with its first `length` bytes and `call` (the
    // caller's name of the call that flushed them), and makes the next buffer
    // current, waiting while none is free. False when a write has failed.
    bool HandOver(size_t length, const char* call);

    // Waits until everything handed over is written; false when a write
    // failed.
    bool Wait();

    // The `call` handed over with the buffer whose write failed; nullptr when
    // none failed.
    const char* FailedCall();

    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

private:
    explicit BackgroundWriter(std::FILE* stream) : stream_(stream) {}
    ~BackgroundWriter() = default;
    void Run();

    struct Slot {
        size_t length = 0;
        const char* call = nullptr;
    };

    std::mutex mutex_;
    std::condition_variable work_;  // the thread waits here for buffers
    std::condition_variable space_; // the caller waits here for written ones
    std::FILE* const stream_;
    uint8_t* buffers_[kBuffers] = {};
    Slot slots_[kBuffers];
    uint64_t handed_ = 0;  // buffers handed over; changed by the caller only
    uint64_t written_ = 0; // buffers written (or dropped after a failure)
    bool threadIdle_ = false;
    bool callerWaiting_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    const char* failedCall_ = nullptr;
    std::thread thread_;
};

} // namespace rtg
