// The answers of the fake services that tests steer: answers queued for the
// next requests of a path, the standing override and the route's own answer,
// in that order; a route's own answer held back by a delay; the assistant's
// overrides for one path and for every path; an answer cut off by a closed
// connection, as Qt's client sees it; a conversation, whose answer is kept
// between reads, answered as it is after each kind of change.
// Over real HTTP with httplib's client (and Qt's).

#include "FakeAccounts.h"
#include "FakeAssistant.h"
#include "FakeBackend.h"
#include "FakeChat.h"
#include "FakeCommunity.h"
#include "FakeStatisticsHistory.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Answer = std::pair<int, std::string>; // status, body

Answer answerOf(const httplib::Result &result)
{
    return result ? Answer{result->status, result->body} : Answer{-1, "no answer: " + httplib::to_string(result.error())};
}

// Gives the seeded user "twostep", who has no history of their own, the
// readings (time, heart rate, SpO2) and sittings (from, to) given, then asks
// the route (a path that ends in "user_id=") as that user.
Answer historyAnswer(FakeBackend &backend, const std::vector<std::tuple<std::time_t, int, int>> &readings,
                     const std::vector<std::pair<std::time_t, std::time_t>> &sittings, const std::string &path)
{
    std::string token;
    int userId = 0;
    {
        std::lock_guard lock(backend.dataMutex());
        FakeUser *user = FakeAccounts::findByLogin(backend, "twostep");
        if (!user)
            return {-1, "no user twostep"};
        user->readingHistorySeeded = true;
        user->readings = FakeJson::array();
        for (const auto &[time, heartRate, spo2] : readings)
            user->readings.push_back(FakeStatistics::readingRecord(int(user->readings.size()) + 1, user->userId,
                                                                   FakeStatistics::utcText(time), heartRate, spo2, 0,
                                                                   0, 0, "", ""));
        user->sedentaryIntervals = FakeJson::array();
        for (const auto &[from, to] : sittings)
            user->sedentaryIntervals.push_back(FakeStatistics::sedentaryRecord(
                int(user->sedentaryIntervals.size()) + 1, user->userId, FakeStatistics::utcText(from),
                FakeStatistics::utcText(to), FakeStatistics::utcText(to)));
        token = user->token;
        userId = user->userId;
    }
    httplib::Client client("127.0.0.1", backend.port());
    return answerOf(client.Get(path + std::to_string(userId), httplib::Headers{{"Authorization", "Bearer " + token}}));
}

} // namespace

class FakeBackendTest : public QObject
{
    Q_OBJECT

private slots:
    void queuedAnswers_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("standing"); // a standing override behind the queue
        const QByteArray routed = "/api/BlockUnblock/blockunblocklist";
        const QByteArray unrouted = "/api/no/such/route";
        QTest::newRow("a route, then its own answer") << routed << false;
        QTest::newRow("a route, then the standing override") << routed << true;
        QTest::newRow("no route, then not found") << unrouted << false;
        QTest::newRow("no route, then the standing override") << unrouted << true;
    }

    void queuedAnswers()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, standing);
        FakeBackend backend;
        QVERIFY(backend.start() > 0);
        httplib::Client client("127.0.0.1", backend.port());
        const std::string target = path.toStdString() + "?reportType=1";
        const Answer own = answerOf(client.Get(target));
        QCOMPARE(own.first, path.contains("BlockUnblock") ? 200 : 404);

        backend.queueOverride("GET", path.toStdString(), {201, "first", "text/plain", 0});
        backend.queueOverride("GET", path.toStdString(), {202, "second", "text/plain", 0});
        backend.queueOverride("POST", path.toStdString(), {203, "posted", "text/plain", 0});
        backend.queueOverride("GET", "/api/elsewhere", {204, "elsewhere", "text/plain", 0});
        if (standing)
            backend.setOverride("GET", path.toStdString(), {299, "standing", "text/plain", 0});
        const Answer after = standing ? Answer{299, "standing"} : own;

        QCOMPARE(answerOf(client.Get(target)), (Answer{201, "first"}));
        QCOMPARE(answerOf(client.Get(path.toStdString() + "?reportType=2")), (Answer{202, "second"}));
        QCOMPARE(answerOf(client.Get(target)), after);
        QCOMPARE(answerOf(client.Get(target)), after);
        QCOMPARE(answerOf(client.Post(path.toStdString(), "{}", "application/json")), (Answer{203, "posted"}));

        // Clearing drops the queues too.
        backend.queueOverride("GET", path.toStdString(), {205, "dropped", "text/plain", 0});
        backend.clearOverrides();
        QCOMPARE(answerOf(client.Get(target)), own);
        QCOMPARE(backend.requestsTo(path.toStdString()).size(), size_t(7));
        QCOMPARE(backend.requestsTo("/api/elsewhere").size(), size_t(0));
    }

    // The live page's seed: lowest, highest and average without the readings
    // of 0 (nothing measured), and as "Uninterrupted" today's longest
    // sitting (the part after midnight of one that began before), never the
    // day's sum.
    void topReadingFigures()
    {
        FakeBackend backend;
        QVERIFY(backend.start() > 0);
        const std::time_t midnight = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
        const Answer answer = historyAnswer(
            backend,
            {{midnight + 60, 70, 97}, {midnight + 120, 0, 0}, {midnight + 180, 81, 94}, {midnight + 240, 0, 96}},
            {
                {midnight - 3600, midnight + 5 * 60},        // 5 minutes of it today
                {midnight + 600, midnight + 600 + 17 * 60},   // the longest, 17 minutes
                {midnight + 3600, midnight + 3600 + 9 * 60},
                {midnight - 7200, midnight - 60},             // yesterday's
            },
            "/api/reading/GetTop1DataByUserIdWithsedentary?user_id=");
        QCOMPARE(answer.first, 200);
        const FakeJson data = FakeJson::parse(answer.second)["maxData"];
        QCOMPARE(QString::fromStdString(data["topsedentary"].get<std::string>()), QStringLiteral("00:17"));
        const QList<int> figures{data["minhartrate"].get<int>(), data["maxhartrate"].get<int>(),
                                 data["avghartrate"].get<int>(), data["minspo2"].get<int>(),
                                 data["maxspo2"].get<int>(),     data["avgspo2"].get<int>()};
        QCOMPARE(figures, (QList<int>{70, 81, 76, 94, 97, 96}));
    }

    // The community and the doctors' console seed some people under both
    // (one user name): they read the same everywhere.
    void seededPeopleAgree()
    {
        FakeBackend backend;
        std::lock_guard lock(backend.dataMutex());
        for (const FakeUser &a : backend.users()) {
            for (const FakeUser &b : backend.users()) {
                if (&a == &b || a.username != b.username)
                    continue;
                const QString who = QString::fromStdString(a.username);
                QCOMPARE(QString::fromStdString(a.profile.value("name", "")), QString::fromStdString(b.profile.value("name", "")));
                QCOMPARE(QString::fromStdString(a.profile.value("stage_name", "")),
                         QString::fromStdString(b.profile.value("stage_name", "")));
                QVERIFY2(a.userTypeName == b.userTypeName, qPrintable(who));
            }
        }
    }

    // The seeded community tells one story: each notification of the demo
    // user names a comment or mark that exists, by whom and when it was
    // made; every line of the activity names seeded people and is as old as
    // what it names; a new comment, hug and helpful mark of the user come
    // first in the user's own activity and in the author's.
    void seededStoryAgrees()
    {
        FakeBackend backend;
        httplib::Client client("127.0.0.1", backend.start());
        std::string token;
        int demoId = 0;
        std::set<std::string> names;
        {
            std::lock_guard lock(backend.dataMutex());
            const FakeUser *demo = FakeAccounts::findByLogin(backend, "demo");
            QVERIFY(demo);
            token = demo->token;
            demoId = demo->userId;
            for (const FakeUser &user : backend.users())
                names.insert(user.profile.value("name", ""));
            FakeCommunity &community = backend.community();
            int told = 0;
            for (const FakeNotification &line : community.notifications) {
                if (line.userId != demoId)
                    continue;
                ++told;
                const FakePost *post = community.findPost(line.postId);
                QVERIFY(post && post->userId == demoId);
                QVERIFY(line.date > post->date);
                if (line.commented)
                    QVERIFY(std::any_of(community.comments.begin(), community.comments.end(),
                                        [&](const FakeComment &c) {
                                            return c.postId == post->id && c.userId == line.fromUserId
                                                && c.content == line.commentText && c.date == line.date;
                                        }));
                else
                    QVERIFY((line.hug ? community.postHugs : community.postHelpful).count({post->id, line.fromUserId}));
            }
            QCOMPARE(told, 5);
            // The profile counts what the posts received.
            for (const auto &[marks, total] : {std::pair{&community.postHugs, "total_hug"},
                                               std::pair{&community.postHelpful, "total_helpful"}}) {
                int received = 0;
                for (const auto &[postId, userId] : *marks)
                    received += community.findPost(postId)->userId == demoId ? 1 : 0;
                QCOMPARE(demo->profile.value(total, -1), received);
            }
        }
        const httplib::Headers auth{{"Authorization", "Bearer " + token}};
        const std::string byYou = "/api/ExploreCommunity/ProfileActivictyByYouwithgif?user_id=";
        const std::string toYou = "/api/ExploreCommunity/ProfileActivictyInYourConversationwithgif?user_id=";
        auto lines = [&](const std::string &path, int userId) {
            const Answer got = answerOf(client.Get(path + std::to_string(userId), auth));
            return got.first == 200 ? FakeJson::parse(got.second)["msglst"] : FakeJson();
        };
        // Each line of the conversations starts with a seeded person's name.
        const FakeJson conversations = lines(toYou, demoId);
        QVERIFY(conversations.size() > 5);
        for (const FakeJson &line : conversations) {
            const std::string text = line["msgString"].get<std::string>();
            QVERIFY2(std::any_of(names.begin(), names.end(),
                                 [&](const std::string &name) { return !name.empty() && text.rfind(name + " ", 0) == 0; }),
                     text.c_str());
        }
        // The user's newest post is the newest of the user's own lines, as old as the post.
        const FakeJson own = lines(byYou, demoId);
        QVERIFY(!own.empty());
        QCOMPARE(own[0]["msgString"].get<std::string>(), std::string("You posted \"Spring is here\""));
        QCOMPARE(own[0]["dateDiff"].get<std::string>(), std::string("22 hours ago"));

        // New actions on another's post.
        std::string uid;
        int authorId = 0;
        {
            std::lock_guard lock(backend.dataMutex());
            const FakePost &post = backend.community().posts.back(); // Maria's "Thank you all"
            uid = post.uid;
            authorId = post.userId;
        }
        const FakeJson comment{{"community_con_uid", uid}, {"user_id", demoId}, {"is_activity_commented", true},
                               {"comment_content", "Thank you too!"}};
        QCOMPARE(answerOf(client.Post("/api/ExploreCommunity/add_Comment", auth, comment.dump(), "application/json")).first,
                 200);
        const FakeJson hug{{"community_con_uid", uid}, {"user_id", demoId}, {"is_activity_hug", true},
                           {"is_activity_helpful", false}};
        QCOMPARE(answerOf(client.Post("/api/ExploreCommunity/add_Hug_helpful_Comment", auth, hug.dump(),
                                      "application/json"))
                     .first,
                 200);
        const FakeJson mine = lines(byYou, demoId);
        QCOMPARE(mine.size(), own.size() + 2);
        QStringList newest;
        for (int i = 0; i < 2; ++i) {
            newest << QString::fromStdString(mine[i]["msgString"].get<std::string>());
            QCOMPARE(mine[i]["dateDiff"].get<std::string>(), std::string("just now"));
        }
        newest.sort();
        QCOMPARE(newest, QStringList({"You commented on \"Thank you all\"", "You gave a hug to \"Thank you all\""}));
        const FakeJson theirs = lines(toYou, authorId);
        QVERIFY(theirs.size() >= 2);
        QStringList told;
        for (int i = 0; i < 2; ++i)
            told << QString::fromStdString(theirs[i]["msgString"].get<std::string>());
        told.sort();
        QCOMPARE(told, QStringList({"Alex Morgan commented on \"Thank you all\": \u201cThank you too!\u201d",
                                    "Alex Morgan sent you a hug on \"Thank you all\""}));
    }

    // A journal day's marker names each kind of low reading that its popup
    // lists (under 60 bpm, under 90 %).
    void journalMarkerNamesEveryLowReading()
    {
        FakeBackend backend;
        QVERIFY(backend.start() > 0);
        const auto at = [](int day, int hour) {
            return std::time_t(QDateTime(QDate(2025, 3, day), QTime(hour, 0)).toSecsSinceEpoch());
        };
        const Answer answer = historyAnswer(backend,
                                            {
                                                {at(3, 9), 52, 97}, // both on the 3rd
                                                {at(3, 10), 75, 86},
                                                {at(4, 9), 55, 96}, // heart rate only
                                                {at(5, 9), 72, 88}, // SpO2 only
                                                {at(6, 9), 72, 97}, // none
                                            },
                                            {}, "/api/reading/getmonthwhise_HighlightData_feeling?month=3&year=2025&user_id=");
        QCOMPARE(answer.first, 200);
        // Parsed into a variable: a range-for over a part of a temporary
        // would walk a destroyed value.
        const FakeJson body = FakeJson::parse(answer.second);
        QStringList markers;
        for (const FakeJson &item : body["dateHighlight"])
            markers << QString::fromStdString(item["created_date"].get<std::string>()).left(10) + " "
                           + QString::fromStdString(item["lable2"].get<std::string>());
        QCOMPARE(markers, QStringList({"2025-03-03 Low SpO2 & HR", "2025-03-04 Low HR", "2025-03-05 Low SpO2"}));
    }

    // A delayed route records its request at once and answers with its own
    // answer after the delay.
    void delayedRoute()
    {
        FakeBackend backend;
        QVERIFY(backend.start() > 0);
        const std::string path = "/api/BlockUnblock/blockunblocklist";
        backend.setDelay("GET", path, 600);
        std::thread late([&backend, path] {
            httplib::Client client("127.0.0.1", backend.port());
            client.Get(path + "?reportType=1");
        });
        QTRY_COMPARE(backend.requestsTo(path).size(), size_t(1));
        QElapsedTimer timer;
        timer.start();
        late.join();
        QVERIFY(timer.elapsed() >= 300);

        backend.clearOverrides(); // drops the delay
        httplib::Client client("127.0.0.1", backend.port());
        QCOMPARE(answerOf(client.Get(path + "?reportType=1")).first, 200);
    }

    void assistantOverrides()
    {
        FakeAssistant assistant;
        QVERIFY(assistant.start() > 0);
        httplib::Client client("127.0.0.1", assistant.port());
        assistant.setOverride("*", {500, "every path", "text/plain", 0});
        assistant.setOverride("/whatabout", {200, "its own", "text/plain", 0});
        QCOMPARE(answerOf(client.Post("/whatabout", "{}", "application/json")), (Answer{200, "its own"}));
        QCOMPARE(answerOf(client.Post("/whataboutweek", "{}", "application/json")), (Answer{500, "every path"}));

        assistant.clearOverrides();
        const std::string body = R"({"inputData":"hello"})";
        QCOMPARE(answerOf(client.Post("/createchat", body, "application/json")),
                 (Answer{200, FakeAssistant::answerFor("/createchat", FakeJson::parse(body))}));
        const auto requests = assistant.requests();
        QCOMPARE(requests.size(), size_t(3));
        QCOMPARE(requests.back().path, std::string("/createchat"));
        QCOMPARE(requests.back().json(), FakeJson::parse(body));
    }

    // An override that closes early sends the head and half the body and
    // closes the connection: each request fails as a closed connection, with
    // the answer cut off, for as long as the override stands (Qt does not send
    // the request again once the head has come), and a queued one closes
    // the next request only.
    void closedConnection_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("queued");
        for (const char *method : {"GET", "POST"}) {
            QTest::addRow("%s, standing", method) << QByteArray(method) << false;
            QTest::addRow("%s, queued", method) << QByteArray(method) << true;
        }
    }

    void closedConnection()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, queued);
        FakeBackend backend;
        QVERIFY(backend.start() > 0);
        const std::string path = "/api/BlockUnblock/blockunblocklist";
        QNetworkAccessManager manager;
        const QUrl url(QString::fromStdString(backend.baseUrl() + path.substr(1) + "?reportType=1"));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const auto send = [&] {
            std::unique_ptr<QNetworkReply> reply(method == "GET" ? manager.get(request) : manager.post(request, "{}"));
            // A guard against a reply that never ends, not a speed goal.
            if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
                return std::pair{QNetworkReply::UnknownNetworkError, QByteArray("never finished")};
            return std::pair{reply->error(), reply->readAll()};
        };
        const auto own = send(); // the route's own answer
        QCOMPARE_NE(own.first, QNetworkReply::RemoteHostClosedError);
        const FakeOverride closing{200, R"({"meta":{"code":1,"message":"Success"}})", "application/json", 0, true};
        if (queued)
            backend.queueOverride(method.toStdString(), path, closing);
        else
            backend.setOverride(method.toStdString(), path, closing);

        const auto first = send();
        QCOMPARE(first.first, QNetworkReply::RemoteHostClosedError);
        QCOMPARE(first.second, QByteArray::fromStdString(closing.body.substr(0, closing.body.size() / 2)));
        const auto second = send();
        QCOMPARE(second, queued ? own : first);
        QCOMPARE(backend.requestsTo(path).size(), size_t(3));

        httplib::Client client("127.0.0.1", backend.port());
        backend.queueOverride("GET", path, closing);
        QCOMPARE(answerOf(client.Get(path + "?reportType=1")).first, -1);
    }

    void conversationAnsweredAsItIs_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"none", "message posted", "message edited in place", "conversation replaced"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void conversationAnsweredAsItIs()
    {
        QFETCH(QString, change);
        FakeBackend backend;
        QVERIFY(backend.start() > 0);
        FakeUser *demo = nullptr;
        for (FakeUser &user : backend.users())
            if (user.username == "demo")
                demo = &user;
        QVERIFY(demo && !demo->chatHistory.empty());
        httplib::Client client("127.0.0.1", backend.port());
        client.set_default_headers({{"Authorization", "Bearer " + demo->token}});
        const std::string target = "/api/Chat/getChatHistoryFromUserID?user_id=" + std::to_string(demo->userId);
        const auto current = [&] {
            std::lock_guard lock(backend.dataMutex());
            return Answer{200, "{\"chatHistoryList\":" + demo->chatHistory.dump()
                                   + ",\"meta\":" + FakeBackend::envelope(1, "Success").dump() + "}"};
        };
        const Answer before = current();
        QCOMPARE(answerOf(client.Get(target)), before);
        {
            std::lock_guard lock(backend.dataMutex());
            if (change == "message posted")
                FakeChat::post(backend, *demo, *demo, "A new message", "2031-01-01T00:00:00");
            else if (change == "message edited in place")
                demo->chatHistory.back()["message_details"] = "Edited";
            else if (change == "conversation replaced")
                demo->chatHistory = FakeJson::array({demo->chatHistory.front()});
        }
        QCOMPARE(answerOf(client.Get(target)), current());
        QCOMPARE(current() == before, change == "none");
    }

    // A back end started again with the file of kept sessions still renews a
    // session that it gave out before; without the file it forgets it.
    void restartKeepsSessions_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("sessions kept in a file") << true;
        QTest::newRow("no file") << false;
    }

    void restartKeepsSessions()
    {
        QFETCH(bool, kept);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::string file = folder.filePath(QStringLiteral("sessions.json")).toStdString();
        std::string error;
        FakeJson user;
        {
            FakeBackend first;
            QVERIFY(!kept || first.keepSessionsIn(file, error));
            httplib::Client client("127.0.0.1", first.start());
            const Answer signIn = answerOf(client.Post("/api/AdminProfile/verify",
                                                       R"({"username":"demo","password":"UlvoDemoPass2026"})",
                                                       "application/json"));
            QCOMPARE(signIn.first, 200);
            user = FakeJson::parse(signIn.second).at("user");
        }
        FakeBackend second;
        QVERIFY(!kept || second.keepSessionsIn(file, error));
        httplib::Client client("127.0.0.1", second.start());
        const FakeJson renewal{{"user_id", user.at("user_id")}, {"refereshtoken", user.at("refereshtoken")}};
        const Answer renewed =
            answerOf(client.Post("/api/AdminProfile/regeneratetoken", renewal.dump(), "application/json"));
        QCOMPARE(renewed.first, kept ? 200 : 401);
    }

    // A port that a server listens on is never shared with a second one.
    void takenPortIsRefused()
    {
        FakeBackend first;
        const int port = first.start();
        QVERIFY(port > 0);
        FakeAssistant second;
        QCOMPARE(second.start("127.0.0.1", port), -1);
        QCOMPARE(second.startError(), std::string(std::strerror(EADDRINUSE)));
        httplib::Client client("127.0.0.1", port);
        QCOMPARE(answerOf(client.Get("/api/BlockUnblock/blockunblocklist")).first, 200);
        QCOMPARE(first.requests().size(), size_t(1));
    }

    // The program: usage for --help, and a clear failure for a taken port,
    // an unknown argument or a bad port number; none of them keeps running.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "TAKEN" stands for a port in use
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expectedOut");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage: ulvo-fake-backend" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "usage: ulvo-fake-backend" << "";
        QTest::newRow("API port taken")
            << QStringList{"--port", "TAKEN", "--assistant-port", "0"} << 1 << ""
            << "cannot listen on 127.0.0.1:TAKEN (REST API): Address already in use.\n"
               "Another program (perhaps another fake back end) uses port TAKEN; stop it, or choose another port "
               "with --port N.";
        QTest::newRow("assistant port taken")
            << QStringList{"--port", "0", "--assistant-port", "TAKEN"} << 1 << ""
            << "choose another port with --assistant-port N.";
        QTest::newRow("unknown argument") << QStringList{"--prot", "8080"} << 2 << ""
                                          << "unknown argument --prot";
        QTest::newRow("not a port") << QStringList{"--port", "80a"} << 2 << ""
                                    << "--port takes a port number (0 to 65535), not 80a";
        QTest::newRow("missing value") << QStringList{"--port"} << 2 << "" << "--port needs a value";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expectedOut);
        QFETCH(QString, expectedError);
        FakeBackend taken;
        const QString port = QString::number(taken.start());
        arguments.replaceInStrings(QStringLiteral("TAKEN"), port);
        expectedError.replace(QStringLiteral("TAKEN"), port);

        QProcess program;
        program.start(qEnvironmentVariable("ULVO_BINARY_DIR") + QStringLiteral("/ulvo-fake-backend"), arguments);
        // A guard against a server that keeps running, not a speed goal.
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program kept running");
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString error = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(out.contains(expectedOut), qPrintable(out));
        QVERIFY2(error.contains(expectedError), qPrintable(error));
        QVERIFY(!out.contains(QStringLiteral("listening")));
    }
};

QTEST_GUILESS_MAIN(FakeBackendTest)

#include "tst_fakebackend.moc"
