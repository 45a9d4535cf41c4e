// Starts a program and reports how long it took until its first top-level
// window was mapped on the X server, and its resident memory a moment later.
//
//   startup_probe SETTLE_MS PROGRAM [ARGS...]
//
// Prints one line: "<ms to window> <CPU ms to window> <VmRSS kB> <VmHWM kB>",
// then ends the program (SIGTERM) and waits for it. The CPU time (all of the
// program's threads, on a processor until the window was mapped) changes
// little with the machine's load, where the time to the window does. It is
// the program's task clock with every thread it started, those that have
// ended included (a perf counter that the threads inherit); where the
// machine refuses such a counter (kernel.perf_event_paranoid), the sum over
// the threads still running, which misses any that have ended: the probe
// then says so on its error output. Exits 1 when no window appeared within
// 30 seconds.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <linux/perf_event.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
long pidOfWindow(Display *display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

long statusValue(pid_t pid, const char *key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// A counter of the processor time of the process and of every thread it
// starts, from its exec on; -1 where the machine does not allow it.
int openTaskClock(pid_t pid)
{
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_SOFTWARE;
    attr.config = PERF_COUNT_SW_TASK_CLOCK;
    attr.disabled = 1;
    attr.enable_on_exec = 1;
    attr.inherit = 1;
    return int(syscall(SYS_perf_event_open, &attr, pid, -1, -1, 0));
}

// Milliseconds the process's threads still running have spent on a
// processor so far.
double cpuMs(pid_t pid)
{
    long long ns = 0;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0; // windows may go while we look at them
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The child waits until its counter is open, so that it counts from exec.
    int go[2];
    if (pipe(go) != 0)
        return 2;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        char ready = 0;
        if (read(go[0], &ready, 1) != 1)
            _exit(127);
        close(go[0]);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    close(go[0]);
    const int taskClock = openTaskClock(child);
    if (taskClock < 0)
        std::fprintf(stderr, "no task clock counter (%s): the CPU time misses threads that have ended\n",
                     std::strerror(errno));
    if (write(go[1], "g", 1) != 1)
        return 2;
    close(go[1]);

    double elapsedMs = -1;
    double elapsedCpuMs = -1;
    const auto deadline = start + std::chrono::seconds(30);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (elapsedMs < 0 && std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                pidOfWindow(display, event.xmap.window) == child) {
                elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                .count();
                unsigned long long ns = 0;
                if (taskClock >= 0 && read(taskClock, &ns, sizeof ns) == sizeof ns)
                    elapsedCpuMs = ns / 1e6;
                else
                    elapsedCpuMs = cpuMs(child);
                break;
            }
        }
        if (elapsedMs < 0)
            poll(&fd, 1, 20);
        int status = 0;
        if (elapsedMs < 0 && waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before it showed a window\n");
            return 1;
        }
    }
    if (elapsedMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        std::printf("%.1f %.1f %ld %ld\n", elapsedMs, elapsedCpuMs, statusValue(child, "VmRSS"),
                    statusValue(child, "VmHWM"));
    } else {
        std::fprintf(stderr, "no window within 30 s\n");
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return elapsedMs >= 0 ? 0 : 1;
}
