#pragma once

// A local stand-in for the back end's assistant service: plain-text answers to
// POSTed JSON objects of texts, on a loopback port of its own. Each answer
// names what it received (the reading kind, the period, the figures and the
// profile texts), so a round trip shows on the screen. Like FakeBackend it
// records every request and can be told to answer a path with a given status,
// body and delay.
//
// Paths: "/whatabout", "/whataboutweek", "/whataboutmonth", "/whataboutyear"
// and the same four followed by "more" (the advisory texts of the statistics
// pages), "/createchat" (a question) and "/createchatcomment" (a reply to a
// community post); both of the last take {"inputData": text}.

#include "FakeBackend.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FakeAssistant
{
public:
    FakeAssistant();
    ~FakeAssistant();
    FakeAssistant(const FakeAssistant &) = delete;
    FakeAssistant &operator=(const FakeAssistant &) = delete;

    // Listens on host:port (0 picks a free port) in a background thread and
    // returns the bound port, or -1.
    int start(const std::string &host = "127.0.0.1", int port = 0);
    void stop();
    int port() const { return m_port; }

    // Prints one line per request to stdout (the demo's log).
    void setLogging(bool on) { m_logging = on; }

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string &path) const;
    void clearRequests();

    // Answers POST `path` ("/whatabout"; "*" for every path) with `answer`
    // instead of the usual text, until cleared. A path's own override wins
    // over "*".
    void setOverride(const std::string &path, FakeOverride answer);
    void clearOverrides();

    // The text the service answers for `path` and a request body (the figures
    // it names come from the body); empty for an unknown path.
    static std::string answerFor(const std::string &path, const FakeJson &body);

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    void record(const httplib::Request &request);
    std::optional<FakeOverride> overrideFor(const std::string &path) const;

    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<int> m_port{-1};
    std::atomic<bool> m_logging{false};
    std::atomic<bool> m_stopping{false};
    std::mutex m_stopMutex;
    std::condition_variable m_stopCondition;

    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, FakeOverride> m_overrides;
};
