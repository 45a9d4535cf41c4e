/*
 * Builds the fake REST back end. The constructor installs a pre-routing hook and keep-alive
 * limits, registers each route group, then seeds users, community data and chats. get, post and
 * getMatching wrap each handler through route, which remembers the method and path for hasRoute.
 * The wrapper records the request with its body, applies overrides and delays, and then calls the
 * handler. The pre-routing hook uses hasRoute to leave registered requests to their wrapper and to
 * record, and possibly override, everything else. keepSessionsIn loads kept tokens into the seeded
 * users and names the file that sessionsChanged rewrites.
 */
#include "FakeBackend.h"

#include "FakeChat.h"
#include "FakeCommunity.h"

#include <cstdio>
#include <fstream>

FakeBackend::FakeBackend()
    : m_community(std::make_unique<FakeCommunity>())
{
    // A request to a registered route is recorded by the route's wrapper (see
    // route()), once its body has been read; any other request is recorded here,
    // before routing, where only its line and headers are known.
    server().set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        // Registered routes are left to their wrapper, which records them once the body is read;
        // recording them here as well would log each one twice.
        if (hasRoute(request.method, request.path))
            return httplib::Server::HandlerResponse::Unhandled;
        record(request);
        // An unregistered request is answered here only when an override matches it.
        return applyOverride(request, response) ? httplib::Server::HandlerResponse::Handled
                                                : httplib::Server::HandlerResponse::Unhandled;
    });
    // A client keeps a few connections to the server and sends request after
    // request over them. Each holds a worker meanwhile: one left idle is
    // closed after 5 s, as many servers do.
    server().set_keep_alive_timeout(5);
    // A connection is closed after 1000 requests, so a long-running client reconnects now and
    // then.
    server().set_keep_alive_max_count(1000);
    registerAccountRoutes(*this);
    registerProfileRoutes(*this);
    registerReadingRoutes(*this);
    registerChatRoutes(*this);
    registerNoteRoutes(*this);
    registerStatisticsRoutes(*this);
    registerWeatherRoutes(*this);
    registerCommonIssueRoutes(*this);
    registerReportRoutes(*this);
    registerCommunityRoutes(*this);
    registerGiphyRoutes(*this);
    seed();
    seedCommunity(*this);
    // FakeChat::seed looks up the users named "demo" and "twostep", so it runs after seed().
    FakeChat::seed(*this);
}

FakeBackend::~FakeBackend()
{
    stop();
}

// The path is stored before the file is read, so when the file is missing sessionsChanged still
// creates it later.
bool FakeBackend::keepSessionsIn(const std::string &path, std::string &error)
{
    std::lock_guard lock(m_dataMutex);
    m_sessionsFile = path;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true; // nothing kept yet
    const FakeJson kept = FakeJson::parse(in, nullptr, false);
    if (!kept.is_object()) {
        error = path + " is not a JSON object of sessions";
        return false;
    }
    // Accounts missing from the file keep their seeded sessions, and entries for unknown user
    // names are ignored.
    for (FakeUser &user : m_users) {
        const auto it = kept.find(user.username);
        if (it == kept.end() || !it->is_object())
            continue;
        const FakeJson &session = *it;
        const auto text = [&session](const char *key) {
            const auto field = session.find(key);
            return field != session.end() && field->is_string() ? field->get<std::string>() : std::string();
        };
        const auto id = session.find("user_id");
        // The stored id must equal the account's id, so a file written for differently numbered
        // accounts leaves those sessions seeded.
        if (id == session.end() || !id->is_number_integer() || id->get<int>() != user.userId)
            continue;
        // All three texts must be present, so a partial entry never replaces half of a session.
        if (text("token").empty() || text("refresh_token").empty() || text("refresh_expiry").empty())
            continue;
        user.token = text("token");
        user.refreshToken = text("refresh_token");
        user.refreshExpiry = text("refresh_expiry");
    }
    return true;
}

// Rewrites every account's session, not only the one that changed, as an object keyed by user
// name.
void FakeBackend::sessionsChanged()
{
    if (m_sessionsFile.empty())
        return;
    FakeJson sessions = FakeJson::object();
    for (const FakeUser &user : m_users)
        sessions[user.username] = FakeJson{{"user_id", user.userId},
                                           {"token", user.token},
                                           {"refresh_token", user.refreshToken},
                                           {"refresh_expiry", user.refreshExpiry}};
    // Written beside and renamed, so that a stop half-way leaves the old file.
    const std::string written = m_sessionsFile + ".new";
    {
        // Truncation overwrites any ".new" file left by an earlier failed write.
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << sessions.dump(2) << '\n';
        if (!out.flush()) {
            std::fprintf(stderr, "ulvo-fake-backend: cannot write %s\n", written.c_str());
            return;
        }
    }
    if (std::rename(written.c_str(), m_sessionsFile.c_str()) != 0)
        std::fprintf(stderr, "ulvo-fake-backend: cannot replace %s\n", m_sessionsFile.c_str());
}

void FakeBackend::get(const std::string &path, Handler handler)
{
    server().Get(path, route("GET", path, std::move(handler)));
}

void FakeBackend::post(const std::string &path, Handler handler)
{
    server().Post(path, route("POST", path, std::move(handler)));
}

void FakeBackend::getMatching(const std::string &pattern, Handler handler)
{
    {
        std::lock_guard lock(m_routesMutex);
        // Stored so that hasRoute can match incoming paths against the expression.
        m_patternRoutes.emplace_back("GET", std::regex(pattern));
    }
    server().Get(pattern, route("GET", pattern, std::move(handler)));
}

// Registers the method and path before returning the wrapper. The wrapper records the request,
// lets an override answer instead of the handler, and otherwise waits for the delay from delayFor
// before calling the handler.
FakeBackend::Handler FakeBackend::route(const std::string &method, const std::string &path, Handler handler)
{
    {
        std::lock_guard lock(m_routesMutex);
        m_routes.insert({method, path});
    }
    return [this, handler = std::move(handler)](const httplib::Request &request, httplib::Response &response) {
        record(request);
        if (applyOverride(request, response))
            return;
        pause(delayFor(request));
        handler(request, response);
    };
}

bool FakeBackend::hasRoute(const std::string &method, const std::string &path) const
{
    std::lock_guard lock(m_routesMutex);
    if (m_routes.count({method, path}) > 0)
        return true;
    // regex_match needs the whole path to match: "/ProfilePic/(.+)" matches "/ProfilePic/a.png"
    // but not "/x/ProfilePic/a.png".
    for (const auto &[routeMethod, pattern] : m_patternRoutes)
        if (routeMethod == method && std::regex_match(path, pattern))
            return true;
    return false;
}

FakeUser *FakeBackend::findUserById(int userId)
{
    for (auto &user : m_users)
        if (user.userId == userId)
            return &user;
    return nullptr;
}

// rfind at position 0 tests for the prefix, so "Bearer abc" looks up "abc"; accounts with an empty
// token are skipped, so "Bearer " alone finds nobody.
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

// The text is written again when it is empty or the value differs from the stored copy, so a write
// that returns an empty text runs on every call.
const std::string &FakeBackend::keptText(const std::string &key, const FakeJson &value,
                                         const std::function<std::string()> &write)
{
    KeptText &kept = m_keptTexts[key];
    // Comparing is several times cheaper than writing the text again.
    if (kept.text.empty() || kept.source != value) {
        kept.source = value;
        kept.text = write();
    }
    return kept.text;
}

std::string FakeBackend::mediaUrl(const std::string &address) const
{
    // Only addresses starting with '/' are made absolute. baseUrl() is taken to end in '/', and
    // dropping that character keeps the joined address from holding two slashes.
    if (address.empty() || address.front() != '/')
        return address;
    std::string base = baseUrl();
    base.pop_back(); // its trailing '/'
    return base + address;
}

// Code 1 gives "Success" and any other code "Failed"; the paging fields are always zero or null.
FakeJson FakeBackend::envelope(int code, const std::string &message)
{
    return FakeJson{{"message", message}, {"status", code == 1 ? "Success" : "Failed"}, {"code", code},
                    {"total", 0},          {"search", nullptr},                      {"per_page", 0},
                    {"current_page", 0}};
}
