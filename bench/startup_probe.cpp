// Starts a program and reports how long it took until its first top-level
// window was mapped on the X server, and its resident memory a moment later.
//
//   startup_probe SETTLE_MS PROGRAM [ARGS...]
//
// Prints one line: "<ms to window> <CPU ms to window> <VmRSS kB> <VmHWM kB>",
// then ends the program (SIGTERM) and waits for it. The CPU time (all of the
// program's threads, on a processor until the window was mapped) changes
// little with the machine's load, where the time to the window does. Exits 1 when no window appeared within
// 30 seconds.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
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

// Nanoseconds the process's threads have spent on a processor so far.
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

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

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
