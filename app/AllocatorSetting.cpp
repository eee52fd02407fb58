// The one place that knows which C library the demo runs on: only glibc
// has mallopt with these settings (musl, macOS and Windows have none, and
// keep freed memory their own way).
#include "AllocatorSetting.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Heap memory above this much free at the top is given back to the kernel;
// a frame's binning memory stays far below it, so it is kept from frame to
// frame.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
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
