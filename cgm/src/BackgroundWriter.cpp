// The writer thread of a handle in background mode: a ring of output buffers
// shared between the caller, who fills and hands them over, and the thread,
// which writes them in turn.
#include "BackgroundWriter.h"

#include <exception>
#include <new>

#include "Handle.h"

namespace rtg {

BackgroundWriter* BackgroundWriter::Start(std::FILE* stream)
{
    void* memory = allocateBlock(sizeof(BackgroundWriter));
    if (!memory) return nullptr;
    auto* writer = new (memory) BackgroundWriter(stream);
    bool ready = true;
    for (uint8_t*& buffer : writer->buffers_) {
        buffer = static_cast<uint8_t*>(allocateBlock(kOutputBufferSize));
        if (!buffer) ready = false;
    }
    if (ready) {
        // The thread is an optimisation: without one (no memory for its
        // state, no thread to be had) the caller writes its flushes itself.
        try {
            writer->thread_ = std::thread([writer] { writer->Run(); });
        } catch (const std::exception&) {
            ready = false;
        }
    }
    if (ready) return writer;
    for (uint8_t* buffer : writer->buffers_) releaseBlock(buffer);
    writer->~BackgroundWriter();
    releaseBlock(memory);
    return nullptr;
}

void BackgroundWriter::Stop(BackgroundWriter* writer)
{
    {
        std::lock_guard lock(writer->mutex_);
        writer->stopping_ = true;
    }
    writer->work_.notify_one();
    writer->thread_.join();
    for (uint8_t* buffer : writer->buffers_) releaseBlock(buffer);
    writer->~BackgroundWriter();
    releaseBlock(writer);
}

bool BackgroundWriter::HandOver(size_t length, const char* call)
{
    std::unique_lock lock(mutex_);
    if (failed_) return false;
    slots_[handed_ % kBuffers] = {length, call};
    ++handed_;
    const bool wake = threadIdle_ && handed_ - written_ >= kWakeAfter;
    if (wake) threadIdle_ = false;
    if (handed_ - written_ < kBuffers) {
        lock.unlock();
        if (wake) work_.notify_one();
        return true;
    }
    // Every buffer is the thread's: wait until it has written half of them,
    // so that the thread wakes the caller once per half a ring rather than
    // once per buffer.
    if (wake) work_.notify_one();
    callerWaiting_ = true;
    space_.wait(lock, [this] { return handed_ - written_ <= kWakeCallerAt; });
    callerWaiting_ = false;
    return !failed_;
}

bool BackgroundWriter::Wait()
{
    std::unique_lock lock(mutex_);
    if (threadIdle_ && written_ != handed_) {
        threadIdle_ = false;
        work_.notify_one();
    }
    callerWaiting_ = true;
    space_.wait(lock, [this] { return written_ == handed_; });
    callerWaiting_ = false;
    return !failed_;
}

const char* BackgroundWriter::FailedCall()
{
    std::lock_guard lock(mutex_);
    return failedCall_;
}

void BackgroundWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        while (written_ == handed_ && !stopping_) {
            threadIdle_ = true;
            work_.wait(lock);
        }
        threadIdle_ = false;
        if (written_ == handed_) return; // stopping, and everything written
        const Slot slot = slots_[written_ % kBuffers];
        const uint8_t* bytes = buffers_[written_ % kBuffers];
        const bool drop = failed_;
        lock.unlock();
        const bool written = drop || std::fwrite(bytes, 1, slot.length, stream_) == slot.length;
        lock.lock();
        if (!written) {
            failed_ = true;
            failedCall_ = slot.call;
        }
        ++written_;
        if (callerWaiting_ && handed_ - written_ <= kWakeCallerAt) space_.notify_one();
    }
}

} // namespace rtg
