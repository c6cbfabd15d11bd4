// RecordedParts.cpp: parts of a picture encoded on threads into recordings
// and written in order.
#include "RecordedParts.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "CgmOut.h"

namespace output {

// Encodes parts of a picture on several threads into recordings and copies those to the file's
// handle in part order on the caller's thread. Open must return true before Write runs, because
// Write divides part numbers by the worker count. Each worker's ready flag passes its recording
// back and forth under the shared mutex: Encode sets it when a part is finished, Write clears it
// once the recording is written. Write ends in Stop on success and on failure, and Stop joins the
// threads before it closes their recordings.
bool RecordedParts::Open(unsigned threads)
{
    // The file's handle and a recording per thread share the library's slots.
    threads = std::min<unsigned>(threads, RTG_MAX_HANDLES - 2);
    for (unsigned t = 0; t < threads; ++t) {
        auto worker = std::make_unique<Worker>();
        worker->draw = std::make_unique<MapContext>();
        MapContext& draw = *worker->draw;
        draw.encoding = context_->encoding;
        draw.centreX = context_->centreX;
        draw.centreY = context_->centreY;
        draw.scale = context_->scale;
        draw.vdcX1 = context_->vdcX1;
        draw.vdcY1 = context_->vdcY1;
        draw.vdcX2 = context_->vdcX2;
        draw.vdcY2 = context_->vdcY2;
        draw.designUnits = context_->designUnits;
        std::memcpy(draw.background, context_->background, sizeof draw.background);
        std::memcpy(draw.message, context_->message, sizeof draw.message);
        worker->recording = RTG_OpenCgmRecording(handle_, &draw.cgmCall);
        // A refused recording ends the loop but keeps the workers already gained: with the third
        // refused, two remain and Open still succeeds.
        if (worker->recording < 0) break;
        workers_.push_back(std::move(worker));
    }
    if (workers_.size() < 2) {
        Stop();
        return false;
    }
    return true;
}

void RecordedParts::Encode(Worker& worker, std::size_t first)
{
    const std::size_t parts = states_->size();
    std::string scratch;
    // With three workers, first = 1 takes parts 1, 4 and 7, and Write finds part 7 at worker 7 % 3
    // = 1.
    for (std::size_t part = first; part < parts; part += workers_.size()) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            worker.changed.wait(lock, [&] { return stopping_ || !worker.ready; });
            if (stopping_) return;
        }
        MapContext& draw = *worker.draw;
        draw.attributes = (*states_)[part];
        int rc = 0;
        bool threw = false;
        RTG_SetThreadHandle(worker.recording);
        try {
            // An exception that left the thread's function would end the program, so it is noted
            // here and Write throws in its place.
            rc = (*encode_)(&draw, part, scratch);
        } catch (...) {
            threw = true;
        }
        RTG_SetThreadHandle(-1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            worker.part = part;
            worker.failed = rc != 0;
            worker.threw = threw;
            worker.ready = true;
        }
        worker.changed.notify_one();
        // Later parts of this worker are not needed: Write returns or throws when it reaches this
        // one.
        if (rc != 0 || threw) return;
    }
}

int RecordedParts::Write(const std::vector<AttributeState>& states, const EncodePart& encode)
{
    states_ = &states;
    encode_ = &encode;
    try {
        for (std::size_t t = 0; t < workers_.size(); ++t)
            workers_[t]->thread = std::thread([this, t] { Encode(*workers_[t], t); });
    } catch (...) {
        Stop();
        throw std::bad_alloc();
    }
    for (std::size_t part = 0; part < states.size(); ++part) {
        Worker& worker = *workers_[part % workers_.size()];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            worker.changed.wait(lock, [&] { return worker.ready && worker.part == part; });
        }
        // Read without the lock, since the worker leaves these fields alone until ready is
        // cleared.
        if (worker.threw) {
            Stop();
            throw std::bad_alloc();
        }
        // What the part's calls wrote, with the flushes they would have made.
        context_->cgmCall = "RTG_WriteRecording";
        // Written before the failure is looked at, so what a failing part recorded up to that
        // point still reaches the file.
        if (RTG_WriteRecording(handle_, worker.recording) != 0) {
            const char* call = RTG_GetWriteErrorCall();
            Stop();
            return CgmCallFailed(context_, call ? call : "RTG_WriteRecording");
        }
        if (worker.failed) {
            // The call that failed there, as it would have failed here.
            std::memcpy(context_->message, worker.draw->message, sizeof context_->message);
            context_->cgmCall = worker.draw->cgmCall;
            context_->attributes = worker.draw->attributes;
            Stop();
            return 1;
        }
        if (part + 1 == states.size()) context_->attributes = worker.draw->attributes;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            worker.ready = false;
        }
        worker.changed.notify_one();
    }
    Stop();
    return 0;
}

void RecordedParts::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so a worker between testing its condition and going to sleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    for (auto& worker : workers_) worker->changed.notify_one();
    for (auto& worker : workers_) {
        // Threads that were not started are not joinable, as after a failed Open.
        if (worker->thread.joinable()) worker->thread.join();
        if (worker->recording >= 0) RTG_CloseCgmFile(worker->recording);
        worker->recording = -1;
    }
    workers_.clear();
}

} // namespace output
