// LocalStorageService over a real preferences file (LinuxPreferencesPlugin on
// a temporary INI file) and an in-memory credential store that can be slowed
// down or made to fail.

#include "MemoryCredentialStore.h"
#include "AwaitTask.h"
#include "MemoryPreferences.h"

#include "global/LocalStorageService.h"
#include "platform/CredentialStore.h"
#include "platform/linux/LinuxPreferencesPlugin.h"

#include <QCoroTask>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace QTest {
template <>
char *toString(const std::optional<QString> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nothing");
}
template <>
char *toString(const std::optional<double> &value)
{
    return value ? qstrdup(QByteArray::number(*value, 'g', 17).constData()) : qstrdup("nothing");
}
template <>
char *toString(const std::optional<QVariant> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nothing");
}
} // namespace QTest

namespace {

// One key of the store with its getter and setter, values carried as QVariant.
struct Accessor
{
    QString key;
    bool number = false;
    bool credential = false;
    std::function<QCoro::Task<std::optional<QVariant>>()> get;
    std::function<QCoro::Task<bool>(QVariant)> set;
};

template <auto Getter>
QCoro::Task<std::optional<QVariant>> getAsVariant()
{
    const auto value = co_await Getter();
    if (!value)
        co_return std::nullopt;
    co_return QVariant(*value);
}

template <auto Setter>
QCoro::Task<bool> setText(QVariant value)
{
    co_return co_await Setter(value.toString());
}

template <auto Setter>
QCoro::Task<bool> setNumber(QVariant value)
{
    co_return co_await Setter(value.toDouble());
}

template <auto Setter>
QCoro::Task<bool> setAgreed(QVariant)
{
    co_return co_await Setter();
}

using S = LocalStorageService;

const QList<Accessor> &accessors()
{
    static const QList<Accessor> list{
        {"token", false, true, getAsVariant<&S::getToken>, setText<&S::setToken>},
        {"PREF_REFTOKEN", false, true, getAsVariant<&S::getRefToken>, setText<&S::setRefToken>},
        {"PREF_EXPIREDATE", false, false, getAsVariant<&S::getExpireDate>, setText<&S::setExpireDate>},
        {"userID", false, false, getAsVariant<&S::getUserId>, setText<&S::setUserId>},
        {"PREF_USERTYPEId", false, false, getAsVariant<&S::getUserTypeId>, setText<&S::setUserTypeId>},
        {"PREF_LASTDATETIME", false, false, getAsVariant<&S::getLastReadingData>, setText<&S::setLastReadingData>},
        {"PREF_FEELINGTYPE", false, false, getAsVariant<&S::getFeelingType>, setText<&S::setFeelingType>},
        {"current_slider_value", true, false, getAsVariant<&S::getcurrentSliderType>, setNumber<&S::setcurrentSliderType>},
        {"PREF_LOCATIONNAME", false, false, getAsVariant<&S::getLocationName>, setText<&S::setLocationName>},
        {"PREF_LOCATIOLAT", true, false, getAsVariant<&S::getLocationLAT>, setNumber<&S::setLocatioLAT>},
        {"PREF_LOCATIONLANG", true, false, getAsVariant<&S::getLocationLANG>, setNumber<&S::setLocatioLANG>},
        {"isAutoReply", false, false, getAsVariant<&S::getAutoReply>, setText<&S::setAutoReply>},
        {"HEARTRATE_AGREE", false, false, getAsVariant<&S::getHeartateAgreeDialog>, setAgreed<&S::setHeartateAgreeDialog>},
        {"SPO2_AGREE", false, false, getAsVariant<&S::getSpo2AgreeDialog>, setAgreed<&S::setSpo2AgreeDialog>},
    };
    return list;
}

const Accessor &accessor(const QString &key)
{
    for (const auto &a : accessors())
        if (a.key == key)
            return a;
    qFatal("no accessor for %s", qPrintable(key));
}

// A value read back equals the value written: numbers exactly, texts as text.
bool sameValue(const Accessor &a, const std::optional<QVariant> &got, const QVariant &expected)
{
    if (!got)
        return false;
    if (a.number)
        return got->typeId() == QMetaType::Double && got->toDouble() == expected.toDouble();
    return got->typeId() == QMetaType::QString && got->toString() == expected.toString();
}

QString show(const std::optional<QVariant> &value)
{
    return value ? QStringLiteral("%1 (%2)").arg(value->toString(), value->typeName()) : QStringLiteral("nothing");
}

} // namespace

class TestLocalStorage : public QObject
{
    Q_OBJECT

private:
    QString prefsPath() const { return m_dir->filePath(QStringLiteral("prefs.ini")); }
    // A copy of the preferences file under a new name: Qt caches the files it
    // has read, so a new name makes the next run really parse what is on disk.
    std::shared_ptr<LinuxPreferencesPlugin> reopenFromDisk()
    {
        const auto copy = m_dir->filePath(QStringLiteral("copy%1.ini").arg(++m_copies));
        if (QFile::exists(prefsPath()) && !QFile::copy(prefsPath(), copy))
            qFatal("cannot copy the preferences file");
        return std::make_shared<LinuxPreferencesPlugin>(copy);
    }

    static QMap<QString, QVariant> reopenFrom(const QString &path)
    {
        return LinuxPreferencesPlugin(path).load();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<LinuxPreferencesPlugin> m_prefs;
    std::shared_ptr<MemoryCredentialStore> m_creds;
    int m_copies = 0;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_prefs = std::make_shared<LinuxPreferencesPlugin>(prefsPath());
        m_creds = std::make_shared<MemoryCredentialStore>();
        LocalStorageService::useStores(m_prefs, m_creds);
    }

    void cleanup()
    {
        LocalStorageService::useStores(nullptr, nullptr);
    }

    void freshStoreGivesNothing_data()
    {
        QTest::addColumn<QString>("key");
        for (const auto &a : accessors())
            QTest::newRow(qPrintable(a.key)) << a.key;
    }

    void freshStoreGivesNothing()
    {
        QFETCH(QString, key);
        const auto got = awaitTask(accessor(key).get());
        QVERIFY2(!got, qPrintable(show(got)));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("token") << "token" << QVariant("Bearer eyJhbGciOiJIUzI1NiJ9.e30.sig");
        QTest::newRow("PREF_REFTOKEN") << "PREF_REFTOKEN" << QVariant("dGhlIHJlZnJlc2ggdG9rZW4=");
        QTest::newRow("PREF_EXPIREDATE") << "PREF_EXPIREDATE" << QVariant("2030-01-31T12:00:00.000Z");
        QTest::newRow("userID") << "userID" << QVariant("42");
        QTest::newRow("PREF_USERTYPEId") << "PREF_USERTYPEId" << QVariant("6");
        QTest::newRow("PREF_LASTDATETIME") << "PREF_LASTDATETIME" << QVariant("2024-03-05T09:15:00");
        QTest::newRow("PREF_FEELINGTYPE") << "PREF_FEELINGTYPE" << QVariant("Not Well");
        QTest::newRow("current_slider_value") << "current_slider_value" << QVariant(3.0);
        QTest::newRow("PREF_LOCATIONNAME") << "PREF_LOCATIONNAME" << QVariant("Zürich, \"Altstadt\"; 8001");
        QTest::newRow("PREF_LOCATIOLAT") << "PREF_LOCATIOLAT" << QVariant(51.515419);
        QTest::newRow("PREF_LOCATIONLANG") << "PREF_LOCATIONLANG" << QVariant(-0.127758);
        QTest::newRow("isAutoReply") << "isAutoReply" << QVariant("false");
        QTest::newRow("HEARTRATE_AGREE") << "HEARTRATE_AGREE" << QVariant("Agreed");
        QTest::newRow("SPO2_AGREE") << "SPO2_AGREE" << QVariant("Agreed");
    }

    // Written values read back at once, land in the right store, and read back
    // the same in a later run that loads the file from disk.
    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const auto &a = accessor(key);

        QVERIFY(awaitTask(a.set(value)));
        auto got = awaitTask(a.get());
        QVERIFY2(sameValue(a, got, value), qPrintable(show(got)));

        auto nextRun = reopenFromDisk();
        const auto onDisk = nextRun->load();
        if (a.credential) {
            QCOMPARE(m_creds->values().value(key), value.toString());
            QVERIFY2(!onDisk.contains(key), "a credential reached the preferences file");
        } else {
            QVERIFY(onDisk.contains(key));
            QVERIFY(m_creds->values().isEmpty());
        }

        LocalStorageService::useStores(nextRun, m_creds);
        got = awaitTask(a.get());
        QVERIFY2(sameValue(a, got, value), qPrintable(show(got)));
    }

    void keysAreCaseSensitive()
    {
        QVERIFY(m_prefs->setValue(QStringLiteral("PREF_USERTYPEID"), QStringLiteral("wrong")));
        QVERIFY(m_prefs->setValue(QStringLiteral("pref_locatiolat"), 1.5));
        LocalStorageService::useStores(m_prefs, m_creds);
        QCOMPARE(awaitTask(LocalStorageService::getUserTypeId()), std::nullopt);
        QCOMPARE(awaitTask(LocalStorageService::getLocationLAT()), std::nullopt);
    }

    void agreeDialogsStoreAgreed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("heart rate") << "HEARTRATE_AGREE";
        QTest::newRow("SpO2") << "SPO2_AGREE";
    }

    void agreeDialogsStoreAgreed()
    {
        QFETCH(QString, key);
        const auto &a = accessor(key);
        QVERIFY(awaitTask(a.set({})));
        QCOMPARE(awaitTask(a.get()), std::optional<QVariant>(QStringLiteral("Agreed")));
        QCOMPARE(reopenFromDisk()->load().value(key), QVariant(QStringLiteral("Agreed")));
    }

    // The first operation loads the whole store; later ones are served from
    // memory, and a write changes the memory copy before it is persisted.
    void loadsOnceThenServesFromMemory()
    {
        auto prefs = std::make_shared<MemoryPreferences>(
            QMap<QString, QVariant>{{"userID", "7"}, {"PREF_LOCATIONNAME", "Leeds"}});
        LocalStorageService::useStores(prefs, m_creds);
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), QStringLiteral("7"));
        QCOMPARE(awaitTask(LocalStorageService::getLocationName()), QStringLiteral("Leeds"));
        QVERIFY(awaitTask(LocalStorageService::setUserId(QStringLiteral("8"))));
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), QStringLiteral("8"));
        QCOMPARE(prefs->values().value("userID"), QVariant("8"));
        QCOMPARE(prefs->loadCount(), 1);
    }

    void unawaitedWriteThenRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("token, slow keychain") << "token";
        QTest::newRow("refresh token, slow keychain") << "PREF_REFTOKEN";
        QTest::newRow("plain key") << "userID";
    }

    // A read issued right after a write that nobody awaited gives the new value.
    void unawaitedWriteThenRead()
    {
        QFETCH(QString, key);
        const auto &a = accessor(key);
        auto creds = std::make_shared<MemoryCredentialStore>();
        auto prefs = std::make_shared<MemoryPreferences>();
        if (a.credential)
            creds = std::make_shared<MemoryCredentialStore>(QMap<QString, QString>{{key, "old"}});
        else
            prefs = std::make_shared<MemoryPreferences>(QMap<QString, QVariant>{{key, "old"}});
        creds->setDelay(50ms);
        LocalStorageService::useStores(prefs, creds);

        { auto dropped = a.set(QStringLiteral("new")); } // not awaited, dropped at once
        QCOMPARE(awaitTask(a.get()), std::optional<QVariant>(QStringLiteral("new")));

        if (a.credential) {
            QTRY_COMPARE(creds->values().value(key), QStringLiteral("new"));
            QVERIFY(!prefs->values().contains(key));
        } else {
            QCOMPARE(prefs->values().value(key), QVariant("new"));
        }
    }

    // A keychain read issued before a write gives the old value, one issued
    // after it the new one, whichever finishes first.
    void credentialReadsAndWritesKeepIssueOrder()
    {
        auto creds = std::make_shared<MemoryCredentialStore>(QMap<QString, QString>{{"token", "Bearer old"}});
        creds->setDelay(MemoryCredentialStore::Operation::Read, 60ms);
        creds->setDelay(MemoryCredentialStore::Operation::Write, 5ms);
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), creds);

        auto before = LocalStorageService::getToken();
        auto write = LocalStorageService::setToken(QStringLiteral("Bearer new"));
        auto after = LocalStorageService::getToken();

        QCOMPARE(awaitTask(after), QStringLiteral("Bearer new"));
        QCOMPARE(awaitTask(before), QStringLiteral("Bearer old"));
        QVERIFY(awaitTask(write));
        // The late answer of the first read does not overwrite the newer copy.
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer new"));
        QCOMPARE(creds->operations(), (QStringList{"read:token", "write:token"}));
        QCOMPARE(creds->values().value("token"), QStringLiteral("Bearer new"));
    }

    void credentialWritesKeepIssueOrder_data()
    {
        QTest::addColumn<QStringList>("steps"); // "set:VALUE" or "logout"
        QTest::addColumn<QStringList>("applied");
        QTest::addColumn<std::optional<QString>>("final");
        QTest::newRow("set, set") << QStringList{"set:a", "set:b"}
                                  << QStringList{"write:token", "write:token"} << std::optional<QString>("b");
        QTest::newRow("set, set, logout")
            << QStringList{"set:a", "set:b", "logout"}
            << QStringList{"write:token", "write:token", "remove:token", "remove:PREF_REFTOKEN"}
            << std::optional<QString>();
        QTest::newRow("set, logout, set")
            << QStringList{"set:a", "logout", "set:c"}
            << QStringList{"write:token", "remove:token", "remove:PREF_REFTOKEN", "write:token"}
            << std::optional<QString>("c");
    }

    // Writes are slow and removals quick: the keychain still sees them in the
    // order they were issued, none of them awaited before the last is issued.
    void credentialWritesKeepIssueOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, applied);
        QFETCH(std::optional<QString>, final);
        m_creds->setDelay(MemoryCredentialStore::Operation::Write, 40ms);
        m_creds->setDelay(MemoryCredentialStore::Operation::Remove, 1ms);

        std::vector<QCoro::Task<void>> pending;
        auto settle = [](QCoro::Task<bool> task) -> QCoro::Task<void> { co_await task; };
        for (const auto &step : steps) {
            if (step == QLatin1String("logout"))
                pending.push_back(LocalStorageService::onLogout());
            else
                pending.push_back(settle(LocalStorageService::setToken(step.mid(4))));
        }
        QCOMPARE(awaitTask(LocalStorageService::getToken()), final);
        for (auto &task : pending)
            awaitTask(task);

        QCOMPARE(m_creds->operations(), applied);
        QCOMPARE(m_creds->values().value("token"), final.value_or(QString()));
        LocalStorageService::useStores(m_prefs, m_creds);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), final);
    }

    // Logout empties the preferences file, keys of other components included,
    // and both credentials.
    void logoutClearsBothStores()
    {
        for (const auto &a : accessors())
            QVERIFY(awaitTask(a.set(a.number ? QVariant(2.5) : QVariant("x"))));
        {
            QSettings other(prefsPath(), QSettings::IniFormat);
            other.setValue(QStringLiteral("emoji_picker/recent"), QStringLiteral("😀,👍"));
            other.setValue(QStringLiteral("someOtherKey"), 1.25);
        }
        LocalStorageService::useStores(m_prefs, m_creds); // a new run that sees the other keys

        awaitTask(LocalStorageService::onLogout());

        for (const auto &a : accessors()) {
            const auto got = awaitTask(a.get());
            QVERIFY2(!got, qPrintable(a.key + ": " + show(got)));
        }
        QVERIFY(m_creds->values().isEmpty());
        const auto left = reopenFromDisk()->load();
        QVERIFY2(left.isEmpty(), qPrintable(left.keys().join(", ")));

        LocalStorageService::useStores(m_prefs, m_creds);
        for (const auto &a : accessors())
            QVERIFY2(!awaitTask(a.get()), qPrintable(a.key));
    }

    // A keychain that refuses (locked, absent, not answering): the session
    // goes on in memory for this run, the setters give false and
    // credentialsKept() says so; nothing falls back to the preferences file,
    // and the plain keys keep working. Logout then succeeds: the keychain
    // never held this run's session.
    void failingCredentialStore()
    {
        m_creds->setFailing(true);
        QVERIFY(awaitTask(LocalStorageService::setUserId(QStringLiteral("5"))));
        QVERIFY(awaitTask(LocalStorageService::credentialsKept()));

        QCOMPARE(awaitTask(LocalStorageService::setToken("Bearer t")), false);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer t"));
        QCOMPARE(awaitTask(LocalStorageService::setRefToken("r")), false);
        QCOMPARE(awaitTask(LocalStorageService::getRefToken()), QStringLiteral("r"));
        QVERIFY(!awaitTask(LocalStorageService::credentialsKept()));

        QCOMPARE(awaitTask(LocalStorageService::getUserId()), QStringLiteral("5"));
        QVERIFY(awaitTask(LocalStorageService::setLocatioLAT(51.515419)));
        QVERIFY(*awaitTask(LocalStorageService::getLocationLAT()) == 51.515419);
        const auto onDisk = reopenFromDisk()->load();
        QVERIFY(!onDisk.contains("token"));
        QVERIFY(!onDisk.contains("PREF_REFTOKEN"));
        QVERIFY(!onDisk.values().contains(QVariant("Bearer t")));

        awaitTask(LocalStorageService::onLogout());
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), std::nullopt);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), std::nullopt);
        QCOMPARE(awaitTask(LocalStorageService::getRefToken()), std::nullopt);
        QVERIFY(awaitTask(LocalStorageService::credentialsKept()));

        // Once the keychain answers again, the session is kept again.
        m_creds->setFailing(false);
        QVERIFY(awaitTask(LocalStorageService::setToken("Bearer t2")));
        QVERIFY(awaitTask(LocalStorageService::credentialsKept()));
        QCOMPARE(m_creds->values().value("token"), QStringLiteral("Bearer t2"));

        // A write that nobody awaits fails quietly; its value holds for the
        // run, and a read issued after it gives that value at once.
        m_creds->setFailing(true);
        m_creds->setDelay(10ms);
        { auto dropped = LocalStorageService::setToken(QStringLiteral("Bearer run")); }
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer run"));
        QVERIFY(!awaitTask(LocalStorageService::credentialsKept()));
    }

    // The storage is given the platform's credential store by the program's
    // entry; useStores without a credential store takes that one. Before one
    // is given, credentials hold in memory for the run, as with a keychain
    // that is not there; the one given then takes over.
    void credentialsGoToTheStoreHandedOver()
    {
        LocalStorageService::usePlatformCredentialStore(nullptr);
        LocalStorageService::useStores(m_prefs, nullptr);
        QCOMPARE(awaitTask(LocalStorageService::setToken("Bearer early")), false);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer early"));
        QVERIFY(!awaitTask(LocalStorageService::credentialsKept()));
        QVERIFY(!reopenFromDisk()->load().contains("token"));

        auto platform = std::make_shared<MemoryCredentialStore>(QMap<QString, QString>{{"token", "Bearer stored"}});
        LocalStorageService::usePlatformCredentialStore(platform);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer stored"));
        QVERIFY(awaitTask(LocalStorageService::setRefToken("r")));
        QCOMPARE(platform->values().value("PREF_REFTOKEN"), QStringLiteral("r"));
        QVERIFY(awaitTask(LocalStorageService::credentialsKept()));

        // A store chosen by useStores stays when the platform's is handed over.
        LocalStorageService::useStores(m_prefs, m_creds);
        LocalStorageService::usePlatformCredentialStore(std::make_shared<MemoryCredentialStore>());
        QVERIFY(awaitTask(LocalStorageService::setToken("Bearer mine")));
        QCOMPARE(m_creds->values().value("token"), QStringLiteral("Bearer mine"));
        LocalStorageService::usePlatformCredentialStore(nullptr);
    }

    // A keychain read that fails gives the error, and no copy is made up.
    void failingCredentialRead()
    {
        auto creds = std::make_shared<MemoryCredentialStore>(QMap<QString, QString>{{"token", "Bearer stored"}});
        LocalStorageService::useStores(m_prefs, creds);
        creds->setFailing(true);
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, awaitTask(LocalStorageService::getToken()));
        creds->setFailing(false);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer stored"));
    }

    // A logout that cannot remove a credential the keychain holds fails and
    // puts everything back, so that the session goes on; a value written
    // meanwhile stays. Once the keychain answers, logout clears all.
    void failedLogoutKeepsTheSession()
    {
        QVERIFY(awaitTask(LocalStorageService::setUserId(QStringLiteral("5"))));
        QVERIFY(awaitTask(LocalStorageService::setLocationName(QStringLiteral("Leeds"))));
        QVERIFY(awaitTask(LocalStorageService::setToken(QStringLiteral("Bearer kept"))));
        QVERIFY(awaitTask(LocalStorageService::setRefToken(QStringLiteral("r"))));

        m_creds->setFailing(true);
        m_creds->setDelay(20ms);
        auto logout = LocalStorageService::onLogout();
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), std::nullopt); // cleared at once
        awaitTask(LocalStorageService::setFeelingType(QStringLiteral("Well"))); // written meanwhile
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, awaitTask(logout));

        QCOMPARE(awaitTask(LocalStorageService::getUserId()), QStringLiteral("5"));
        QCOMPARE(awaitTask(LocalStorageService::getLocationName()), QStringLiteral("Leeds"));
        QCOMPARE(awaitTask(LocalStorageService::getFeelingType()), QStringLiteral("Well"));
        QCOMPARE(awaitTask(LocalStorageService::getToken()), QStringLiteral("Bearer kept"));
        QCOMPARE(awaitTask(LocalStorageService::getRefToken()), QStringLiteral("r"));
        const auto onDisk = reopenFromDisk()->load();
        QCOMPARE(onDisk.value("userID").toString(), QStringLiteral("5"));
        QCOMPARE(onDisk.value("PREF_LOCATIONNAME").toString(), QStringLiteral("Leeds"));

        m_creds->setFailing(false);
        awaitTask(LocalStorageService::onLogout());
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), std::nullopt);
        QCOMPARE(awaitTask(LocalStorageService::getToken()), std::nullopt);
        QVERIFY(m_creds->values().isEmpty());
        QVERIFY(reopenFromDisk()->load().isEmpty());
    }

    // The preferences file and its folder are the owner's only, also when
    // an earlier version left them readable by all.
    void preferencesFileIsPrivate()
    {
        const QString folder = m_dir->filePath(QStringLiteral("config/Ulvo"));
        const QString path = folder + QStringLiteral("/quorvantel.conf");
        LocalStorageService::useStores(std::make_shared<LinuxPreferencesPlugin>(path), m_creds);
        QVERIFY(awaitTask(LocalStorageService::setUserId(QStringLiteral("5"))));
        const auto ownerOnly = [](const QString &file, QFile::Permissions owner) {
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::WriteOther | QFile::ExeOther;
            const QFile::Permissions got = QFileInfo(file).permissions();
            return (got & others) == 0 && (got & owner) == owner;
        };
        const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(ownerOnly(path, rw));
        QVERIFY(ownerOnly(folder, rw | QFile::ExeOwner));
        QCOMPARE(reopenFrom(path).value("userID").toString(), QStringLiteral("5"));

        // A file from before, readable by every user, is made private at the
        // next write.
        QVERIFY(QFile::setPermissions(path, rw | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(awaitTask(LocalStorageService::setLocationName(QStringLiteral("Leeds"))));
        QVERIFY(ownerOnly(path, rw));
        QCOMPARE(reopenFrom(path).value("PREF_LOCATIONNAME").toString(), QStringLiteral("Leeds"));
    }

    // A preferences store that cannot be opened fails every operation, and a
    // later operation tries again; a rejected write gives false.
    void failingPreferences()
    {
        auto prefs = std::make_shared<MemoryPreferences>(QMap<QString, QVariant>{{"userID", "9"}});
        prefs->setFailLoad(true);
        LocalStorageService::useStores(prefs, m_creds);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(LocalStorageService::getUserId()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(LocalStorageService::setToken("Bearer t")));
        QVERIFY(m_creds->values().isEmpty());

        prefs->setFailLoad(false);
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), QStringLiteral("9"));

        prefs->setFailWrites(true);
        QCOMPARE(awaitTask(LocalStorageService::setUserId(QStringLiteral("10"))), false);
        QCOMPARE(prefs->values().value("userID"), QVariant("9"));
    }

    // The real file when it cannot be read: the operations raise.
    void unreadablePreferencesFile()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("adir.ini"))));
        LocalStorageService::useStores(
            std::make_shared<LinuxPreferencesPlugin>(m_dir->filePath(QStringLiteral("adir.ini"))), m_creds);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(LocalStorageService::getLocationName()));
    }
};

QTEST_GUILESS_MAIN(TestLocalStorage)
#include "tst_localstorage.moc"
