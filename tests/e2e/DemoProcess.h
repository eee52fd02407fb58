// Drives the real demo binary for end-to-end tests: starts it in a folder
// of the test's choosing, finds its window on the X display, sends real key
// events with xdotool, takes screenshots with ImageMagick, and collects its
// exit status and both output streams.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows top to bottom, 3 bytes a pixel

    const unsigned char* At(int x, int y) const { return &pixels[3 * (y * width + x)]; }
};

// Reads a picture file of any format ImageMagick knows (a PNG the demo
// saved); false when it cannot be read.
bool ReadPictureFile(const std::string& path, RgbImage& image);

// Runs a program (no shell) and returns its exit status, -1 if it could not
// be run; its standard output goes to `output` when that is not null.
int RunTool(const std::vector<std::string>& argv, std::string* output = nullptr);

class DemoProcess {
public:
    DemoProcess() = default;
    ~DemoProcess();
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    // The binary built beside the tests, or the one GLINTARA_BINARY names.
    static std::string BinaryPath();

    // Starts the demo with `workDir` as working directory and `args` as its
    // arguments; `env` entries of the form NAME=VALUE are added to (or
    // replace) the environment, and an entry NAME= with no value removes NAME.
    bool Start(const std::string& workDir, const std::vector<std::string>& env = {},
               const std::vector<std::string>& args = {});
    // As Start, with standard output a pipe that only ReadPipedStdout
    // empties, as `| tee` would: what stdio holds back shows there.
    bool StartWithStdoutPipe(const std::string& workDir);
    // Reads the pipe until `enough` accepts all that was read so far, the
    // demo closes its end, or the time-out passes; returns all read so far
    // (Stdout() too returns it).
    std::string ReadPipedStdout(const std::function<bool(const std::string&)>& enough,
                                double timeoutSeconds = 30.0);

    // Environment entries for Start that preload swap_count_shim, so that
    // Swaps() can count the frames shown.
    std::vector<std::string> SwapCountEnvironment();
    // Frames swapped so far (the frame loop swaps once a frame); -1 before
    // the first or without SwapCountEnvironment.
    long Swaps() const;
    // Waits until at least `frames` frames have been swapped; false when the
    // demo ends or the time-out passes first.
    bool WaitForSwaps(long frames, double timeoutSeconds = 60.0);

    // The demo's visible window, as an X window id, once it is mapped.
    std::string WaitForWindow(double timeoutSeconds = 60.0);
    // Focuses the window and types the xdotool key names in order.
    bool SendKeys(const std::vector<std::string>& keys, int delayMs = 40);
    // Focuses the window and runs one chain of xdotool pointer commands,
    // e.g. {"mousemove", "400", "300", "mousedown", "1"}; positions are the
    // screen's, which are the window's (it opens at the top left).
    bool SendPointer(const std::vector<std::string>& commands);
    // A click of the left button at (x, y) of the window, with the xdotool
    // key names in `modifiers` held down.
    bool Click(int x, int y, const std::vector<std::string>& modifiers = {});
    bool Screenshot(RgbImage& image);
    // Takes screenshots until one shows what `wanted` looks for, or the
    // time-out passes; `image` holds the last one taken either way. A slow
    // machine makes the wait longer, never the test fail.
    bool WaitForPicture(RgbImage& image, const std::function<bool(const RgbImage&)>& wanted,
                        double timeoutSeconds = 30.0);
    bool ResizeWindow(int width, int height);
    // Waits until the frame loop has surely drawn a few frames.
    void Settle(double seconds = 0.5) const;

    // Exit status (0 to 255), 1000 + signal when killed by a signal, or -1
    // when the process had to be killed after the time-out.
    int WaitForExit(double timeoutSeconds = 30.0);
    bool IsRunning();

    std::string Stdout() const;
    std::string Stderr() const;
    const std::string& WindowId() const { return windowId; }
    // The demo's process id while it runs (and until it is waited for).
    pid_t Pid() const { return pid; }

private:
    bool StartInto(const std::string& workDir, const std::vector<std::string>& env,
                   const std::vector<std::string>& args, bool pipeOut);

    pid_t pid = -1;
    int stdoutPipe = -1;
    std::string piped;
    std::string outPath;
    std::string errPath;
    std::string swapCountPath;
    std::string windowId;
    int exitStatus = -1;
};

// Convenience for tests that only need the streams and the status.
struct DemoResult {
    int status = -1;
    std::string out;
    std::string err;
};
