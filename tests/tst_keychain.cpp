// SecretServiceCredentialStore and LocalStorageService against the real
// Secret Service: run inside a D-Bus session with an unlocked gnome-keyring
// (scripts/run-tests.sh).

#include "AwaitTask.h"

#include "global/LocalStorageService.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/linux/LinuxPreferencesPlugin.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

// Tests SecretServiceCredentialStore directly, then LocalStorageService with the keyring behind
// it; each operation's task is run to completion with awaitTask.
class TestKeychain : public QObject
{
    Q_OBJECT

private:
    // Keys of this process alone, so that parallel runs cannot meet.
    QString key(const char *name) const
    {
        // The key carries the process id, so pid 4242 and name "value" give
        // "tst_keychain.4242.value".
        return QStringLiteral("tst_keychain.%1.%2").arg(QCoreApplication::applicationPid()).arg(name);
    }

    // Built with the default service name, which initTestCase checks is "quorvantel"; every test
    // but the last uses this store.
    SecretServiceCredentialStore m_store;

private slots:
    void initTestCase()
    {
        // Without a session bus no operation can reach the Secret Service, so the whole case is
        // skipped rather than failed.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No D-Bus session: run inside scripts/run-tests.sh (a session bus with an unlocked keyring)");
        QCOMPARE(m_store.service(), QStringLiteral("quorvantel"));
    }

    void cleanupTestCase()
    {
        // Removes both keys a failed test may have left behind; a CredentialStoreError here is
        // swallowed so that cleanup cannot fail the run.
        for (const char *name : {"value", "other"})
            try {
                awaitTask(m_store.remove(key(name)));
            } catch (const CredentialStoreError &) {
            }
    }

    void writeReadOverwriteRemove_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("tokens") << "Bearer eyJhbGciOiJIUzI1NiJ9.e30.c2ln" << "Bearer renewed";
        QTest::newRow("unicode and blanks") << "  pässwörd 北京 😀 " << "line one\nline two";
        // An 8192-character value, then an empty one: the empty string must read back as an empty
        // string, not as std::nullopt.
        QTest::newRow("long") << QString(8192, QLatin1Char('x')) << "";
    }

    void writeReadOverwriteRemove()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const auto k = key("value");
        // Each row starts from an absent key, which holds because every row removes its key at the
        // end.
        QCOMPARE(awaitTask(m_store.read(k)), std::nullopt);

        awaitTask(m_store.write(k, first));
        QCOMPARE(awaitTask(m_store.read(k)), first);

        awaitTask(m_store.write(k, second));
        QCOMPARE(awaitTask(m_store.read(k)), second);

        awaitTask(m_store.remove(k));
        QCOMPARE(awaitTask(m_store.read(k)), std::nullopt);
        // Removing what is not there is no error.
        awaitTask(m_store.remove(k));
    }

    void keysAndServicesAreSeparate()
    {
        awaitTask(m_store.write(key("value"), QStringLiteral("one")));
        awaitTask(m_store.write(key("other"), QStringLiteral("two")));
        // Same key, different service name: it finds nothing, so entries are kept apart by service
        // as well as by key.
        SecretServiceCredentialStore elsewhere(QStringLiteral("quorvantel-tests-elsewhere"));
        QCOMPARE(awaitTask(elsewhere.read(key("value"))), std::nullopt);
        QCOMPARE(awaitTask(m_store.read(key("value"))), QStringLiteral("one"));
        // Removing one key must leave the other key's value in place.
        awaitTask(m_store.remove(key("value")));
        QCOMPARE(awaitTask(m_store.read(key("other"))), QStringLiteral("two"));
    }

    // The whole path: tokens written through LocalStorageService reach the
    // keyring, a later run reads them back from it, and logout removes them.
    // (Uses the real key names in a service of its own.)
    void localStorageOverTheKeyring()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto file = dir.filePath(QStringLiteral("prefs.ini"));
        const auto service = QStringLiteral("quorvantel-tests-%1").arg(QCoreApplication::applicationPid());
        // Shared so the test can read the keyring directly, under the names LocalStorageService
        // itself uses.
        auto keyring = std::make_shared<SecretServiceCredentialStore>(service);
        LocalStorageService::useStores(std::make_shared<LinuxPreferencesPlugin>(file), keyring);

        auto dropped = LocalStorageService::setToken(QStringLiteral("Bearer abc"));
        awaitTask(LocalStorageService::setRefToken(QStringLiteral("refresh-1")));
        awaitTask(LocalStorageService::setUserId(QStringLiteral("17")));
        QCOMPARE(awaitTask(keyring->read(QStringLiteral("token"))), QStringLiteral("Bearer abc"));

        // Fresh stores over the same file and service stand for a later run: the values must come
        // back from disk and keyring, not from the earlier objects.
        LocalStorageService::useStores(std::make_shared<LinuxPreferencesPlugin>(file),
                                       std::make_shared<SecretServiceCredentialStore>(service));
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer abc"));
        QCOMPARE(awaitTask(LocalStorageService::getRefToken()), QStringLiteral("refresh-1"));
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), QStringLiteral("17"));
        // The token lives only in the keyring, never in the preferences file.
        QVERIFY(!LinuxPreferencesPlugin(file).load().contains(QStringLiteral("token")));

        awaitTask(LocalStorageService::onLogout());
        QCOMPARE(awaitTask(keyring->read(QStringLiteral("token"))), std::nullopt);
        QCOMPARE(awaitTask(keyring->read(QStringLiteral("PREF_REFTOKEN"))), std::nullopt);
        // Unsets the stores so that no later use reaches this test's service.
        LocalStorageService::useStores(nullptr, nullptr);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
