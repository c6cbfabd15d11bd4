// Recordings: element operations made on another thread, kept with where
// each write began, and written later through a file's handle as if they
// had been made there.
#include <algorithm>
#include <bit>
#include <new>
#include <utility>
#include <vector>

#include "ElementWrite.h"
#include "Handle.h"

namespace rtg {

struct Recording {
    std::vector<uint8_t> bytes;
    // One bit per byte offset (and one past the end): a write began there.
    std::vector<uint64_t> writeStarts;
    // Where the caller's name of its call changed, and the new name.
    std::vector<std::pair<size_t, const char*>> calls;
    const char* const* callName = nullptr;

    void MarkStart(size_t offset)
    {
        const size_t word = offset / 64;
        if (word >= writeStarts.size()) writeStarts.resize(std::max(word + 1, writeStarts.size() * 2));
        writeStarts[word] |= uint64_t{1} << (offset % 64);
    }
    bool StartsAt(size_t offset) const
    {
        const size_t word = offset / 64;
        return word < writeStarts.size() && (writeStarts[word] >> (offset % 64) & 1);
    }
    // The first offset in [from, to) where a write began; `to` when none.
    size_t FirstStart(size_t from, size_t to) const
    {
        while (from < to) {
            const size_t word = from / 64;
            if (word >= writeStarts.size()) return to;
            const uint64_t bits = writeStarts[word] >> (from % 64);
            if (bits) return std::min(to, from + static_cast<size_t>(std::countr_zero(bits)));
            from = (word + 1) * 64;
        }
        return to;
    }
    // The caller's name of the call that wrote the byte at `offset`.
    const char* CallAt(size_t offset) const
    {
        auto after = std::upper_bound(calls.begin(), calls.end(), offset,
                                      [](size_t o, const std::pair<size_t, const char*>& c) { return o < c.first; });
        return after == calls.begin() ? nullptr : std::prev(after)->second;
    }
    void Clear()
    {
        bytes.clear();
        std::fill(writeStarts.begin(), writeStarts.end(), 0);
        calls.clear();
    }
};

int record(CgmHandle& h, const uint8_t* bytes, size_t count)
{
    Recording& r = *h.recording;
    try {
        const size_t at = r.bytes.size();
        r.MarkStart(at);
        const char* call = r.callName ? *r.callName : nullptr;
        if (r.calls.empty() || r.calls.back().second != call) r.calls.emplace_back(at, call);
        r.bytes.insert(r.bytes.end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        return RTG_ERR_NO_MEMORY;
    }
    return 0;
}

void releaseRecording(Recording* recording)
{
    delete recording;
}

namespace {

// The flush a write of the recording would have made at that point, named
// after the recorded call.
int flushFor(CgmHandle& h, const char* call)
{
    h.recordedCall = call;
    const int status = flushOutput(h);
    h.recordedCall = nullptr;
    // A write of this thread that failed belongs to the recorded call too.
    if (status != 0 && !library().writeErrorCall) library().writeErrorCall = call;
    return status;
}

// Writes `r` through `h`'s buffer with the flushes its writes would have made
// there: before a write when fewer than kOutputMinimumFree bytes are free,
// and inside a write whenever the buffer is full.
int writeThrough(CgmHandle& h, const Recording& r)
{
    int status = 0;
    const size_t end = r.bytes.size();
    size_t at = 0;
    while (at < end) {
        if (r.StartsAt(at) && kOutputBufferUsed - h.position < kOutputMinimumFree)
            if (int s = flushFor(h, r.CallAt(at))) status = s;
        const size_t free = kOutputBufferUsed - h.position;
        const size_t limit = std::min(end, at + free);
        // A later write that would find fewer than the minimum free.
        const size_t tight = at + (free > kOutputMinimumFree ? free - kOutputMinimumFree + 1 : 1);
        const size_t next = tight < limit ? r.FirstStart(tight, limit) : limit;
        std::memcpy(h.buffer + h.position, r.bytes.data() + at, next - at);
        h.position += next - at;
        at = next;
        // A write that goes on past a full buffer.
        if (at < end && h.position == kOutputBufferUsed && !r.StartsAt(at))
            if (int s = flushFor(h, r.CallAt(at))) status = s;
    }
    // An empty write at the end still flushes a buffer that is nearly full.
    if (r.StartsAt(end) && kOutputBufferUsed - h.position < kOutputMinimumFree)
        if (int s = flushFor(h, r.CallAt(end))) status = s;
    return status;
}

} // namespace

} // namespace rtg

using rtg::CgmHandle;
using rtg::fail;
using rtg::library;

int RTG_OpenCgmRecording(int like, const char* const* callName)
{
    rtg::Library& lib = library();
    if (like < 0 || like >= RTG_MAX_HANDLES) {
        fail(RTG_ERR_HANDLE_RANGE);
        return -1;
    }
    const CgmHandle* model = lib.handles[like];
    if (!model || model->recording || model->capturingDefaults) {
        fail(RTG_ERR_HANDLE_EMPTY);
        return -1;
    }
    int slot = 0;
    while (slot < RTG_MAX_HANDLES && lib.handles[slot]) ++slot;
    if (slot == RTG_MAX_HANDLES) {
        fail(RTG_ERR_NO_FREE_HANDLE);
        return -1;
    }
    void* memory = rtg::allocateBlock(sizeof(CgmHandle));
    auto* recording = new (std::nothrow) rtg::Recording;
    if (!memory || !recording) {
        rtg::releaseBlock(memory);
        delete recording;
        fail(RTG_ERR_NO_MEMORY);
        return -1;
    }
    recording->callName = callName;
    // The element state the model's descriptor set, nothing of its output.
    auto* h = new (memory) CgmHandle{};
    h->encoding = model->encoding;
    h->vdcType = model->vdcType;
    h->colorMode = model->colorMode;
    h->lineWidthMode = model->lineWidthMode;
    h->markerSizeMode = model->markerSizeMode;
    h->edgeWidthMode = model->edgeWidthMode;
    h->colorPrecision = model->colorPrecision;
    h->colorIndexPrecision = model->colorIndexPrecision;
    h->indexPrecision = model->indexPrecision;
    h->integerPrecision = model->integerPrecision;
    h->vdcIntegerPrecision = model->vdcIntegerPrecision;
    h->realKind = model->realKind;
    h->realDigits = model->realDigits;
    h->vdcRealKind = model->vdcRealKind;
    h->vdcRealDigits = model->vdcRealDigits;
    h->recording = recording;
    lib.handles[slot] = h;
    ++lib.openCount;
    return slot;
}

int RTG_SetThreadHandle(int handle)
{
    if (handle < 0) {
        rtg::threadHandle() = nullptr;
        return 0;
    }
    if (handle >= RTG_MAX_HANDLES) return fail(RTG_ERR_HANDLE_RANGE);
    CgmHandle* h = library().handles[handle];
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    rtg::threadHandle() = h;
    return 0;
}

int RTG_WriteRecording(int target, int recording)
{
    rtg::Library& lib = library();
    if (target < 0 || target >= RTG_MAX_HANDLES || recording < 0 || recording >= RTG_MAX_HANDLES)
        return fail(RTG_ERR_HANDLE_RANGE);
    CgmHandle* to = lib.handles[target];
    CgmHandle* from = lib.handles[recording];
    if (!to || !from || !from->recording || to->recording || to->capturingDefaults || !to->buffer)
        return fail(RTG_ERR_HANDLE_EMPTY);
    const int status = rtg::writeThrough(*to, *from->recording);
    from->recording->Clear();
    return status ? fail(status) : 0;
}
