// The single-instance check on its plain Unix socket: a later launch finds
// the running one and asks it to show its window; what else arrives on the
// socket is answered with nothing; a socket left behind by a crash does not
// keep a new launch from listening, and the socket is the user's alone.

#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString uniqueKey()
{
    static int count = 0;
    return QStringLiteral("tst-singleinstance-%1-%2").arg(::getpid()).arg(++count);
}

// A client of our own: connects, sends the bytes in the given pieces, says
// it has no more to send and gives what came back before the launch closed
// the connection (so the launch has dealt with it by then).
QByteArray exchange(const QString &path, const QList<QByteArray> &pieces)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return "no connection";
    }
    for (const QByteArray &piece : pieces) {
        ::send(socket, piece.constData(), std::size_t(piece.size()), MSG_NOSIGNAL);
        ::usleep(20000); // apart, as separate reads
    }
    ::shutdown(socket, SHUT_WR);
    QByteArray answer;
    char buffer[64];
    ssize_t got;
    while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, got);
    ::close(socket);
    return answer;
}

// Runs the call on a thread of its own while this thread's event loop turns
// (the running launch answers from it).
template <typename Call>
auto meanwhile(Call call)
{
    auto result = std::async(std::launch::async, std::move(call));
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchAsksTheFirstToShow();
    void requestsOnTheSocket_data();
    void requestsOnTheSocket();
    void socketLeftBehindIsReplaced();
    void socketGoesWithTheLaunch();
};

void TestSingleInstance::secondLaunchAsksTheFirstToShow()
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    QVERIFY(first.claim());
    // The user's alone.
    QCOMPARE(QFileInfo(first.socketPath()).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    QTest::ignoreMessage(QtInfoMsg, "Another launch asked to show the window");
    const bool secondClaimed = meanwhile([&key] { return SingleInstance(key).claim(); });
    QVERIFY(!secondClaimed);
    QCOMPARE(shown.count(), 1);

    // Again: the running launch keeps listening.
    QTest::ignoreMessage(QtInfoMsg, "Another launch asked to show the window");
    QVERIFY(!meanwhile([&key] { return SingleInstance(key).claim(); }));
    QCOMPARE(shown.count(), 2);
}

void TestSingleInstance::requestsOnTheSocket_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("shows");
    QTest::newRow("show") << QList<QByteArray>{"show\n"} << QByteArray("ok\n") << 1;
    QTest::newRow("show in two pieces") << QList<QByteArray>{"sh", "ow\n"} << QByteArray("ok\n") << 1;
    QTest::newRow("other line") << QList<QByteArray>{"quit\n"} << QByteArray() << 0;
    QTest::newRow("show with more after it") << QList<QByteArray>{"shows\n"} << QByteArray() << 0;
    QTest::newRow("no end of line") << QList<QByteArray>{"show"} << QByteArray() << 0;
    QTest::newRow("endless line") << QList<QByteArray>{QByteArray(200, 'x')} << QByteArray() << 0;
}

void TestSingleInstance::requestsOnTheSocket()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, answer);
    QFETCH(int, shows);
    SingleInstance running(uniqueKey());
    QSignalSpy shown(&running, &SingleInstance::showRequested);
    QVERIFY(running.claim());
    if (shows)
        QTest::ignoreMessage(QtInfoMsg, "Another launch asked to show the window");
    const QString path = running.socketPath();
    const QByteArray got = meanwhile([path, pieces] { return exchange(path, pieces); });
    QCOMPARE(got, answer);
    QCOMPARE(shown.count(), shows);
}

void TestSingleInstance::socketLeftBehindIsReplaced()
{
    const QString key = uniqueKey();
    SingleInstance probe(key);
    const QByteArray path = QFile::encodeName(probe.socketPath());
    {
        // A socket that nobody listens on any more.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(socket);
    }
    QVERIFY(QFileInfo::exists(probe.socketPath()));

    SingleInstance running(key);
    QVERIFY(running.claim());
    QTest::ignoreMessage(QtInfoMsg, "Another launch asked to show the window");
    QVERIFY(!meanwhile([&key] { return SingleInstance(key).claim(); }));
}

void TestSingleInstance::socketGoesWithTheLaunch()
{
    const QString key = uniqueKey();
    QString path;
    {
        SingleInstance running(key);
        QVERIFY(running.claim());
        path = running.socketPath();
        QVERIFY(QFileInfo::exists(path));
    }
    QVERIFY(!QFileInfo::exists(path));
    SingleInstance next(key);
    QVERIFY(next.claim());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
