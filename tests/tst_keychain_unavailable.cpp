// The credential store when the Secret Service cannot be reached: no session
// bus at all, a bus that never answers, or a service on a bus of its own that
// never answers; and when the service asks the user first (a new keyring's
// password), longer than the time limit. Each case runs this executable again
// as a child process with its own DBUS_SESSION_BUS_ADDRESS (the bus is chosen
// once per process), and the child reports what the operations did.

#include "AwaitTask.h"

#include "global/LocalStorageService.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/linux/LinuxPreferencesPlugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace std::chrono_literals;

namespace {

const char *const kChildFlag = "--child";

// Runs one operation and prints "ok", "ok:VALUE" or "CredentialStoreError:MESSAGE".
template <typename T>
void report(const char *name, QCoro::Task<T> task)
{
    QString line;
    try {
        if constexpr (std::is_void_v<T>) {
            awaitTask(task);
            line = QStringLiteral("ok");
        } else if constexpr (std::is_same_v<T, bool>) {
            line = awaitTask(task) ? QStringLiteral("ok:true") : QStringLiteral("ok:false");
        } else {
            line = QStringLiteral("ok:") + awaitTask(task).value_or(QStringLiteral("<nothing>"));
        }
    } catch (const CredentialStoreError &error) {
        line = QStringLiteral("CredentialStoreError:") + QString::fromUtf8(error.what()).simplified();
    } catch (const std::exception &error) {
        line = QStringLiteral("other:") + QString::fromUtf8(error.what()).simplified();
    }
    std::printf("%s=%s\n", name, qPrintable(line));
    std::fflush(stdout);
}

// The child: "--child store TIMEOUT_MS" runs the store's three operations;
// "--child storage PREFS_FILE TIMEOUT_MS" runs LocalStorageService over the
// Secret Service store as a start and a sign-in would: the stored session is
// read, then a new one written.
int runChild(const QStringList &args)
{
    if (args.value(2) == QLatin1String("store")) {
        SecretServiceCredentialStore store(QStringLiteral("quorvantel"), std::chrono::milliseconds(args.value(3).toInt()));
        report("write", store.write(QStringLiteral("token"), QStringLiteral("Bearer x")));
        report("read", store.read(QStringLiteral("token")));
        report("remove", store.remove(QStringLiteral("token")));
        return 0;
    }
    if (args.value(2) == QLatin1String("storage")) {
        LocalStorageService::useStores(
            std::make_shared<LinuxPreferencesPlugin>(args.value(3)),
            std::make_shared<SecretServiceCredentialStore>(QStringLiteral("quorvantel"),
                                                           std::chrono::milliseconds(args.value(4).toInt())));
        report("getStoredToken", LocalStorageService::getToken()); // may run out of time
        QElapsedTimer afterFirst;
        afterFirst.start();
        report("getStoredRefToken", LocalStorageService::getRefToken());
        report("setUserId", LocalStorageService::setUserId(QStringLiteral("21")));
        report("setToken", LocalStorageService::setToken(QStringLiteral("Bearer x")));
        report("setRefToken", LocalStorageService::setRefToken(QStringLiteral("r")));
        report("getToken", LocalStorageService::getToken());
        report("getRefToken", LocalStorageService::getRefToken());
        report("getUserId", LocalStorageService::getUserId());
        report("credentialsKept", LocalStorageService::credentialsKept());
        report("onLogout", LocalStorageService::onLogout());
        report("getTokenAfterLogout", LocalStorageService::getToken());
        report("getUserIdAfterLogout", LocalStorageService::getUserId());
        std::printf("afterFirstMs=%lld\n", static_cast<long long>(afterFirst.elapsed()));
        std::fflush(stdout);
        return 0;
    }
    return 2;
}

} // namespace

// A session bus of the test's own (dbus-daemon, no services to start) with
// the tests' Secret Service on it (ulvo-fake-secret-service); both end with
// the object.
class PrivateSecretService
{
public:
    explicit PrivateSecretService(const QStringList &serviceArguments)
    {
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                    "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                    "<allow own=\"*\"/></policy></busconfig>")
                         .arg(m_dir.path())
                         .toUtf8());
        config.close();
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        m_address = QString::fromUtf8(firstLine(m_bus)).trimmed();
        if (m_address.isEmpty())
            return;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_service.setProcessEnvironment(env);
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.start(qEnvironmentVariable("ULVO_BINARY_DIR") + QStringLiteral("/ulvo-fake-secret-service"),
                        serviceArguments);
        m_ready = firstLine(m_service).trimmed() == "ready";
    }

    ~PrivateSecretService()
    {
        for (QProcess *process : {&m_service, &m_bus}) {
            process->kill();
            process->waitForFinished();
        }
    }

    bool isReady() const { return m_ready; }
    QString address() const { return m_address; }
    // Whether the service said these lines after "ready" ("prompt shown",
    // ...), in this order; waits for its output (a guard, not a speed goal).
    bool said(const QByteArray &lines)
    {
        while (!m_said.contains(lines)) {
            m_said += m_service.readAllStandardOutput();
            if (!m_said.contains(lines) && !m_service.waitForReadyRead(60000))
                return false;
        }
        return true;
    }

private:
    // A guard against a process that says nothing, not a speed goal.
    static QByteArray firstLine(QProcess &process)
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(60000))
                return {};
        return process.readLine();
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_service;
    QString m_address;
    QByteArray m_said;
    bool m_ready = false;
};

class TestKeychainUnavailable : public QObject
{
    Q_OBJECT

private:
    // Runs the child with the given bus address and gives its report lines.
    QMap<QString, QString> runChildWithBus(const QString &busAddress, const QStringList &args)
    {
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList{kChildFlag} + args);
        // A guard against a hang, not a speed goal.
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            qWarning() << "the child did not finish";
            return {};
        }
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning() << "the child failed with" << child.exitCode();
            return {};
        }
        QMap<QString, QString> lines;
        for (const auto &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const auto eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                lines.insert(line.left(eq), line.mid(eq + 1));
        }
        return lines;
    }

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    // No bus where the address points, or a bus that accepts the connection
    // and never says a word: every operation fails with CredentialStoreError.
    void storeOperationsFail_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("no bus") << false;
        QTest::newRow("bus that never answers") << true;
    }

    void storeOperationsFail()
    {
        QFETCH(bool, silent);
        const auto socket = m_dir.filePath(silent ? QStringLiteral("silent-bus") : QStringLiteral("no-bus"));
        QLocalServer server;
        if (silent)
            QVERIFY(server.listen(socket));
        const auto report = runChildWithBus(QStringLiteral("unix:path=") + socket, {"store", "1500"});
        for (const char *op : {"write", "read", "remove"})
            QVERIFY2(report.value(op).startsWith(QLatin1String("CredentialStoreError:")),
                     qPrintable(QStringLiteral("%1: %2").arg(op, report.value(op))));
    }

    // A service that takes the requests and never answers: the time limit ends each operation.
    void silentServiceRunsOutOfTime()
    {
        PrivateSecretService service({QStringLiteral("--silent")});
        QVERIFY(service.isReady());
        const auto report = runChildWithBus(service.address(), {"store", "1500"});
        QVERIFY2(report.value("write").contains(QLatin1String("no answer within 1.5 s")),
                 qPrintable(report.value("write")));
        for (const char *op : {"read", "remove"})
            QVERIFY2(report.value(op).startsWith(QLatin1String("CredentialStoreError:")),
                     qPrintable(QStringLiteral("%1: %2").arg(op, report.value(op))));
    }

    // No keyring yet: the first write makes the service open its prompt for
    // the new keyring's password, which the user answers after 15 s, past
    // the program's time limit of 10 s. The write waits for the user and
    // succeeds; the value is then read back and removed.
    void promptOutlastsTheTimeLimit()
    {
        PrivateSecretService service({QStringLiteral("--prompt-delay"), QStringLiteral("15000")});
        QVERIFY(service.isReady());
        const auto report = runChildWithBus(service.address(), {"store", "10000"});
        QCOMPARE(report.value("write"), QStringLiteral("ok"));
        QCOMPARE(report.value("read"), QStringLiteral("ok:Bearer x"));
        QCOMPARE(report.value("remove"), QStringLiteral("ok"));
        QVERIFY(service.said("prompt shown\nprompt completed\n"));
    }

    // LocalStorageService without a keyring, or with one that never answers:
    // the stored session cannot be read (the first read may wait for the time
    // limit, no later one does), a new session holds in memory for the run
    // and says it is not kept, logout works, and the token is written nowhere.
    void localStorageWithoutKeyring_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("no bus") << false;
        QTest::newRow("bus that never answers") << true;
    }

    void localStorageWithoutKeyring()
    {
        QFETCH(bool, silent);
        const int timeoutMs = 4000;
        const auto prefs = m_dir.filePath(silent ? QStringLiteral("prefs-silent.ini") : QStringLiteral("prefs.ini"));
        const auto socket = m_dir.filePath(silent ? QStringLiteral("silent-bus2") : QStringLiteral("no-bus"));
        QLocalServer server;
        if (silent)
            QVERIFY(server.listen(socket));
        const auto report = runChildWithBus(QStringLiteral("unix:path=") + socket,
                                            {"storage", prefs, QString::number(timeoutMs)});
        for (const char *op : {"getStoredToken", "getStoredRefToken"})
            QVERIFY2(report.value(op).startsWith(QLatin1String("CredentialStoreError:")),
                     qPrintable(QStringLiteral("%1: %2").arg(op, report.value(op))));
        QCOMPARE(report.value("setUserId"), QStringLiteral("ok:true"));
        QCOMPARE(report.value("setToken"), QStringLiteral("ok:false"));
        QCOMPARE(report.value("setRefToken"), QStringLiteral("ok:false"));
        QCOMPARE(report.value("getToken"), QStringLiteral("ok:Bearer x"));
        QCOMPARE(report.value("getRefToken"), QStringLiteral("ok:r"));
        QCOMPARE(report.value("getUserId"), QStringLiteral("ok:21"));
        QCOMPARE(report.value("credentialsKept"), QStringLiteral("ok:false"));
        QCOMPARE(report.value("onLogout"), QStringLiteral("ok"));
        QCOMPARE(report.value("getTokenAfterLogout"), QStringLiteral("ok:<nothing>"));
        QCOMPARE(report.value("getUserIdAfterLogout"), QStringLiteral("ok:<nothing>"));
        // Everything after the first read together took less than one time
        // limit: no operation waited for it again.
        bool isNumber = false;
        const int afterFirstMs = report.value("afterFirstMs").toInt(&isNumber);
        QVERIFY2(isNumber && afterFirstMs < timeoutMs, qPrintable(report.value("afterFirstMs")));
        QVERIFY(!LinuxPreferencesPlugin(prefs).load().contains(QStringLiteral("token")));
        QFile written(prefs);
        QVERIFY(written.open(QIODevice::ReadOnly)); // the user id went there
        QVERIFY(!written.readAll().contains("Bearer"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(app.arguments());
    TestKeychainUnavailable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain_unavailable.moc"
