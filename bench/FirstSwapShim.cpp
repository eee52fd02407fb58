// first_swap_shim: an LD_PRELOAD library that stands in for glfwSwapBuffers
// to tell from outside when a program's first frame has been swapped. The
// demo has no option for this and gets none: the shim wraps the call the
// demo makes anyway.
//
// With GLINTARA_FIRST_SWAP_FD set, the first swap, once the real one has
// returned, writes the CLOCK_MONOTONIC time in nanoseconds as text to that
// file descriptor; with GLINTARA_FIRST_SWAP_EXIT=1 the process then ends at
// once. Without the variables it only passes the call on.
//
// GLFW looks up glXSwapBuffers with dlsym on its own handle, past the reach
// of LD_PRELOAD, so the shim wraps GLFW's entry point instead, which both
// programs call through the dynamic linker.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct GLFWwindow;

namespace {

using SwapFunction = void (*)(GLFWwindow*);

bool stampWritten = false;

SwapFunction RealSwap()
{
    static SwapFunction real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    return real;
}

void StampFirstSwap()
{
    const char* fdText = getenv("GLINTARA_FIRST_SWAP_FD");
    if (fdText == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length = snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = atoi(fdText);
    if (write(fd, line, static_cast<size_t>(length)) != length) {
        _exit(3);
    }
    close(fd);
    const char* exitText = getenv("GLINTARA_FIRST_SWAP_EXIT");
    if (exitText != nullptr && strcmp(exitText, "1") == 0) {
        _exit(0);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glfwSwapBuffers(GLFWwindow* window)
{
    SwapFunction real = RealSwap();
    if (real == nullptr) {
        fprintf(stderr, "first_swap_shim: the real glfwSwapBuffers was not found\n");
        _exit(4);
    }
    real(window);
    if (!stampWritten) {
        stampWritten = true;
        StampFirstSwap();
    }
}
