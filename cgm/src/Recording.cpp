// Recordings: element operations made on another thread, kept with where
// each write began, and written later through a file's handle as if they
// had been made there.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ElementWrite.h"
#include "Handle.h"

namespace rtg {

// One bit per byte offset.
class OffsetBits {
public:
    void Set(size_t offset)
    {
        const size_t word = offset / 64;
        if (word >= words_.size()) words_.resize(std::max(word + 1, words_.size() * 2));
        words_[word] |= uint64_t{1} << (offset % 64);
    }
    bool At(size_t offset) const
    {
        const size_t word = offset / 64;
        return word < words_.size() && (words_[word] >> (offset % 64) & 1);
    }
    // The first offset in [from, to) whose bit is set; `to` when none.
    size_t First(size_t from, size_t to) const
    {
        while (from < to) {
            const size_t word = from / 64;
            if (word >= words_.size()) return to;
            const uint64_t bits = words_[word] >> (from % 64);
            if (bits) return std::min(to, from + static_cast<size_t>(std::countr_zero(bits)));
            from = (word + 1) * 64;
        }
        return to;
    }
    // Room for offsets below `offsets`, so that Mark needs no check.
    void Reserve(size_t offsets)
    {
        const size_t words = offsets / 64 + 1;
        if (words > words_.size()) words_.resize(words);
    }
    void Mark(size_t offset) { words_[offset / 64] |= uint64_t{1} << (offset % 64); }
    // Clears the offsets below `offsets` (and the word they end in).
    void Clear(size_t offsets)
    {
        std::fill(words_.begin(), words_.begin() + std::min(words_.size(), offsets / 64 + 1), 0);
    }

private:
    std::vector<uint64_t> words_;
};

// What a recording holds. The bytes live in `store`, of which `size` are
// used: a write appends with one copy, and the bitmaps always have room for
// every offset the store can take.
// Aligned to a cache line of its own: the recordings of several threads are
// made one after the other, and each thread changes its own all the time.
struct alignas(64) Recording {
    std::unique_ptr<uint8_t[]> store; // not cleared: only what is written is touched
    size_t capacity = 0;
    size_t size = 0;
    OffsetBits writeStarts; // a write began there (one past the end too)
    struct CallStart {
        size_t offset; // where the caller's name of its call changed
        const char* name;
    };
    std::vector<CallStart> calls; // in increasing offsets
    const char* const* callName = nullptr;
    const char* lastCall = nullptr; // the name of the last call recorded
    char pad[64] = {};              // nothing else on its last cache line

    const uint8_t* Bytes() const { return store.get(); }
    // Room for `count` more bytes.
    void Grow(size_t count)
    {
        const size_t wanted = size + count;
        if (wanted <= capacity) return;
        const size_t room = std::max(wanted, std::max<size_t>(capacity * 2, 64 * 1024));
        std::unique_ptr<uint8_t[]> larger(new uint8_t[room]);
        if (size) std::memcpy(larger.get(), store.get(), size);
        store = std::move(larger);
        capacity = room;
        writeStarts.Reserve(capacity + 1);
    }
    void Clear()
    {
        writeStarts.Clear(size + 1);
        size = 0;
        calls.clear();
    }
};

// The names of the calls at increasing offsets of a recording.
class CallCursor {
public:
    explicit CallCursor(const Recording& r) : r_(r) {}
    const char* At(size_t offset)
    {
        // Calls that began up to and at `offset`.
        while (next_ < r_.calls.size() && r_.calls[next_].offset <= offset) ++next_;
        return next_ == 0 ? nullptr : r_.calls[next_ - 1].name;
    }

private:
    const Recording& r_;
    size_t next_ = 0;
};

namespace {

// Room for `count` more bytes and the name of the call that writes them.
int prepare(Recording& r, size_t count)
{
    try {
        // One past the end too: an empty write at the end is one.
        r.Grow(count + 1);
        const char* call = r.callName ? *r.callName : nullptr;
        if (call != r.lastCall || r.calls.empty()) {
            r.calls.push_back({r.size, call});
            r.lastCall = call;
        }
    } catch (const std::bad_alloc&) {
        return RTG_ERR_NO_MEMORY;
    }
    return 0;
}

} // namespace

int record(CgmHandle& h, const uint8_t* bytes, size_t count)
{
    Recording& r = *h.recording;
    if (int status = prepare(r, count)) return status;
    r.writeStarts.Mark(r.size);
    if (count) std::memcpy(r.store.get() + r.size, bytes, count);
    r.size += count;
    return 0;
}

int recordWhole(CgmHandle& h, const uint8_t* bytes, size_t count, const uint16_t* starts, size_t startCount)
{
    Recording& r = *h.recording;
    if (int status = prepare(r, count)) return status;
    for (size_t i = 0; i < startCount; ++i) r.writeStarts.Mark(r.size + starts[i]);
    std::memcpy(r.store.get() + r.size, bytes, count);
    r.size += count;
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
    CallCursor calls(r);
    int status = 0;
    const size_t end = r.size;
    size_t at = 0;
    while (at < end) {
        if (r.writeStarts.At(at) && kOutputBufferUsed - h.position < kOutputMinimumFree)
            if (int s = flushFor(h, calls.At(at))) status = s;
        const size_t free = kOutputBufferUsed - h.position;
        const size_t limit = std::min(end, at + free);
        // A later write that would find fewer than the minimum free.
        const size_t tight = at + (free > kOutputMinimumFree ? free - kOutputMinimumFree + 1 : 1);
        const size_t next = tight < limit ? r.writeStarts.First(tight, limit) : limit;
        std::memcpy(h.buffer + h.position, r.Bytes() + at, next - at);
        h.position += next - at;
        at = next;
        // A write that goes on past a full buffer.
        if (at < end && h.position == kOutputBufferUsed && !r.writeStarts.At(at))
            if (int s = flushFor(h, calls.At(at))) status = s;
    }
    // An empty write at the end still flushes a buffer that is nearly full.
    if (r.writeStarts.At(end) && kOutputBufferUsed - h.position < kOutputMinimumFree)
        if (int s = flushFor(h, calls.At(end))) status = s;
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
    const int slot = rtg::freeSlot();
    if (slot < 0) return -1;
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
