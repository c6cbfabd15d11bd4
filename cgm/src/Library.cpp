// Library state and handles: RTG_Initialize ... RTG_Terminate, opening,
// activating and closing output files, the output buffer's flush.
#include <new>

#include "Handle.h"

namespace rtg {

Library& library()
{
    static Library state;
    return state;
}

namespace {

void* allocate(size_t bytes)
{
    Library& lib = library();
    return lib.allocate ? lib.allocate(bytes) : std::malloc(bytes);
}

void release(void* block)
{
    if (!block) return;
    Library& lib = library();
    if (lib.release)
        lib.release(block);
    else
        std::free(block);
}

// Flushes (ignoring or reporting a failure by the caller's choice), releases
// both buffers, closes the file (unless the caller keeps it) and releases the
// handle. A close that fails loses what the system still held: a write error.
int closeHandle(CgmHandle* h)
{
    int status = h->buffer ? flushOutput(*h) : 0;
    release(h->buffer);
    release(h->defaults);
    if (h->stream && h->ownsStream && std::fclose(h->stream) != 0) status = RTG_ERR_WRITE;
    h->~CgmHandle();
    release(h);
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
    auto* buffer = static_cast<uint8_t*>(allocate(kOutputBufferSize));
    auto* defaults = static_cast<uint8_t*>(allocate(kDefaultsBufferSize));
    void* memory = allocate(sizeof(CgmHandle));
    if (!buffer || !defaults || !memory) {
        release(buffer);
        release(defaults);
        release(memory);
        if (ownsStream) std::fclose(stream);
        fail(RTG_ERR_NO_MEMORY);
        return -1;
    }
    auto* h = new (memory) CgmHandle{};
    h->encoding = encoding;
    h->stream = stream;
    h->ownsStream = ownsStream;
    h->buffer = buffer;
    h->defaults = defaults;
    lib.handles[slot] = h;
    ++lib.openCount;
    return slot;
}

} // namespace

int flushOutput(CgmHandle& h)
{
    if (h.position == 0) return 0;
    size_t written = std::fwrite(h.buffer, 1, h.position, h.stream);
    size_t wanted = h.position;
    h.position = 0;
    return written == wanted ? 0 : RTG_ERR_WRITE;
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
    rtg::Library& lib = library();
    if (encoding != RTG_ENCODING_BINARY && encoding != RTG_ENCODING_CLEARTEXT) {
        fail(RTG_ERR_ENCODING);
        return -1;
    }
    int slot = 0;
    while (slot < RTG_MAX_HANDLES && lib.handles[slot]) ++slot;
    if (slot == RTG_MAX_HANDLES) {
        fail(RTG_ERR_NO_FREE_HANDLE);
        return -1;
    }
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
    return library().lastError;
}
