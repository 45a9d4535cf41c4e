// The Firebase Authentication client over real HTTP, against a stand-in for
// the Authentication emulator on a loopback port: what the client puts on the
// wire, and the answers the real emulator never gives (server errors, bodies
// that are not JSON, answers without a user, a server that stalls).
// tst_firebase_emulator runs the phone sign-in against the real emulator.

#include "networking/FailureMessage.h"
#include "platform/api/FirebaseAuthException.h"
#include "platform/linux/LinuxFirebaseAuthPlugin.h"
#include "platform/linux/LinuxFirebaseCorePlugin.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <mutex>
#include <thread>

namespace {
using Json = nlohmann::ordered_json;

struct Call
{
    std::string path;
    std::string key;
    Json body;
};

// Serves the two phone sign-in routes on a free loopback port from its own thread. Each handler
// records the request first, then sends any answer queued by answerNext, and only otherwise
// applies its own checks. m_mutex guards m_calls and m_next, which the server thread and the test
// thread both touch.
class EmulatorStandIn
{
public:
    EmulatorStandIn()
    {
        const std::string root = "/identitytoolkit.googleapis.com/v1/";
        // Any non-empty phoneNumber gets the fixed session "session-1", the only session the
        // sign-in route below accepts.
        m_server.Post(root + "accounts:sendVerificationCode", [this](const httplib::Request &req, httplib::Response &res) {
            const Json body = record(req);
            if (reply(res))
                return;
            // contains comes first, so the const operator[] only reads a key that exists. A body
            // that did not parse has no keys, so it counts as missing the number.
            if (!body.contains("phoneNumber") || body["phoneNumber"] == "") {
                error(res, "MISSING_PHONE_NUMBER");
                return;
            }
            res.set_content(Json{{"sessionInfo", "session-1"}}.dump(), "application/json");
        });
        m_server.Post(root + "accounts:signInWithPhoneNumber", [this](const httplib::Request &req, httplib::Response &res) {
            const Json body = record(req);
            if (reply(res))
                return;
            // value() with "" as default makes a missing sessionInfo fail the check, like any
            // session other than "session-1".
            if (body.value("sessionInfo", "") != "session-1") {
                error(res, "INVALID_SESSION_INFO");
                return;
            }
            // The message keeps the "CODE : detail" form. The "wrong code" row of failures expects
            // it to come out as invalid-verification-code.
            if (body.value("code", "") != "123456") {
                error(res, "INVALID_CODE : Invalid verification code.");
                return;
            }
            res.set_content(Json{{"idToken", "id-token"},
                                 {"refreshToken", "refresh-token"},
                                 {"expiresIn", "3600"},
                                 {"localId", "uid-7"},
                                 {"isNewUser", true},
                                 {"phoneNumber", "+447400123456"}}
                                .dump(),
                            "application/json");
        });
        // The port is chosen before the thread starts, so port() is set once the constructor
        // returns. The loop on is_running keeps the test from sending before listen_after_bind is
        // running.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop ends listen_after_bind on the server thread. The join then waits for any handler still
    // running, since the handlers use this.
    ~EmulatorStandIn()
    {
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    // The next answer, whatever the request.
    void answerNext(int status, std::string body, int delayMs = 0)
    {
        // The queued answer serves the next request on either route and is then cleared. Status 0
        // means nothing is queued.
        std::lock_guard lock(m_mutex);
        m_next = {status, std::move(body), delayMs};
    }
    // Returns a copy taken under the lock, so the test can read it while the server thread may
    // still append.
    std::vector<Call> calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    struct Answer
    {
        int status = 0;
        std::string body;
        int delayMs = 0;
    };

    // Parsing without exceptions means a body that is not JSON is still recorded and the handler
    // still answers.
    Json record(const httplib::Request &req)
    {
        Json body = Json::parse(req.body, nullptr, false);
        std::lock_guard lock(m_mutex);
        m_calls.push_back({req.path, req.get_param_value("key"), body});
        return body;
    }
    // std::exchange takes the queued answer and resets m_next in one locked step, so each
    // answerNext serves one request. The sleep runs outside the lock, so answerNext and calls are
    // not held up while a delayed answer waits.
    bool reply(httplib::Response &res)
    {
        Answer answer;
        {
            std::lock_guard lock(m_mutex);
            answer = std::exchange(m_next, {});
        }
        if (answer.status == 0)
            return false;
        if (answer.delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
        return true;
    }
    // Status 400 with {"error":{"code","message","errors"}}, the error shape that the routes above
    // give for a refused request.
    static void error(httplib::Response &res, const std::string &message)
    {
        res.status = 400;
        res.set_content(Json{{"error", {{"code", 400}, {"message", message}, {"errors", Json::array()}}}}.dump(),
                        "application/json");
    }

    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Call> m_calls;
    // Holds one answer only: a second answerNext before a request replaces the first.
    Answer m_next;
    int m_port = 0;
};

// Runs the task to its end (QCoro::waitFor never returns when it raises) and
// gives the error code, empty on success.
template <typename T>
QString errorCodeOf(QCoro::Task<T> task, std::optional<T> *result = nullptr)
{
    // The coroutine catches inside itself, so waitFor always sees a task that completes. code and
    // result are still alive when it writes them, because waitFor blocks until the coroutine ends.
    // FirebaseException is caught first, so its code wins; any other std::exception becomes
    // "unexpected: " plus its text.
    QString code;
    QCoro::waitFor([](QCoro::Task<T> inner, QString &code, std::optional<T> *result) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
            } else {
                T value = co_await std::move(inner);
                if (result)
                    result->emplace(std::move(value));
            }
        } catch (const FirebaseException &error) {
            code = error.code();
        } catch (const std::exception &error) {
            code = QStringLiteral("unexpected: ") + QString::fromUtf8(error.what());
        }
    }(std::move(task), code, result));
    return code;
}

// Only apiKey varies. An empty key is still accepted by initializeApp
// (phoneSignInThroughTheEmulator), while a default FirebaseOptions is refused
// (coreRefusesOtherOptions).
FirebaseOptions options(const QString &apiKey)
{
    FirebaseOptions o;
    o.apiKey = apiKey;
    o.projectId = QStringLiteral("demo-ulvo");
    return o;
}
} // namespace

class TestFirebaseAuth : public QObject
{
    Q_OBJECT

private slots:
    void phoneSignInThroughTheEmulator();
    void failures_data();
    void failures();
    void callsBeforeInitialisationFail();
    void closedAfterTheRequestGoesOnce_data();
    void closedAfterTheRequestGoesOnce();
    void coreRefusesOtherOptions();
    void emulatorAddressIsChecked_data();
    void emulatorAddressIsChecked();
};

void TestFirebaseAuth::phoneSignInThroughTheEmulator()
{
    EmulatorStandIn emulator;
    auto core = std::make_shared<LinuxFirebaseCorePlugin>();
    QCOMPARE(errorCodeOf(core->initializeApp(options({}))), QString());
    LinuxFirebaseAuthPlugin auth(core);
    QCOMPARE(auth.serviceRoot(), QStringLiteral("https://identitytoolkit.googleapis.com/v1/"));
    QCOMPARE(errorCodeOf(auth.useAuthEmulator(QStringLiteral("127.0.0.1"), emulator.port())), QString());
    QCOMPARE(auth.serviceRoot(),
             QStringLiteral("http://127.0.0.1:%1/identitytoolkit.googleapis.com/v1/").arg(emulator.port()));

    std::optional<QString> verificationId;
    QCOMPARE(errorCodeOf(auth.sendVerificationCode(QStringLiteral("+447400123456")), &verificationId), QString());
    QCOMPARE(verificationId, std::optional<QString>(QStringLiteral("session-1")));

    std::optional<FirebaseUser> user;
    QCOMPARE(errorCodeOf(auth.signInWithPhoneNumber(*verificationId, QStringLiteral("123456")), &user), QString());
    QVERIFY(user);
    QCOMPARE(user->uid, QStringLiteral("uid-7"));
    QCOMPARE(user->phoneNumber, QStringLiteral("+447400123456"));
    QCOMPARE(user->idToken, QStringLiteral("id-token"));
    QVERIFY(user->isNewUser);
    QCOMPARE(auth.currentUser()->uid, QStringLiteral("uid-7"));

    // Json is ordered_json, so dump() keeps the keys in the order they came in. The comparisons
    // therefore also check the order on the wire: sessionInfo before code.
    const auto calls = emulator.calls();
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls[0].body.dump(), std::string(R"({"phoneNumber":"+447400123456"})"));
    QCOMPARE(calls[1].body.dump(), std::string(R"({"sessionInfo":"session-1","code":"123456"})"));
    // The emulator wants a key, whatever it is: an empty API key gets a stand-in.
    QVERIFY(!calls[0].key.empty());

    // signOut must also clear currentUser, which the sign-in set.
    QCOMPARE(errorCodeOf(auth.signOut()), QString());
    QVERIFY(!auth.currentUser());
}

void TestFirebaseAuth::failures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("wrong code") << "654321" << 0 << QByteArray() << "invalid-verification-code";
    QTest::newRow("server error") << "123456" << 500
                                  << QByteArray(R"({"error":{"code":500,"message":"INTERNAL_ERROR"}})")
                                  << "internal-error";
    QTest::newRow("too many attempts") << "123456" << 429
                                       << QByteArray(R"({"error":{"message":"TOO_MANY_ATTEMPTS_TRY_LATER"}})")
                                       << "too-many-requests";
    QTest::newRow("not JSON") << "123456" << 200 << QByteArray("<html>") << "internal-error";
    QTest::newRow("no user in the answer") << "123456" << 200 << QByteArray(R"({"idToken":"x"})")
                                           << "internal-error";
    // An error status whose body holds no error object still maps to internal-error.
    QTest::newRow("error without message") << "123456" << 503 << QByteArray("{}") << "internal-error";
    // A sign-in answer past the answer size cap (ULVO_MAX_ANSWER_BYTES, 4 KB
    // here) is not read, as the REST client reads none.
    QTest::newRow("answer past the size cap")
        << "123456" << 200
        << QByteArray(R"({"idToken":"id-token","localId":"uid-7","phoneNumber":"+447400123456","padding":")")
            + QByteArray(8 * 1024, 'x') + QByteArray(R"("})")
        << "internal-error";
}

void TestFirebaseAuth::failures()
{
    QFETCH(QString, code);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    // The cap is set before anything is sent. The scope guard unsets it even when a QCOMPARE
    // returns early.
    qputenv("ULVO_MAX_ANSWER_BYTES", "4096");
    const auto unsetCap = qScopeGuard([] { qunsetenv("ULVO_MAX_ANSWER_BYTES"); });
    EmulatorStandIn emulator;
    auto core = std::make_shared<LinuxFirebaseCorePlugin>();
    errorCodeOf(core->initializeApp(options(QStringLiteral("key-1"))));
    LinuxFirebaseAuthPlugin auth(core);
    errorCodeOf(auth.useAuthEmulator(QStringLiteral("127.0.0.1"), emulator.port()));
    if (status)
        emulator.answerNext(status, body.toStdString());
    QCOMPARE(errorCodeOf(auth.signInWithPhoneNumber(QStringLiteral("session-1"), code)), expected);
    // No row leaves a user signed in, not even the oversized answer that holds a complete user.
    QVERIFY(!auth.currentUser());
    // In every row the request reached the server, carrying the API key as the "key" parameter.
    QCOMPARE(emulator.calls().at(0).key, std::string("key-1"));
}

void TestFirebaseAuth::callsBeforeInitialisationFail()
{
    auto core = std::make_shared<LinuxFirebaseCorePlugin>();
    LinuxFirebaseAuthPlugin auth(core);
    // Before initializeApp, the call fails with no-app.
    QCOMPARE(errorCodeOf(auth.sendVerificationCode(QStringLiteral("+447400123456"))), QStringLiteral("no-app"));

    // Nothing listens: a lost connection.
    QTcpServer probe;
    // Listening and then closing yields a port that nobody listens on any more, so the connection
    // is refused.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();
    errorCodeOf(core->initializeApp(options({})));
    errorCodeOf(auth.useAuthEmulator(QStringLiteral("127.0.0.1"), closedPort));
    QCOMPARE(errorCodeOf(auth.sendVerificationCode(QStringLiteral("+447400123456"))),
             QStringLiteral("network-request-failed"));

    // A server that does not answer in time: it has the request, and may
    // have sent the code.
    EmulatorStandIn emulator;
    errorCodeOf(auth.useAuthEmulator(QStringLiteral("127.0.0.1"), emulator.port()));
    auth.setTimeoutMs(300);
    emulator.answerNext(200, R"({"sessionInfo":"late"})", 2000);
    QCOMPARE(errorCodeOf(auth.sendVerificationCode(QStringLiteral("+447400123456"))), QStringLiteral("timeout"));
}

void TestFirebaseAuth::closedAfterTheRequestGoesOnce_data()
{
    // false asks for the code, true signs in.
    QTest::addColumn<bool>("signIn"); // else the code is asked for
    QTest::newRow("sendVerificationCode") << false;
    QTest::newRow("signInWithPhoneNumber") << true;
}

// A server that reads the whole request and closes the connection without
// an answer: the request arrived once, is not sent again, and the user is
// told that it may have arrived.
void TestFirebaseAuth::closedAfterTheRequestGoesOnce()
{
    // Each socket buffers its bytes across readyRead calls until the head plus Content-Length
    // bytes are in. For example, with the head ending at offset 200 and Content-Length 31, it
    // waits for 200 + 4 + 31 = 235 bytes. It then counts one arrival and closes without answering.
    QFETCH(bool, signIn);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int arrivals = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &arrivals, buffer = QByteArray()]() mutable {
                buffer += socket->readAll();
                const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
                const QRegularExpressionMatch length
                    = QRegularExpression(QStringLiteral("content-length: *(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption)
                          .match(QString::fromLatin1(buffer.left(headEnd)));
                // When no blank line has come yet, headEnd is -1 and left(-1) yields the whole
                // buffer, so headEnd < 0 must be tested as well.
                if (headEnd < 0 || !length.hasMatch() || buffer.size() < headEnd + 4 + length.captured(1).toInt())
                    return;
                ++arrivals;
                buffer.clear();
                socket->close();
            });
        }
    });
    auto core = std::make_shared<LinuxFirebaseCorePlugin>();
    errorCodeOf(core->initializeApp(options(QStringLiteral("key-1"))));
    LinuxFirebaseAuthPlugin auth(core);
    errorCodeOf(auth.useAuthEmulator(QStringLiteral("127.0.0.1"), server.serverPort()));
    const QString code = signIn
        ? errorCodeOf(auth.signInWithPhoneNumber(QStringLiteral("session-1"), QStringLiteral("123456")))
        : errorCodeOf(auth.sendVerificationCode(QStringLiteral("+447400123456")));
    // Exactly one arrival shows the client did not send again after the close. The code is timeout
    // rather than network-request-failed, and FailureMessage turns it into the message that the
    // confirmation may have arrived.
    QCOMPARE(arrivals, 1);
    QCOMPARE(code, QStringLiteral("timeout"));
    QCOMPARE(FailureMessage::forUser(std::make_exception_ptr(FirebaseAuthException(code, QString()))),
             FailureMessage::confirmationMayHaveArrived);
}

void TestFirebaseAuth::coreRefusesOtherOptions()
{
    LinuxFirebaseCorePlugin core;
    // A default FirebaseOptions is refused and leaves no default app.
    QCOMPARE(errorCodeOf(core.initializeApp(FirebaseOptions{})), QStringLiteral("invalid-options"));
    QVERIFY(!core.defaultAppOptions());
    QCOMPARE(errorCodeOf(core.initializeApp(options(QStringLiteral("a")))), QString());
    // The same options a second time succeed. Different options give duplicate-app and the first
    // options stay.
    QCOMPARE(errorCodeOf(core.initializeApp(options(QStringLiteral("a")))), QString());
    QCOMPARE(errorCodeOf(core.initializeApp(options(QStringLiteral("b")))), QStringLiteral("duplicate-app"));
    QCOMPARE(core.defaultAppOptions()->apiKey, QStringLiteral("a"));
}

void TestFirebaseAuth::emulatorAddressIsChecked_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // An empty root marks a host and port that must be refused.
    QTest::addColumn<QString>("root"); // empty: refused

    QTest::newRow("loopback") << "127.0.0.1" << 9099 << "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/";
    QTest::newRow("name") << "localhost" << 9099 << "http://localhost:9099/identitytoolkit.googleapis.com/v1/";
    // An IPv6 literal is put in brackets in the root.
    QTest::newRow("IPv6") << "::1" << 9099 << "http://[::1]:9099/identitytoolkit.googleapis.com/v1/";
    QTest::newRow("no host") << "" << 9099 << "";
    QTest::newRow("port 0") << "127.0.0.1" << 0 << "";
    QTest::newRow("port too high") << "127.0.0.1" << 70000 << "";
}

void TestFirebaseAuth::emulatorAddressIsChecked()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, root);
    // The core is never initialised here, so the address check runs without an app.
    LinuxFirebaseAuthPlugin auth(std::make_shared<LinuxFirebaseCorePlugin>());
    const QString code = errorCodeOf(auth.useAuthEmulator(host, port));
    if (root.isEmpty()) {
        QCOMPARE(code, QStringLiteral("invalid-emulator-address"));
        // A refused address leaves the production root in place.
        QCOMPARE(auth.serviceRoot(), QStringLiteral("https://identitytoolkit.googleapis.com/v1/"));
    } else {
        QCOMPARE(code, QString());
        QCOMPARE(auth.serviceRoot(), root);
    }
}

QTEST_GUILESS_MAIN(TestFirebaseAuth)
#include "tst_firebase_auth.moc"
