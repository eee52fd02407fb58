// gl_object_shim: an LD_PRELOAD library for the end-to-end tests that
// follows the demo's shader and program objects from outside. GLEW loads
// every GL entry point through glXGetProcAddressARB, so the shim answers
// that call and hands out wrappers of glCreateShader, glCreateProgram,
// glDeleteShader and glDeleteProgram.
//
// With GLINTARA_GL_OBJECT_LOG naming a file, every object created is
// appended to it as "created shader N" or "created program N", and every
// object deleted as "shader N A" or "program N A", where A is what
// glIsShader or glIsProgram says of it (1 alive, 0 gone) once the frame
// after its deletion is swapped. GL only flags a program that is still in
// use, or a shader still attached, and frees it when that ends: asking at
// the next swap gives the demo the rest of the reload to let go of it. The
// deleted names are also asked before any new object is created, since GL
// may hand the same name out again. After a swap that follows a creation
// or deletion, "alive shaders S programs P" counts the names ever created
// that GL still accepts: an object that is replaced but never deleted
// makes the count grow. Without the variable the shim only passes the
// calls on.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct GLFWwindow;

namespace {

using GLuint = unsigned int;
using GLenum = unsigned int;
using GLboolean = unsigned char;
using ProcAddress = void (*)();
using GetProcAddressFunction = ProcAddress (*)(const unsigned char*);
using CreateShaderFunction = GLuint (*)(GLenum);
using CreateProgramFunction = GLuint (*)();
using DeleteFunction = void (*)(GLuint);
using IsFunction = GLboolean (*)(GLuint);
using SwapFunction = void (*)(GLFWwindow*);

CreateShaderFunction realCreateShader = nullptr;
CreateProgramFunction realCreateProgram = nullptr;
DeleteFunction realDeleteShader = nullptr;
DeleteFunction realDeleteProgram = nullptr;
IsFunction realIsShader = nullptr;
IsFunction realIsProgram = nullptr;

// No allocation: LeakSanitizer checks the sanitizer build's demo while the
// shim is loaded.
struct Object {
    bool program;
    GLuint name;
};
// Deleted, not yet asked about.
constexpr int kMaxPending = 4096;
Object pending[kMaxPending];
int pendingCount = 0;
// Every name created, a program or a shader.
constexpr int kMaxCreated = 65536;
Object created[kMaxCreated];
int createdCount = 0;
bool changedSinceSwap = false;

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "gl_object_shim: %s\n", what);
    _exit(4);
}

GetProcAddressFunction RealGetProcAddress(const char* symbol)
{
    const auto real = reinterpret_cast<GetProcAddressFunction>(dlsym(RTLD_NEXT, symbol));
    if (real == nullptr) {
        Fail("the real glXGetProcAddress was not found");
    }
    return real;
}

int LogFd()
{
    static int fd = -2;
    if (fd == -2) {
        const char* path = getenv("GLINTARA_GL_OBJECT_LOG");
        fd = path == nullptr || *path == '\0'
                 ? -1
                 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    return fd;
}

void AskAboutPending()
{
    const int fd = LogFd();
    for (int i = 0; i < pendingCount; i++) {
        const Object& d = pending[i];
        const bool alive = d.program ? realIsProgram(d.name) != 0 : realIsShader(d.name) != 0;
        dprintf(fd, "%s %u %d\n", d.program ? "program" : "shader", d.name, alive ? 1 : 0);
    }
    pendingCount = 0;
}

void CountAlive()
{
    int shaders = 0;
    int programs = 0;
    for (int i = 0; i < createdCount; i++) {
        const Object& c = created[i];
        if (c.program) {
            programs += realIsProgram(c.name) != 0 ? 1 : 0;
        } else {
            shaders += realIsShader(c.name) != 0 ? 1 : 0;
        }
    }
    dprintf(LogFd(), "alive shaders %d programs %d\n", shaders, programs);
}

void NoteCreated(bool program, GLuint name)
{
    if (LogFd() < 0 || name == 0) {
        return;
    }
    if (realIsShader == nullptr || realIsProgram == nullptr) {
        Fail("glIsShader or glIsProgram is missing");
    }
    dprintf(LogFd(), "created %s %u\n", program ? "program" : "shader", name);
    changedSinceSwap = true;
    // Shaders and programs share one set of names, which GL hands out again.
    for (int i = 0; i < createdCount; i++) {
        if (created[i].name == name) {
            created[i].program = program;
            return;
        }
    }
    if (createdCount == kMaxCreated) {
        Fail("too many objects created");
    }
    created[createdCount++] = Object{program, name};
}

void NoteDeleted(bool program, GLuint name)
{
    if (LogFd() < 0) {
        return;
    }
    if (pendingCount == kMaxPending) {
        AskAboutPending();
    }
    pending[pendingCount++] = Object{program, name};
    changedSinceSwap = true;
}

GLuint CreateShader(GLenum type)
{
    AskAboutPending();
    const GLuint shader = realCreateShader(type);
    NoteCreated(false, shader);
    return shader;
}

GLuint CreateProgram()
{
    AskAboutPending();
    const GLuint program = realCreateProgram();
    NoteCreated(true, program);
    return program;
}

void DeleteShader(GLuint shader)
{
    realDeleteShader(shader);
    NoteDeleted(false, shader);
}

void DeleteProgram(GLuint program)
{
    realDeleteProgram(program);
    NoteDeleted(true, program);
}

// The wrapper to hand out for `name`, keeping the real entry point; the
// real one itself for every other name.
ProcAddress Wrapped(GetProcAddressFunction real, const unsigned char* name)
{
    const ProcAddress address = real(name);
    const char* text = reinterpret_cast<const char*>(name);
    if (address == nullptr) {
        return address;
    }
    if (strcmp(text, "glCreateShader") == 0) {
        realCreateShader = reinterpret_cast<CreateShaderFunction>(address);
        return reinterpret_cast<ProcAddress>(CreateShader);
    }
    if (strcmp(text, "glCreateProgram") == 0) {
        realCreateProgram = reinterpret_cast<CreateProgramFunction>(address);
        return reinterpret_cast<ProcAddress>(CreateProgram);
    }
    if (strcmp(text, "glDeleteShader") == 0) {
        realDeleteShader = reinterpret_cast<DeleteFunction>(address);
        return reinterpret_cast<ProcAddress>(DeleteShader);
    }
    if (strcmp(text, "glDeleteProgram") == 0) {
        realDeleteProgram = reinterpret_cast<DeleteFunction>(address);
        return reinterpret_cast<ProcAddress>(DeleteProgram);
    }
    if (strcmp(text, "glIsShader") == 0) {
        realIsShader = reinterpret_cast<IsFunction>(address);
    } else if (strcmp(text, "glIsProgram") == 0) {
        realIsProgram = reinterpret_cast<IsFunction>(address);
    }
    return address;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ProcAddress glXGetProcAddressARB(
    const unsigned char* name)
{
    static const GetProcAddressFunction real = RealGetProcAddress("glXGetProcAddressARB");
    return Wrapped(real, name);
}

extern "C" __attribute__((visibility("default"))) ProcAddress glXGetProcAddress(
    const unsigned char* name)
{
    static const GetProcAddressFunction real = RealGetProcAddress("glXGetProcAddress");
    return Wrapped(real, name);
}

extern "C" __attribute__((visibility("default"))) void glfwSwapBuffers(GLFWwindow* window)
{
    static const auto real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    if (real == nullptr) {
        Fail("the real glfwSwapBuffers was not found");
    }
    real(window);
    AskAboutPending();
    if (changedSinceSwap && LogFd() >= 0) {
        changedSinceSwap = false;
        CountAlive();
    }
}
