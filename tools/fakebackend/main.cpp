// The local fake back end for the demo: serves the REST API on a loopback port,
// the assistant service on another, and prints one line per request.
#include "FakeAssistant.h"
#include "FakeBackend.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
// Set by the handler and read by the wait loop; volatile sig_atomic_t is the type a signal handler
// may write.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void usage(std::FILE *out)
{
    std::fputs("usage: ulvo-fake-backend [--host ADDRESS] [--port N] [--assistant-port N] [--sessions FILE]\n"
               "\n"
               "Serves the REST API on ADDRESS:N (default 127.0.0.1:8080, path /api/) and the\n"
               "assistant service on ADDRESS:N (default $ULVO_ASSISTANT_PORT or 4101) until\n"
               "interrupted, printing one line per request. Fails when a port is in use.\n"
               "With --sessions, the sessions given out (tokens and refresh tokens) are kept\n"
               "in FILE and still hold when the back end is started again with it.\n",
               out);
}

bool parsePort(const char *text, int &port)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Rejects empty text, trailing characters such as "80x", negatives and values above 65535; 0
    // is accepted.
    if (end == text || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = int(value);
    return true;
}

// The reason a server could not listen, in the words a user acts on.
void cannotListen(const char *what, const std::string &host, int port, const std::string &reason,
                  const char *option)
{
    std::cerr << "ulvo-fake-backend: cannot listen on " << host << ':' << port << " (" << what << "): " << reason
              << ".\n";
    // The hint appears only when the reason text equals the system's text for EADDRINUSE.
    if (reason == std::strerror(EADDRINUSE))
        std::cerr << "Another program (perhaps another fake back end) uses port " << port << "; stop it, or choose "
                  << "another port with " << option << " N.\n";
    std::cerr.flush();
}
} // namespace

int main(int argc, char **argv)
{
    std::string host = "127.0.0.1";
    int port = 8080;
    int assistantPort = 4101;
    std::string sessionsFile;
    // The setting is read before the arguments, so --assistant-port overrides it; an empty setting
    // is ignored.
    const char *assistantPortSetting = std::getenv("ULVO_ASSISTANT_PORT");
    if (assistantPortSetting && *assistantPortSetting && !parsePort(assistantPortSetting, assistantPort)) {
        std::cerr << "ulvo-fake-backend: ULVO_ASSISTANT_PORT is not a port number: " << assistantPortSetting << '\n';
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        // Every option except the help flags takes a value; anything else ends the program with
        // exit code 2.
        const bool takesValue =
            arg == "--port" || arg == "--host" || arg == "--assistant-port" || arg == "--sessions";
        if (!takesValue) {
            std::cerr << "ulvo-fake-backend: unknown argument " << arg << '\n';
            usage(stderr);
            return 2;
        }
        if (i + 1 >= argc) {
            std::cerr << "ulvo-fake-backend: " << arg << " needs a value\n";
            usage(stderr);
            return 2;
        }
        const char *value = argv[++i];
        if (arg == "--host") {
            host = value;
        } else if (arg == "--sessions") {
            sessionsFile = value;
        } else if (!parsePort(value, arg == "--port" ? port : assistantPort)) {
            std::cerr << "ulvo-fake-backend: " << arg << " takes a port number (0 to 65535), not " << value << '\n';
            return 2;
        }
    }
    FakeBackend backend;
    backend.setLogging(true);
    std::string sessionsError;
    // Sessions are set up before either server starts listening.
    if (!sessionsFile.empty() && !backend.keepSessionsIn(sessionsFile, sessionsError)) {
        std::cerr << "ulvo-fake-backend: " << sessionsError << "; remove it to start without kept sessions\n";
        return 2;
    }
    // A negative result means start failed; otherwise the printed address uses the port that start
    // returned.
    const int bound = backend.start(host, port);
    if (bound < 0) {
        cannotListen("REST API", host, port, backend.startError(), "--port");
        return 1;
    }
    FakeAssistant assistant;
    assistant.setLogging(true);
    const int assistantBound = assistant.start(host, assistantPort);
    if (assistantBound < 0) {
        cannotListen("assistant", host, assistantPort, assistant.startError(), "--assistant-port");
        // The REST server is already running, so it is stopped before exiting.
        backend.stop();
        return 1;
    }
    std::cout << "ulvo-fake-backend listening on http://" << host << ':' << bound << "/api/" << std::endl;
    std::cout << "ulvo-fake-backend assistant on http://" << host << ':' << assistantBound << '/' << std::endl;
    // Handlers go in after both servers listen; pause returns after a handled signal, and the loop
    // then rechecks g_stop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        pause();
    // Stops the assistant first, then the REST server.
    assistant.stop();
    backend.stop();
    return 0;
}
