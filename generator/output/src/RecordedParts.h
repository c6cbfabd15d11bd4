// RecordedParts.h: a picture's elements encoded on several threads
// (private to gen_output).
//
// The elements are cut into parts; each thread encodes parts into a
// recording of the CGM library (cgm/Rtg.h RTG_OpenCgmRecording) with a
// drawing state of its own, starting from the attribute state the parts
// before it leave, while the caller's thread writes the finished parts in
// order through the file's handle: the bytes and the writes are the ones
// one thread makes. Thread t takes parts t, t + T, ..., and encodes its
// next part once its recording has been written, so recordings never hold
// more than T parts.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MapContext.h"

namespace output {

class RecordedParts {
public:
    // Parts per thread: enough that threads seldom wait for each other, few
    // enough that a part is worth a hand-over.
    static constexpr std::size_t kPartsPerThread = 32;
    // Fewer entries than this stay on the caller's thread.
    static constexpr std::size_t kFrom = 50000;

    // The entries per part of a picture of `entries` entries; 0 when it is
    // written on the caller's thread (too few entries, or one thread).
    static std::size_t PartSize(const MapContext* context, std::size_t entries)
    {
        if (context->threads < 2 || entries < kFrom) return 0;
        return std::max<std::size_t>(1, entries / (std::size_t{context->threads} * kPartsPerThread));
    }

    // Encodes part `part` with `draw` (its attribute state set to the
    // part's start); 0, or the failure of the call that failed.
    using EncodePart = std::function<int(MapContext* draw, std::size_t part, std::string& scratch)>;

    RecordedParts(MapContext* context, int handle) : context_(context), handle_(handle) {}
    ~RecordedParts() { Stop(); }
    RecordedParts(const RecordedParts&) = delete;
    RecordedParts& operator=(const RecordedParts&) = delete;

    // The threads that encode (at most `threads`, and as many as the
    // library has recordings for); false, with none, when fewer than two.
    bool Open(unsigned threads);
    // Encodes the parts, part p from states[p], and writes them in order.
    // 0; or 1 with the context's message as the failing call left it on one
    // thread. Memory exhausted on a thread is thrown as std::bad_alloc.
    int Write(const std::vector<AttributeState>& states, const EncodePart& encode);

private:
    struct Worker {
        std::unique_ptr<MapContext> draw; // the thread's drawing state
        int recording = -1;
        std::size_t part = 0; // the part its recording holds
        bool ready = false;   // the recording holds `part`, to be written
        bool failed = false;  // the part stopped at a call that failed
        bool threw = false;   // the thread ran out of memory
        // The thread and the caller wait here for each other: one waiter at
        // a time, so a hand-over wakes that one and no other thread.
        std::condition_variable changed;
        std::thread thread;
    };
    void Encode(Worker& worker, std::size_t first);
    void Stop();

    MapContext* context_;
    int handle_;
    const std::vector<AttributeState>* states_ = nullptr;
    const EncodePart* encode_ = nullptr;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::mutex mutex_;
    bool stopping_ = false;
};

} // namespace output
