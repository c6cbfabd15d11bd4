// Internal state of the CGM writer library: the handles and the process-wide
// library record, plus the one output routine every byte goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cgm/Rtg.h"

namespace rtg {

class BackgroundWriter;

constexpr size_t kOutputBufferSize = 8192; // of which kOutputBufferUsed are used
constexpr size_t kOutputBufferUsed = 8191;
constexpr size_t kOutputMinimumFree = 16; // flush first when less is free
constexpr size_t kDefaultsBufferSize = 513;
constexpr size_t kDefaultsBufferUsed = 512;

// Precision codes 0..3 stand for 1..4 bytes; real formats are below.
enum RealFormat : int {
    kFixed32 = 0,
    kFixed64 = 1,
    kFloat32 = 2,
    kFloat64 = 3,
};

struct Recording;

struct CgmHandle {
    int encoding = RTG_ENCODING_BINARY;
    FILE* stream = nullptr;
    bool ownsStream = true;    // false for RTG_OpenCgmStream: the caller closes it
    uint8_t* buffer = nullptr; // where the bytes go: ownBuffer, or the writer's
    size_t position = 0;
    uint8_t* ownBuffer = nullptr;
    uint8_t* defaults = nullptr;
    size_t defaultsPosition = 0;
    bool capturingDefaults = false;
    // A recording (RTG_OpenCgmRecording) keeps what is written, with where
    // each write began, instead of buffering it for its own file.
    Recording* recording = nullptr;
    // A flush made for a recording written through this handle
    // (RTG_WriteRecording) names the recorded call instead of *callName.
    const char* recordedCall = nullptr;

    // Whether bytes go to the output buffer, where an element that fits may
    // be put straight (not to the defaults, not to a recording).
    bool Buffered() const { return !capturingDefaults && !recording; }

    // Background writes (RTG_SetBackgroundWrites): the writer starts at the
    // first flush and stays until the handle is closed; a handle that could
    // not have one writes its flushes itself.
    bool background = false;
    BackgroundWriter* writer = nullptr;
    bool writerUnavailable = false;
    const char* const* callName = nullptr;

    int vdcType = RTG_VDC_INTEGER;
    int colorMode = RTG_COLOR_INDEXED;
    int lineWidthMode = RTG_MODE_SCALED;
    int markerSizeMode = RTG_MODE_SCALED;
    int edgeWidthMode = RTG_MODE_SCALED;
    int colorPrecision = 0;
    int colorIndexPrecision = 0;
    int indexPrecision = 1;
    int integerPrecision = 1;
    int vdcIntegerPrecision = 1;
    int realKind = kFixed32;
    int realDigits = 4;
    int vdcRealKind = kFixed32;
    int vdcRealDigits = 4;
};

struct Library {
    CgmHandle* handles[RTG_MAX_HANDLES] = {};
    int openCount = 0;
    int activeHandle = -1;
    const char* writeErrorCall = nullptr; // RTG_GetWriteErrorCall
    int debugLevel = 0;
    RtgAllocate allocate = nullptr;
    RtgRelease release = nullptr;
};

Library& library();

// The calling thread's last error (RTG_GetError): each thread that makes
// element operations has its own.
inline int& lastError()
{
    thread_local int code = RTG_ERR_NONE;
    return code;
}

// Records `code` as the last error and returns it (non-zero).
inline int fail(int code)
{
    lastError() = code;
    return code;
}

// The handle the calling thread's element operations go to when it has one
// of its own (RTG_SetThreadHandle), else null.
inline CgmHandle*& threadHandle()
{
    thread_local CgmHandle* handle = nullptr;
    return handle;
}

// Appends a write to a recording; 0 or RTG_ERR_NO_MEMORY.
int record(CgmHandle& h, const uint8_t* bytes, size_t count);
// Appends the bytes of several writes made by one call to a recording in one
// step: `starts` are the offsets in `bytes` where each write began,
// increasing, the first 0. 0 or RTG_ERR_NO_MEMORY.
int recordWhole(CgmHandle& h, const uint8_t* bytes, size_t count, const uint16_t* starts, size_t startCount);
void releaseRecording(Recording* recording);

// The lowest empty slot of the handle table; -1, with RTG_ERR_NO_FREE_HANDLE
// left, when all are taken.
inline int freeSlot()
{
    Library& lib = library();
    for (int slot = 0; slot < RTG_MAX_HANDLES; ++slot)
        if (!lib.handles[slot]) return slot;
    fail(RTG_ERR_NO_FREE_HANDLE);
    return -1;
}

// Blocks of the library's allocator (RTG_Initialize's callbacks, else malloc).
void* allocateBlock(size_t bytes);
void releaseBlock(void* block);

// Writes the buffered bytes with one fwrite, or hands them to the handle's
// writer thread, and empties the buffer; returns 0 or RTG_ERR_WRITE (also
// when a write handed over earlier has failed).
int flushOutput(CgmHandle& handle);

// The one write routine: appends to the defaults buffer while capturing
// (RTG_ERR_DEFAULTS_FULL and nothing stored when it would pass 512 bytes),
// else to the output buffer with its flush rules. Returns 0 or an error code.
inline int writeBytes(CgmHandle& h, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (h.recording) return record(h, bytes, count);
    if (h.capturingDefaults) {
        if (h.defaultsPosition + count > kDefaultsBufferUsed) return RTG_ERR_DEFAULTS_FULL;
        std::memcpy(h.defaults + h.defaultsPosition, bytes, count);
        h.defaultsPosition += count;
        return 0;
    }
    int status = 0;
    if (kOutputBufferUsed - h.position < kOutputMinimumFree) status = flushOutput(h);
    while (count > kOutputBufferUsed - h.position) {
        size_t piece = kOutputBufferUsed - h.position;
        std::memcpy(h.buffer + h.position, bytes, piece);
        h.position += piece;
        bytes += piece;
        count -= piece;
        if (int s = flushOutput(h)) status = s;
    }
    std::memcpy(h.buffer + h.position, bytes, count);
    h.position += count;
    return status;
}

} // namespace rtg
