// The REST client against real HTTP: the in-process fake back end for answers
// and recorded requests, and a raw socket server where the exact bytes on the
// wire matter (header order, a held-back body, broken or hung connections).

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "RawHttpServer.h"
#include "AwaitTask.h"
#include "LoadFailures.h"
#include "PoolBlocker.h"
#include "TestSupport.h"

#include "global/Diagnostics.h"
#include "global/OffThread.h"
#include "global/LocalStorageService.h"
#include "global/Settings.h"
#include "networking/ApiBaseHelper.h"
#include "networking/AnswerBuffer.h"
#include "networking/AnswerTooLargeError.h"
#include "networking/AppException.h"
#include "networking/AssistantClient.h"
#include "networking/FetchDataException.h"
#include "networking/FileAccessError.h"
#include "networking/JsonParser.h"
#include "networking/MissingValueError.h"
#include "networking/TextDecodingError.h"
#include "networking/TransportError.h"
#include "networking/ErrorText.h"
#include "networking/FailureMessage.h"
#include "networking/GiphyClient.h"
#include "networking/HttpExchange.h"
#include "networking/OneShotBody.h"
#include "networking/ReplyWait.h"
#include "networking/RequestTimeoutError.h"
#include "networking/SessionEnd.h"
#include "model/giphy/GiphyRequest.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "widgets/NetworkImageLoader.h"
#include "FakePositionSource.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {

const QString sessionToken = QStringLiteral("Bearer tst-4f9c1e-secret");
const QString storedUserId = QStringLiteral("42");

// Debug console lines written while a test runs.
QStringList capturedDebug;
QStringList capturedAll;
QtMessageHandler previousHandler = nullptr;

void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    capturedAll.append(message);
    if (type == QtDebugMsg)
        capturedDebug.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// What a call ended with, as comparable text: "ok: <JSON>" or the kind of
// failure (with the text of an AppException).
QString outcome(QCoro::Task<Json> task)
{
    try {
        const Json result = awaitTask(std::move(task));
        return QStringLiteral("ok: ") + QString::fromStdString(result.dump());
    } catch (const FetchDataException &error) {
        return QStringLiteral("FetchDataException: ") + error.toString();
    } catch (const AppException &error) {
        return QStringLiteral("AppException: ") + error.toString();
    } catch (const TextDecodingError &) {
        return QStringLiteral("TextDecodingError");
    } catch (const AnswerTooLargeError &) {
        return QStringLiteral("AnswerTooLargeError");
    } catch (const Json::parse_error &) {
        return QStringLiteral("parse_error");
    } catch (const MissingValueError &) {
        return QStringLiteral("MissingValueError");
    } catch (const std::exception &error) {
        return QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
}

QString statusFailure(int status)
{
    return QStringLiteral("FetchDataException: Error During Communication: "
                          "Error occured while Communication with Server with StatusCode : ")
        + QString::number(status);
}

// A small picture file in `dir`; empty when it cannot be written.
QString smallPicture(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("pic.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("png bytes") != 9)
        return {};
    return path;
}

// A 200 answer of `bytes` bytes in chunks, without a length, as fast as
// the loopback takes them, begun 20 ms after the head: on the loopback an
// answer starting at once fills Qt's network thread with tens of megabytes
// in the moment a busy machine holds the UI thread off the processor
// between get() and the bound set on the next statement.
// A script whose held requests (a silent server, a held body) end on the
// program's side as their time-out does, as soon as the server holds them:
// the hanging request ends whatever the load of the machine, and every other
// request keeps the usual time-out.
RawHttpServer::Script timedOutWhenHeld(RawHttpServer::Script script, int port)
{
    HeldRequestTimeouts *timeouts = HeldRequestTimeouts::instance();
    script.whenHeld = [port, timeouts] { timeouts->report(port, QString()); };
    return script;
}

RawHttpServer::Script chunkedAnswer(qint64 bytes)
{
    RawHttpServer::Script script;
    script.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                  "Connection: close\r\n\r\n";
    script.chunkedBytes = bytes;
    script.chunkedAfterMs = 20;
    return script;
}

qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The resident memory now, after the peak has been brought down to it.
qint64 resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return statusField("VmRSS:");
}

qint64 peakMemory()
{
    return statusField("VmHWM:");
}

const Json requestBody = Json::parse(R"({"b":1,"a":"x","c":null})");

// Calls one operation by name; relative operations get `path`, whole-address
// operations `wholeUrl`.
QCoro::Task<Json> callOperation(ApiBaseHelper &helper, const QString &operation, const QString &path,
                                const QString &wholeUrl)
{
    if (operation == u"get")
        return helper.get(path);
    if (operation == u"post")
        return helper.post(path, requestBody);
    if (operation == u"postToken")
        return helper.postToken(path, requestBody);
    if (operation == u"postWithToken")
        return helper.postWithToken(path, requestBody);
    if (operation == u"put")
        return helper.put(path, requestBody);
    if (operation == u"getWeather")
        return helper.getWeather(wholeUrl);
    if (operation == u"getPlace")
        return helper.getPlace(wholeUrl);
    if (operation == u"getBloc")
        return helper.getBloc();
    qFatal("unknown operation");
}

struct MultipartPart
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

QList<MultipartPart> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return {};
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        const qsizetype start = position + delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(start + 2, next - start - 2);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        MultipartPart part;
        for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                part.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        part.body = chunk.mid(headEnd + 4);
        parts.append(part);
        position = next + 2;
    }
    return parts;
}

// A socket that says it is connecting and waits for nothing: the wait for
// its connection runs out of time.
class StalledSocket : public QTcpSocket
{
public:
    void stallConnecting() { setSocketState(QAbstractSocket::ConnectingState); }
};

} // namespace

class ApiBaseHelperTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<MemoryPreferences> m_preferences;
    std::shared_ptr<MemoryCredentialStore> m_credentials;

    // Fresh stores holding the given session values.
    void useSession(std::optional<QString> token, std::optional<QString> userId)
    {
        QMap<QString, QVariant> preferences;
        if (userId)
            preferences.insert(QStringLiteral("userID"), *userId);
        QMap<QString, QString> credentials;
        if (token)
            credentials.insert(QStringLiteral("token"), *token);
        m_preferences = std::make_shared<MemoryPreferences>(preferences);
        m_credentials = std::make_shared<MemoryCredentialStore>(credentials);
        LocalStorageService::useStores(m_preferences, m_credentials);
    }

    QString backendUrl(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_backend->port()) + path;
    }

private slots:
    void initTestCase()
    {
        m_backend = std::make_unique<LocalBackend>();
        previousHandler = qInstallMessageHandler(captureMessages);
    }

    void init()
    {
        qunsetenv("ULVO_HTTP_TIMEOUT_MS");
        qunsetenv("ULVO_MAX_ANSWER_BYTES");
        m_backend->backend().clearOverrides();
        m_backend->backend().clearRequests();
        useSession(sessionToken, storedUserId);
        capturedDebug.clear();
        capturedAll.clear();
    }

    void cleanup()
    {
        // Nothing the client logs may show the token.
        for (const QString &line : std::as_const(capturedAll))
            QVERIFY2(!line.contains(QStringLiteral("tst-4f9c1e-secret")), qPrintable(line));
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        m_backend.reset();
    }

    void mapsAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");

        const QByteArray json = "application/json; charset=utf-8";
        const QByteArray envelope = R"({"code":0,"message":"Failed"})";
        QTest::newRow("200 decoded") << 200 << QByteArray(R"({"meta":{"code":1},"data":[1,2]})") << json
                                     << R"(ok: {"meta":{"code":1},"data":[1,2]})";
        QTest::newRow("201 like 200") << 201 << QByteArray(R"({"z":1,"a":2})") << json << R"(ok: {"z":1,"a":2})";
        QTest::newRow("200 array") << 200 << QByteArray("[1,\"x\"]") << json << R"(ok: [1,"x"])";
        QTest::newRow("400 envelope") << 400 << envelope << json << R"(ok: {"meta":{"code":0,"message":"Failed"}})";
        QTest::newRow("401 envelope") << 401 << envelope << json << R"(ok: {"meta":{"code":0,"message":"Failed"}})";
        QTest::newRow("403 envelope") << 403 << envelope << json << R"(ok: {"meta":{"code":0,"message":"Failed"}})";
        QTest::newRow("403 whole envelope")
            << 403 << QByteArray(R"({"meta":{"code":0,"message":"Failed"}})") << json
            << R"(ok: {"meta":{"code":0,"message":"Failed"}})";
        QTest::newRow("400 whole envelope")
            << 400 << QByteArray(R"({"meta":{"code":0,"message":"Failed"},"data":null})") << json
            << R"(ok: {"meta":{"code":0,"message":"Failed"},"data":null})";
        QTest::newRow("404") << 404 << envelope << json << statusFailure(404);
        QTest::newRow("500") << 500 << envelope << json << statusFailure(500);
        QTest::newRow("500 not JSON") << 500 << QByteArray("<html>oops</html>") << QByteArray("text/html")
                                      << statusFailure(500);
        QTest::newRow("503") << 503 << QByteArray() << json << statusFailure(503);
        QTest::newRow("204 no content") << 204 << QByteArray() << json << statusFailure(204);
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>hello</html>") << QByteArray("text/html")
                                      << "parse_error";
        QTest::newRow("200 empty") << 200 << QByteArray() << json << "parse_error";
        QTest::newRow("401 not JSON") << 401 << QByteArray("Unauthorized") << QByteArray("text/plain")
                                      << "parse_error";
        QTest::newRow("bad UTF-8") << 200 << QByteArray("{\"name\":\"\xff\xfe\"}") << json << "TextDecodingError";
        QTest::newRow("bad UTF-8 in envelope") << 403 << QByteArray("{\"m\":\"\xc3\"}") << json
                                               << "TextDecodingError";
        QTest::newRow("bad ASCII") << 200 << QByteArray("{\"n\":\"\xe9\"}")
                                   << QByteArray("application/json; charset=us-ascii") << "TextDecodingError";
        QTest::newRow("UTF-8") << 200 << QByteArray("{\"name\":\"Zo\xc3\xab\"}") << json
                               << QString::fromUtf8("ok: {\"name\":\"Zo\xc3\xab\"}");
        QTest::newRow("quoted upper-case charset")
            << 200 << QByteArray("{\"name\":\"Zo\xc3\xab\"}") << QByteArray("application/json;charset=\"UTF-8\"")
            << QString::fromUtf8("ok: {\"name\":\"Zo\xc3\xab\"}");
        QTest::newRow("no charset is Latin-1")
            << 200 << QByteArray("{\"name\":\"Jos\xe9\"}") << QByteArray("application/json")
            << QString::fromUtf8("ok: {\"name\":\"Jos\xc3\xa9\"}");
        QTest::newRow("UTF-8 bytes without charset read as Latin-1")
            << 200 << QByteArray("{\"name\":\"Zo\xc3\xab\"}") << QByteArray("application/json")
            << QString::fromUtf8("ok: {\"name\":\"Zo\xc3\x83\xc2\xab\"}");
        QTest::newRow("unknown charset is Latin-1")
            << 200 << QByteArray("{\"name\":\"Jos\xe9\"}") << QByteArray("application/json; charset=x-klingon")
            << QString::fromUtf8("ok: {\"name\":\"Jos\xc3\xa9\"}");
        QTest::newRow("explicit Latin-1")
            << 200 << QByteArray("{\"name\":\"Jos\xe9\"}") << QByteArray("application/json; charset=ISO-8859-1")
            << QString::fromUtf8("ok: {\"name\":\"Jos\xc3\xa9\"}");
    }

    void mapsAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);

        // As it is, and as a large answer (the same text after 100 KB of
        // blanks), which is decoded off the UI thread to the same outcome.
        for (const qsizetype blanks : {0, 100 * 1024}) {
            m_backend->backend().clearRequests();
            const QByteArray sent = QByteArray(blanks, ' ') + body;
            m_backend->backend().setOverride(
                "GET", "/api/Probe/answer", FakeOverride{status, sent.toStdString(), contentType.toStdString(), 0});
            ApiBaseHelper helper;
            QCOMPARE(outcome(helper.get(QStringLiteral("Probe/answer"))), expected);
            QCOMPARE(m_backend->backend().requestsTo("/api/Probe/answer").size(), size_t(1));
        }
    }

    // The parser of every answer gives what Json::parse gives: the same
    // values of the same kinds in the same key order, or the same error.
    void parsesAsJsonParse_data()
    {
        QTest::addColumn<QByteArray>("text");
        std::string list = "{\"list\":[";
        for (int i = 0; i < 2000; ++i)
            list += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"text\":\"Message\",\"n\":null}";
        list += "],\"meta\":{\"code\":1,\"message\":\"ok\"}}";
        QTest::newRow("list before a key") << QByteArray::fromStdString(list);
        QTest::newRow("kinds and order")
            << QByteArray("{\"z\":[1,-2,{\"c\":null}],\"a\":{\"y\":true,\"x\":false},\"f\":1.5e3,\"g\":-0.0,"
                          "\"u\":18446744073709551615,\"s\":\"\\u00e9\\ud83d\\ude00 \\\"q\\\"\",\"e\":{},\"l\":[]}");
        QTest::newRow("repeated key") << QByteArray(R"({"a":1,"b":2,"a":{"c":3},"b":null})");
        QTest::newRow("string") << QByteArray(R"("text")");
        QTest::newRow("number") << QByteArray(" 42 ");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\":1}");
        QTest::newRow("deep") << QByteArray(600, '[') + QByteArray(600, ']');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank") << QByteArray("  \n ");
        QTest::newRow("open object") << QByteArray("{\"a\":[1,2");
        QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})");
        QTest::newRow("text after the value") << QByteArray(R"([1,2] x)");
        QTest::newRow("number too large") << QByteArray(R"({"a":1e999})");
        QTest::newRow("bad escape") << QByteArray("[\"\\x\"]");
        QTest::newRow("control character") << QByteArray("[\"a\tb\"]");
        QTest::newRow("bad UTF-8") << QByteArray("[\"\xc3\"]");
    }

    void parsesAsJsonParse()
    {
        QFETCH(QByteArray, text);
        const auto parsed = [](auto parse) -> QString {
            try {
                const Json json = parse();
                const Json leaves = json.flatten();
                QString kinds;
                for (const auto &leaf : leaves.items())
                    kinds += QString::fromStdString(leaf.key()) + QLatin1Char('=')
                        + QString::number(int(leaf.value().type())) + QLatin1Char(' ');
                return QString::fromStdString(json.dump()) + QLatin1Char('\n') + kinds;
            } catch (const Json::parse_error &error) {
                return QStringLiteral("parse_error ") + QString::fromUtf8(error.what());
            } catch (const Json::exception &error) {
                return QStringLiteral("other ") + QString::fromUtf8(error.what());
            }
        };
        QCOMPARE(parsed([&] { return JsonParser::parse(text); }),
                 parsed([&] { return Json::parse(text.begin(), text.end()); }));
    }

    // Work handed to OffThread runs on a pool thread; the awaiting coroutine
    // resumes on the UI thread with its result or what it threw.
    void offThreadWork_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("result") << false;
        QTest::newRow("exception") << true;
    }

    void offThreadWork()
    {
        QFETCH(bool, fails);
        QThread *worker = nullptr;
        QThread *resumedOn = nullptr;
        auto run = [&]() -> QCoro::Task<QString> {
            auto work = [&worker, fails] {
                worker = QThread::currentThread();
                if (fails)
                    throw std::runtime_error("broken record");
                return std::vector<int>{1, 2, 3};
            };
            try {
                const std::vector<int> numbers = co_await OffThread(std::move(work));
                resumedOn = QThread::currentThread();
                co_return QString::number(numbers.size());
            } catch (const std::runtime_error &error) {
                resumedOn = QThread::currentThread();
                co_return QString::fromUtf8(error.what());
            }
        };
        QCOMPARE(awaitTask(run()), fails ? QStringLiteral("broken record") : QStringLiteral("3"));
        QVERIFY(worker && worker != QThread::currentThread());
        QCOMPARE(resumedOn, QThread::currentThread());
        QCOMPARE(OffThreadPool::unfinished(), 0);
    }

    // A large answer whose client and awaiting task are gone before it is
    // decoded: the decoding ends, the coroutine resumes and ends, nothing
    // is left waiting.
    void largeAnswerOutlivesItsAwaiter()
    {
        const std::string big = "[" + std::string(100 * 1024, ' ') + "1]";
        m_backend->backend().setOverride("GET", "/api/Probe/big", FakeOverride{200, big, "application/json", 0});
        PoolBlocker pool(OffThreadPool::pool());
        {
            auto helper = std::make_unique<ApiBaseHelper>();
            QCoro::Task<Json> task = helper->get(QStringLiteral("Probe/big"));
            helper.reset();
            QTRY_COMPARE(OffThreadPool::unfinished(), 1);
        }
        pool.release();
        QTRY_COMPARE(OffThreadPool::unfinished(), 0);
    }

    // A route made to hang times out its own requests only: a request to
    // another route that answers late, once the hung one has ended, still
    // gets its answer (the usual time-out holds for it).
    void hungRouteTimesOutOnlyItsOwnRequests()
    {
        FakeBackend &backend = m_backend->backend();
        failRoute(backend, "GET", "/api/hung", LoadFailures::hang);
        backend.setOverride("GET", "/api/late", FakeOverride{200, R"({"meta":{"code":1}})", "application/json", 60000});
        auto late = HttpExchange::send(QUrl(backendUrl(QStringLiteral("api/late"))), {}, std::nullopt);
        auto hung = HttpExchange::send(QUrl(backendUrl(QStringLiteral("api/hung"))), {}, std::nullopt);
        bool timedOut = false;
        try {
            awaitTask(hung);
        } catch (const RequestTimeoutError &) {
            timedOut = true;
        }
        QVERIFY(timedOut);
        QTRY_COMPARE(backend.requestsTo("/api/late").size(), size_t(1));
        backend.releaseDelayed();
        QCOMPARE(awaitTask(late).status, 200);
        answerAgain(backend);
    }

    // Failures of the connection itself, for the JSON operations and the
    // assistant, as the user reads them: a connection that cannot be made or
    // breaks is "No Internet connection"; a server that accepts the request
    // and then says nothing (before the status line or in the middle of the
    // body) is a time-out, with a sentence of its own. A POST whose request
    // went out before the connection closed may have been carried out: it
    // reads as a time-out too, while a GET is a lost connection.
    void connectionFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("postSentence");
        const QString none = QStringLiteral("Error During Communication: No Internet connection");
        const QString noAnswer = QStringLiteral("The server did not answer. Please try again.");
        QTest::newRow("closed port") << "closed port" << none << none;
        QTest::newRow("closed without an answer") << "closed without an answer" << none << noAnswer;
        QTest::newRow("closed mid-body") << "closed mid-body" << none << noAnswer;
        QTest::newRow("fake back end closes mid-body") << "fake back end closes mid-body" << none << noAnswer;
        QTest::newRow("hangs before the status line") << "hangs before the status line" << noAnswer << noAnswer;
        QTest::newRow("hangs mid-body") << "hangs mid-body" << noAnswer << noAnswer;
        QTest::newRow("fake back end hangs") << "fake back end hangs" << noAnswer << noAnswer;
    }

    void connectionFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sentence);
        QFETCH(QString, postSentence);
        RawHttpServer raw;
        QString root = raw.url();
        if (kind == u"closed port") {
            root = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
        } else if (kind == u"closed without an answer") {
            raw.setScript(RawHttpServer::Script{});
        } else if (kind == u"closed mid-body") {
            RawHttpServer::Script script = RawHttpServer::answer(200, R"({"meta":{"code":1},"data":"long"})");
            script.body.chop(10);
            raw.setScript(script);
        } else if (kind == u"hangs before the status line") {
            RawHttpServer::Script script;
            script.silent = true;
            raw.setScript(timedOutWhenHeld(script, raw.port()));
        } else if (kind == u"hangs mid-body") {
            RawHttpServer::Script script = RawHttpServer::answer(200, R"({"meta":{"code":1}})");
            script.head += "{\"me";
            script.holdBody = true;
            raw.setScript(timedOutWhenHeld(script, raw.port()));
        } else if (kind == u"fake back end hangs") {
            const FakeOverride answer{200, R"({"a":1})"};
            for (const char *method : {"GET", "POST"})
                m_backend->backend().setOverride(method, "/api/Probe/answer",
                                                 hungAnswer(m_backend->backend().port(), answer));
            m_backend->assistant().setOverride("/createchat", hungAnswer(m_backend->assistant().port(), answer));
        } else if (kind == u"fake back end closes mid-body") {
            const FakeOverride cut{200, R"({"meta":{"code":1},"data":"long"})", "application/json", 0, true};
            for (const char *method : {"GET", "POST"})
                m_backend->backend().setOverride(method, "/api/Probe/answer", cut);
            m_backend->assistant().setOverride("/createchat", cut);
        }
        const auto sentenceOf = [](auto task) {
            try {
                awaitTask(std::move(task));
            } catch (const FetchDataException &) {
                return errorText(std::current_exception());
            } catch (...) {
                return QStringLiteral("another failure: ") + FailureMessage::details(std::current_exception());
            }
            return QStringLiteral("no failure");
        };
        const bool fake = kind.startsWith(u"fake back end");
        ApiBaseHelper helper(fake ? Settings::apiBaseUrl() : root + QStringLiteral("api/"));
        QCOMPARE(sentenceOf(helper.get(QStringLiteral("Probe/answer"))), sentence);
        QCOMPARE(sentenceOf(helper.post(QStringLiteral("Probe/answer"), requestBody)), postSentence);
        AssistantClient assistant(fake ? Settings::assistantBaseUrl() : root);
        QCOMPARE(sentenceOf(assistant.post(QStringLiteral("createchat"), requestBody)), postSentence);
        raw.releaseBody();
        m_backend->assistant().clearOverrides();
        m_backend->assistant().releaseHeld();
        answerAgain(m_backend->backend());
    }

    // A POST reaches the server once: when the connection closes without an
    // answer, Qt's HTTP stack would send it again (on a fresh connection, or
    // on one kept alive from an earlier answer, which the server closes under
    // it); instead the call fails. The request went out, so the server may
    // have done it: the failure reads as a time-out, not as a lost connection.
    void postGoesOutOnce_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("keptAlive");
        for (const bool keptAlive : {false, true})
            for (const char *operation : {"post", "postToken", "postWithToken", "put", "assistant", "upload"})
                QTest::addRow("%s%s", operation, keptAlive ? ", kept-alive connection" : "") << operation << keptAlive;
    }

    void postGoesOutOnce()
    {
        QFETCH(QString, operation);
        QFETCH(bool, keptAlive);
        QTemporaryDir dir;
        const QString picture = smallPicture(dir);
        QVERIFY(!picture.isEmpty());
        RawHttpServer raw;
        raw.setScript(RawHttpServer::Script{}); // reads the request, closes without a word
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        AssistantClient assistant(raw.url());
        if (keptAlive) {
            // An earlier answer leaves the connection open; the server closes
            // it under the next request. Anything sent again goes out on a
            // new connection, whose first request is answered.
            raw.keepAliveFor(1);
            QCOMPARE(outcome(helper.get(QStringLiteral("first"))), QStringLiteral("ok: {}"));
        }
        QString result;
        const auto sentenceOf = [&result](auto task) {
            try {
                awaitTask(std::move(task));
                result = QStringLiteral("completed");
            } catch (...) {
                result = errorText(std::current_exception());
            }
        };
        if (operation == u"assistant")
            sentenceOf(assistant.post(QStringLiteral("createchat"), requestBody));
        else if (operation == u"upload")
            sentenceOf(helper.EditProfile(picture));
        else
            sentenceOf(callOperation(helper, operation, QStringLiteral("reading/addreading"), {}));
        QCOMPARE(result, FailureMessage::noAnswer());
        // Anything sent again would have arrived by now: the failure comes
        // after Qt's attempt to send it again.
        const QList<RawRequest> requests = raw.requests();
        QCOMPARE(requests.size(), keptAlive ? 2 : 1);
        QCOMPARE(requests.last().method, QByteArray("POST"));
    }

    // Answers above the size limit (a setting, 16 MB unless set) are not read:
    // the call fails like an answer that cannot be read, as soon as the size
    // is announced or reached.
    void answerSizeLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at the limit") << "at the limit" << "ok";
        QTest::newRow("one byte over") << "one byte over" << "AnswerTooLargeError";
        QTest::newRow("over, without a length") << "over, without a length" << "AnswerTooLargeError";
        QTest::newRow("announced over, body held back") << "announced over" << "AnswerTooLargeError";
        QTest::newRow("error status, over") << "error status, over" << "AnswerTooLargeError";
    }

    void answerSizeLimit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        qputenv("ULVO_MAX_ANSWER_BYTES", "4096");
        QCOMPARE(Settings::maxAnswerBytes(), 4096);
        const auto bodyOf = [](qsizetype size) {
            const QByteArray head = "{\"meta\":{\"code\":1},\"data\":\"";
            return head + QByteArray(size - head.size() - 2, 'x') + "\"}";
        };
        RawHttpServer::Script script;
        if (kind == u"at the limit") {
            script = RawHttpServer::answer(200, bodyOf(4096));
        } else if (kind == u"one byte over") {
            script = RawHttpServer::answer(200, bodyOf(4097));
        } else if (kind == u"over, without a length") {
            script.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
            script.body = bodyOf(20000);
        } else if (kind == u"announced over") {
            script = RawHttpServer::answer(200, bodyOf(10000000));
            script.holdBody = true; // the body never comes unless released
        } else {
            script = RawHttpServer::answer(500, bodyOf(8000));
        }
        for (const QString &operation : {QStringLiteral("get"), QStringLiteral("post")}) {
            RawHttpServer raw;
            raw.setScript(script);
            ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
            const QString result = outcome(callOperation(helper, operation, QStringLiteral("Probe/answer"), {}));
            QVERIFY2(result.startsWith(expected), qPrintable(operation + ": " + result.left(80)));
            raw.releaseBody();
        }

        qunsetenv("ULVO_MAX_ANSWER_BYTES");
        QCOMPARE(Settings::maxAnswerBytes(), 16 * 1024 * 1024);
    }

    // The upload's streamed answer keeps to the same limit.
    void uploadAnswerSizeLimit()
    {
        qputenv("ULVO_MAX_ANSWER_BYTES", "64");
        QTemporaryDir dir;
        const QString path = smallPicture(dir);
        QVERIFY(!path.isEmpty());
        RawHttpServer raw;
        RawHttpServer::Script script = RawHttpServer::answer(200, QByteArray(200, ' ') + "{}");
        script.head.replace("Content-Length", "X-Length"); // no length announced
        script.head.replace("\r\n\r\n", "\r\nConnection: close\r\n\r\n");
        raw.setScript(script);
        std::unique_ptr<StreamedResponse> response = awaitTask(ApiBaseHelper(raw.url(QStringLiteral("api/"))).EditProfile(path));
        QVERIFY_THROWS_EXCEPTION(AnswerTooLargeError, awaitTask(response->readAll()));
    }

    // An answer past the cap is not read into memory: reading stops at the
    // cap, so a chunked answer of 64 MB (no length announced) raises the
    // process's peak memory by little more than the cap (16 MB), and the
    // server gets to send only part of it.
    void answerPastTheCapStaysOutOfMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: the peak says
        // nothing of what the program holds.
        QSKIP("memory peaks are the sanitizer's own under AddressSanitizer");
#endif
        const qint64 cap = Settings::maxAnswerBytes();
        QCOMPARE(cap, 16 * 1024 * 1024);
        RawHttpServer raw;
        raw.setScript(chunkedAnswer(64 * 1024 * 1024));
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        const qint64 before = resetPeakMemory();
        QVERIFY(before > 0);
        QCOMPARE(outcome(helper.get(QStringLiteral("Probe/answer"))), QStringLiteral("AnswerTooLargeError"));
        const qint64 rise = peakMemory() - before;
        const qint64 fewMegabytes = 8 * 1024 * 1024;
        QVERIFY2(rise <= cap + fewMegabytes, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise >> 20)));
        QVERIFY2(raw.bodyBytesSent() <= 2 * cap, qPrintable(QString::number(raw.bodyBytesSent())));
    }

    // Qt's network thread reads an answer only as fast as it is taken: the
    // read buffer's bound reaches that thread queued behind the request's
    // start, for a GET set right after get(), for a POST by a call queued
    // behind Qt's own start. So with the event loop running as usual, the
    // server of a 64 MB answer gets to send the cap (16 MB) and what the
    // sockets and the read buffer hold (about 20 MB in all here, the cap
    // plus 3.5 to 6 MB), where without the bound it sends all 64 MB; and
    // memory rises by little more than the cap.
    void networkThreadBoundedFromTheStart_data()
    {
        QTest::addColumn<bool>("withBody");
        QTest::newRow("GET") << false;
        QTest::newRow("POST") << true;
    }

    void networkThreadBoundedFromTheStart()
    {
        QFETCH(bool, withBody);
        const qint64 cap = Settings::maxAnswerBytes();
        QCOMPARE(cap, 16 * 1024 * 1024);
        RawHttpServer raw;
        // The body waits until the program's bound is on its way to the
        // network thread: a call queued behind the program's own queued
        // calls lets it go. (A busy machine may otherwise hold the UI thread
        // off the processor between the request's start and the bound, and
        // the network thread reads at the loopback's speed meanwhile.)
        RawHttpServer::Script script = chunkedAnswer(64 * 1024 * 1024);
        script.holdBody = true;
        raw.setScript(script);
        QNetworkAccessManager manager;
        const QNetworkRequest request = HttpExchange::request(
            raw.url(QStringLiteral("x")), {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}});
        const qint64 before = resetPeakMemory();
        QVERIFY(before > 0);
        std::unique_ptr<QNetworkReply> reply(
            withBody ? HttpExchange::postOnce(manager, request, new OneShotBody(QByteArrayLiteral("{}")))
                     : HttpExchange::get(manager, request));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&raw] { raw.releaseBody(); }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QVERIFY(HttpExchange::answerTooLarge(*reply));
        const qint64 sent = raw.bodyBytesSent();
        qInfo().noquote() << QStringLiteral("%1 MB of the answer sent, the cap %2 MB")
                                 .arg(sent / 1048576.0, 0, 'f', 1)
                                 .arg(cap / 1048576.0, 0, 'f', 1);
        const qint64 socketBuffers = 16 * 1024 * 1024;
        QVERIFY2(sent <= cap + socketBuffers, qPrintable(QString::number(sent)));
#if !defined(__SANITIZE_ADDRESS__)
        // (AddressSanitizer keeps freed memory in quarantine.)
        const qint64 rise = peakMemory() - before;
        QVERIFY2(rise <= cap + 8 * 1024 * 1024, qPrintable(QStringLiteral("peak rose by %1 MB").arg(rise >> 20)));
#endif
    }

    // Every reader of answers goes through the one shared exchange and stops
    // at the cap: the REST client, the assistant client, GIPHY, the pictures
    // and the place search. With a cap of 1 MB, a chunked answer of 64 MB
    // fails each like an unreadable answer (the place search keeps quiet),
    // long before its end.
    void everyReaderStopsAtTheCap_data()
    {
        QTest::addColumn<QString>("reader");
        for (const char *reader : {"REST", "assistant", "GIPHY", "picture", "places"})
            QTest::newRow(reader) << reader;
    }

    void everyReaderStopsAtTheCap()
    {
        QFETCH(QString, reader);
        const qint64 cap = 1024 * 1024;
        qputenv("ULVO_MAX_ANSWER_BYTES", QByteArray::number(cap));
        RawHttpServer raw;
        raw.setScript(chunkedAnswer(64 * 1024 * 1024));
        const auto sentenceOf = [](auto task) {
            try {
                awaitTask(std::move(task));
            } catch (...) {
                return FailureMessage::forUser(std::current_exception());
            }
            return QStringLiteral("no failure");
        };
        if (reader == u"REST") {
            QCOMPARE(sentenceOf(ApiBaseHelper(raw.url(QStringLiteral("api/"))).get(QStringLiteral("x"))),
                     FailureMessage::unreadableAnswer);
        } else if (reader == u"assistant") {
            QCOMPARE(sentenceOf(AssistantClient(raw.url()).post(QStringLiteral("createchat"), requestBody)),
                     FailureMessage::unreadableAnswer);
        } else if (reader == u"GIPHY") {
            auto client = std::make_shared<GiphyClient>(QStringLiteral("key"), raw.url());
            QCOMPARE(sentenceOf(client->fetchPage(giphy::GiphyRequest::trendingGifs(), 0, 30)),
                     FailureMessage::unreadableAnswer);
        } else if (reader == u"picture") {
            const QString address = raw.url(QStringLiteral("giphy-media/huge.gif"));
            qputenv("ULVO_GIPHY_MEDIA_HOSTS", raw.url(QStringLiteral("giphy-media/")).toUtf8());
            NetworkImageLoader &loader = NetworkImageLoader::instance();
            loader.load(address);
            QTRY_COMPARE_WITH_TIMEOUT(loader.pendingCount(), 0, 30000);
            QVERIFY(loader.recentlyFailed(address));
            qunsetenv("ULVO_GIPHY_MEDIA_HOSTS");
        } else {
            qputenv("ULVO_PLACES_BASE_URL", raw.url().toUtf8());
            LiveWeather::setPositionSourceFactory(
                [] { return std::make_unique<FakePositionSource>(FakePositionSource::Script{}); });
            LiveWeather weather;
            awaitTask(weather.searchPredictions(QStringLiteral("Downing")));
            QVERIFY(weather.predictions().empty());
            LiveWeather::setPositionSourceFactory({});
            qputenv("ULVO_PLACES_BASE_URL", QByteArray::fromStdString(m_backend->backend().baseUrl()));
        }
        QCOMPARE(raw.requests().size(), 1);
        // The cap and what the system's socket buffers hold.
        QVERIFY2(raw.bodyBytesSent() <= cap + 16 * 1024 * 1024, qPrintable(QString::number(raw.bodyBytesSent())));
    }

    void doesNotFollowRedirects()
    {
        RawHttpServer raw;
        raw.setScript(RawHttpServer::answer(
            302, "{}", "application/json",
            {{"Location", backendUrl(QStringLiteral("api/Probe/answer")).toUtf8()}}));
        m_backend->backend().setOverride("GET", "/api/Probe/answer", FakeOverride{200, "{}"});
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        QCOMPARE(outcome(helper.get(QStringLiteral("Probe/answer"))), statusFailure(302));
        QVERIFY(m_backend->backend().requestsTo("/api/Probe/answer").empty());
    }

    // A 401 with an authentication challenge is still just an envelope: the
    // client answers no challenge and asks for no credentials.
    void unauthorizedWithChallenge_data()
    {
        QTest::addColumn<QByteArray>("challenge");
        QTest::newRow("Bearer") << QByteArray("Bearer error=\"invalid_token\"");
        QTest::newRow("Basic") << QByteArray("Basic realm=\"ulvo\"");
    }

    void unauthorizedWithChallenge()
    {
        QFETCH(QByteArray, challenge);
        RawHttpServer raw;
        raw.setScript(RawHttpServer::answer(401, R"({"code":0,"message":"Token expired"})", "application/json",
                                            {{"WWW-Authenticate", challenge}}));
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        QCOMPARE(outcome(helper.postToken(QStringLiteral("Probe/answer"), requestBody)),
                 QStringLiteral(R"(ok: {"meta":{"code":0,"message":"Token expired"}})"));
        QCOMPARE(raw.requests().size(), 1);
    }

    // A 401 to a request that carried the token ends the session, once per
    // token however many such answers come; one that carried none (a sign-in
    // with a wrong password, the feature flags, the place service) ends
    // nothing. Either way the caller gets the envelope.
    void unauthorizedEndsTheSessionOfTheToken_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("ends");
        QTest::newRow("get") << "get" << true;
        QTest::newRow("postToken") << "postToken" << true;
        QTest::newRow("postWithToken") << "postWithToken" << true;
        QTest::newRow("put") << "put" << true;
        QTest::newRow("getWeather") << "getWeather" << true;
        QTest::newRow("picture upload") << "EditProfile" << true;
        QTest::newRow("post (sign-in)") << "post" << false;
        QTest::newRow("getPlace") << "getPlace" << false;
        QTest::newRow("getBloc") << "getBloc" << false;
    }

    void unauthorizedEndsTheSessionOfTheToken()
    {
        QFETCH(QString, operation);
        QFETCH(bool, ends);
        // A token of the row's own: each token ends once.
        useSession(QStringLiteral("Bearer ended-") + QString::fromLatin1(QTest::currentDataTag()), storedUserId);
        QTemporaryDir dir;
        const QString picture = smallPicture(dir);
        QVERIFY(!picture.isEmpty());
        const QByteArray refusal = R"({"code":0,"message":"Unauthorized: the token is missing or invalid"})";
        RawHttpServer raw;
        raw.setScript(RawHttpServer::answer(401, refusal));
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        QSignalSpy ended(&SessionEnd::instance(), &SessionEnd::ended);

        for (int answer = 0; answer < 3; ++answer) {
            if (operation == u"EditProfile") {
                QCOMPARE(awaitTask(helper.EditProfile(picture))->statusCode(), 401);
                continue;
            }
            QCOMPARE(outcome(callOperation(helper, operation, QStringLiteral("Feature/op"),
                                           raw.url(QStringLiteral("WeatherForecast/weather")))),
                     QStringLiteral("ok: {\"meta\":") + QString::fromUtf8(refusal) + QLatin1Char('}'));
        }
        QCOMPARE(raw.requests().size(), 3);
        QCOMPARE(ended.size(), ends ? 1 : 0);
    }

    // What each operation puts on the wire: method, path, the listed headers in
    // their order, the token only where it belongs, the JSON body.
    void requestForm_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArrayList>("headers");
        QTest::addColumn<bool>("hasBody");

        const QByteArrayList accept{"Accept"};
        const QByteArrayList acceptToken{"Accept", "Authorization"};
        const QByteArrayList json{"Accept", "Content-Type"};
        const QByteArrayList jsonToken{"Accept", "Content-Type", "Authorization"};
        QTest::newRow("get") << "get" << QByteArray("GET") << QByteArray("/api/Feature/op?id=7") << acceptToken
                             << false;
        QTest::newRow("post") << "post" << QByteArray("POST") << QByteArray("/api/Feature/op?id=7") << json << true;
        QTest::newRow("postToken") << "postToken" << QByteArray("POST") << QByteArray("/api/Feature/op?id=7")
                                   << jsonToken << true;
        QTest::newRow("postWithToken") << "postWithToken" << QByteArray("POST")
                                       << QByteArray("/api/Feature/op?id=7")
                                       << (jsonToken + QByteArrayList{"Connection"}) << true;
        QTest::newRow("put goes out as POST") << "put" << QByteArray("POST") << QByteArray("/api/Feature/op?id=7")
                                              << jsonToken << true;
        QTest::newRow("getWeather") << "getWeather" << QByteArray("GET")
                                    << QByteArray("/WeatherForecast/weather?lat=51.5&lon=-0.12") << acceptToken
                                    << false;
        QTest::newRow("getPlace") << "getPlace" << QByteArray("GET")
                                  << QByteArray("/place/details/json?place_id=abc") << accept << false;
        QTest::newRow("getBloc") << "getBloc" << QByteArray("GET")
                                 << QByteArray("/api/BlockUnblock/blockunblocklist") << accept << false;
    }

    void requestForm()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArrayList, headers);
        QFETCH(bool, hasBody);

        RawHttpServer raw;
        raw.setScript(RawHttpServer::answer(200, R"({"meta":{"code":1}})"));
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        const QString wholeUrl = raw.url(QString::fromUtf8(target.mid(1)));
        QCOMPARE(outcome(callOperation(helper, operation, QStringLiteral("Feature/op?id=7"), wholeUrl)),
                 QStringLiteral(R"(ok: {"meta":{"code":1}})"));

        const QList<RawRequest> requests = raw.requests();
        QCOMPARE(requests.size(), 1);
        const RawRequest &request = requests.first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);

        // The listed headers, in the listed order, once each; others may sit between.
        QByteArrayList listed;
        for (const QByteArray &name : request.headerNames())
            if (headers.contains(name) || name == "Authorization" || name == "Content-Type")
                listed.append(name);
        QCOMPARE(listed, headers);
        QCOMPARE(request.header("Accept"), std::optional<QByteArray>("application/json"));
        if (headers.contains("Authorization"))
            QCOMPARE(request.header("Authorization"), std::optional<QByteArray>(sessionToken.toUtf8()));
        if (headers.contains("Connection"))
            QCOMPARE(request.header("Connection").value_or("").toLower(), QByteArray("keep-alive"));

        if (hasBody) {
            QCOMPARE(request.header("Content-Type"), std::optional<QByteArray>("application/json; charset=utf-8"));
            QCOMPARE(request.body, QByteArray(R"({"b":1,"a":"x","c":null})"));
        } else {
            QVERIFY(request.body.isEmpty());
        }
    }

    // The token is read afresh for every request; without one the operations
    // that carry it fail before anything is sent, the others go ahead.
    void storedToken_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("needsToken");
        QTest::newRow("get") << "get" << true;
        QTest::newRow("post") << "post" << false;
        QTest::newRow("postToken") << "postToken" << true;
        QTest::newRow("postWithToken") << "postWithToken" << true;
        QTest::newRow("put") << "put" << true;
        QTest::newRow("getWeather") << "getWeather" << true;
        QTest::newRow("getPlace") << "getPlace" << false;
        QTest::newRow("getBloc") << "getBloc" << false;
    }

    void storedToken()
    {
        QFETCH(QString, operation);
        QFETCH(bool, needsToken);

        RawHttpServer raw;
        raw.setScript(RawHttpServer::answer(200, "{}"));
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        const QString wholeUrl = raw.url(QStringLiteral("whole/address"));

        useSession(std::nullopt, storedUserId);
        QCOMPARE(outcome(callOperation(helper, operation, QStringLiteral("Feature/op"), wholeUrl)),
                 needsToken ? QStringLiteral("MissingValueError") : QStringLiteral("ok: {}"));
        QCOMPARE(raw.requests().size(), needsToken ? 0 : 1);

        // A token stored later is used by the next request of the same client.
        QVERIFY(awaitTask(LocalStorageService::setToken(QStringLiteral("Bearer renewed"))));
        QCOMPARE(outcome(callOperation(helper, operation, QStringLiteral("Feature/op"), wholeUrl)),
                 QStringLiteral("ok: {}"));
        const QList<RawRequest> requests = raw.requests();
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().header("Authorization"),
                 needsToken ? std::optional<QByteArray>("Bearer renewed") : std::nullopt);
    }

    // Addresses are parsed leniently: characters that may not stand in a URI
    // are encoded, reserved ones keep their meaning, and a value that the
    // caller percent-encoded arrives as that one value.
    void formsAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("wireTarget");
        QTest::addColumn<QString>("decodedValue");

        QTest::newRow("encoded value with blank, & and =")
            << QStringLiteral("Search/find?q=") + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("a b&c=d")))
                   + QStringLiteral("&page=2")
            << QByteArray("/api/Search/find?q=a%20b%26c%3Dd&page=2") << QStringLiteral("a b&c=d");
        QTest::newRow("raw blank") << QStringLiteral("Search/find?q=heart rate&page=2")
                                   << QByteArray("/api/Search/find?q=heart%20rate&page=2")
                                   << QStringLiteral("heart rate");
        QTest::newRow("raw non-ASCII") << QString::fromUtf8("Search/find?q=Z\xc3\xbcrich&page=2")
                                       << QByteArray("/api/Search/find?q=Z%C3%BCrich&page=2")
                                       << QString::fromUtf8("Z\xc3\xbcrich");
        QTest::newRow("lone percent") << QStringLiteral("Search/find?q=100%&page=2")
                                      << QByteArray("/api/Search/find?q=100%25&page=2") << QStringLiteral("100%");
        QTest::newRow("encoded non-ASCII value")
            << QStringLiteral("Search/find?q=")
                   + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8("caf\xc3\xa9 #1")))
                   + QStringLiteral("&page=2")
            << QByteArray("/api/Search/find?q=caf%C3%A9%20%231&page=2") << QString::fromUtf8("caf\xc3\xa9 #1");
    }

    void formsAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, wireTarget);
        QFETCH(QString, decodedValue);

        m_backend->backend().setOverride("GET", "/api/Search/find", FakeOverride{200, "{}"});
        ApiBaseHelper helper;
        QCOMPARE(outcome(helper.get(path)), QStringLiteral("ok: {}"));
        const auto requests = m_backend->backend().requestsTo("/api/Search/find");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QByteArray::fromStdString(requests[0].target), wireTarget);
        QCOMPARE(requests[0].params.count("q"), size_t(1));
        QCOMPARE(QString::fromStdString(requests[0].params.find("q")->second), decodedValue);
        QCOMPARE(QString::fromStdString(requests[0].params.find("page")->second), QStringLiteral("2"));
    }

    void rejectsAddressesThatCannotBeParsed()
    {
        ApiBaseHelper helper(QStringLiteral("not a url/"));
        const QString result = outcome(helper.get(QStringLiteral("x")));
        QVERIFY2(result.startsWith(QStringLiteral("other: ")), qPrintable(result));
        QVERIFY(outcome(ApiBaseHelper().getPlace(QStringLiteral("ftp://127.0.0.1/x"))).startsWith(u"other: "));
    }

    // Requests go through one network manager per thread: the application's
    // thread's belongs to the application; a worker thread gets one of its
    // own, deleted when that thread finishes.
    // A reply's buffer is found by its type: another child of the reply,
    // whatever its name, is none.
    void answerBufferFoundByType()
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()))));
        const auto release = qScopeGuard([reply] { reply->abort(); delete reply; });
        (new QObject(reply))->setObjectName(QStringLiteral("ulvoAnswerBuffer"));
        QCOMPARE(AnswerBuffer::of(*reply), nullptr);
        AnswerBuffer *buffer = AnswerBuffer::attach(reply, 1024);
        QCOMPARE(AnswerBuffer::of(*reply), buffer);
        QCOMPARE(AnswerBuffer::attach(reply, 1024), buffer);
        QCOMPARE(qobject_cast<AnswerBuffer *>(static_cast<QObject *>(buffer)), buffer);
    }

    void networkManagerPerThread()
    {
        QNetworkAccessManager *uiThreads = &HttpExchange::manager();
        QCOMPARE(&HttpExchange::manager(), uiThreads);
        QCOMPARE(uiThreads->parent(), QCoreApplication::instance());
        QNetworkAccessManager *made = nullptr;
        bool ownThread = false;
        QPointer<QNetworkAccessManager> workers;
        // Written by the worker before it ends: QThread::wait() orders the
        // reads after it, which ThreadSanitizer cannot see in Qt, so the
        // flag's release and acquire tell it.
        std::atomic<bool> written = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            made = &HttpExchange::manager();
            ownThread = made->thread() == QThread::currentThread() && &HttpExchange::manager() == made;
            workers = made;
            written.store(true, std::memory_order_release);
        }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QVERIFY(written.load(std::memory_order_acquire));
        QVERIFY(made && made != uiThreads);
        QVERIFY(ownThread);
        QVERIFY(!workers);
        QCOMPARE(&HttpExchange::manager(), uiThreads);
    }

    // Requests run side by side and outlive the client that started them.
    void requestsOutliveTheirClient()
    {
        m_backend->backend().setOverride("GET", "/api/Slow/one", FakeOverride{200, R"({"n":1})", "application/json", 100});
        m_backend->backend().setOverride("POST", "/api/Slow/two", FakeOverride{201, R"({"n":2})", "application/json", 50});
        m_backend->backend().setOverride("GET", "/api/BlockUnblock/blockunblocklist", FakeOverride{200, R"({"n":3})"});
        auto helper = std::make_unique<ApiBaseHelper>();
        QCoro::Task<Json> first = helper->get(QStringLiteral("Slow/one"));
        QCoro::Task<Json> second = helper->put(QStringLiteral("Slow/two"), requestBody);
        QCoro::Task<Json> third = helper->getBloc();
        helper.reset();
        QCOMPARE(outcome(std::move(first)), QStringLiteral(R"(ok: {"n":1})"));
        QCOMPARE(outcome(std::move(second)), QStringLiteral(R"(ok: {"n":2})"));
        QCOMPARE(outcome(std::move(third)), QStringLiteral(R"(ok: {"n":3})"));
    }

    // A reply that ends without an answer of its own (cancelled by the
    // program, its connections closed, or deleted with its manager) resumes
    // its waiter at once with a lost connection: no time-out, and no waiter
    // left hanging with its whole chain of callers. A GET and a POST alike.
    void replyEndedWithoutAnswerFailsItsWaiter_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("upload");
        for (const bool upload : {false, true}) {
            const char *kind = upload ? "post" : "get";
            QTest::addRow("%s, cancelled", kind) << "cancelled" << upload;
            QTest::addRow("%s, connections closed", kind) << "connections closed" << upload;
            QTest::addRow("%s, manager deleted", kind) << "manager deleted" << upload;
        }
    }

    void replyEndedWithoutAnswerFailsItsWaiter()
    {
        QFETCH(QString, end);
        QFETCH(bool, upload);
        RawHttpServer raw;
        RawHttpServer::Script silent;
        silent.silent = true;
        raw.setScript(silent);
        const bool ownManager = end == u"manager deleted";
        QPointer<QNetworkAccessManager> manager = ownManager ? new QNetworkAccessManager : &HttpExchange::manager();
        const QNetworkRequest request = HttpExchange::request(QUrl(raw.url(QStringLiteral("slow"))),
                                                             {{"Content-Type", "application/json"}});
        const QPointer<QNetworkReply> reply = upload
            ? HttpExchange::postOnce(*manager, request, new OneShotBody(QByteArrayLiteral("{}")))
            : HttpExchange::get(*manager, request);
        QString result;
        const auto wait = [&]() -> QCoro::Task<> {
            try {
                co_await HttpExchange::receive(reply);
                result = QStringLiteral("answered");
            } catch (const FetchDataException &) {
                result = errorText(std::current_exception());
            } catch (...) {
                result = QStringLiteral("another failure: ") + FailureMessage::details(std::current_exception());
            }
        };
        QCoro::Task<> waiting = wait();
        QTRY_COMPARE(raw.requests().size(), 1);
        QVERIFY(result.isEmpty());

        if (end == u"cancelled")
            HttpExchange::cancel(*reply);
        else if (end == u"connections closed")
            HttpExchange::closeConnections(*manager);
        else
            delete manager.data();
        QVERIFY(result.isEmpty()); // resumed from the event loop, not inside the end
        QTRY_COMPARE_WITH_TIMEOUT(result, QStringLiteral("Error During Communication: No Internet connection"), 3000);
        if (reply)
            reply->deleteLater();
        raw.releaseBody();
    }

    // The awaiter of replies (their end, or their headers) resumes its
    // coroutine once, from the event loop: never inside the signal or the
    // destructor that ended the wait, where the reply is half gone.
    void replyWaitResumesFromTheEventLoop_data()
    {
        QTest::addColumn<bool>("headers");
        QTest::addColumn<QString>("end");
        for (const bool headers : {false, true})
            for (const char *end : {"answered", "aborted", "reply deleted", "manager deleted"})
                QTest::addRow("%s, %s", headers ? "headers" : "end", end) << headers << QString::fromLatin1(end);
    }

    void replyWaitResumesFromTheEventLoop()
    {
        QFETCH(bool, headers);
        QFETCH(QString, end);
        RawHttpServer raw;
        if (end != u"answered") {
            RawHttpServer::Script silent;
            silent.silent = true;
            raw.setScript(silent);
        }
        QPointer<QNetworkAccessManager> manager = new QNetworkAccessManager;
        const QPointer<QNetworkReply> reply = manager->get(QNetworkRequest(QUrl(raw.url(QStringLiteral("slow")))));
        int resumed = 0;
        const auto wait = [&]() -> QCoro::Task<> {
            // (Named: GCC 12 destroys a temporary of a conditional inside
            // co_await twice.)
            ReplyWait until = headers ? ReplyWait::headers(reply) : ReplyWait::end(reply);
            co_await until;
            ++resumed;
        };
        QCoro::Task<> waiting = wait();
        QCOMPARE(resumed, 0);
        if (end == u"answered") {
            QTRY_COMPARE(resumed, 1);
        } else {
            QTRY_COMPARE(raw.requests().size(), 1);
            if (end == u"aborted")
                reply->abort();
            else if (end == u"reply deleted")
                delete reply.data();
            else
                delete manager.data();
            QCOMPARE(resumed, 0);
            QTRY_COMPARE(resumed, 1);
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
        delete manager.data();
        raw.releaseBody();
    }

    // The same awaiter, for a socket's connection: it resumes once, from
    // the event loop, never inside the signal that ended the wait (connected
    // or failed) nor inside the socket's destructor; a socket that neither
    // connects nor fails in time ends the wait still connecting.
    void connectionWaitResumesFromTheEventLoop_data()
    {
        QTest::addColumn<QString>("end");
        for (const char *end : {"connected", "refused", "socket deleted", "out of time"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }

    void connectionWaitResumesFromTheEventLoop()
    {
        QFETCH(QString, end);
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        quint16 port = listening.serverPort();
        if (end == u"refused") {
            // A port that nobody listens on any more.
            listening.close();
        }
        auto *socket = new StalledSocket;
        const QPointer<QTcpSocket> guard(socket);
        if (end != u"out of time")
            socket->connectToHost(QHostAddress::LocalHost, port);
        else
            socket->stallConnecting();
        const int timeoutMs = end == u"out of time" ? 0 : 60000;
        int resumed = 0;
        int resumedInSignal = -1;
        const auto wait = [&]() -> QCoro::Task<> {
            co_await ReplyWait::connection(socket, timeoutMs);
            ++resumed;
        };
        QCoro::Task<> waiting = wait();
        QCOMPARE(resumed, 0);
        // Connected after the waiter's own connections: runs after them.
        QObject::connect(socket, &QAbstractSocket::connected, socket, [&] { resumedInSignal = resumed; });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [&] { resumedInSignal = resumed; });
        if (end == u"socket deleted") {
            delete socket;
            QCOMPARE(resumed, 0);
        }
        QTRY_COMPARE(resumed, 1);
        if (end == u"connected" || end == u"refused")
            QCOMPARE(resumedInSignal, 0);
        if (end == u"connected")
            QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
        if (end == u"out of time")
            QCOMPARE(socket->state(), QAbstractSocket::ConnectingState);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
        delete guard.data();
    }

    void debugConsole_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        // Whether the personal-data category "ulvo.profile.data" is on.
        QTest::addColumn<bool>("personal");
        // "%URL%" stands for the address, "%MASKED%" for it with the values of
        // its query hidden.
        QTest::addColumn<QStringList>("lines");

        const QByteArray secrets =
            R"({"meta":{"code":1},"data":{"token":"Bearer tst-4f9c1e-secret","refreshToken":"r-77","name":"Ann"}})";
        QTest::newRow("get writes nothing") << "get" << 200 << QByteArray(R"({"a":1})") << true << false
                                            << QStringList{};
        QTest::newRow("post writes nothing") << "post" << 400 << QByteArray(R"({"a":1})") << true << false
                                             << QStringList{};
        QTest::newRow("getWeather") << "getWeather" << 200 << QByteArray(R"({"temp":12.5})") << true << false
                                    << QStringList{"Api Get, url %MASKED%", "api get recieved!"};
        QTest::newRow("getWeather failing status") << "getWeather" << 500 << QByteArray("{}") << true << false
                                                   << QStringList{"Api Get, url %MASKED%"};
        QTest::newRow("getWeather no net") << "getWeather" << 200 << QByteArray("{}") << false << false
                                           << QStringList{"Api Get, url %MASKED%", "No net"};
        QTest::newRow("getWeather, personal data on")
            << "getWeather" << 200 << QByteArray(R"({"temp":12.5})") << true << true
            << QStringList{"Api Get, url %URL%", "api get recieved!"};
        // Its answers echo readings: written only under the category.
        QTest::newRow("postWithToken writes nothing") << "postWithToken" << 200 << secrets << true << false
                                                      << QStringList{};
        QTest::newRow("postWithToken masks secrets")
            << "postWithToken" << 200 << secrets << true << true
            << QStringList{R"({"meta":{"code":1},"data":{"token":"***","refreshToken":"***","name":"Ann"}})"};
        QTest::newRow("postWithToken envelope") << "postWithToken" << 401
                                                << QByteArray(R"({"code":0,"message":"Unauthorized"})") << true
                                                << true
                                                << QStringList{R"({"meta":{"code":0,"message":"Unauthorized"}})"};
    }

    void debugConsole()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(bool, personal);
        QFETCH(QStringList, lines);

        const QString method = operation.startsWith(u"post") ? QStringLiteral("POST") : QStringLiteral("GET");
        m_backend->backend().setOverride(method.toStdString(), "/api/Probe/answer",
                                         FakeOverride{status, body.toStdString()});
        m_backend->backend().setOverride(method.toStdString(), "/WeatherForecast/weather",
                                         FakeOverride{status, body.toStdString()});
        const int port = reachable ? m_backend->port() : closedPort();
        const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        const QString weatherUrl = root + QStringLiteral("WeatherForecast/weather?lat=51.5&lon=-0.12");
        ApiBaseHelper helper(root + QStringLiteral("api/"));
        QLoggingCategory::setFilterRules(personal ? QStringLiteral("ulvo.profile.data.debug=true") : QString());
        capturedDebug.clear();
        outcome(callOperation(helper, operation, QStringLiteral("Probe/answer"), weatherUrl));
        QLoggingCategory::setFilterRules(QString());
        lines.replaceInStrings(QStringLiteral("%URL%"), weatherUrl);
        lines.replaceInStrings(QStringLiteral("%MASKED%"), root + QStringLiteral("WeatherForecast/weather?lat=***&lon=***"));
        QCOMPARE(capturedDebug, lines);
    }

    void maskedDiagnostics_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("password") << R"({"username":"ann","password":"pw1"})" << R"({"username":"ann","password":"***"})";
        QTest::newRow("every secret key")
            << R"({"cnf_password":"a","token":"b","refereshtoken":"c","refreshToken":"d","idToken":"e","Authorization":"f"})"
            << R"({"cnf_password":"***","token":"***","refereshtoken":"***","refreshToken":"***","idToken":"***","Authorization":"***"})";
        QTest::newRow("any letter case") << R"({"PassWord":"a","AUTHORIZATION":"b","RefreshToken":"c","IDTOKEN":"d"})"
                                         << R"({"PassWord":"***","AUTHORIZATION":"***","RefreshToken":"***","IDTOKEN":"***"})";
        QTest::newRow("nested and in lists")
            << R"({"meta":{"code":1},"data":{"user":{"token":"t","id":4}},"list":[{"password":"p"},{"x":1}]})"
            << R"({"meta":{"code":1},"data":{"user":{"token":"***","id":4}},"list":[{"password":"***"},{"x":1}]})";
        QTest::newRow("whole secret values") << R"({"token":{"a":1},"password":null,"idToken":[1,2]})"
                                             << R"({"token":"***","password":"***","idToken":"***"})";
        QTest::newRow("similar keys kept") << R"({"tokenExpiry":"2030","username":"ann","passwordHint":"pet"})"
                                           << R"({"tokenExpiry":"2030","username":"ann","passwordHint":"pet"})";
        QTest::newRow("secret-looking values kept") << R"({"message":"token","list":["password"]})"
                                                    << R"({"message":"token","list":["password"]})";
        QTest::newRow("key order kept") << R"({"z":1,"token":"x","a":2})" << R"({"z":1,"token":"***","a":2})";
        QTest::newRow("not an object") << R"("text")" << R"("text")";
        QTest::newRow("null") << "null" << "null";
        QTest::newRow("non-ASCII") << QString::fromUtf8("{\"name\":\"Zo\xc3\xab\"}")
                                   << QString::fromUtf8("{\"name\":\"Zo\xc3\xab\"}");
    }

    void maskedDiagnostics()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Diagnostics::masked(Json::parse(input.toStdString())), expected);
    }

    // Error messages for the diagnostic output: what they quote of an answer
    // is masked.
    void maskedErrorText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const auto parseError = [](const char *text) {
            try {
                const Json parsed = Json::parse(text);
                Q_UNUSED(parsed);
            } catch (const Json::parse_error &error) {
                return QString::fromUtf8(error.what());
            }
            return QString();
        };
        QTest::newRow("parse error quoting a token")
            << parseError("{\"user\":{\"token\":\"eyJhbGciOiJIUzI1NiJ9")
            << "[json.exception.parse_error.101] parse error at line 1, column 39: syntax error while parsing value "
               "- invalid string: missing closing quote; last read: '***'";
        QTest::newRow("parse error of a page")
            << parseError("<html>token=abc</html>")
            << "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value "
               "- invalid literal; last read: '***'";
        QTest::newRow("bearer token") << "sent Authorization: Bearer abc.def-1 twice" << "sent Authorization: Bearer *** twice";
        QTest::newRow("quoted secret keys") << "near \"refereshtoken\": \"r1\", \"user_id\":4"
                                            << "near \"refereshtoken\":\"***\", \"user_id\":4";
        QTest::newRow("key=value") << "url?key=k1&token=t1&id=4" << "url?key=k1&token=***&id=4";
        QTest::newRow("nothing secret") << "type 'string' is not a subtype of type 'int' for key 'user_id'"
                                        << "type 'string' is not a subtype of type 'int' for key 'user_id'";
    }

    void maskedErrorText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Diagnostics::maskedText(input), expected);
    }

    // The picture upload: the form on the wire, and completion as soon as the
    // headers are there, whatever the status.
    void uploadsPicture_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("tokenStored");
        QTest::newRow("201") << 201 << true;
        QTest::newRow("error status does not raise") << 500 << true;
        QTest::newRow("no token sends null") << 200 << false;
    }

    void uploadsPicture()
    {
        QFETCH(int, status);
        QFETCH(bool, tokenStored);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("my picture.png"));
        QByteArray content;
        for (int i = 0; i < 200000; ++i)
            content.append(char(i % 251));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        if (!tokenStored)
            useSession(std::nullopt, storedUserId);

        RawHttpServer raw;
        RawHttpServer::Script script = RawHttpServer::answer(status, R"({"meta":{"code":1},"data":"my picture.png"})");
        script.holdBody = true;
        raw.setScript(script);

        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        capturedDebug.clear();
        std::unique_ptr<StreamedResponse> response = awaitTask(helper.EditProfile(path));

        // Completed while the server still holds the body back.
        QVERIFY(response);
        QCOMPARE(response->statusCode(), status);
        QCOMPARE(capturedDebug, QStringList{QString::number(status)});
        bool typed = false;
        for (const auto &[name, value] : response->headers())
            typed = typed || (name.compare("Content-Type", Qt::CaseInsensitive) == 0 && value == "application/json");
        QVERIFY(typed);

        raw.releaseBody();
        QCOMPARE(awaitTask(response->readAll()), QByteArray(R"({"meta":{"code":1},"data":"my picture.png"})"));

        const QList<RawRequest> requests = raw.requests();
        QCOMPARE(requests.size(), 1);
        const RawRequest &request = requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/UserProfile/uploadimage"));
        QByteArrayList order;
        for (const QByteArray &name : request.headerNames())
            if (name == "Accept" || name == "Authorization")
                order.append(name);
        QCOMPARE(order, (QByteArrayList{"Accept", "Authorization"}));
        QCOMPARE(request.header("Accept"), std::optional<QByteArray>("application/json"));
        QCOMPARE(request.header("Authorization"),
                 std::optional<QByteArray>(tokenStored ? sessionToken.toUtf8() : QByteArray("null")));

        const QByteArray contentType = request.header("Content-Type").value_or(QByteArray());
        QVERIFY2(contentType.startsWith("multipart/form-data"), contentType.constData());
        const QList<MultipartPart> parts = parseMultipart(contentType, request.body);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].header("Content-Disposition"), QByteArray(R"(form-data; name="UserID")"));
        QCOMPARE(parts[0].body, storedUserId.toUtf8());
        QCOMPARE(parts[1].header("Content-Disposition"), QByteArray(R"(form-data; name="file"; filename="my picture.png")"));
        QCOMPARE(parts[1].header("Content-Type"), QByteArray("application/octet-stream"));
        QCOMPARE(parts[1].body.size(), content.size());
        QVERIFY(parts[1].body == content);
    }

    void uploadFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("requestsSent");
        QTest::newRow("no user id") << "no user id" << 0;
        QTest::newRow("missing file") << "missing file" << 0;
        QTest::newRow("closed port") << "closed port" << 0;
        // The upload goes out once, also when the server closes without answering.
        QTest::newRow("closed before the status line") << "closed before the status line" << 1;
        QTest::newRow("hangs") << "hangs" << 1;
    }

    void uploadFailures()
    {
        QFETCH(QString, kind);
        QFETCH(int, requestsSent);

        QTemporaryDir dir;
        QString path = smallPicture(dir);
        QVERIFY(!path.isEmpty());
        RawHttpServer raw;
        QString root = raw.url(QStringLiteral("api/"));
        if (kind == u"no user id")
            useSession(sessionToken, std::nullopt);
        else if (kind == u"missing file")
            path = dir.filePath(QStringLiteral("absent.png"));
        else if (kind == u"closed port")
            root = QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort());
        else if (kind == u"closed before the status line")
            raw.setScript(RawHttpServer::Script{});
        else if (kind == u"hangs")
            raw.setScript(timedOutWhenHeld(RawHttpServer::Script{{}, {}, false, true}, raw.port()));

        ApiBaseHelper helper(root);
        QString result;
        try {
            awaitTask(helper.EditProfile(path));
            result = QStringLiteral("completed");
        } catch (const AppException &) {
            result = QStringLiteral("AppException");
        } catch (const MissingValueError &) {
            result = QStringLiteral("MissingValueError");
        } catch (const FileAccessError &) {
            result = QStringLiteral("FileAccessError");
        } catch (const TransportError &) {
            result = QStringLiteral("TransportError");
        }
        const QString expected = kind == u"no user id" ? QStringLiteral("MissingValueError")
            : kind == u"missing file"                  ? QStringLiteral("FileAccessError")
                                                       : QStringLiteral("TransportError");
        QCOMPARE(result, expected);
        raw.releaseBody();
        QCOMPARE(raw.requests().size(), requestsSent);
    }

    // A body that breaks off after the headers fails when it is read.
    void uploadAnswerBreaksOff()
    {
        QTemporaryDir dir;
        const QString path = smallPicture(dir);
        QVERIFY(!path.isEmpty());
        RawHttpServer raw;
        RawHttpServer::Script script = RawHttpServer::answer(200, R"({"meta":{"code":1},"data":"pic.png"})");
        script.body.chop(8);
        script.holdBody = true;
        raw.setScript(script);
        ApiBaseHelper helper(raw.url(QStringLiteral("api/")));
        std::unique_ptr<StreamedResponse> response = awaitTask(helper.EditProfile(path));
        QCOMPARE(response->statusCode(), 200);
        raw.releaseBody();
        QVERIFY_THROWS_EXCEPTION(TransportError, awaitTask(response->readAll()));
    }
};

QTEST_GUILESS_MAIN(ApiBaseHelperTest)
#include "tst_apibasehelper.moc"
