// The counting operator new and delete of the benchmarks (see HeapCount.h).
#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void* Allocate(std::size_t size)
{
    // The size is kept in front of the block so that delete can count it.
    void* block = std::malloc(size + 16);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const long long live = gLive += static_cast<long long>(size);
    long long peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {}
    return static_cast<char*>(block) + 16;
}

void Release(void* pointer) noexcept
{
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - 16;
    gLive -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}
} // namespace

namespace benchsupport {

long long LiveHeapBytes()
{
    return gLive.load();
}

long long PeakHeapBytes()
{
    return gPeak.load();
}

void SetPeakHeapBytes(long long bytes)
{
    gPeak = bytes;
}

} // namespace benchsupport

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* pointer) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    Release(pointer);
}
