// Library state and handles: RTG_Initialize ... RTG_Terminate, opening,
// activating and closing output files, the output buffer's flush, and
// background writes.
#include <new>

#include "BackgroundWriter.h"
#include "Handle.h"

namespace rtg {

Library& library()
{
    static Library state;
    return state;
}

void* allocateBlock(size_t bytes)
{
    Library& lib = library();
    return lib.allocate ? lib.allocate(bytes) : std::malloc(bytes);
}

void releaseBlock(void* block)
{
    if (!block) return;
    Library& lib = library();
    if (lib.release)
        lib.release(block);
    else
        std::free(block);
}

namespace {

// A write of the writer thread failed: the error is the flush's, and the
// call that made that flush is kept for RTG_GetWriteErrorCall.
int backgroundWriteFailed(CgmHandle& h)
{
    library().writeErrorCall = h.writer->FailedCall();
    return RTG_ERR_WRITE;
}

// Waits until the writer thread, when the handle has one, has written what
// it was handed; 0 or RTG_ERR_WRITE.
int waitForWriter(CgmHandle& h)
{
    if (h.writer && !h.writer->Wait()) return backgroundWriteFailed(h);
    return 0;
}

// The first flush in background mode starts the writer; its first buffer
// takes over the bytes of the handle's own. False when it cannot be started:
// the handle then writes its flushes itself.
bool startWriter(CgmHandle& h)
{
    if (h.writerUnavailable) return false;
    h.writer = BackgroundWriter::Start(h.stream);
    if (!h.writer) {
        h.writerUnavailable = true;
        return false;
    }
    std::memcpy(h.writer->Current(), h.buffer, h.position);
    h.buffer = h.writer->Current();
    return true;
}

// Hands the buffer to the writer thread with the caller's name of the call
// being made, and goes on in the next one.
int handOver(CgmHandle& h)
{
    const char* call = h.recordedCall ? h.recordedCall : h.callName ? *h.callName : nullptr;
    const bool handed = h.writer->HandOver(h.position, call);
    h.buffer = h.writer->Current();
    h.position = 0;
    return handed ? 0 : backgroundWriteFailed(h);
}

// Waits for the writer thread, flushes the last buffer (ignoring or
// reporting a failure by the caller's choice), ends the thread, releases the
// buffers, closes the file (unless the caller keeps it) and releases the
// handle. After a failed write of the thread nothing more is written. A
// close that fails loses what the system still held: a write error.
int closeHandle(CgmHandle* h)
{
    int status = waitForWriter(*h);
    // The closing flush is the caller's own, after everything handed over.
    h->background = false;
    if (status == 0 && h->buffer) status = flushOutput(*h);
    if (h->writer) BackgroundWriter::Stop(h->writer);
    releaseRecording(h->recording);
    releaseBlock(h->ownBuffer);
    releaseBlock(h->defaults);
    if (h->stream && h->ownsStream && std::fclose(h->stream) != 0) status = RTG_ERR_WRITE;
    h->~CgmHandle();
    releaseBlock(h);
    return status;
}

// Takes the lowest empty slot for a handle on stream; -1 when none is free or
// memory is short (the stream is closed then when the handle would own it).
int openHandle(FILE* stream, bool ownsStream, int encoding)
{
    Library& lib = library();
    int slot = 0;
    while (slot < RTG_MAX_HANDLES && lib.handles[slot]) ++slot;
    if (slot == RTG_MAX_HANDLES) {
        if (ownsStream) std::fclose(stream);
        fail(RTG_ERR_NO_FREE_HANDLE);
        return -1;
    }
    auto* buffer = static_cast<uint8_t*>(allocateBlock(kOutputBufferSize));
    auto* defaults = static_cast<uint8_t*>(allocateBlock(kDefaultsBufferSize));
    void* memory = allocateBlock(sizeof(CgmHandle));
    if (!buffer || !defaults || !memory) {
        releaseBlock(buffer);
        releaseBlock(defaults);
        releaseBlock(memory);
        if (ownsStream) std::fclose(stream);
        fail(RTG_ERR_NO_MEMORY);
        return -1;
    }
    auto* h = new (memory) CgmHandle{};
    h->encoding = encoding;
    h->stream = stream;
    h->ownsStream = ownsStream;
    h->buffer = buffer;
    h->ownBuffer = buffer;
    h->defaults = defaults;
    lib.handles[slot] = h;
    ++lib.openCount;
    return slot;
}

} // namespace

int flushOutput(CgmHandle& h)
{
    if (h.position == 0) return 0;
    if (h.writer && h.background) return handOver(h);
    if (h.background && startWriter(h)) return handOver(h);
    // A write of the thread that failed stops the caller's own writes too.
    if (h.writer && !h.writer->Wait()) {
        h.position = 0;
        return backgroundWriteFailed(h);
    }
    size_t written = std::fwrite(h.buffer, 1, h.position, h.stream);
    size_t wanted = h.position;
    h.position = 0;
    if (written == wanted) return 0;
    library().writeErrorCall = nullptr; // the caller's own call failed
    return RTG_ERR_WRITE;
}

} // namespace rtg

using rtg::CgmHandle;
using rtg::fail;
using rtg::library;

int RTG_Initialize(RtgAllocate allocate, RtgRelease release)
{
    rtg::Library& lib = library();
    // Empties the table without closing anything: only valid at the start or
    // after RTG_Terminate.
    lib = rtg::Library{};
    lib.allocate = allocate;
    lib.release = release;
    rtg::lastError() = RTG_ERR_NONE;
    return 0;
}

int RTG_Terminate()
{
    rtg::Library& lib = library();
    for (CgmHandle*& slot : lib.handles) {
        if (slot) rtg::closeHandle(slot);
        slot = nullptr;
    }
    lib.openCount = 0;
    lib.activeHandle = -1;
    lib.debugLevel = 0;
    lib.allocate = nullptr;
    lib.release = nullptr;
    return 0;
}

int RTG_SetDebug(int level)
{
    if (level < 0 || level > 7) return fail(RTG_ERR_DEBUG_LEVEL);
    library().debugLevel = level;
    return 0;
}

int RTG_OpenCgmFile(const char* path, int encoding)
{
    if (encoding != RTG_ENCODING_BINARY && encoding != RTG_ENCODING_CLEARTEXT) {
        fail(RTG_ERR_ENCODING);
        return -1;
    }
    const int slot = rtg::freeSlot();
    if (slot < 0) return -1;
    FILE* stream = path ? std::fopen(path, "wb") : nullptr;
    if (!stream) {
        fail(RTG_ERR_OPEN_FILE);
        return -1;
    }
    // The handle's own buffer is the only one: each flush is one write, and
    // a failing write shows at the flush, not later at fclose.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return rtg::openHandle(stream, true, encoding);
}

int RTG_OpenCgmStream(FILE* stream, int encoding)
{
    if (encoding != RTG_ENCODING_BINARY && encoding != RTG_ENCODING_CLEARTEXT) {
        fail(RTG_ERR_ENCODING);
        return -1;
    }
    if (!stream) {
        fail(RTG_ERR_OPEN_FILE);
        return -1;
    }
    return rtg::openHandle(stream, false, encoding);
}

int RTG_SetActiveHandle(int handle)
{
    rtg::Library& lib = library();
    if (handle < 0 || handle >= RTG_MAX_HANDLES) return fail(RTG_ERR_HANDLE_RANGE);
    CgmHandle* h = lib.handles[handle];
    if (!h || !h->stream || !h->buffer || !h->defaults) return fail(RTG_ERR_HANDLE_EMPTY);
    lib.activeHandle = handle;
    return 0;
}

int RTG_CloseCgmFile(int handle)
{
    rtg::Library& lib = library();
    if (handle < 0 || handle >= RTG_MAX_HANDLES) return fail(RTG_ERR_HANDLE_RANGE);
    CgmHandle* h = lib.handles[handle];
    if (!h) return fail(RTG_ERR_HANDLE_EMPTY);
    if (lib.activeHandle == handle) lib.activeHandle = -1;
    // A failed flush is reported, but the file is closed all the same.
    if (rtg::closeHandle(h) != 0) fail(RTG_ERR_WRITE);
    lib.handles[handle] = nullptr;
    --lib.openCount;
    return 0;
}

int RTG_GetError()
{
    return rtg::lastError();
}

namespace {

// The handle in slot `handle`, or nullptr with the error left.
CgmHandle* openedHandle(int handle, int& status)
{
    status = 0;
    if (handle < 0 || handle >= RTG_MAX_HANDLES) {
        status = fail(RTG_ERR_HANDLE_RANGE);
        return nullptr;
    }
    CgmHandle* h = library().handles[handle];
    if (!h) status = fail(RTG_ERR_HANDLE_EMPTY);
    return h;
}

} // namespace

int RTG_SetBackgroundWrites(int handle, int on, const char* const* callName)
{
    int status = 0;
    CgmHandle* h = openedHandle(handle, status);
    if (!h) return status;
    if (on != RTG_OFF && on != RTG_ON) return fail(RTG_ERR_ENUM);
    if (on == RTG_ON) {
        h->background = true;
        h->callName = callName;
        return 0;
    }
    h->background = false;
    h->callName = nullptr;
    if (int s = rtg::waitForWriter(*h)) return fail(s);
    return 0;
}

int RTG_WaitForWrites(int handle)
{
    int status = 0;
    CgmHandle* h = openedHandle(handle, status);
    if (!h) return status;
    if (int s = rtg::waitForWriter(*h)) return fail(s);
    return 0;
}

const char* RTG_GetWriteErrorCall()
{
    return library().writeErrorCall;
}
