// The local fake back end for the demo: serves the REST API on a loopback port
// and prints one line per request.
#include "FakeBackend.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char **argv)
{
    std::string host = "127.0.0.1";
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--host") == 0 && i + 1 < argc)
            host = argv[++i];
    }
    FakeBackend backend;
    backend.setLogging(true);
    const int bound = backend.start(host, port);
    if (bound < 0) {
        std::cerr << "ulvo-fake-backend: cannot listen on " << host << ':' << port << std::endl;
        return 1;
    }
    std::cout << "ulvo-fake-backend listening on http://" << host << ':' << bound << "/api/" << std::endl;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        pause();
    backend.stop();
    return 0;
}
