// Hotspots.cpp: the hotspot picture, on one thread or several.
#include "Hotspots.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "CgmOut.h"

namespace output {

namespace {

// The head of a hotspot group, element by element: the two nested
// application structures up to the body of the outer one.
int WriteHotspotHead(MapContext* context, const char* identifier, const char* actionText)
{
    RtgStructure hotspot;
    hotspot.identifier = identifier;
    hotspot.type = "Hotspot";
    hotspot.inheritance = RTG_INHERIT_STLIST;
    CGM_CALL(context, RTG_BeginStructure(hotspot), "RTG_BeginStructure");
    const std::int32_t one = 1;
    RtgAttribute active{"IsActive", {RTG_SDR_I, 1, 0, &one}};
    CGM_CALL(context, RTG_StructureAttribute(active), "RTG_StructureAttribute");

    RtgStructure link = hotspot;
    link.type = "Link";
    CGM_CALL(context, RTG_BeginStructure(link), "RTG_BeginStructure");
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, &actionText}};
    CGM_CALL(context, RTG_StructureAttribute(actions), "RTG_StructureAttribute");
    CGM_CALL(context, RTG_BeginStructureBody(), "RTG_BeginStructureBody");
    CGM_CALL(context, RTG_EndStructure(), "RTG_EndStructure");

    CGM_CALL(context, RTG_BeginStructureBody(), "RTG_BeginStructureBody");
    return 0;
}

// The two nested application structures of one hotspot group: entries
// order[first..end) of `list`, drawn with `context`'s state (the list's own,
// or a thread's). `action` is the caller's, reused from group to group.
int WriteHotspotGroup(const MapContext& list, MapContext* context, const std::vector<std::uint32_t>& order,
                      std::size_t first, std::size_t end, std::string& action)
{
    char identifier[32] = "H";
    *std::to_chars(identifier + 1, identifier + sizeof identifier - 1, first).ptr = '\0';
    const HotspotEntry& head = list.hotspots[order[first]];
    action.assign("openurl \"");
    if (head.urlHead != 0) {
        const UrlHead& shared = list.urlHeads[head.urlHead - 1];
        action.append(shared.text, shared.length);
    }
    action.append(head.urlTail);
    action.push_back('"');
    // Most heads go into the library's buffer whole, in one call; the one
    // that meets a flush is written element by element, with the same bytes.
    if (!RTG_TryHotspotHead(identifier, action.c_str()))
        if (int rc = WriteHotspotHead(context, identifier, action.c_str())) return rc;
    for (std::size_t i = first; i < end; ++i) {
        const HotspotEntry& e = list.hotspots[order[i]];
        if (CGMOutEntry(context, e.geometry, list.symbologies[e.symbology])) return 1;
    }
    CGM_CALL(context, RTG_EndStructure(), "RTG_EndStructure");
    return 0;
}

// The end of the hotspot group that starts at order[first]: the entry there
// and the entries after it with the same non-zero group number.
std::size_t GroupEnd(const MapContext& list, const std::vector<std::uint32_t>& order, std::size_t first)
{
    std::size_t end = first + 1;
    const long group = list.hotspots[order[first]].geometry->group;
    if (group != 0)
        while (end < order.size() && list.hotspots[order[end]].geometry->group == group) ++end;
    return end;
}

// The groups of order[first..end), which start and end with a group.
int WriteGroups(const MapContext& list, MapContext* context, const std::vector<std::uint32_t>& order,
                std::size_t first, std::size_t end, std::string& action)
{
    for (std::size_t j = first; j < end;) {
        const std::size_t groupEnd = GroupEnd(list, order, j);
        if (int rc = WriteHotspotGroup(list, context, order, j, groupEnd, action)) return rc;
        j = groupEnd;
    }
    return 0;
}

// The groups encoded on threads, each into a recording of the library
// (cgm/Rtg.h) from the attribute state the groups before would have left,
// and written through the file's handle in order. Thread t takes parts t,
// t + T, ... of the groups; it encodes its next part once its recording
// has been written, so the recordings hold at most T parts at once.
class ParallelGroups {
public:
    static constexpr std::size_t kFrom = 50000; // hotspot entries
    static constexpr std::size_t kPartsPerThread = 32;

    ParallelGroups(MapContext* context, int handle, const std::vector<std::uint32_t>& order)
        : context_(context), handle_(handle), order_(order)
    {}
    ~ParallelGroups() { Stop(); }

    // Prepares the parts and their start states: false (nothing written)
    // when the groups are to be written on one thread.
    bool Prepare(unsigned threads);
    // Writes the groups; 0, or 1 with the message of the call that failed.
    int Write();

private:
    struct Worker {
        std::unique_ptr<MapContext> draw; // the thread's drawing state
        int recording = -1;
        std::size_t part = 0;  // the part its recording holds
        bool ready = false;    // the recording holds `part`, to be written
        bool failed = false;   // the part stopped at a call that failed
        bool threw = false;    // the thread ran out of memory
        std::thread thread;
    };
    void Encode(Worker& worker, unsigned t);
    void Stop();

    MapContext* context_;
    int handle_;
    const std::vector<std::uint32_t>& order_;
    std::vector<std::size_t> partStarts_;   // where in the order each part starts, and the end
    std::vector<AttributeState> states_;    // each part's start
    AttributeState finalState_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
};

bool ParallelGroups::Prepare(unsigned threads)
{
    // The file's handle and a recording per thread share the library's slots.
    threads = std::min<unsigned>(threads, RTG_MAX_HANDLES - 2);
    if (threads < 2 || order_.size() < kFrom) return false;
    // Parts of about the same number of entries, cut between groups.
    const std::size_t parts = std::size_t{threads} * kPartsPerThread;
    const std::size_t perPart = std::max<std::size_t>(1, order_.size() / parts);
    AttributeState state = context_->attributes;
    std::size_t partStart = 0;
    for (std::size_t j = 0; j < order_.size();) {
        if (j == 0 || j - partStart >= perPart) {
            partStarts_.push_back(j);
            states_.push_back(state);
            partStart = j;
        }
        const std::size_t end = GroupEnd(*context_, order_, j);
        for (; j < end; ++j) {
            const HotspotEntry& e = context_->hotspots[order_[j]];
            // Texts and symbols draw with more than the attribute state.
            if (!TrackAttributes(context_, state, e.geometry, context_->symbologies[e.symbology])) return false;
        }
    }
    partStarts_.push_back(order_.size());
    finalState_ = state;
    threads = std::min<unsigned>(threads, static_cast<unsigned>(states_.size()));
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
        std::memcpy(draw.message, context_->message, sizeof draw.message);
        worker->recording = RTG_OpenCgmRecording(handle_, &draw.cgmCall);
        if (worker->recording < 0) break;
        workers_.push_back(std::move(worker));
    }
    if (workers_.size() < 2) {
        Stop();
        return false;
    }
    return true;
}

void ParallelGroups::Encode(Worker& worker, unsigned t)
{
    const std::size_t parts = states_.size();
    const auto threads = workers_.size();
    std::string action;
    for (std::size_t part = t; part < parts; part += threads) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !worker.ready; });
            if (stopping_) return;
        }
        MapContext& draw = *worker.draw;
        draw.attributes = states_[part];
        int rc = 0;
        bool threw = false;
        RTG_SetThreadHandle(worker.recording);
        try {
            rc = WriteGroups(*context_, &draw, order_, partStarts_[part], partStarts_[part + 1], action);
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
        changed_.notify_all();
        if (rc != 0 || threw) return;
    }
}

int ParallelGroups::Write()
{
    try {
        for (unsigned t = 0; t < workers_.size(); ++t)
            workers_[t]->thread = std::thread([this, t] { Encode(*workers_[t], t); });
    } catch (...) {
        Stop();
        throw std::bad_alloc();
    }
    for (std::size_t part = 0; part < states_.size(); ++part) {
        Worker& worker = *workers_[part % workers_.size()];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return worker.ready && worker.part == part; });
        }
        if (worker.threw) {
            Stop();
            throw std::bad_alloc();
        }
        // What the part's calls wrote, with the flushes they would have made.
        context_->cgmCall = "RTG_WriteRecording";
        if (RTG_WriteRecording(handle_, worker.recording) != 0) {
            const char* call = RTG_GetWriteErrorCall();
            Stop();
            return CgmCallFailed(context_, call ? call : "RTG_WriteRecording");
        }
        if (worker.failed) {
            // The call that failed there, as it would have failed here.
            std::memcpy(context_->message, worker.draw->message, sizeof context_->message);
            context_->cgmCall = worker.draw->cgmCall;
            Stop();
            return 1;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            worker.ready = false;
        }
        changed_.notify_all();
    }
    context_->attributes = finalState_;
    Stop();
    return 0;
}

void ParallelGroups::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_) {
        if (worker->thread.joinable()) worker->thread.join();
        if (worker->recording >= 0) RTG_CloseCgmFile(worker->recording);
        worker->recording = -1;
    }
    workers_.clear();
}

} // namespace

int WriteHotspots(MapContext* context, int handle, HotspotOrderAhead& hotspotOrder)
{
    CGM_CALL(context, RTG_BeginPicture("Hotspot.cgm:type:hotspot"), "RTG_BeginPicture");
    CGM_CALL(context, RTG_ScaleMode(RTG_SCALE_METRIC, 0.05), "RTG_ScaleMode");
    CGM_CALL(context, RTG_BeginPictureBody(), "RTG_BeginPictureBody");
    if (int rc = ResetAttributes(context)) return rc;
    if (context->hotspots.Count() != 0) {
        std::vector<std::uint32_t> order;
        if (!hotspotOrder.Take(context, order)) {
            SetMessage(context, "Unable to allocate memory for output hotspot list\n");
            return 1;
        }
        ParallelGroups parallel(context, handle, order);
        std::string action;
        const int rc = parallel.Prepare(context->threads)
                           ? parallel.Write()
                           : WriteGroups(*context, context, order, 0, order.size(), action);
        if (rc != 0) return rc;
    }
    CGM_CALL(context, RTG_EndPicture(), "RTG_EndPicture");
    return 0;
}

} // namespace output
