// swap_count_shim: an LD_PRELOAD library for end-to-end tests that counts
// the frames the demo has shown. It stands in for glfwSwapBuffers, which the
// frame loop calls once per frame, and after each real swap writes the
// number of swaps so far as text at the start of the file that
// GLINTARA_SWAP_COUNT_FILE names (DemoProcess reads it). Without the
// variable it only passes the call on.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct GLFWwindow;

namespace {

using SwapFunction = void (*)(GLFWwindow*);

long swaps = 0;
int countFd = -2;  // -2: not opened yet; -1: no file to write

int CountFile()
{
    if (countFd == -2) {
        const char* path = getenv("GLINTARA_SWAP_COUNT_FILE");
        countFd = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600) : -1;
    }
    return countFd;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glfwSwapBuffers(GLFWwindow* window)
{
    static const auto real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    if (real == nullptr) {
        fprintf(stderr, "swap_count_shim: the real glfwSwapBuffers was not found\n");
        _exit(4);
    }
    real(window);
    swaps++;
    const int fd = CountFile();
    if (fd >= 0) {
        // Fixed width, so a shorter number never leaves digits of a longer.
        char text[24];
        const int length = snprintf(text, sizeof text, "%20ld\n", swaps);
        if (pwrite(fd, text, static_cast<size_t>(length), 0) != length) {
            _exit(5);
        }
    }
}
