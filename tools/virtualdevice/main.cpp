// ulvo-virtual-device: a stand-in for the Ulvo monitor on a pseudo-terminal.
//
//   ulvo-virtual-device [--link PATH] [--rate FRAMES_PER_SECOND] [--hr N] [--spo2 N]
//                       [--drift] [--chunk MAX_BYTES] [--back-to-back] [--invalid-every N]
//                       [--drop-every N] [--unplug-after SECONDS --unplug-for SECONDS]
//                       [--count N] [--seed N] [--vid N] [--pid N]
//
// Opens a pseudo-terminal in raw mode, prints its path (and the matching
// ULVO_VIRTUAL_PORTS entry) and writes frames: each frame at once and then
// nothing until the next (pauses between frames), or with --back-to-back each
// frame's bytes spread over its period, so that one frame follows the other
// with no pause, as on a slow line. --link keeps a symbolic link
// to the current pseudo-terminal, so that the path stays the same across an
// unplug. SIGUSR1 unplugs or plugs the device back in; SIGINT/SIGTERM end it.

#include "FrameBuilder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_quit = 0;
volatile std::sig_atomic_t g_toggle = 0;

struct Options
{
    std::string link;
    double rate = 1.0;
    int heartRate = 72;
    int spo2 = 97;
    bool drift = false;
    std::size_t chunk = 0; // 0: a frame in one write
    bool backToBack = false;
    int invalidEvery = 0;
    int dropEvery = 0;
    double unplugAfter = 0;
    double unplugFor = 0;
    long count = -1;
    unsigned seed = 0;
    int vid = 1155;
    int pid = 22336;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: ulvo-virtual-device [--link PATH] [--rate HZ] [--hr N] [--spo2 N] [--drift]\n"
                 "       [--chunk MAX_BYTES] [--back-to-back] [--invalid-every N] [--drop-every N]\n"
                 "       [--unplug-after S --unplug-for S] [--count N] [--seed N] [--vid N] [--pid N]\n");
}

bool parse(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
        if (arg == "--drift")
            options.drift = true;
        else if (arg == "--back-to-back")
            options.backToBack = true;
        else if (arg == "--help" || arg == "-h")
            return false;
        else if (!(v = value()))
            return false;
        else if (arg == "--link")
            options.link = v;
        else if (arg == "--rate")
            options.rate = std::max(0.01, std::atof(v));
        else if (arg == "--hr")
            options.heartRate = std::atoi(v);
        else if (arg == "--spo2")
            options.spo2 = std::atoi(v);
        else if (arg == "--chunk")
            options.chunk = std::size_t(std::max(0, std::atoi(v)));
        else if (arg == "--invalid-every")
            options.invalidEvery = std::atoi(v);
        else if (arg == "--drop-every")
            options.dropEvery = std::atoi(v);
        else if (arg == "--unplug-after")
            options.unplugAfter = std::atof(v);
        else if (arg == "--unplug-for")
            options.unplugFor = std::atof(v);
        else if (arg == "--count")
            options.count = std::atol(v);
        else if (arg == "--seed")
            options.seed = unsigned(std::strtoul(v, nullptr, 10));
        else if (arg == "--vid")
            options.vid = std::atoi(v);
        else if (arg == "--pid")
            options.pid = std::atoi(v);
        else
            return false;
    }
    return true;
}

// Opens a pseudo-terminal in raw mode; returns the master or -1.
int openTerminal(const Options &options)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("posix_openpt");
        return -1;
    }
    termios settings{};
    if (tcgetattr(master, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(master, TCSANOW, &settings);
    }
    // Bytes that nobody reads are dropped, as on an unconnected line.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    const char *path = ptsname(master);
    if (!options.link.empty()) {
        ::unlink(options.link.c_str());
        if (::symlink(path, options.link.c_str()) != 0)
            std::perror("symlink");
    }
    const std::string named = options.link.empty() ? path : options.link;
    std::printf("%s\nULVO_VIRTUAL_PORTS=%s:%d:%d\n", path, named.c_str(), options.vid, options.pid);
    std::fflush(stdout);
    return master;
}

void closeTerminal(int &master, const Options &options)
{
    if (master >= 0)
        ::close(master);
    master = -1;
    if (!options.link.empty())
        ::unlink(options.link.c_str());
}

void writeAll(int master, const std::uint8_t *data, std::size_t size)
{
    while (size > 0 && master >= 0) {
        const ssize_t written = ::write(master, data, size);
        if (written <= 0)
            return; // nobody reads, or the buffer is full: the bytes are lost
        data += written;
        size -= std::size_t(written);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    std::signal(SIGINT, [](int) { g_quit = 1; });
    std::signal(SIGTERM, [](int) { g_quit = 1; });
    std::signal(SIGUSR1, [](int) { g_toggle = 1; });
    std::signal(SIGPIPE, SIG_IGN);

    const unsigned seed = options.seed ? options.seed : unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    FrameBuilder builder(seed);
    int master = openTerminal(options);
    if (master < 0)
        return 1;

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.rate));
    auto nextFrame = Clock::now();
    auto pluggedAt = Clock::now();
    auto unpluggedAt = Clock::now();
    bool plugged = true;
    double heartRate = options.heartRate;
    double spo2 = options.spo2;
    long sent = 0;

    while (!g_quit && (options.count < 0 || sent < options.count)) {
        const auto now = Clock::now();
        const bool timedUnplug = options.unplugAfter > 0 && options.unplugFor > 0;
        if (g_toggle || (timedUnplug && plugged && now - pluggedAt >= std::chrono::duration<double>(options.unplugAfter))
            || (timedUnplug && !plugged && now - unpluggedAt >= std::chrono::duration<double>(options.unplugFor))) {
            g_toggle = 0;
            if (plugged) {
                closeTerminal(master, options);
                std::printf("unplugged\n");
                std::fflush(stdout);
                unpluggedAt = now;
            } else {
                master = openTerminal(options);
                if (master < 0)
                    return 1;
                pluggedAt = now;
            }
            plugged = !plugged;
        }
        if (now < nextFrame) {
            std::this_thread::sleep_for(std::min<Clock::duration>(nextFrame - now, std::chrono::milliseconds(50)));
            continue;
        }
        nextFrame += period;
        if (!plugged)
            continue;

        if (options.drift) {
            std::normal_distribution<double> step(0.0, 1.0);
            heartRate = std::clamp(heartRate + step(builder.random()), 45.0, 150.0);
            spo2 = std::clamp(spo2 + 0.3 * step(builder.random()), 88.0, 100.0);
        }
        ++sent;
        const bool invalid = options.invalidEvery > 0 && sent % options.invalidEvery == 0;
        const FrameBuilder::Frame frame = builder.next(invalid ? 200 : int(std::lround(heartRate)),
                                                      invalid ? 60 : int(std::lround(spo2)));
        std::vector<std::uint8_t> bytes = frame.bytes();
        if (options.dropEvery > 0 && sent % options.dropEvery == 0)
            bytes.erase(bytes.begin() + std::ptrdiff_t(builder.random()() % bytes.size()));
        if (options.backToBack) {
            // Pieces every 10 ms until the next frame is due: never a pause.
            const auto pieces = std::max<std::size_t>(1, std::size_t(period / std::chrono::milliseconds(10)));
            const std::size_t size = (bytes.size() + pieces - 1) / pieces;
            for (std::size_t offset = 0; offset < bytes.size() && !g_quit; offset += size) {
                writeAll(master, bytes.data() + offset, std::min(size, bytes.size() - offset));
                if (offset + size < bytes.size())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            continue;
        }
        if (options.chunk == 0) {
            writeAll(master, bytes.data(), bytes.size());
            continue;
        }
        for (std::size_t offset = 0; offset < bytes.size();) {
            const std::size_t size = std::min(bytes.size() - offset, 1 + builder.random()() % options.chunk);
            writeAll(master, bytes.data() + offset, size);
            offset += size;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    closeTerminal(master, options);
    return 0;
}
