// The splash screen against the local fake back end over real HTTP, with
// in-memory stores and no delay: where each stored session leads, and that no
// failure leaves the user on the logo.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "pages/SplashScreen.h"
#include "pages/SplashScreenState.h"
#include "platform/LaunchAtLogin.h"
#include "widgets/Navigator.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Each test seeds the in-memory stores with a session taken from a fake user, runs the splash
// state and checks the route it signals and the requests that reached the back end. init gives
// each test a fresh back end and fresh stores, and cleanup drops both. initTestCase points the
// config home at a temporary folder, sets the splash delay to zero and sets up launch at login
// before any test runs. The last test drives the real SplashScreen widget inside a Navigator, with
// labels standing for the pages it opens.
Q_DECLARE_METATYPE(SplashRoute)

namespace {
// The renewal path: tests count the requests sent to it and override its answer.
const std::string kRenew = "/api/AdminProfile/regeneratetoken";

// All four fields are kept as strings, the form in which they are stored.
struct StoredSession
{
    QString token, refreshToken, userId, expiry;
};

// The seeded session of one fake user.
StoredSession sessionOf(FakeBackend &backend, int userId)
{
    // The back end's data is read under its own mutex; the ids used here are 101, 103 and 104.
    std::lock_guard lock(backend.dataMutex());
    FakeUser *user = backend.findUserById(userId);
    // The stored token carries the "Bearer " prefix, so a user token "t" becomes "Bearer t", and
    // it compares equal with what getToken later returns.
    return {QStringLiteral("Bearer ") + QString::fromStdString(user->token),
            QString::fromStdString(user->refreshToken), QString::number(userId),
            QString::fromStdString(user->refreshExpiry)};
}

// Writes all four fields; incompleteSessionLeadsToSignIn writes three by hand and leaves out the
// refresh token.
void store(const StoredSession &session)
{
    LocalStorageService::setToken(session.token);
    LocalStorageService::setRefToken(session.refreshToken);
    LocalStorageService::setUserId(session.userId);
    LocalStorageService::setExpireDate(session.expiry);
}

// Runs one splash screen state to its decision; nullopt when none came.
std::optional<SplashRoute> runSplash(int timeoutMs = 5000)
{
    // A fresh state for each run, so only this run's signals are counted.
    SplashScreenState state;
    QSignalSpy spy(&state, &SplashScreenState::routeRequested);
    state.start();
    // Exactly one route must arrive within the timeout; none, or a second one emitted before the
    // wait returns, gives nullopt and fails the comparison.
    if (!spy.wait(timeoutMs) || spy.size() != 1)
        return std::nullopt;
    // The first argument of the first signal is the route.
    return spy.first().first().value<SplashRoute>();
}
} // namespace

class SplashScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered so that QSignalSpy can hold SplashRoute values and data rows can carry them.
        qRegisterMetaType<SplashRoute>();
        QVERIFY(m_config.isValid());
        // Launch at login writes its entry under this folder;
        // launchAtLoginFailureDoesNotStopTheSplash points it elsewhere for a while.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("ULVO_SPLASH_DELAY_MS", "0");
        LaunchAtLogin::setup(QStringLiteral("quorvantel"), QStringLiteral("/opt/ulvo/quorvantel"));
    }

    void init()
    {
        // A new back end for each test, so requests() starts empty.
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(),
                                       std::make_shared<MemoryCredentialStore>());
    }

    void cleanup()
    {
        LocalStorageService::useStores(nullptr, nullptr);
        m_backend.reset();
    }

    void nothingStoredLeadsToSignInWithoutRequest()
    {
        QCOMPARE(runSplash(5000), std::optional<SplashRoute>(SplashRoute::LoginPage));
        // With nothing stored, the decision is made without any request.
        QVERIFY((*m_backend)->requests().empty());
        // Launch at login was switched on first.
        QVERIFY(QFile::exists(LaunchAtLogin::entryPath()));
    }

    void incompleteSessionLeadsToSignIn()
    {
        // This session has token, user id and expiry, but no refresh token.
        StoredSession session = sessionOf(m_backend->backend(), 101);
        LocalStorageService::setToken(session.token);
        LocalStorageService::setUserId(session.userId);
        LocalStorageService::setExpireDate(session.expiry);
        QCOMPARE(runSplash(5000), std::optional<SplashRoute>(SplashRoute::LoginPage));
        QVERIFY((*m_backend)->requests().empty());
    }

    void renewal_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<SplashRoute>("route");
        QTest::newRow("patient") << 101 << SplashRoute::HomePage;
        QTest::newRow("doctor") << 104 << SplashRoute::ChatDoctorPage;
    }

    void renewal()
    {
        QFETCH(int, userId);
        QFETCH(SplashRoute, route);
        const StoredSession session = sessionOf(m_backend->backend(), userId);
        store(session);
        QCOMPARE(runSplash(5000), std::optional<SplashRoute>(route));

        const auto requests = (*m_backend)->requestsTo(kRenew);
        // Exactly one renewal request is sent.
        QCOMPARE(requests.size(), size_t(1));
        const FakeJson body = requests.front().json();
        // The body is compared as dumped text, so key names and values must match exactly as the
        // API spells them.
        QCOMPARE(body.dump(), FakeJson({{"user_id", userId},
                                        {"refereshtoken", session.refreshToken.toStdString()},
                                        {"refereshtokenExpiryTime", session.expiry.toStdString()}})
                                  .dump());
        // Renewal goes without an Authorization header.
        QVERIFY(!requests.front().header("Authorization"));
        // The renewed session replaced the stored one.
        auto token = LocalStorageService::getToken();
        // Reading the fake user again gives the token it issued on renewal, and that token must
        // now be the stored one.
        QCOMPARE(awaitTask(token), sessionOf(m_backend->backend(), userId).token);
    }

    void refusedRenewal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Every row is a refusal of one kind or another, and each must lead to sign in.
        QTest::newRow("expiry in the past")
            << 200
            << R"({"user":{"user_id":101,"user_type_id":1,"token":"t","refereshtoken":"r","refereshtokenExpiryTime":"2001-01-01T00:00:00"},"meta":{"code":1}})";
        QTest::newRow("401 envelope") << 401 << R"({"message":"Invalid refresh token","code":0})";
        QTest::newRow("code 0") << 200 << R"({"meta":{"message":"No","code":0}})";
        QTest::newRow("no meta") << 200 << R"({"user":{"user_id":101}})";
        QTest::newRow("code 1 without expiry") << 200 << R"({"user":{"user_id":101},"meta":{"code":1}})";
        QTest::newRow("code 1 without user") << 200 << R"({"meta":{"code":1}})";
        QTest::newRow("500") << 500 << R"({"message":"boom"})";
        QTest::newRow("not json") << 200 << "<html>";
        // A user id sent as a string counts as the wrong kind.
        QTest::newRow("wrong kind") << 200 << R"({"user":{"user_id":"101"},"meta":{"code":1}})";
    }

    void refusedRenewal()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        store(sessionOf(m_backend->backend(), 101));
        (*m_backend)->setOverride("POST", kRenew, FakeOverride{status, body.toStdString()});
        QCOMPARE(runSplash(5000), std::optional<SplashRoute>(SplashRoute::LoginPage));
    }

    void serverDownLeadsToSignInAndKeepsSession()
    {
        const StoredSession session = sessionOf(m_backend->backend(), 101);
        store(session);
        (*m_backend)->stop();
        // The splash gets a longer wait here than in the other tests.
        QCOMPARE(runSplash(10000), std::optional<SplashRoute>(SplashRoute::LoginPage));
        auto refreshToken = LocalStorageService::getRefToken();
        // A failed connection leaves the stored refresh token as it was.
        QCOMPARE(awaitTask(refreshToken), session.refreshToken);
    }

    void userIdThatIsNoNumberLeadsToSignIn()
    {
        StoredSession session = sessionOf(m_backend->backend(), 101);
        // A user id that does not parse as a number stops the splash before any request.
        session.userId = QStringLiteral("abc");
        store(session);
        QCOMPARE(runSplash(5000), std::optional<SplashRoute>(SplashRoute::LoginPage));
        QVERIFY((*m_backend)->requests().empty());
    }

    void pendingTwoStepCountsAsNoSession()
    {
        // User 103's session is stored, but the pending two-step flag makes it count as none.
        store(sessionOf(m_backend->backend(), 103));
        LocalStorageService::setTwoStepPending(true);
        QCOMPARE(runSplash(5000), std::optional<SplashRoute>(SplashRoute::LoginPage));
        QVERIFY((*m_backend)->requests().empty());
    }

    void launchAtLoginFailureDoesNotStopTheSplash()
    {
        // A file where the autostart folder should be: the entry cannot be written.
        QTemporaryDir broken;
        // A plain file named autostart stands where the folder would be created.
        QFile blocker(broken.path() + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", broken.path().toUtf8());
        const auto route = runSplash();
        // The config home is restored before the comparison, because a failing QCOMPARE returns
        // and would otherwise leave it pointing at the broken folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QCOMPARE(route, std::optional<SplashRoute>(SplashRoute::LoginPage));
    }

    void pagesGoOnTopOrReplaceTheSplash_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QString>("top");
        QTest::addColumn<int>("pageCount");
        // User id 0 means nothing is stored. The login page replaces the splash, leaving one page,
        // while home and chat go on top of it, giving two.
        QTest::newRow("nothing stored") << 0 << "LoginPage" << 1;
        QTest::newRow("patient") << 101 << "HomePage" << 2;
        QTest::newRow("doctor") << 104 << "ChatDoctorPage" << 2;
    }

    void pagesGoOnTopOrReplaceTheSplash()
    {
        QFETCH(int, userId);
        QFETCH(QString, top);
        QFETCH(int, pageCount);
        if (userId)
            store(sessionOf(m_backend->backend(), userId));
        // Each route yields a label named after it, so the top page's object name shows which
        // route was taken.
        SplashScreen::setPageMaker([](SplashRoute route) {
            auto *page = new QLabel;
            page->setObjectName(route == SplashRoute::LoginPage ? QStringLiteral("LoginPage")
                                : route == SplashRoute::HomePage ? QStringLiteral("HomePage")
                                                                 : QStringLiteral("ChatDoctorPage"));
            return page;
        });
        QWidget window;
        auto *stack = new QStackedWidget;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(stack);
        Navigator navigator(stack);
        Navigator::setRoot(&navigator);
        // A QPointer becomes null if the splash is deleted when it is replaced.
        QPointer<SplashScreen> splash = new SplashScreen;
        navigator.push(splash);
        window.show();
        // The route arrives asynchronously, so this polls for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(navigator.topPage()->objectName(), top, 5000);
        QCOMPARE(navigator.pageCount(), pageCount);
        // When a page went on top, the splash stays below it at the first position; otherwise it
        // must have been deleted.
        if (pageCount == 2)
            QCOMPARE(navigator.pages().first(), static_cast<QWidget *>(splash.data()));
        else
            QTRY_VERIFY(splash.isNull());
        Navigator::setRoot(nullptr);
        SplashScreen::setPageMaker(nullptr);
    }

private:
    // The config home used for the whole run.
    QTemporaryDir m_config;
    std::unique_ptr<LocalBackend> m_backend;
};

QTEST_MAIN(SplashScreenTest)
#include "tst_splashscreen.moc"
