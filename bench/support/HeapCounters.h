#pragma once
// Support shared by the benchmarks. A benchmark that links bench_support has the global
// operator new and delete replaced by counting ones, so it can report the heap use of the
// code it measures.

namespace bench {

// Bytes allocated through operator new and not yet freed (as malloc_usable_size counts them).
long long HeapLiveBytes();
// The highest live byte count since the last ResetHeapPeak.
long long HeapPeakBytes();
// The peak starts again from the bytes live now.
void ResetHeapPeak();
// Allocations made through operator new so far.
long long HeapAllocations();

}  // namespace bench
