// The home screen against the local fake back end over real HTTP, with
// in-memory stores, no serial port of the machine (an empty listing), a
// stand-in mouse-event source and window manager: the start-up order and
// its stored defaults, the narrow and wide layouts with the drawer, logout
// (store and shared state cleared, the sign-in page shown, every piece of
// background work stopped and no request afterwards), window events, and the
// connectivity check against a closed and an open local port.

#include "AwaitTask.h"
#include "FakeWindowManager.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"
#include "VirtualPty.h"

#include "FakeSerialPorts.h"
#include "FrameBuilder.h"
#include "device/ConnectivityChecker.h"
#include "device/DeviceLink.h"
#include "device/ReadingUpload.h"
#include "device/SedentaryWatch.h"
#include "device/TopReading.h"
#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "global/OffThread.h"
#include "global/OnDemandLibrary.h"
#include "main/MyApp.h"
#include "main/SessionEndHandler.h"
#include "networking/ApiBaseHelper.h"
#include "networking/HttpExchange.h"
#include "networking/SessionEnd.h"
#include "pages/HomePage.h"
#include "pages/HomePageState.h"
#include "pages/PageStackDesktop.h"
#include "pages/PageStackDesktopState.h"
#include "pages/SideMenu.h"
#include "pages/UpdateList.h"
#include "pages/login/LoginPage.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "platform/CombinedSerialPorts.h"
#include "platform/MouseActivity.h"
#include "platform/PtySerialPorts.h"
#include "platform/SerialPorts.h"
#include "platform/api/WindowListener.h"
#include "platform/api/WindowManagerPlugin.h"
#include "widgets/Navigator.h"
#include "widgets/TextButton.h"

#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const std::string kBloc = "/api/BlockUnblock/blockunblocklist";

class NoPorts : public SerialPorts
{
public:
    QList<SerialPortInfo> list() override { return {}; }
    std::unique_ptr<SerialPort> open(const QString &) override { return nullptr; }
};

class FakeMouse : public MouseActivity
{
public:
    static inline int listening = 0;
    bool start() override
    {
        if (!m_on)
            ++listening;
        m_on = true;
        return true;
    }
    void stop() override
    {
        if (m_on)
            --listening;
        m_on = false;
    }
    ~FakeMouse() override { stop(); }
    bool isListening() const override { return m_on; }
    QString errorString() const override { return {}; }

private:
    bool m_on = false;
};

// A port on this machine that nobody listens on (until listen() is called).
class LocalPort
{
public:
    LocalPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        // Every probe is accepted and hung up at once, so the backlog never fills.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
            }
        });
    }
    quint16 port() const { return m_port; }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, m_port); }
    void close() { m_server.close(); }
    QString target() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    quint16 m_port = 0;
    QTcpServer m_server;
};

} // namespace

class HomePageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<MemoryPreferences> m_preferences;
    std::shared_ptr<MemoryCredentialStore> m_credentials;
    std::shared_ptr<FakeWindowManager> m_windowManager;
    std::unique_ptr<LocalPort> m_connectivity;
    std::unique_ptr<MyApp> m_app;

    FakeBackend &backend() { return m_backend->backend(); }

    // Signs the seeded demo user in, as the sign-in page leaves the store.
    void storeSession(const QString &userType = QStringLiteral("1"))
    {
        int userId = 0;
        std::string token;
        {
            std::lock_guard lock(backend().dataMutex());
            for (const FakeUser &user : backend().users()) {
                if (user.username == "demo") {
                    userId = user.userId;
                    token = user.token;
                }
            }
        }
        QVERIFY(userId != 0);
        // The sign-in stores the token with its scheme.
        awaitTask(LocalStorageService::setToken(QStringLiteral("Bearer ") + QString::fromStdString(token)));
        awaitTask(LocalStorageService::setRefToken(QStringLiteral("refresh")));
        awaitTask(LocalStorageService::setExpireDate(QStringLiteral("2099-01-01T00:00:00")));
        awaitTask(LocalStorageService::setUserId(QString::number(userId)));
        awaitTask(LocalStorageService::setUserTypeId(userType));
    }

    // The root view with the home screen as its only page.
    HomePage *openHome(QSize size = QSize(1550, 800))
    {
        m_app = std::make_unique<MyApp>();
        m_app->resize(size);
        m_app->show();
        auto *home = new HomePage;
        m_app->navigator()->replaceAll(home);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return home;
    }

    // Requests of the REST client still waiting for their answer.
    static int repliesInFlight()
    {
        int count = 0;
        for (const QNetworkReply *reply : HttpExchange::manager().findChildren<QNetworkReply *>())
            count += !reply->isFinished();
        return count;
    }

    // Whether the chart library is in the process (asked without loading it).
    static bool chartLibraryLoaded()
    {
        void *handle =
            dlopen(QFile::encodeName(OnDemandLibrary::path(QStringLiteral("UlvoCharts"))).constData(),
                   RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    bool storeEmpty() const
    {
        return m_preferences->values().isEmpty() && m_credentials->values().isEmpty();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<PageKind>();
        HomePageState::setEnvironment({
            [] { return std::make_shared<NoPorts>(); },
            [] { return std::make_unique<FakeMouse>(); },
            [this] { return m_windowManager; },
        });
        ConnectivityChecker::instance().setCheckInterval(100);
        ConnectivityChecker::instance().setTimeout(2000);
    }

    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        m_credentials = std::make_shared<MemoryCredentialStore>();
        LocalStorageService::useStores(m_preferences, m_credentials);
        m_windowManager = std::make_shared<FakeWindowManager>();
        m_connectivity = std::make_unique<LocalPort>();
        QVERIFY(m_connectivity->listen());
        qputenv("ULVO_CONNECTIVITY_TARGETS", m_connectivity->target().toUtf8());
        storeSession();
    }

    void cleanup()
    {
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Answers still being decoded finish into the gone page, here rather
        // than after the test, when nothing would resume them any more.
        QTRY_COMPARE(OffThreadPool::unfinished(), 0);
        QTRY_VERIFY(!ConnectivityChecker::instance().isWatching());
        m_backend.reset();
        m_connectivity.reset();
        qunsetenv("ULVO_CONNECTIVITY_TARGETS");
    }

    // The reading pages' chart library loads in the background once the home
    // screen is drawn, before any page asks for a chart.
    void chartLibraryLoadedOnceShown()
    {
        if (chartLibraryLoaded())
            QSKIP("an earlier test of this process loaded the chart library");
        openHome();
        QTRY_VERIFY(chartLibraryLoaded());
    }

    void startUp()
    {
        HomePage *home = openHome();
        HomePageState *state = home->state();
        QCOMPARE(state->startOrder(),
                 (QStringList{"internetCheck", "lifecycle", "windowEvents", "mouseActivity", "setIndex", "chatData",
                              "getTopReading", "deviceConnect", "getReading", "startTimer"}));
        QVERIFY(ConnectivityChecker::instance().isWatching());
        QCOMPARE(m_windowManager->listeners.size(), 1);
        QCOMPARE(FakeMouse::listening, 1);
        QVERIFY(state->topReading()->isLabelTimerActive());
        QVERIFY(!state->deviceLink()->isStopped());
        QVERIFY(!state->lastActivityTime().isEmpty());
        QVERIFY(state->isOnline());

        // The chat history arrives; the default place and the auto-reply flag are stored.
        QTRY_VERIFY_WITH_TIMEOUT(state->chatHistory().has_value(), 20000);
        QCOMPARE(awaitTask(LocalStorageService::getLocationName()), std::optional<QString>("Central London"));
        QCOMPARE(awaitTask(LocalStorageService::getLocationLAT()), std::optional<double>(51.515419));
        QCOMPARE(awaitTask(LocalStorageService::getLocationLANG()), std::optional<double>(-0.141099));
        QCOMPARE(awaitTask(LocalStorageService::getAutoReply()), std::optional<QString>("false"));
        QCOMPARE(backend().requestsTo("/api/Chat/getChatHistoryFromUserID").size(), size_t(1));
        QTRY_COMPARE(backend().requestsTo("/api/reading/GetTop1DataByUserIdWithsedentary").size(), size_t(1));
        // The side menu, the router and the device link each fetch their own block.
        QTRY_VERIFY(backend().requestsTo(kBloc).size() >= 3);

        // Once the live page is shown, its state receives the device's redraws.
        QTRY_COMPARE(home->pageStack()->shownKind(), PageKind::Live);
        QTRY_VERIFY(dynamic_cast<LivePageState *>(HomePage::updateList().view()));
    }

    // A stored place stays; the auto-reply flag is "false" after every start.
    void storedPlaceKept()
    {
        awaitTask(LocalStorageService::setLocationName(QStringLiteral("Leeds")));
        awaitTask(LocalStorageService::setLocatioLAT(53.8));
        awaitTask(LocalStorageService::setAutoReply(QStringLiteral("true")));
        HomePage *home = openHome();
        QTRY_VERIFY(home->state()->chatHistory().has_value());
        QCOMPARE(awaitTask(LocalStorageService::getLocationName()), std::optional<QString>("Leeds"));
        QCOMPARE(awaitTask(LocalStorageService::getLocationLAT()), std::optional<double>(53.8));
        QCOMPARE(awaitTask(LocalStorageService::getLocationLANG()), std::optional<double>());
        QCOMPARE(awaitTask(LocalStorageService::getAutoReply()), std::optional<QString>("false"));
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
        QTest::newRow("420") << 420 << true;
        QTest::newRow("1550") << 1550 << false;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        HomePage *home = openHome(QSize(width, 800));
        QTRY_COMPARE(home->width(), width);
        QCOMPARE(home->isNarrow(), narrow);
        QCOMPARE(home->appBar()->isVisible(), narrow);
        QCOMPARE(home->menuButton()->isVisible(), narrow);
        // The side menu with its main column stays in the body in both layouts.
        QVERIFY(home->sideMenu()->isVisible());
        QVERIFY(home->sideMenu()->showsMainColumn());
        QCOMPARE(home->sideMenu()->width(), 330);
        QVERIFY(home->pageStack()->isVisible());
        QCOMPARE(home->logoutButton()->text(), QStringLiteral("Logout"));
        QVERIFY(home->logoutButton()->isVisible());
        // The text 40 from the left edge and 10 from the bottom edge (the
        // button has room around it for its focus mark).
        const QRect logoutText = home->logoutButton()->textRect().translated(home->logoutButton()->pos());
        QCOMPARE(logoutText.x(), 40);
        QCOMPARE(logoutText.bottom() + 1, home->height() - 10);
        QVERIFY(home->logoutButton()->focusPolicy() & Qt::TabFocus);
        if (narrow) {
            QCOMPARE(home->appBarTitle()->text(), QStringLiteral("Readings"));
            home->model().setAppbarTitle(QStringLiteral("Expert"));
            QCOMPARE(home->appBarTitle()->text(), QStringLiteral("Expert"));
            home->menuButton()->click();
            QVERIFY(home->isDrawerOpen());
            SideMenu *drawerMenu = home->drawerMenu();
            QVERIFY(drawerMenu && drawerMenu->isVisible());
            QVERIFY(!drawerMenu->showsMainColumn());
            QVERIFY(drawerMenu->sectionButtons().isEmpty());
            QCOMPARE(drawerMenu->entryButtons().size(), 5);
            // Widening to 600 leaves the narrow layout: no app bar, no drawer.
            m_app->resize(600, 800);
            QTRY_VERIFY(!home->isNarrow());
            QVERIFY(!home->isDrawerOpen());
            QVERIFY(!home->appBar()->isVisible());
        } else {
            home->openDrawer();
            QVERIFY(!home->isDrawerOpen());
        }
    }

    // The texts that the home screen writes without a notification (the
    // time since the last reading, the top reading) reach the live page it
    // shows at once, not at the page's next refresh.
    // The root view's scroll area asks its page alone for a hint, not the
    // font: the window sets its size, and a hint bounded by lines of text
    // loaded a font before the first frame drew any.
    void rootViewHintIsItsPage()
    {
        m_app = std::make_unique<MyApp>();
        auto *page = new QWidget;
        (new QVBoxLayout(page))->addSpacerItem(new QSpacerItem(1400, 900));
        m_app->navigator()->replaceAll(page);
        QScrollArea *root = m_app->scrollArea();
        QVERIFY(page->sizeHint().width() > 36 * root->fontMetrics().height());
        QCOMPARE(root->sizeHint(), m_app->pageStack()->sizeHint());
        QVERIFY(root->sizeHint().width() >= page->sizeHint().width());
    }

    void sharedTextsRedrawTheLivePage()
    {
        HomePage *home = openHome();
        QTRY_COMPARE(home->pageStack()->shownKind(), PageKind::Live);
        QWidget *live = home->pageStack()->currentPage();
        const auto text = [live](const char *name) {
            auto *label = live->findChild<QLabel *>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };

        // Once the page's own loads are done, nothing else redraws it.
        for (std::size_t seen = 0, quiet = 0; quiet < 4;) {
            QTest::qWait(50);
            const std::size_t now = backend().requests().size();
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
        }
        const QDateTime twoMinutesAgo = QDateTime::currentDateTime().addSecs(-125);
        awaitTask(LocalStorageService::setLastReadingData(twoMinutesAgo.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
        awaitTask(home->state()->topReading()->refreshLabels());
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        QCOMPARE(text("Heart RateUpdated"), QStringLiteral("2 minutes ago"));
        QCOMPARE(text("SPO2Updated"), QStringLiteral("2 minutes ago"));
        QCOMPARE(home->pageStack()->currentPage(), live); // the same page, redrawn
    }

    void logout()
    {
        HomePage *home = openHome();
        QPointer<HomePageState> state = home->state();
        QTRY_VERIFY(state->chatHistory().has_value());
        AppModel &model = home->model();
        model.setSelectedIndex(2);
        model.setAppbarTitle(QStringLiteral("Community"));
        model.setSubMenuTitle(QStringLiteral("Ask"));
        model.liveHeartRate = QStringLiteral("72");
        QVERIFY(!storeEmpty());

        // What still runs when the home screen leaves the stack.
        std::optional<bool> workWhenRemoved;
        connect(m_app->navigator(), &Navigator::routeRemoved, this, [&](QWidget *route) {
            if (route == home && state)
                workWhenRemoved = state->hasBackgroundWork();
        });
        QTest::mouseClick(home->logoutButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_app->navigator()->topPage()));
        QCOMPARE(m_app->navigator()->pageCount(), 1);
        // Nothing wrote into the emptied store on the way out: the model's
        // reset builds no live page (which stores its feeling and slider).
        QVERIFY2(storeEmpty(), qPrintable(QStringList(m_preferences->values().keys()).join(u',')));
        QCOMPARE(model.selectedIndex(), 0);
        QCOMPARE(model.appbarTitle(), QStringLiteral("Readings"));
        QCOMPARE(model.subMenuTitle(), QStringLiteral("Live"));
        QCOMPARE(model.liveHeartRate, QString());

        // Nothing of the session runs any more.
        QCOMPARE(workWhenRemoved, std::optional<bool>(false));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!state);
        QVERIFY(!ConnectivityChecker::instance().isWatching());
        QCOMPARE(FakeMouse::listening, 0);
        QVERIFY(m_windowManager->listeners.isEmpty());
        backend().clearRequests();
        QTest::qWait(DeviceLink::watchdogIntervalMs + 700); // a watchdog tick would ask for the block again
        QCOMPARE(backend().requests().size(), size_t(0));
        QVERIFY(storeEmpty());
    }

    // A sign-in on another machine replaces the token this session sends,
    // while the loads of the next page (the feed's topics, notifications
    // and posts) are on their way: they are answered 401 together. The
    // session ends once: the sign-in page takes the place of every page with
    // one alert, the store is emptied and the shared state reset as by
    // logout, and nothing of the session runs any more.
    void sessionEndedElsewhere()
    {
        HomePage *home = openHome();
        QPointer<HomePageState> state = home->state();
        QTRY_VERIFY(state->chatHistory().has_value());
        AppModel &model = home->model();
        model.liveHeartRate = QStringLiteral("72");
        const FakeUser demo = m_backend->user("demo");
        const std::string oldToken = "Bearer " + demo.token;
        const auto sentWithTheOldToken = [&] {
            int count = 0;
            for (const RecordedRequest &request : backend().requests())
                count += request.header("Authorization") == oldToken;
            return count;
        };

        // The server holds its answers back until after the other sign-in.
        backend().setDelay("GET", "*", 1500);
        backend().clearRequests();
        model.setSelectedIndex(2);
        model.setSubMenuTitle(QStringLiteral("Explore Community"));
        QTRY_VERIFY(sentWithTheOldToken() >= 3);
        Json signIn = Json::object();
        signIn["username"] = demo.username;
        signIn["password"] = demo.password;
        const Json signedIn = awaitTask(ApiBaseHelper().post(QStringLiteral("AdminProfile/verify"), signIn));
        QCOMPARE(signedIn["meta"]["code"].get<int>(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(m_app->navigator()->topPage()), 10000);
        QCOMPARE(m_app->navigator()->pageCount(), 1);
        QTRY_VERIFY(storeEmpty());
        // The shared state is reset once the store's clearing has ended.
        QTRY_COMPARE(model.selectedIndex(), 0);
        QCOMPARE(model.subMenuTitle(), QStringLiteral("Live"));
        QCOMPARE(model.liveHeartRate, QString());
        QVERIFY(!state);
        QVERIFY(!ConnectivityChecker::instance().isWatching());
        QCOMPARE(FakeMouse::listening, 0);

        // The other refused loads are answered meanwhile: still one alert.
        QTRY_VERIFY_WITH_TIMEOUT(repliesInFlight() == 0, 10000);
        const QList<QWidget *> dialogs = m_app->navigator()->dialogs();
        QCOMPARE(dialogs.size(), 1);
        auto *message = dialogs.first()->findChild<QLabel *>(QStringLiteral("alertMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), SessionEndHandler::sessionEndedText());
        QVERIFY(qobject_cast<LoginPage *>(m_app->navigator()->topPage()));
    }

    // The session's end resets the shared state as soon as its pages are
    // gone, before the stored session is cleared, which may wait on the
    // keychain for seconds: a user who signs in again meanwhile keeps the
    // new session's state.
    void signInWhileTheStoreIsCleared()
    {
        HomePage *home = openHome();
        QPointer<HomePageState> state = home->state();
        QTRY_VERIFY(state->chatHistory().has_value());
        AppModel &model = home->model();
        model.liveHeartRate = QStringLiteral("72");
        m_credentials->setDelay(MemoryCredentialStore::Operation::Remove, std::chrono::milliseconds(1500));
        const std::optional<QString> token = awaitTask(LocalStorageService::getToken());
        QVERIFY(token);

        awaitTask(SessionEnd::refused(token->toUtf8()));
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_app->navigator()->topPage()));
        QTRY_VERIFY(!state);
        QTRY_COMPARE(model.liveHeartRate, QString());
        QVERIFY(m_credentials->values().contains(QStringLiteral("token"))); // still being removed

        // Signed in again: the new session's state stays once the old one's
        // store has been cleared.
        model.liveHeartRate = QStringLiteral("80");
        QTRY_VERIFY_WITH_TIMEOUT(m_credentials->values().isEmpty(), 10000);
        QTest::qWait(50);
        QCOMPARE(model.liveHeartRate, QStringLiteral("80"));
    }

    // A request of the session that outlives its page (a send, a picture
    // upload) is refused 401 only after the user has signed in anew: the
    // late refusal of the old token ends nothing of the new session (its
    // page, its stored sign-in), and no alert shows.
    void staleTokenAfterANewSignIn_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("send") << "send";
        QTest::newRow("picture upload") << "upload";
    }

    void staleTokenAfterANewSignIn()
    {
        QFETCH(QString, request);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("me.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        HomePage *home = openHome();
        QTRY_VERIFY(home->state()->chatHistory().has_value());
        const FakeUser demo = m_backend->user("demo");

        // The server answers the request 401, once the new sign-in is stored.
        const std::string path = request == u"send" ? "/api/Chat/addchat" : "/api/UserProfile/uploadimage";
        FakeOverride refused{401, R"({"code":0,"message":"Unauthorized"})"};
        refused.held = true;
        backend().setOverride("POST", path, refused);
        ApiBaseHelper client;
        bool answered = false;
        const auto send = [&]() -> QCoro::Task<> {
            if (request == u"send") {
                Json body = Json::object();
                body["message_details"] = "Still there?";
                co_await client.postWithToken(QStringLiteral("Chat/addchat"), body);
            } else {
                co_await client.EditProfile(picture);
            }
            answered = true;
        };
        auto sending = send();
        QTRY_COMPARE(backend().requestsTo(path).size(), size_t(1));

        // Signed out as logout leaves the program (the old session's page
        // gone, its sign-in cleared: a request of the old page refused while
        // the old token was still stored would rightly end that session),
        // then signed in anew (the token replaced), with a page of the new
        // session.
        m_app->navigator()->replaceAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        awaitTask(LocalStorageService::onLogout());
        Json signIn = Json::object();
        signIn["username"] = demo.username;
        signIn["password"] = demo.password;
        const Json signedIn = awaitTask(ApiBaseHelper().post(QStringLiteral("AdminProfile/verify"), signIn));
        QCOMPARE(signedIn["meta"]["code"].get<int>(), 1);
        const std::string newToken = m_backend->user("demo").token;
        QVERIFY(newToken != demo.token);
        storeSession();
        const QPointer<HomePage> signedInHome = new HomePage;
        m_app->navigator()->replaceAll(signedInHome);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!answered);
        backend().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        QCoreApplication::processEvents();
        QVERIFY(m_app->navigator()->dialogs().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(signedInHome);
        QCOMPARE(m_app->navigator()->topPage(), signedInHome.data());
        QCOMPARE(awaitTask(LocalStorageService::getToken()),
                 std::optional<QString>(QStringLiteral("Bearer ") + QString::fromStdString(newToken)));
        QVERIFY(m_credentials->values().contains(QStringLiteral("token")));
    }

    // When the store cannot be cleared, logout stops there: the screen, the
    // shared state and the stored session stay, the background work that
    // logout stopped runs again, and an alert says so. Once the store can be
    // cleared, logout goes through.
    void logoutFailsToClear()
    {
        HomePage *home = openHome();
        HomePageState *state = home->state();
        AppModel &model = home->model();
        model.setSelectedIndex(1);
        QVERIFY(state->hasBackgroundWork());
        m_credentials->setFailing(true);
        QTest::mouseClick(home->logoutButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_app->navigator()->dialogs().isEmpty());
        auto *message = m_app->navigator()->dialogs().last()->findChild<QLabel *>(QStringLiteral("alertMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), HomePageState::logoutFailedText());
        QCOMPARE(m_app->navigator()->topPage(), home);
        QCOMPARE(model.selectedIndex(), 1);
        QVERIFY(awaitTask(LocalStorageService::getUserId()).has_value());
        QCOMPARE(awaitTask(LocalStorageService::getExpireDate()), std::optional<QString>("2099-01-01T00:00:00"));
        QVERIFY(awaitTask(LocalStorageService::getToken()).has_value());

        // The session's work runs again.
        QVERIFY(state->hasBackgroundWork());
        QVERIFY(!state->deviceLink()->isStopped());
        QVERIFY(ConnectivityChecker::instance().isWatching());
        QCOMPARE(FakeMouse::listening, 1);
        QCOMPARE(m_windowManager->listeners.size(), 1);
        QVERIFY(state->readingUpload());
        backend().clearRequests();
        QTRY_VERIFY_WITH_TIMEOUT(!backend().requestsTo("/api/BlockUnblock/blockunblocklist").empty(),
                                 DeviceLink::watchdogIntervalMs * 3); // the watchdog's reruns

        Navigator::popRoot(QStringLiteral("dialog"));
        m_credentials->setFailing(false);
        QTest::mouseClick(home->logoutButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_app->navigator()->topPage()));
        QVERIFY(storeEmpty());
        QCOMPARE(model.selectedIndex(), 0);
    }

    void windowEvents()
    {
        HomePage *home = openHome();
        QCOMPARE(m_windowManager->listeners.size(), 1);
        WindowListener *listener = m_windowManager->listeners.first();
        for (auto event : {&WindowListener::onWindowFocus, &WindowListener::onWindowBlur,
                           &WindowListener::onWindowMaximize, &WindowListener::onWindowUnmaximize,
                           &WindowListener::onWindowMinimize, &WindowListener::onWindowRestore,
                           &WindowListener::onWindowResize, &WindowListener::onWindowEnterFullScreen,
                           &WindowListener::onWindowLeaveFullScreen}) {
            m_windowManager->calls.clear();
            (listener->*event)();
            QCOMPARE(m_windowManager->calls, (QStringList{"movable:1", "resizable:1"}));
        }
        // Move only makes the window resizable.
        m_windowManager->calls.clear();
        listener->onWindowMove();
        QCOMPARE(m_windowManager->calls, QStringList{"resizable:1"});
        // Close: the sedentary watch measures the pause (none yet: nothing posted).
        m_windowManager->calls.clear();
        backend().clearRequests();
        listener->onWindowClose();
        QCOMPARE(m_windowManager->calls, QStringList());
        QTest::qWait(50);
        QCOMPARE(backend().requestsTo("/api/reading/addsedentary").size(), size_t(0));
        QVERIFY(home->state()->sedentaryWatch()->isActive());
    }

    // Offline empties the view while the work goes on; reconnecting restores
    // the same screen.
    void offlineAndReconnect()
    {
        m_connectivity->close();
        HomePage *home = openHome();
        SideMenu *menu = home->sideMenu();
        PageStackDesktop *router = home->pageStack();
        QTRY_VERIFY(home->isOfflineViewShown());
        QVERIFY(home->offlineView()->isVisible());
        QVERIFY(!menu->isVisible());
        QVERIFY(!router->isVisible());
        QVERIFY(!home->logoutButton()->isVisible());
        // The session keeps running underneath.
        QVERIFY(home->state()->hasBackgroundWork());
        QTRY_VERIFY(home->state()->chatHistory().has_value());

        QVERIFY(m_connectivity->listen());
        QTRY_VERIFY(!home->isOfflineViewShown());
        QVERIFY(!home->offlineView()->isVisible());
        QCOMPARE(home->sideMenu(), menu);
        QCOMPARE(home->pageStack(), router);
        QVERIFY(menu->isVisible() && router->isVisible() && home->logoutButton()->isVisible());

        m_connectivity->close();
        QTRY_VERIFY(home->isOfflineViewShown());
    }

    void connectivityTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one") << "10.0.0.5:8080" << QStringList{"10.0.0.5:8080"};
        QTest::newRow("list") << "a.example:53, b.example:443;c:1" << QStringList{"a.example:53", "b.example:443", "c:1"};
        QTest::newRow("ipv6") << "[::1]:8080" << QStringList{"::1:8080"};
        QTest::newRow("bad entries skipped") << "nohost, :80, h:0, h:70000, h:x, ok:9" << QStringList{"ok:9"};
        QTest::newRow("empty") << "" << QStringList();
    }

    void connectivityTargets()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList parsed;
        for (const auto &[host, port] : ConnectivityChecker::parseTargets(text))
            parsed << QStringLiteral("%1:%2").arg(host).arg(port);
        QCOMPARE(parsed, expected);
    }

    // Without a setting the checker probes the API server.
    void connectivityDefaultsToApiServer()
    {
        qunsetenv("ULVO_CONNECTIVITY_TARGETS");
        const auto targets = ConnectivityChecker::targets();
        QCOMPARE(targets.size(), 1);
        QCOMPARE(targets.first().first, QStringLiteral("127.0.0.1"));
        QCOMPARE(targets.first().second, m_backend->port());
        ConnectivityChecker checker;
        QVERIFY(awaitTask(checker.hasConnection()));
        LocalPort closed;
        qputenv("ULVO_CONNECTIVITY_TARGETS", closed.target().toUtf8());
        QVERIFY(!awaitTask(checker.hasConnection()));
        // The first target that answers is enough.
        qputenv("ULVO_CONNECTIVITY_TARGETS", (closed.target() + "," + m_connectivity->target()).toUtf8());
        QVERIFY(awaitTask(checker.hasConnection()));
    }

    // A probe on its way ends with its checker (the shared one with the
    // application): it reports no connection from the event loop, never
    // inside the checker's destructor, and nothing of it is left waiting.
    void probeEndsWithItsChecker()
    {
        auto *checker = new ConnectivityChecker;
        QCoro::Task<bool> probe = checker->hasConnection();
        QVERIFY(!probe.isReady()); // connecting
        delete checker;
        QVERIFY(!probe.isReady());
        QTRY_VERIFY(probe.isReady());
        QVERIFY(!awaitTask(std::move(probe)));
    }

    // The whole path: the virtual device writes frames into a real
    // pseudo-terminal, the home screen's link reads them, and the first valid
    // reading reaches the fake back end over HTTP at once.
    void liveReadingUploadedThroughAPseudoTerminal()
    {
        VirtualPty pty;
        QVERIFY(pty.isOpen());
        const QString link = pty.link();
        // The ids the fake back end's device filter asks for.
        qputenv("ULVO_VIRTUAL_PORTS", QStringLiteral("%1:1155:22336").arg(link).toLocal8Bit());
        const HomePageState::Environment previous = HomePageState::environment();
        HomePageState::Environment environment = previous;
        // The real side is an empty fake listing: no machine port is touched.
        environment.serialPorts = [] {
            return std::make_shared<CombinedSerialPorts>(std::make_unique<FakeSerialPorts>(),
                                                         std::make_unique<PtySerialPorts>());
        };
        HomePageState::setEnvironment(environment);

        HomePage *home = openHome();
        QTRY_COMPARE_WITH_TIMEOUT(home->state()->deviceLink()->readerPorts(), QStringList{link}, 10000);

        FrameBuilder builder(7);
        auto send = [&](int heartRate) {
            const std::vector<std::uint8_t> bytes = builder.next(heartRate, 97, 0.01).bytes();
            const QByteArray frame(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
            for (qsizetype offset = 0; offset < frame.size(); offset += 500) {
                const QByteArray piece = frame.mid(offset, 500);
                QVERIFY(pty.write(piece));
                QTest::qWait(5);
            }
        };

        // The top reading seeds the figures first; a frame sent before its
        // answer would be overwritten by it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->model()->liveHeartRate.isEmpty(), 10000);
        QVERIFY(home->state()->readingUpload());
        QSignalSpy uploaded(home->state()->readingUpload(), &ReadingUpload::uploadFinished);
        send(81);
        QTRY_COMPARE_WITH_TIMEOUT(backend().requestsTo("/api/reading/addreading").size(), size_t(1), 10000);
        // The end of an upload skips the frame being collected: the next
        // frames go out once the answer is in, however slow this machine is.
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.size(), 1, 10000);
        const FakeJson body = backend().requestsTo("/api/reading/addreading").front().json();
        QCOMPARE(body.value("heart_rate", 0), 81);
        QCOMPARE(body.value("spo2", 0), 97);
        QTRY_COMPARE(m_app->model()->liveHeartRate, QStringLiteral("81"));

        // Later frames within the minute are shown but not sent.
        send(82);
        send(83);
        QTRY_COMPARE(m_app->model()->liveHeartRate, QStringLiteral("83"));
        QCOMPARE(backend().requestsTo("/api/reading/addreading").size(), size_t(1));

        m_app.reset();
        pty.close();
        HomePageState::setEnvironment(previous);
        qunsetenv("ULVO_VIRTUAL_PORTS");
    }
};

QTEST_MAIN(HomePageTest)
#include "tst_homepage.moc"
