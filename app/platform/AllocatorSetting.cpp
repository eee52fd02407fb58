// The one place that knows which C library the demo runs on: only glibc
// has mallopt with these settings (musl, macOS and Windows have none, and
// keep freed memory their own way).
#include "app/platform/AllocatorSetting.h"

// Any header of the C library defines __GLIBC__ on glibc; this one first.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Heap memory above this much free at the top is given back to the kernel.
// A frame of outlines at the highest resolution frees more than 64 MiB at
// the top of the heap; below this threshold it is kept from frame to frame
// instead of being faulted in again. The process's peak is not raised: the
// memory kept is what the last frame used.
constexpr int kTrimThresholdBytes = 256 * 1024 * 1024;
// glibc's upper limit for the mmap threshold on 64-bit systems (half its
// 64 MiB heap size); setting it also ends glibc's adjusting of both
// thresholds as blocks come and go.
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;
#endif

}  // namespace

void SetAllocatorThresholds()
{
#if defined(__GLIBC__)
    // A refused setting leaves glibc's default in place: the demo runs
    // the same, only with more page faults, so the result is not checked.
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
#endif
}
