// startup_bench: times whole processes, which Google Benchmark cannot.
//
//   startup_bench startup DEMO MINIMAL SHIM WORKDIR RUNS
//     Wall time from just before fork to the first swapped frame, for the
//     demo and for the minimal window program, RUNS times each, taking
//     turns so that both see the same machine load.
//   startup_bench idle PROGRAM SHIM WORKDIR SECONDS [ARG...]
//     CPU time (user + system, all threads, from /proc/PID/stat) that a
//     running program (the demo, or idle_loop_window beside it), started
//     with the ARGs, uses per second of wall time, over SECONDS, from one
//     second after its first frame on.
//
// The first frame is seen through first_swap_shim (LD_PRELOAD), which
// stamps the time of the first glfwSwapBuffers on a pipe. Results go to
// standard output as one JSON object.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstFrameTimeoutMs = 60000;

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Child {
    pid_t pid = -1;
    int stampFd = -1;
    long long startNs = 0;
};

// Starts `program` with `args` in `workDir`, its output discarded and the
// shim preloaded; the shim's stamp arrives on child.stampFd.
bool StartWithShim(const std::string& program, const std::vector<std::string>& args,
                   const std::string& shim, const std::string& workDir, bool exitAfterFirstSwap,
                   Child& child)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        perror("pipe");
        return false;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    child.startNs = MonotonicNs();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        setenv("LD_PRELOAD", shim.c_str(), 1);
        setenv("GLINTARA_FIRST_SWAP_FD", std::to_string(fds[1]).c_str(), 1);
        setenv("GLINTARA_FIRST_SWAP_EXIT", exitAfterFirstSwap ? "1" : "0", 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    child.pid = pid;
    child.stampFd = fds[0];
    return true;
}

// The first-swap time stamp, or -1 when none came in time.
long long ReadFirstSwapNs(Child& child)
{
    std::string text;
    pollfd waitFor{child.stampFd, POLLIN, 0};
    while (poll(&waitFor, 1, kFirstFrameTimeoutMs) > 0) {
        char buffer[64];
        const ssize_t got = read(child.stampFd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.find('\n') != std::string::npos) {
            break;
        }
    }
    close(child.stampFd);
    child.stampFd = -1;
    return text.find('\n') == std::string::npos ? -1 : std::atoll(text.c_str());
}

int Reap(Child& child, bool terminate)
{
    if (terminate) {
        kill(child.pid, SIGTERM);
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.pid = -1;
    return status;
}

// Milliseconds from fork to first swap, or a negative value on failure.
double TimeOneStartup(const std::string& program, const std::string& shim,
                      const std::string& workDir)
{
    Child child;
    if (!StartWithShim(program, {}, shim, workDir, true, child)) {
        return -1.0;
    }
    const long long swapNs = ReadFirstSwapNs(child);
    Reap(child, swapNs < 0);
    return swapNs < 0 ? -1.0 : static_cast<double>(swapNs - child.startNs) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::string JsonList(const std::vector<double>& values)
{
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < values.size(); i++) {
        out << (i == 0 ? "" : ", ") << values[i];
    }
    out << "]";
    return out.str();
}

int RunStartup(const std::string& demo, const std::string& minimal, const std::string& shim,
               const std::string& workDir, int runs)
{
    std::vector<double> demoMs;
    std::vector<double> minimalMs;
    // One untimed start of each fills the file caches for both.
    if (TimeOneStartup(demo, shim, workDir) < 0 || TimeOneStartup(minimal, shim, workDir) < 0) {
        fprintf(stderr, "startup_bench: a program showed no first frame\n");
        return 1;
    }
    for (int run = 0; run < runs; run++) {
        const double d = TimeOneStartup(demo, shim, workDir);
        const double m = TimeOneStartup(minimal, shim, workDir);
        if (d < 0 || m < 0) {
            fprintf(stderr, "startup_bench: a program showed no first frame\n");
            return 1;
        }
        demoMs.push_back(d);
        minimalMs.push_back(m);
    }
    const double demoMedian = Median(demoMs);
    const double minimalMedian = Median(minimalMs);
    printf(
        "{\"demo_ms\": %s, \"minimal_ms\": %s, \"demo_median_ms\": %.3f, "
        "\"minimal_median_ms\": %.3f, \"demo_min_ms\": %.3f, \"minimal_min_ms\": %.3f, "
        "\"ratio_of_medians\": %.4f}\n",
        JsonList(demoMs).c_str(), JsonList(minimalMs).c_str(), demoMedian, minimalMedian,
        *std::min_element(demoMs.begin(), demoMs.end()),
        *std::min_element(minimalMs.begin(), minimalMs.end()), demoMedian / minimalMedian);
    return 0;
}

// utime + stime of the whole process, in clock ticks; -1 if unreadable.
long long ProcessCpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1;
    }
    // The command name is in parentheses and may hold blanks: fields are
    // counted after its closing parenthesis, starting at field 3 (state).
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long utime = -1;
    long long stime = -1;
    for (int number = 3; fields >> field; number++) {
        if (number == 14) {
            utime = std::atoll(field.c_str());
        } else if (number == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

void SleepNs(long long ns)
{
    timespec wait{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

int RunIdle(const std::string& demo, const std::vector<std::string>& args, const std::string& shim,
            const std::string& workDir, double seconds)
{
    Child child;
    if (!StartWithShim(demo, args, shim, workDir, false, child)) {
        return 1;
    }
    if (ReadFirstSwapNs(child) < 0) {
        fprintf(stderr, "startup_bench: %s showed no first frame\n", demo.c_str());
        Reap(child, true);
        return 1;
    }
    SleepNs(1000000000LL);
    const long long ticksBefore = ProcessCpuTicks(child.pid);
    const long long wallBefore = MonotonicNs();
    SleepNs(static_cast<long long>(seconds * 1e9));
    const long long ticksAfter = ProcessCpuTicks(child.pid);
    const long long wallAfter = MonotonicNs();
    const int status = Reap(child, true);
    if (ticksBefore < 0 || ticksAfter < 0) {
        fprintf(stderr, "startup_bench: /proc stat of the demo unreadable (status %d)\n", status);
        return 1;
    }
    const double cpuSeconds =
        static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double wallSeconds = static_cast<double>(wallAfter - wallBefore) / 1e9;
    printf("{\"cpu_seconds\": %.3f, \"wall_seconds\": %.3f, \"cpu_per_wall_second\": %.4f}\n",
           cpuSeconds, wallSeconds, cpuSeconds / wallSeconds);
    return 0;
}

int Usage()
{
    fprintf(stderr,
            "usage: startup_bench startup DEMO MINIMAL SHIM WORKDIR RUNS\n"
            "       startup_bench idle PROGRAM SHIM WORKDIR SECONDS [ARG...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && strcmp(argv[1], "startup") == 0) {
        const int runs = atoi(argv[6]);
        return runs < 1 ? Usage() : RunStartup(argv[2], argv[3], argv[4], argv[5], runs);
    }
    if (argc >= 6 && strcmp(argv[1], "idle") == 0) {
        const double seconds = atof(argv[5]);
        const std::vector<std::string> args(argv + 6, argv + argc);
        return seconds <= 0 ? Usage() : RunIdle(argv[2], args, argv[3], argv[4], seconds);
    }
    return Usage();
}
