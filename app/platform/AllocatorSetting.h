// The C library's allocator thresholds, set once at start-up before the GL
// driver is loaded.
#pragma once

// On glibc: keeps freed heap memory for reuse instead of handing it back
// to the kernel after every frame, and serves blocks up to 32 MiB from the
// heap. llvmpipe allocates and frees its per-frame memory every frame; with
// glibc's defaults the heap can shrink after each frame and the next frame
// faults every page back in. Elsewhere it does nothing.
void SetAllocatorThresholds();
