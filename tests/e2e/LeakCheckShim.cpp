// leak_check_shim: an LD_PRELOAD library for the sanitizer build's demo
// that runs LeakSanitizer's check right before glfwTerminate, while the GL
// driver and the X libraries are still loaded and everything they hold is
// still reachable. The check at exit cannot be used: by then glfwTerminate
// has unloaded the driver, and what it kept shows as leaks of modules that
// no longer have names. Only the sanitizer build's end-to-end tests use it,
// with LSAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0; a leak prints
// LeakSanitizer's report on standard error and makes the demo end with 23.
#include <dlfcn.h>
#include <unistd.h>

namespace {

using TerminateFunction = void (*)();
using LeakCheckFunction = int (*)();

}  // namespace

extern "C" void glfwTerminate()
{
    const auto check = reinterpret_cast<LeakCheckFunction>(
        dlsym(RTLD_DEFAULT, "__lsan_do_recoverable_leak_check"));
    const bool leaked = check != nullptr && check() != 0;
    const auto real = reinterpret_cast<TerminateFunction>(dlsym(RTLD_NEXT, "glfwTerminate"));
    real();
    if (leaked) {
        _exit(23);
    }
}
