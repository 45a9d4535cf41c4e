#pragma once

// A local stand-in for the maker's back end: the REST API under /api/ on a
// loopback port, with in-memory users and seeded data. Like every fake
// service (FakeHttpServer) it records each request for tests to assert on,
// and can be told to answer a route with a given status and body, for a
// while or once per request in turn. Route groups live in their own files (*Routes.cpp) and are
// registered from the constructor.

#include "FakeHttpServer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct FakeUser
{
    int userId = 0;
    std::string email;
    std::string username;
    std::string password;
    int userTypeId = 1;          // 1 patient with the community sections, 6 doctor
    std::string userTypeName;    // "Respiratory", "General Wellness", ...
    bool emailVerified = true;
    bool twoStep = false;
    std::string mobileNo;
    std::string mobileCountryCode = "GB";
    std::string token;
    std::string refreshToken;
    std::string refreshExpiry; // "yyyy-MM-ddTHH:mm:ss"
    FakeJson profile = FakeJson::object(); // profile fields beyond the account
    // Saved common issues and community posts, as the saved-item records of
    // the API ("commonissuesSaveId", "commonissues_id", "community_con_id",
    // "user_id", "title", "description", "photo").
    FakeJson savedItems = FakeJson::array();
    // Community activity lines ("msgString", "photo_url", "dateDiff",
    // "gif_url"): by the user, and in the user's conversations.
    FakeJson activityByYou = FakeJson::array();
    FakeJson activityInConversations = FakeJson::array();
    // Uploaded readings (the "reading" records of the API, oldest first) and
    // sedentary intervals ("addsedentaryafter" records). The demo user's
    // history is filled on first use (see ReadingRoutes.cpp).
    FakeJson readings = FakeJson::array();
    FakeJson sedentaryIntervals = FakeJson::array();
    bool readingHistorySeeded = false;
    // Chat messages of the user's conversation with the doctors, newest first
    // ("ChatHistoryList" records), and the user's notes ("ListNotes" records);
    // seeded by FakeChat::seed (FakeChat.h).
    FakeJson chatHistory = FakeJson::array();
    FakeJson notes = FakeJson::array();
};

class FakeCommunity;

class FakeBackend : public FakeHttpServer
{
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    FakeBackend();
    ~FakeBackend() override;

    // Route registration for the *Routes.cpp files. Paths are absolute
    // ("/api/AdminProfile/verify").
    void get(const std::string &path, Handler handler);
    void post(const std::string &path, Handler handler);
    // A GET route for every path that matches a regular expression
    // ("/ProfilePic/(.+)"); the handler finds the groups in request.matches.
    void getMatching(const std::string &pattern, Handler handler);

    // The in-memory data, guarded by a lock: call with the lock held.
    std::mutex &dataMutex() { return m_dataMutex; }
    std::vector<FakeUser> &users() { return m_users; }
    FakeUser *findUserById(int userId);
    FakeUser *findUserByToken(const std::string &authorization); // "Bearer <token>"
    int nextId() { return ++m_lastId; }
    // Topics, posts, comments, marks, notifications, pictures and common
    // issues (FakeCommunity.h); call with the lock held.
    FakeCommunity &community() { return *m_community; }

    // Seeds the demo and test users (see Seed.cpp).
    void seed();

    // Keeps the accounts' sessions (access token, refresh token and its
    // expiry) in a file, so that a back end started again still knows the
    // sessions it gave out: those kept there replace the seeded ones of the
    // same accounts (user name and id). Call before start(). False, with the
    // reason, when the file exists but cannot be read.
    bool keepSessionsIn(const std::string &path, std::string &error);
    // Writes the sessions to that file, when there is one; call with the lock
    // held after a session was given out.
    void sessionsChanged();

    // Helpers for routes.
    static void sendJson(httplib::Response &response, const FakeJson &body, int status = 200);
    static FakeJson envelope(int code, const std::string &message);
    // A large answer that a route gives again and again (a long
    // conversation): the text `write` makes of `value`, written once under
    // `key` and written again only when the value is no longer equal to the
    // copy it was written from. Call with the lock held.
    const std::string &keptText(const std::string &key, const FakeJson &value,
                                const std::function<std::string()> &write);
    // A picture address as the app gets it: the seed names this server's own
    // pictures by path ("/giphy-media/..."), which becomes an address on the
    // bound port; any other address is passed on unchanged.
    std::string mediaUrl(const std::string &address) const;

private:
    // Wraps a route's handler: records the request with its body, then answers
    // with the override when one is set.
    Handler route(const std::string &method, const std::string &path, Handler handler);
    bool hasRoute(const std::string &method, const std::string &path) const;

    mutable std::mutex m_routesMutex;
    std::set<std::pair<std::string, std::string>> m_routes; // method, path
    std::vector<std::pair<std::string, std::regex>> m_patternRoutes; // method, pattern

    std::mutex m_dataMutex;
    std::vector<FakeUser> m_users;
    int m_lastId = 100;
    std::unique_ptr<FakeCommunity> m_community;
    std::string m_sessionsFile;
    struct KeptText
    {
        FakeJson source;
        std::string text;
    };
    std::map<std::string, KeptText> m_keptTexts;
};

// Route groups, one per file.
void registerAccountRoutes(FakeBackend &backend);
void registerProfileRoutes(FakeBackend &backend);
void registerReadingRoutes(FakeBackend &backend);
// The patient chat, the doctor console and the notes (ChatRoutes.cpp, NoteRoutes.cpp).
void registerChatRoutes(FakeBackend &backend);
void registerNoteRoutes(FakeBackend &backend);
// Statistics of readings and sedentary intervals by period (StatisticsRoutes.cpp).
void registerStatisticsRoutes(FakeBackend &backend);
// Weather forecast, the stand-in Places service and weather icons (WeatherRoutes.cpp).
void registerWeatherRoutes(FakeBackend &backend);
// Common issues: the list, views and saving into the saved list (CommonIssueRoutes.cpp).
void registerCommonIssueRoutes(FakeBackend &backend);
// The report calendar's highlights and journal, and the profile pictures (ReportRoutes.cpp).
void registerReportRoutes(FakeBackend &backend);
// The feelings that a user has recorded, oldest first (ReadingRoutes.cpp); call
// with the data lock held.
FakeJson &storedFeelings(FakeBackend &backend, int userId);
// The community feed (CommunityRoutes.cpp).
void registerCommunityRoutes(FakeBackend &backend);
// A stand-in GIPHY service: GIFs, stickers and emoji, and their pictures (GiphyRoutes.cpp).
void registerGiphyRoutes(FakeBackend &backend);
