// Environment for a demo run under AddressSanitizer that keeps the GL
// driver loaded until the leak check at exit.
#pragma once

#include <string>
#include <vector>

// LeakSanitizer checks after the driver has been unloaded by the end of
// GLFW, and then cannot name the driver's own allocations, so the
// suppressions for the driver cannot match them. Preloading the driver
// keeps it mapped; the sanitizer runtime must stay first in the list.
// Empty when this process has no sanitizer runtime or no such driver
// loaded (call after EnsureGlTestContext()).
std::vector<std::string> KeepDriverLoadedEnv();
