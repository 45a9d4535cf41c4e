/*
 * Runs an httplib server on a background thread and gives fake services shared plumbing: a record
 * of requests, canned answers per route, delays and holds. Subclass handlers call record(), then
 * applyOverride(). That call takes a queued answer or a standing override through takeOverride()
 * and may pause or wait for releaseHeld(); without one, handlers answer themselves using
 * delayFor() and pause(). m_mutex guards the record and the override, queue and delay maps.
 * m_stopMutex and m_stopCondition carry the stop flag, the release count and the held flag that
 * every wait checks.
 */
#include "FakeHttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>

namespace {
// Compares byte by byte with tolower; the cast to unsigned char keeps bytes above 127 from being
// passed as negative values.
bool equalsIgnoreCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Connection workers started as they are needed, up to a limit. Idle
// kept-alive connections each hold a worker (and browsers of icons open
// several at once), so the limit is high; a server that sees a few
// connections, as in a test, starts a few threads only. Each job is one
// accepted connection, counted in `accepted`.
class OnDemandPool : public httplib::TaskQueue
{
public:
    OnDemandPool(size_t limit, std::atomic<std::size_t> &accepted)
        : m_limit(limit)
        , m_accepted(accepted)
    {
    }
    ~OnDemandPool() override { shutdown(); }

    // Counts the connection before queuing it, so connectionCount includes connections still
    // waiting for a worker.
    void enqueue(std::function<void()> job) override
    {
        ++m_accepted;
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
            // A worker starts only when jobs outnumber idle workers and the limit allows it: one
            // idle worker and one job start none. Beyond the limit, jobs wait in m_jobs.
            if (m_jobs.size() > m_idle && m_threads.size() < m_limit)
                m_threads.emplace_back([this] { work(); });
        }
        m_condition.notify_one();
    }

    // Runs the jobs still waiting, then ends the workers.
    void shutdown() override
    {
        // The threads are moved out under the lock and joined after it is released, because the
        // workers need that lock to finish.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_mutex);
            m_shutdown = true;
            threads.swap(m_threads);
        }
        m_condition.notify_all();
        for (std::thread &thread : threads)
            thread.join();
    }

private:
    // Each worker counts itself idle while waiting, so enqueue can tell whether a new thread is
    // needed. It returns only after shutdown with an empty queue, so jobs already queued still
    // run.
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                ++m_idle;
                m_condition.wait(lock, [this] { return m_shutdown || !m_jobs.empty(); });
                --m_idle;
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    const size_t m_limit;
    std::atomic<std::size_t> &m_accepted;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    // Workers blocked in wait; guarded by m_mutex.
    size_t m_idle = 0;
    bool m_shutdown = false;
};

} // namespace

std::optional<std::string> RecordedRequest::header(const std::string &name) const
{
    // Linear scan; when a name repeats, the first matching header's value is returned.
    for (const auto &[key, value] : headers)
        if (equalsIgnoreCase(key, name))
            return value;
    return std::nullopt;
}

FakeJson RecordedRequest::json() const
{
    // No callback and false for exceptions make invalid text return a value instead of throwing.
    return FakeJson::parse(body, nullptr, false);
}

FakeHttpServer::FakeHttpServer()
{
    // Each accepted connection becomes one job in a pool of at most 64 workers and is counted in
    // m_connections.
    m_server.new_task_queue = [this] { return new OnDemandPool(64, m_connections); };
    // httplib's default adds SO_REUSEPORT, with which a second server binds a
    // port that another one listens on and the two share its connections.
    m_server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
}

int FakeHttpServer::start(const std::string &host, int port)
{
    m_startError.clear();
    // Cleared so that a failure reports the bind's own error, or the fixed message when the call
    // set none.
    errno = 0;
    if (port == 0) {
        // bind_to_any_port returns the port or a negative value; bind_to_port reports only
        // success, so its failure is mapped to -1.
        port = m_server.bind_to_any_port(host);
    } else if (!m_server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0) {
        m_startError = errno != 0 ? std::strerror(errno) : "the address cannot be used";
        return -1;
    }
    m_port = port;
    // listen_after_bind blocks until stop(), hence its own thread.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Polls every millisecond until the server runs, so callers can send requests as soon as start
    // returns.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void FakeHttpServer::stop()
{
    {
        std::lock_guard lock(m_stopMutex);
        // Set under m_stopMutex before notifying, so a waiter that has just checked the predicate
        // cannot miss the wake-up. The flag stays true, so later pauses and holds end at once.
        m_stopping = true;
    }
    m_stopCondition.notify_all();
    // Waiting handlers are woken first so they can finish; then the listener stops and its thread
    // is joined.
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string FakeHttpServer::baseUrl() const
{
    // Always the loopback address, whatever host start() was given; the port is -1 before a
    // successful start.
    return "http://127.0.0.1:" + std::to_string(m_port.load()) + "/";
}

void FakeHttpServer::record(const httplib::Request &request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    recorded.path = request.path;
    recorded.params = {request.params.begin(), request.params.end()};
    for (const auto &[key, value] : request.headers)
        recorded.headers.emplace_back(key, value);
    // Multipart bodies are parsed by httplib: keep the text fields and file names.
    if (request.is_multipart_form_data()) {
        // Each field becomes {filename, content_type, size}, plus the content only for fields
        // without a file name, and a repeated field name keeps its last part. A text field caption
        // and a file image give two entries, and only caption carries its text.
        FakeJson parts = FakeJson::object();
        for (const auto &[name, file] : request.files) {
            FakeJson part = {{"filename", file.filename}, {"content_type", file.content_type},
                             {"size", file.content.size()}};
            if (file.filename.empty())
                part["content"] = file.content;
            parts[name] = part;
        }
        recorded.body = parts.dump();
    } else {
        recorded.body = request.body;
    }
    // Printed before the lock is taken, so logging does not hold up threads waiting on m_mutex.
    if (m_logging)
        std::cout << logLine(request) << std::endl;
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(recorded));
}

std::string FakeHttpServer::logLine(const httplib::Request &request) const
{
    return request.method + ' ' + request.target;
}

std::optional<FakeOverride> FakeHttpServer::takeOverride(const std::string &method, const std::string &path)
{
    std::lock_guard lock(m_mutex);
    // Queued answers come first, exact path before "*", so a queued "*" answer beats a standing
    // override for the exact path. Each use pops one in FIFO order; an emptied deque stays in the
    // map and is skipped.
    for (const std::string &key : {path, std::string("*")}) {
        const auto it = m_queued.find({method, key});
        if (it != m_queued.end() && !it->second.empty()) {
            FakeOverride answer = std::move(it->second.front());
            it->second.pop_front();
            return answer;
        }
    }
    // Standing overrides are copied, not consumed, so they keep answering until cleared.
    for (const std::string &key : {path, std::string("*")})
        if (const auto it = m_overrides.find({method, key}); it != m_overrides.end())
            return it->second;
    return std::nullopt;
}

bool FakeHttpServer::applyOverride(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<FakeOverride> answer = takeOverride(request.method, request.path);
    if (!answer)
        return false;
    // The delay runs before any hold, and each wait ends early if the server stops.
    pause(answer->delayMs);
    if (answer->held) {
        // whenHeld runs on the handler's thread with no lock held, before the wait starts.
        if (answer->whenHeld)
            answer->whenHeld(request.path);
        std::unique_lock lock(m_stopMutex);
        // Waits for releaseHeld() or stop(); if releaseHeld() was called after this override was
        // set, the wait passes at once.
        m_stopCondition.wait(lock, [this] { return m_heldReleased || m_stopping.load(); });
    }
    response.status = answer->status;
    if (!answer->closeEarly) {
        response.set_content(answer->body, answer->contentType.c_str());
        return true;
    }
    // A provider that gives up makes httplib drop the connection after what
    // was written; the length announced is never reached (one byte at least,
    // or an empty answer would be complete).
    auto body = std::make_shared<const std::string>(answer->body.empty() ? std::string(" ") : answer->body);
    response.set_content_provider(body->size(), answer->contentType.c_str(),
                                  [body](size_t, size_t, httplib::DataSink &sink) {
                                      // Writes half the bytes, then returns false to abort. For a
                                      // 10-byte body, 5 of the 10 announced bytes are sent; the
                                      // padded one-byte body sends none.
                                      sink.write(body->data(), body->size() / 2);
                                      return false;
                                  });
    return true;
}

void FakeHttpServer::setDelay(const std::string &method, const std::string &path, int ms)
{
    std::lock_guard lock(m_mutex);
    // Zero or a negative value removes the entry instead of storing it.
    if (ms > 0)
        m_delays[{method, path}] = ms;
    else
        m_delays.erase({method, path});
}

int FakeHttpServer::delayFor(const httplib::Request &request) const
{
    std::lock_guard lock(m_mutex);
    // A path's own delay wins over the method-wide "*" one.
    for (const std::string &key : {request.path, std::string("*")})
        if (const auto it = m_delays.find({request.method, key}); it != m_delays.end())
            return it->second;
    return 0;
}

void FakeHttpServer::pause(int ms)
{
    if (ms <= 0)
        return;
    std::unique_lock lock(m_stopMutex);
    // Snapshot of the release counter. releaseDelayed bumps it, which wakes only pauses already
    // waiting; pauses started later read the new value and wait their full time.
    const std::uint64_t released = m_releases;
    m_stopCondition.wait_for(lock, std::chrono::milliseconds(ms),
                             [this, released] { return m_stopping.load() || m_releases != released; });
}

void FakeHttpServer::releaseDelayed()
{
    {
        std::lock_guard lock(m_stopMutex);
        // A counter rather than a flag, so no release ever has to be reset.
        ++m_releases;
    }
    m_stopCondition.notify_all();
}

std::vector<RecordedRequest> FakeHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, which callers can read while handlers keep appending.
    return m_requests;
}

std::vector<RecordedRequest> FakeHttpServer::requestsTo(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> matching;
    for (const auto &request : m_requests)
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

void FakeHttpServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void FakeHttpServer::setOverride(const std::string &method, const std::string &path, FakeOverride answer)
{
    // A held override re-arms holding, so an earlier releaseHeld no longer lets new held answers
    // through. The stop lock is released before m_mutex is taken, so this call never holds both.
    if (answer.held) {
        std::lock_guard lock(m_stopMutex);
        m_heldReleased = false;
    }
    std::lock_guard lock(m_mutex);
    // Replaces any override for the same method and path.
    m_overrides[{method, path}] = std::move(answer);
}

void FakeHttpServer::releaseHeld()
{
    {
        std::lock_guard lock(m_stopMutex);
        // Stays true, so later held answers also pass, until setOverride with a held answer resets
        // it.
        m_heldReleased = true;
    }
    m_stopCondition.notify_all();
}

void FakeHttpServer::queueOverride(const std::string &method, const std::string &path, FakeOverride answer)
{
    std::lock_guard lock(m_mutex);
    // Appended at the back; takeOverride pops from the front.
    m_queued[{method, path}].push_back(std::move(answer));
}

void FakeHttpServer::clearOverrides()
{
    std::lock_guard lock(m_mutex);
    // Recorded requests and the held flag are left as they are.
    m_overrides.clear();
    m_queued.clear();
    m_delays.clear();
}
