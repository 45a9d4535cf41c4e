#pragma once

// The HTTP side shared by the local fake services: an httplib server on a
// loopback port in a background thread, a record of every request for tests
// to assert on, and answers that replace a route's own (for a while, or once
// each in turn).

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using FakeJson = nlohmann::ordered_json;

struct RecordedRequest
{
    std::string method;
    std::string target; // the raw request target, query included, as it came on the wire
    std::string path;   // decoded path without the query
    std::multimap<std::string, std::string> params; // decoded query values
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(const std::string &name) const; // case-insensitive
    FakeJson json() const; // the body parsed (null when it is not JSON)
};

struct FakeOverride
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0; // answer only after this pause (a slow or hung server)
    // Sends the head (announcing the whole body's length) and half the body,
    // then closes the connection: an answer cut off by a lost connection.
    bool closeEarly = false;
    // Answers only once the test lets held answers go (releaseHeld()), or
    // the server stops: a late answer ordered by an event, not by a pause.
    bool held = false;
    // Called on the server's thread, with the request's path, as a held
    // answer starts to wait: the moment the request is known to hang.
    std::function<void(const std::string &path)> whenHeld = {};
};

class FakeHttpServer
{
public:
    FakeHttpServer();
    virtual ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer &) = delete;
    FakeHttpServer &operator=(const FakeHttpServer &) = delete;

    // Listens on host:port (0 picks a free port) in a background thread and
    // returns the bound port, or -1 (startError() then tells why). A port that
    // another program listens on is never shared.
    int start(const std::string &host = "127.0.0.1", int port = 0);
    // Why the last start() failed, e.g. "Address already in use".
    const std::string &startError() const { return m_startError; }
    // Stops listening; answers held back by a delay go out at once. A
    // subclass whose handlers use its own members calls this in its
    // destructor.
    void stop();
    int port() const { return m_port; }
    std::string baseUrl() const; // "http://127.0.0.1:<port>/"

    // Prints one line per request to stdout (the demo's log).
    void setLogging(bool on) { m_logging = on; }

    std::vector<RecordedRequest> requests() const;
    // Connections accepted since the server was made; a kept-alive
    // connection carries several requests.
    std::size_t connectionCount() const { return m_connections; }
    std::vector<RecordedRequest> requestsTo(const std::string &path) const;
    void clearRequests();

    // Answers METHOD path with `answer` instead of the route, until cleared.
    // The path "*" stands for every path of that method; a path's own
    // override wins over it.
    void setOverride(const std::string &method, const std::string &path, FakeOverride answer);
    // Answers the next request to METHOD path (or "*") with `answer`, once.
    // Queued answers go out in the order they were queued, before any
    // override set with setOverride; when they are used up the requests get
    // that override or the route's own answer again.
    void queueOverride(const std::string &method, const std::string &path, FakeOverride answer);
    // Drops the overrides, the queued answers and the delays.
    void clearOverrides();
    // Lets the answers of held overrides go, those waiting and those to
    // come, until a held override is set again.
    void releaseHeld();
    // Holds back the route's own answer to METHOD path (or "*") for `ms`
    // milliseconds after the request arrived and was recorded (a slow
    // server); 0 drops the delay. Overrides keep their own delay.
    void setDelay(const std::string &method, const std::string &path, int ms);
    // Lets every answer held back by a delay (an override's or a route's)
    // go out now; later requests wait for their delays again.
    void releaseDelayed();

protected:
    httplib::Server &server() { return m_server; }

    // Adds the request to the record (and to the log when logging is on).
    void record(const httplib::Request &request);
    // Answers with the queued answer or override for the request, if any
    // (after its delay); false when there is none.
    bool applyOverride(const httplib::Request &request, httplib::Response &response);
    // Waits `ms` milliseconds, or less when the server stops.
    void pause(int ms);
    // The delay set for the route's own answer to the request (0: none).
    int delayFor(const httplib::Request &request) const;
    // The log's line for a request.
    virtual std::string logLine(const httplib::Request &request) const;

private:
    std::optional<FakeOverride> takeOverride(const std::string &method, const std::string &path);

    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<int> m_port{-1};
    std::string m_startError;
    std::atomic<bool> m_logging{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_connections{0};
    std::mutex m_stopMutex;
    std::condition_variable m_stopCondition;
    std::uint64_t m_releases = 0; // under m_stopMutex
    bool m_heldReleased = false; // under m_stopMutex

    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
    std::map<std::pair<std::string, std::string>, FakeOverride> m_overrides;      // method, path
    std::map<std::pair<std::string, std::string>, std::deque<FakeOverride>> m_queued; // method, path
    std::map<std::pair<std::string, std::string>, int> m_delays; // method, path
};
