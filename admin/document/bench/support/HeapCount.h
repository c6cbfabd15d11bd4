// Live heap bytes of a benchmark program. Linking HeapCount.cpp replaces the
// program's operator new and delete, so that every allocation is counted;
// only the benchmarks that measure the heap link it.
#pragma once

namespace benchsupport {

// Bytes allocated and not yet released.
long long LiveHeapBytes();

// The highest LiveHeapBytes() since the last SetPeakHeapBytes.
long long PeakHeapBytes();

// Starts a new peak from `bytes` (usually LiveHeapBytes()).
void SetPeakHeapBytes(long long bytes);

} // namespace benchsupport
