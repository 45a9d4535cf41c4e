/*
 * Runs a signed-in session's background work. The device link, frame parser, sedentary watch, top
 * reading and reading upload all share one live-reading repository, and the link's chunks flow
 * through the parser into uploads. start() launches the steps once, in a fixed order recorded in
 * m_startOrder. stopWork() and resumeWork() tear down and rebuild the reversible parts, while
 * dispose() stops for good. logout() stops the work before clearing storage and resumes it if that
 * fails. Alerts reach an optional callback and are dropped after disposal.
 */
#include "pages/HomePageState.h"

#include "device/ConnectivityChecker.h"
#include "device/DeviceLink.h"
#include "device/FrameParser.h"
#include "device/ReadingUpload.h"
#include "device/SedentaryWatch.h"
#include "device/TopReading.h"
#include "global/AppModel.h"
#include "global/DebugConsole.h"
#include "global/DefaultLocation.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "pages/CounterStorage.h"
#include "pages/SetIndex.h"
#include "pages/UpdateList.h"
#include "platform/CombinedSerialPorts.h"
#include "platform/XInputMouseActivity.h"
#include "platform/api/PluginRegistry.h"
#include "platform/api/WindowManagerPlugin.h"
#include "repository/ChatRepository.h"
#include "repository/LiveRedingRepository.h"

#include <QGuiApplication>
#include <QMetaEnum>

namespace {

// A process-wide Environment. An empty factory means the default is used: combined serial ports,
// XInput mouse activity, or the plugin registry's window manager. The constructor reads it, and
// watchWindowEvents() reads it again on start and resume.
HomePageState::Environment &homeEnvironment()
{
    static HomePageState::Environment environment;
    return environment;
}

// Sends one reading through the upload; a static function, so that nothing
// of it lives in a lambda that may go before the upload ends.
QCoro::Task<> uploadReading(QPointer<ReadingUpload> upload)
{
    // The QPointer check skips the upload when stopWork() has already deleted it.
    if (upload)
        co_await upload->upload();
}

// Copies the parser's reading field by field into the upload's value set.
ReadingUpload::Values valuesOf(const FrameParser::Reading &reading)
{
    ReadingUpload::Values values;
    values.heartRate = reading.heartRate;
    values.spo2 = reading.spo2;
    values.cnum = reading.cnum;
    values.fnum = reading.fnum;
    values.mnum = reading.mnum;
    values.waveform1 = reading.waveform1;
    values.waveform2 = reading.waveform2;
    return values;
}

} // namespace

void HomePageState::setEnvironment(Environment environment)
{
    homeEnvironment() = std::move(environment);
}

const HomePageState::Environment &HomePageState::environment()
{
    return homeEnvironment();
}

HomePageState::HomePageState(AppModel &model, UpdateList &updateList, SetIndex &setIndex, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_updateList(updateList)
    , m_setIndex(setIndex)
    , m_liveRedingRepository(std::make_shared<LiveRedingRepository>())
{
    const Environment &env = environment();

    std::shared_ptr<SerialPorts> ports = env.serialPorts ? env.serialPorts() : CombinedSerialPorts::createDefault();
    m_deviceLink = new DeviceLink(std::move(ports), {}, this);
    m_frameParser = new FrameParser(&m_model, this);
    std::unique_ptr<MouseActivity> mouse =
        env.mouseActivity ? env.mouseActivity() : std::make_unique<XInputMouseActivity>();
    m_sedentaryWatch = new SedentaryWatch(
        m_liveRedingRepository, std::move(mouse),
        [this](const QString &message) { alert(message, QStringLiteral("home: sedentary time")); }, this);
    m_topReading = new TopReading(
        m_liveRedingRepository, m_model,
        [this](const QString &message) { alert(message, QStringLiteral("home: top reading")); }, this);

    // Device link → frame parser → upload clock → the registered reading view.
    connect(m_deviceLink, &DeviceLink::chunkReceived, m_frameParser,
            qOverload<quint64, const QByteArray &>(&FrameParser::parseChunk));
    connect(m_deviceLink, &DeviceLink::lineQuiet, m_frameParser, &FrameParser::lineQuiet);
    connect(m_deviceLink, &DeviceLink::connectionClosed, m_frameParser, &FrameParser::removeConnection);
    // Does nothing while stopped, because stopWork() has nulled m_readingUpload.
    connect(m_deviceLink, &DeviceLink::portOpened, this, [this] {
        if (!m_readingUpload)
            return;
        m_readingUpload->portOpened();
        emit changed();
    });
    // The parser is the state's child: it never calls these after the state.
    m_frameParser->shouldUpload = [this](const QDateTime &now) {
        if (!m_readingUpload)
            return false;
        m_readingUpload->setLatest(valuesOf(m_frameParser->latest()));
        return m_readingUpload->shouldUpload(now);
    };
    m_frameParser->upload = [this](const FrameParser::Reading &) {
        // A QPointer snapshot, so the coroutine finds out if the upload is deleted before it runs.
        return uploadReading(QPointer<ReadingUpload>(m_readingUpload));
    };
    // Each heart-rate text is passed to the shared UpdateList.
    m_frameParser->onupdateDeviceData = [this](const QString &heartRate) { m_updateList.notify(heartRate); };
    m_frameParser->redraw = [this] { emit changed(); };
    connect(m_topReading, &TopReading::textsChanged, this, &HomePageState::changed);
    // Created here and again in resumeWork(), because stopWork() deletes it. The parser's
    // callbacks read m_readingUpload at call time, so they pick up the new one.
    createReadingUpload();
}

void HomePageState::createReadingUpload()
{
    m_readingUpload = new ReadingUpload(
        m_liveRedingRepository,
        [this](const QString &message) { alert(message, QStringLiteral("home: reading upload")); }, this);
    connect(m_readingUpload, &ReadingUpload::uploadStartedChanged, this, &HomePageState::changed);
}

HomePageState::~HomePageState()
{
    // dispose() is idempotent, so an earlier explicit call makes this a no-op.
    dispose();
}

void HomePageState::start()
{
    // Runs at most once, and never after dispose(). m_started also lets resumeWork() proceed.
    if (m_started || m_disposed)
        return;
    m_started = true;

    // Each name is recorded just before its step runs. Connectivity comes first, and the device
    // connects before the label timer and the link's timer start.
    m_startOrder << QStringLiteral("internetCheck");
    internetCheck();

    m_startOrder << QStringLiteral("lifecycle");
    watchLifecycle();

    m_startOrder << QStringLiteral("windowEvents");
    watchWindowEvents();

    m_startOrder << QStringLiteral("mouseActivity");
    m_sedentaryWatch->start();

    m_startOrder << QStringLiteral("setIndex");
    SetIndex::livePage().initListenerUpdateChat(this);

    m_startOrder << QStringLiteral("chatData");
    chatData();

    m_startOrder << QStringLiteral("getTopReading");
    m_topReading->getTopReading();

    m_startOrder << QStringLiteral("deviceConnect");
    m_deviceLink->deviceConnect();

    m_startOrder << QStringLiteral("getReading");
    m_topReading->startLabelTimer();

    m_startOrder << QStringLiteral("startTimer");
    m_deviceLink->startTimer();
}

void HomePageState::watchLifecycle()
{
    // With a non-GUI application object the cast fails and no lifecycle change is logged.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lifecycleConnection = connect(app, &QGuiApplication::applicationStateChanged, this,
                                        &HomePageState::onLifecycleChanged);
    }
}

void HomePageState::watchWindowEvents()
{
    const Environment &env = environment();
    // The plugin may be absent, in which case no listener is added and the window handlers find no
    // manager.
    m_windowManager = env.windowManager ? env.windowManager() : PluginRegistry::instance().get<WindowManagerPlugin>();
    if (m_windowManager)
        m_windowManager->addListener(this);
}

void HomePageState::dispose()
{
    if (m_disposed)
        return;
    stopWork();
    // Setting this after stopWork() makes later alerts drop and blocks start() and resumeWork().
    m_disposed = true;
}

void HomePageState::stopWork()
{
    // Guards repeat calls. m_workStopped also silences setOnline(), onWindowClose() and
    // chatData()'s later steps.
    if (m_workStopped)
        return;
    m_workStopped = true;
    m_deviceLink->stop();
    m_frameParser->setActive(false);
    // An upload in flight drops its answer: nothing is stored any more.
    delete m_readingUpload;
    m_readingUpload = nullptr;
    m_topReading->stop();
    m_sedentaryWatch->stop();
    if (m_windowManager) {
        m_windowManager->removeListener(this);
        m_windowManager.reset();
    }
    // Disconnecting a connection that was never made just returns false.
    disconnect(m_lifecycleConnection);
    disconnect(m_connectivityConnection);
    // Calls stopWatching() only when this state called startWatching(), keeping the two balanced.
    if (m_watchingConnectivity) {
        ConnectivityChecker::instance().stopWatching();
        m_watchingConnectivity = false;
    }
}

void HomePageState::resumeWork()
{
    // Resumes only after a stop, and never after dispose() or before start().
    if (!m_workStopped || m_disposed || !m_started)
        return;
    m_workStopped = false;
    internetCheck();
    watchLifecycle();
    watchWindowEvents();
    m_sedentaryWatch->start();
    createReadingUpload();
    m_frameParser->setActive(true);
    m_deviceLink->restart();
    m_topReading->resume();
    emit changed();
}

bool HomePageState::hasBackgroundWork() const
{
    // True while any part still runs. For example, a stopped link with one reader still running
    // gives true.
    return !m_deviceLink->isStopped() || m_deviceLink->runningReaderCount() > 0 || m_topReading->isLabelTimerActive()
        || m_sedentaryWatch->isActive() || m_watchingConnectivity || m_windowManager != nullptr;
}

QString HomePageState::logoutFailedText()
{
    return QStringLiteral("Signing out did not finish: the stored sign-in could not be removed. Please try again.");
}

QCoro::Task<bool> HomePageState::logout()
{
    // The background work stops before the store is cleared, so that no
    // upload answer or start-up step writes into the emptied store; when the
    // store cannot be cleared the session goes on and so does its work.
    stopWork();
    // The state may be deleted during the await, so this is held through self. The model pointer
    // is copied first so it can still be marked logged out.
    QPointer<HomePageState> self(this);
    AppModel *model = &m_model;
    try {
        co_await LocalStorageService::onLogout();
    } catch (...) {
        FailureMessage::log("logout: clearing the stored session failed:", std::current_exception());
        // On failure the session goes on: its work restarts and the user sees the failure text,
        // but only if the state still exists.
        if (self) {
            resumeWork();
            alert(logoutFailedText());
        }
        co_return false;
    }
    if (self)
        dispose();
    model->setIsLoggedIn(false);
    co_return true;
}

QCoro::Task<void> HomePageState::chatData()
{
    QPointer<HomePageState> self(this);
    m_sedentaryWatch->recordActivity();
    emit changed();
    try {
        // After each await, a deleted or stopped state returns before touching storage or members
        // again.
        const std::optional<QString> location = co_await LocalStorageService::getLocationName();
        if (!self || m_workStopped)
            co_return;
        // The default location's name, latitude and longitude are written only when no name is
        // stored yet.
        if (!location) {
            co_await LocalStorageService::setLocationName(DefaultLocation::name);
            co_await LocalStorageService::setLocatioLAT(DefaultLocation::latitude);
            co_await LocalStorageService::setLocatioLANG(DefaultLocation::longitude);
        }
        if (!self || m_workStopped)
            co_return;
        co_await LocalStorageService::setAutoReply(QStringLiteral("false"));
        if (!self || m_workStopped)
            co_return;
        // Created on the first call and reused afterwards.
        if (!m_chatRepository)
            m_chatRepository = std::make_unique<ChatRepository>();
        const chat_model::ResponseChat answer = co_await m_chatRepository->getchathistory();
        if (!self || m_workStopped)
            co_return;
        m_chatHistory = answer.chatHistoryList;
        emit changed();
    } catch (...) {
        // Nothing is shown for a failure here.
    }
}

void HomePageState::internetCheck()
{
    ConnectivityChecker &checker = ConnectivityChecker::instance();
    // The connection is kept so stopWork() can drop it. Each call makes a fresh one, which is why
    // resume calls this again.
    m_connectivityConnection = connect(&checker, &ConnectivityChecker::statusChanged, this, &HomePageState::setOnline);
    const bool alreadyWatched = checker.isWatching();
    checker.startWatching();
    m_watchingConnectivity = true;
    // If the checker was already running, its status signal may have fired already, so the last
    // known status is applied now. A fresh start waits for the signal instead.
    if (alreadyWatched && checker.lastStatus())
        setOnline(*checker.lastStatus());
}

QString HomePageState::lastActivityTime() const
{
    return m_sedentaryWatch->lastActivityTime();
}

void HomePageState::setOnline(bool online)
{
    // A status that arrives after a stop is ignored, so a stopped session triggers no redraw.
    if (m_workStopped)
        return;
    m_isOnline = online;
    emit changed();
}

// Every window event except close and move makes the window movable and resizable again, then logs
// the event name.
void HomePageState::makeMovableAndResizable(const char *event)
{
    if (m_windowManager) {
        m_windowManager->setMovable(true);
        m_windowManager->setResizable(true);
    }
    log(QStringLiteral("[WindowManager] onWindowEvent: %1").arg(QLatin1String(event)));
}

void HomePageState::onWindowClose()
{
    if (m_workStopped)
        return;
    // A close reaches the sedentary watch only while work is running.
    m_sedentaryWatch->onWindowClose();
    log(QStringLiteral("[WindowManager] onWindowEvent: close"));
}

void HomePageState::onWindowFocus() { makeMovableAndResizable("focus"); }
void HomePageState::onWindowBlur() { makeMovableAndResizable("blur"); }
void HomePageState::onWindowMinimize() { makeMovableAndResizable("minimize"); }
void HomePageState::onWindowRestore() { makeMovableAndResizable("restore"); }
void HomePageState::onWindowMaximize() { makeMovableAndResizable("maximize"); }
void HomePageState::onWindowUnmaximize() { makeMovableAndResizable("unmaximize"); }
void HomePageState::onWindowResize() { makeMovableAndResizable("resize"); }

void HomePageState::onWindowEnterFullScreen()
{
    makeMovableAndResizable("enter-full-screen");
    log(QStringLiteral("Window entered full screen"));
}

void HomePageState::onWindowLeaveFullScreen()
{
    makeMovableAndResizable("leave-full-screen");
    log(QStringLiteral("Window left full screen"));
}

void HomePageState::onWindowMove()
{
    // A move restores only resizability.
    if (m_windowManager)
        m_windowManager->setResizable(true);
    log(QStringLiteral("[WindowManager] onWindowEvent: move"));
    log(QStringLiteral("Window moved"));
}

void HomePageState::onLifecycleChanged(Qt::ApplicationState state)
{
    // valueToKey returns null for an unknown value, which is logged as "unknown".
    const char *name = QMetaEnum::fromType<Qt::ApplicationState>().valueToKey(state);
    log(QStringLiteral("statae") + QLatin1String(name ? name : "unknown"));
}

void HomePageState::alert(const QString &message, const QString &kind)
{
    if (m_disposed)
        return;
    // The callback is optional; without one an alert goes nowhere.
    if (m_onAlert)
        m_onAlert(message, kind);
}

void HomePageState::log(const QString &line)
{
    // Every line goes both to the debug console category and to the stored log.
    qCDebug(lcDebugConsole).noquote() << line;
    CounterStorage().writeLog(line);
}
