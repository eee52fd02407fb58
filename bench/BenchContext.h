// The hidden window and GL context of the mesh benchmarks.
#pragma once

// Opens a small hidden window on first use, makes its context current and
// loads GLEW; false when that cannot be done (no display, no GL).
bool EnsureBenchContext();
