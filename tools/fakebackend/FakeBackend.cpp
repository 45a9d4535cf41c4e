#include "FakeBackend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>

namespace {
bool equalsIgnoreCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::optional<std::string> RecordedRequest::header(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (equalsIgnoreCase(key, name))
            return value;
    return std::nullopt;
}

FakeJson RecordedRequest::json() const
{
    return FakeJson::parse(body, nullptr, false);
}

FakeBackend::FakeBackend()
{
    // A request to a registered route is recorded by the route's wrapper (see
    // route()), once its body has been read; any other request is recorded here,
    // before routing, where only its line and headers are known.
    m_server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (hasRoute(request.method, request.path))
            return httplib::Server::HandlerResponse::Unhandled;
        record(request);
        return applyOverride(request, response) ? httplib::Server::HandlerResponse::Handled
                                                : httplib::Server::HandlerResponse::Unhandled;
    });
    // Idle kept-alive connections each hold a worker; browsers of icons open
    // several at once, so give the pool room and let idle ones go soon.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    m_server.set_keep_alive_timeout(1);
    registerAccountRoutes(*this);
    registerProfileRoutes(*this);
    registerReadingRoutes(*this);
    registerChatRoutes(*this);
    registerStatisticsRoutes(*this);
    registerWeatherRoutes(*this);
    seed();
}

FakeBackend::~FakeBackend()
{
    stop();
}

int FakeBackend::start(const std::string &host, int port)
{
    if (port == 0) {
        port = m_server.bind_to_any_port(host);
    } else if (!m_server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0)
        return -1;
    m_port = port;
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void FakeBackend::stop()
{
    m_stopping = true;
    m_stopCondition.notify_all();
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string FakeBackend::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port.load()) + "/";
}

void FakeBackend::get(const std::string &path, Handler handler)
{
    m_server.Get(path, route("GET", path, std::move(handler)));
}

void FakeBackend::post(const std::string &path, Handler handler)
{
    m_server.Post(path, route("POST", path, std::move(handler)));
}

FakeBackend::Handler FakeBackend::route(const std::string &method, const std::string &path, Handler handler)
{
    {
        std::lock_guard lock(m_logMutex);
        m_routes.insert({method, path});
    }
    return [this, handler = std::move(handler)](const httplib::Request &request, httplib::Response &response) {
        record(request);
        if (!applyOverride(request, response))
            handler(request, response);
    };
}

bool FakeBackend::hasRoute(const std::string &method, const std::string &path) const
{
    std::lock_guard lock(m_logMutex);
    return m_routes.count({method, path}) > 0;
}

void FakeBackend::record(const httplib::Request &request)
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
    if (m_logging)
        std::cout << request.method << ' ' << request.target << std::endl;
    std::lock_guard lock(m_logMutex);
    m_requests.push_back(std::move(recorded));
}

bool FakeBackend::applyOverride(const httplib::Request &request, httplib::Response &response)
{
    FakeOverride answer;
    {
        std::lock_guard lock(m_logMutex);
        const auto it = m_overrides.find({request.method, request.path});
        if (it == m_overrides.end())
            return false;
        answer = it->second;
    }
    if (answer.delayMs > 0) {
        std::unique_lock lock(m_stopMutex);
        m_stopCondition.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return m_stopping.load(); });
    }
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
    return true;
}

std::vector<RecordedRequest> FakeBackend::requests() const
{
    std::lock_guard lock(m_logMutex);
    return m_requests;
}

std::vector<RecordedRequest> FakeBackend::requestsTo(const std::string &path) const
{
    std::lock_guard lock(m_logMutex);
    std::vector<RecordedRequest> matching;
    for (const auto &request : m_requests)
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

void FakeBackend::clearRequests()
{
    std::lock_guard lock(m_logMutex);
    m_requests.clear();
}

void FakeBackend::setOverride(const std::string &method, const std::string &path, FakeOverride answer)
{
    std::lock_guard lock(m_logMutex);
    m_overrides[{method, path}] = std::move(answer);
}

void FakeBackend::clearOverrides()
{
    std::lock_guard lock(m_logMutex);
    m_overrides.clear();
}

FakeUser *FakeBackend::findUserById(int userId)
{
    for (auto &user : m_users)
        if (user.userId == userId)
            return &user;
    return nullptr;
}

FakeUser *FakeBackend::findUserByToken(const std::string &authorization)
{
    const std::string prefix = "Bearer ";
    if (authorization.rfind(prefix, 0) != 0)
        return nullptr;
    const std::string token = authorization.substr(prefix.size());
    for (auto &user : m_users)
        if (!user.token.empty() && user.token == token)
            return &user;
    return nullptr;
}

void FakeBackend::sendJson(httplib::Response &response, const FakeJson &body, int status)
{
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

FakeJson FakeBackend::envelope(int code, const std::string &message)
{
    return FakeJson{{"message", message}, {"status", code == 1 ? "Success" : "Failed"}, {"code", code},
                    {"total", 0},          {"search", nullptr},                      {"per_page", 0},
                    {"current_page", 0}};
}
