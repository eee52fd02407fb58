// Process, window, key and screenshot plumbing for end-to-end tests.
#include "tests/e2e/DemoProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "tests/support/TestFiles.h"

// Runs the demo as a child process and drives it from outside through helper programs. Start and
// StartWithStdoutPipe share StartInto, which forks, redirects the three standard streams and
// executes the binary; WaitForWindow then stores the window id that the key, pointer, resize and
// screenshot calls need, so they return false until it has succeeded. RunTool carries every
// xdotool and ImageMagick call and captures its output for the parsers. IsRunning collects the
// exit status, and the waiting loops poll it so that a demo that ended early does not cost the
// whole time-out.
extern char** environ;

namespace {

// The pointers refer to the strings inside `argv`, so that vector must stay alive and unchanged
// until exec. The closing null is how exec finds the end of the list.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> ptrs;
    ptrs.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        ptrs.push_back(const_cast<char*>(arg.c_str()));
    }
    ptrs.push_back(nullptr);
    return ptrs;
}

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Parses a binary PPM (P6, maxval 255).
bool ParsePpm(const std::string& data, RgbImage& image)
{
    std::istringstream in(data);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    // A failed extraction leaves 0 in its number or in `maxval`, so a short or garbled header is
    // rejected here, before any size is computed from it.
    if (magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) {
        return false;
    }
    in.get();  // the single white-space byte after the header
    // Casting the width first makes the whole product std::size_t instead of int: 800 by 600 gives
    // 1440000 bytes.
    const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 3;
    image.pixels.resize(size);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(size));
    // A picture cut short yields fewer bytes than the header promised and is refused; bytes after
    // the last pixel are ignored.
    return static_cast<std::size_t>(in.gcount()) == size;
}

}  // namespace

bool ReadPictureFile(const std::string& path, RgbImage& image)
{
    std::string ppm;
    return RunTool({"convert", path, "-depth", "8", "ppm:-"}, &ppm) == 0 && ParsePpm(ppm, image);
}

// Forks and executes `argv` with the PATH search of execvp, then blocks until the program ends;
// there is no time-out. A program that cannot be executed comes back as 127 from the child, while
// -1 stands for a failed pipe, fork or wait and for death by a signal. Standard error stays the
// caller's, so a tool's complaints appear among the test's own output.
int RunTool(const std::vector<std::string>& argv, std::string* output)
{
    int pipeFds[2] = {-1, -1};
    if (output != nullptr && pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(output != nullptr ? pipeFds[1] : devNull, STDOUT_FILENO);
        if (output != nullptr) {
            close(pipeFds[0]);
        }
        std::vector<char*> ptrs = ArgvPointers(argv);
        execvp(ptrs[0], ptrs.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or be flushed a second time.
        _exit(127);
    }
    if (output != nullptr) {
        // The parent has to give up its copy of the write end, or the read loop below would never
        // see end of file.
        close(pipeFds[1]);
        output->clear();
        char buffer[65536];
        ssize_t got;
        // The pipe is emptied before waitpid: a screenshot is larger than a pipe holds, so a child
        // still writing would block while the parent waited for it to end.
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            output->append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DemoProcess::~DemoProcess()
{
    // IsRunning also reaps a demo that has already ended, so the kill reaches only a child that is
    // still ours, and no zombie is left behind.
    if (pid > 0 && IsRunning()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (stdoutPipe >= 0) {
        close(stdoutPipe);
    }
    if (!outPath.empty()) {
        unlink(outPath.c_str());
        unlink(errPath.c_str());
    }
    if (!swapCountPath.empty()) {
        unlink(swapCountPath.c_str());
    }
}

std::string DemoProcess::BinaryPath()
{
    const char* path = std::getenv("GLINTARA_BINARY");
    return path != nullptr ? path : GLINTARA_DEFAULT_BINARY;
}

bool DemoProcess::Start(const std::string& workDir, const std::vector<std::string>& env,
                        const std::vector<std::string>& args)
{
    return StartInto(workDir, env, args, false);
}

bool DemoProcess::StartWithStdoutPipe(const std::string& workDir)
{
    return StartInto(workDir, {}, {}, true);
}

bool DemoProcess::StartInto(const std::string& workDir, const std::vector<std::string>& env,
                            const std::vector<std::string>& args, bool pipeOut)
{
    // Writable arrays, because mkstemp replaces the XXXXXX in place with the name it chose.
    char outTemplate[] = "/tmp/glintara-out-XXXXXX";
    char errTemplate[] = "/tmp/glintara-err-XXXXXX";
    int outFd = mkstemp(outTemplate);
    const int errFd = mkstemp(errTemplate);
    if (outFd < 0 || errFd < 0) {
        return false;
    }
    outPath = outTemplate;
    errPath = errTemplate;
    if (pipeOut) {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) {
            return false;
        }
        close(outFd);
        // From here the pipe's write end stands in for the output file, so the child's redirection
        // and the parent's close below serve both cases. The file itself stays, empty, until the
        // destructor removes it.
        outFd = fds[1];
        stdoutPipe = fds[0];
        // Close-on-exec keeps the read end out of the demo and of tools run later; with a stray
        // copy open, the pipe would still count as having a reader after the test closed its own.
        fcntl(stdoutPipe, F_SETFD, FD_CLOEXEC);
    }
    const std::string binary = BinaryPath();
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), args.begin(), args.end());

    pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // Runs in the child, so the test's own environment is unchanged. "A=b=c" splits at the
        // first '=' into A and "b=c"; an entry without any '=' removes the name just as "A=" does.
        for (const std::string& entry : env) {
            const std::size_t eq = entry.find('=');
            const std::string name = entry.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : entry.substr(eq + 1);
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
#ifdef GLINTARA_SANITIZED_DEMO
        // glfwTerminate unloads the GL library and Mesa's driver with it;
        // what the driver keeps until exit then shows as leaks from
        // modules LeakSanitizer can no longer name, so no suppression by
        // library can match them. The demo's own code is leak-checked in
        // process by the GL tests and under valgrind by scripts/memcheck;
        // here AddressSanitizer and UBSan still stop on any error.
        const char* asanOptions = std::getenv("ASAN_OPTIONS");
        // Appended to what the loop above may have set, so the entry from SwapCountEnvironment
        // survives: "verify_asan_link_order=0" becomes "verify_asan_link_order=0:detect_leaks=0".
        setenv("ASAN_OPTIONS",
               (std::string(asanOptions != nullptr ? asanOptions : "") + ":detect_leaks=0").c_str(),
               1);
#endif
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        // Comes before execv, so a relative binary path is looked up from `workDir`.
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> ptrs = ArgvPointers(argv);
        execv(binary.c_str(), ptrs.data());
        _exit(127);
    }
    // The parent drops its copy of the write end, so that ReadPipedStdout meets end of file once
    // the demo's side is closed.
    close(outFd);
    close(errFd);
    // True means only that the fork worked. A bad folder or binary shows later, as exit status 126
    // or 127.
    return true;
}

// Creates the count file and remembers its path for Swaps and the destructor, so it has to be
// called on the same object that is then started with these entries.
std::vector<std::string> DemoProcess::SwapCountEnvironment()
{
    char countTemplate[] = "/tmp/glintara-swaps-XXXXXX";
    const int fd = mkstemp(countTemplate);
    if (fd >= 0) {
        close(fd);
        swapCountPath = countTemplate;
    }
    // The shim is no sanitized library: the sanitizer build's demo must not
    // insist that its runtime comes first.
    return {"LD_PRELOAD=" GLINTARA_SWAP_COUNT_SHIM, "GLINTARA_SWAP_COUNT_FILE=" + swapCountPath,
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

long DemoProcess::Swaps() const
{
    const std::string text = swapCountPath.empty() ? "" : ReadWholeFile(swapCountPath);
    return text.empty() ? -1 : std::atol(text.c_str());
}

bool DemoProcess::WaitForSwaps(long frames, double timeoutSeconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Swaps() < frames) {
        if (std::chrono::steady_clock::now() >= deadline || !IsRunning()) {
            // Reads the count once more, since the demo may have swapped its last frames between
            // the loop's test and its end.
            return Swaps() >= frames;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string DemoProcess::WaitForWindow(double timeoutSeconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline && IsRunning()) {
        std::string found;
        RunTool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid), "--name",
                 "^Glintara$"},
                &found);
        found = TrimLineEnd(found);
        // xdotool prints one id a line, so a line break left after trimming means several windows
        // matched; the search is then repeated until exactly one is left.
        if (!found.empty() && found.find('\n') == std::string::npos) {
            windowId = found;
            return windowId;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

bool DemoProcess::SendKeys(const std::vector<std::string>& keys, int delayMs)
{
    if (windowId.empty()) {
        return false;
    }
    if (RunTool({"xdotool", "windowfocus", "--sync", windowId}) != 0) {
        return false;
    }
    std::vector<std::string> argv = {"xdotool", "key", "--delay", std::to_string(delayMs)};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return RunTool(argv) == 0;
}

bool DemoProcess::SendPointer(const std::vector<std::string>& commands)
{
    if (windowId.empty()) {
        return false;
    }
    if (RunTool({"xdotool", "windowfocus", "--sync", windowId}) != 0) {
        return false;
    }
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), commands.begin(), commands.end());
    return RunTool(argv) == 0;
}

bool DemoProcess::Click(int x, int y, const std::vector<std::string>& modifiers)
{
    if (windowId.empty() || RunTool({"xdotool", "windowfocus", "--sync", windowId}) != 0) {
        return false;
    }
    // Everything goes into a single xdotool chain, in the order move, keys down, pause, click,
    // keys up, so the modifiers are held for the whole click.
    std::vector<std::string> argv = {"xdotool", "mousemove",       "--window",
                                     windowId,  std::to_string(x), std::to_string(y)};
    for (const std::string& key : modifiers) {
        argv.insert(argv.end(), {"keydown", key});
    }
    // A pause between the move and the press, so that the demo has seen
    // the pointer arrive before the button goes down.
    argv.insert(argv.end(), {"sleep", "0.3", "click", "1"});
    for (const std::string& key : modifiers) {
        argv.insert(argv.end(), {"keyup", key});
    }
    return RunTool(argv) == 0;
}

bool DemoProcess::Screenshot(RgbImage& image)
{
    if (windowId.empty()) {
        return false;
    }
    std::string ppm;
    if (RunTool({"import", "-window", windowId, "-depth", "8", "ppm:-"}, &ppm) != 0) {
        return false;
    }
    return ParsePpm(ppm, image);
}

bool DemoProcess::WaitForPicture(RgbImage& image,
                                 const std::function<bool(const RgbImage&)>& wanted,
                                 double timeoutSeconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // The picture is tried before the deadline is looked at, so even a time-out of zero gets
        // one attempt.
        if (Screenshot(image) && wanted(image)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || !IsRunning()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool DemoProcess::ResizeWindow(int width, int height)
{
    return !windowId.empty() && RunTool({"xdotool", "windowsize", "--sync", windowId,
                                         std::to_string(width), std::to_string(height)}) == 0;
}

void DemoProcess::Settle(double seconds) const
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls without blocking and reaps the child when it has ended. A child can be reaped only once,
// so the status is kept in `exitStatus`, and later calls stop at the first test instead of waiting
// on a process id the system may have given away.
bool DemoProcess::IsRunning()
{
    if (pid <= 0 || exitStatus != -1) {
        return false;
    }
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
        // An exit with 3 is stored as 3 and death by SIGKILL (9) as 1009, so neither can be
        // mistaken for the -1 that means no status yet.
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        return false;
    }
    return done == 0;
}

int DemoProcess::WaitForExit(double timeoutSeconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exitStatus = -1;
            // Clearing the id after the reap keeps IsRunning and the destructor from touching it
            // again.
            pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitStatus;
}

std::string DemoProcess::ReadPipedStdout(const std::function<bool(const std::string&)>& enough,
                                         double timeoutSeconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // `enough` is asked before each read, so text kept from an earlier call can satisfy it without
    // waiting.
    while (stdoutPipe >= 0 && !enough(piped)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{stdoutPipe, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            // A time-out or an interrupted poll goes back to the loop's head, where the remaining
            // time decides whether to go on.
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(stdoutPipe, buffer, sizeof buffer);
        if (got <= 0) {
            close(stdoutPipe);
            // End of file or a read error retires the pipe; later calls return the collected text
            // at once.
            stdoutPipe = -1;
            break;
        }
        piped.append(buffer, static_cast<std::size_t>(got));
    }
    return piped;
}

std::string DemoProcess::Stdout() const
{
    // A pipe that closed without delivering anything falls through to the output file, which is
    // empty in that mode, so the answer is the same.
    if (stdoutPipe >= 0 || !piped.empty()) {
        return piped;
    }
    return ReadWholeFile(outPath);
}
std::string DemoProcess::Stderr() const
{
    return ReadWholeFile(errPath);
}
