// The answers of the fake services that tests steer: answers queued for the
// next requests of a path, the standing override and the route's own answer,
// in that order; the assistant's overrides for one path and for every path.
// Over real HTTP with httplib's client.

#include "FakeAssistant.h"
#include "FakeBackend.h"

#include <QtTest>

#include <httplib.h>

#include <string>
#include <utility>

namespace {

using Answer = std::pair<int, std::string>; // status, body

Answer answerOf(const httplib::Result &result)
{
    return result ? Answer{result->status, result->body} : Answer{-1, "no answer: " + httplib::to_string(result.error())};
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
};

QTEST_GUILESS_MAIN(FakeBackendTest)

#include "tst_fakebackend.moc"
