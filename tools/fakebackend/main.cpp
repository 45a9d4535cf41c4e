// The local fake back end for the demo: serves the REST API on a loopback port,
// the assistant service on another, and prints one line per request.
#include "FakeAssistant.h"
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
    const char *assistantPortSetting = std::getenv("ULVO_ASSISTANT_PORT");
    int assistantPort = assistantPortSetting && *assistantPortSetting ? std::atoi(assistantPortSetting) : 4101;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--host") == 0 && i + 1 < argc)
            host = argv[++i];
        else if (std::strcmp(argv[i], "--assistant-port") == 0 && i + 1 < argc)
            assistantPort = std::atoi(argv[++i]);
    }
    FakeBackend backend;
    backend.setLogging(true);
    const int bound = backend.start(host, port);
    if (bound < 0) {
        std::cerr << "ulvo-fake-backend: cannot listen on " << host << ':' << port << std::endl;
        return 1;
    }
    std::cout << "ulvo-fake-backend listening on http://" << host << ':' << bound << "/api/" << std::endl;
    FakeAssistant assistant;
    assistant.setLogging(true);
    const int assistantBound = assistant.start(host, assistantPort);
    if (assistantBound < 0) {
        std::cerr << "ulvo-fake-backend: cannot listen on " << host << ':' << assistantPort << " (assistant)"
                  << std::endl;
        return 1;
    }
    std::cout << "ulvo-fake-backend assistant on http://" << host << ':' << assistantBound << '/' << std::endl;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        pause();
    assistant.stop();
    backend.stop();
    return 0;
}
