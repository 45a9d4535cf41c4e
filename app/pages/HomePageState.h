#pragma once

// The session of a signed-in user, without widgets: what the home screen
// starts, follows and stops.
//
// start() runs, in this order and without awaiting one another: the
// connectivity watch, the lifecycle and window-event registrations, the
// mouse-activity watch, the chat data with the default place, the top
// reading, the device link, the 5-second label timer and the 3-second port
// watchdog. dispose() stops all of it (readers, watchdog, label timer, mouse
// watch, connectivity watch, registrations): nothing acts for a signed-out
// user. Destruction disposes. Logout stops the work while it clears the
// store and starts it again when that fails.
//
// `changed` asks the home view to redraw.

#include "model/chat_model/ChatHistoryList.h"
#include "platform/api/WindowListener.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppModel;
class ChatRepository;
class DeviceLink;
class FrameParser;
class LiveRedingRepository;
class LoginRepository;
class MouseActivity;
class ReadingUpload;
class SedentaryWatch;
class SerialPorts;
class SetIndex;
class TopReading;
class UpdateList;
class WindowManagerPlugin;

class HomePageState : public QObject, public WindowListener
{
    Q_OBJECT
public:
    // Where the session's platform pieces come from. Unset members take the
    // application's: every real and virtual serial port, the X11 mouse
    // events, the registry's window manager. Tests put their own in.
    struct Environment
    {
        std::function<std::shared_ptr<SerialPorts>()> serialPorts;
        std::function<std::unique_ptr<MouseActivity>()> mouseActivity;
        std::function<std::shared_ptr<WindowManagerPlugin>()> windowManager;
    };
    static void setEnvironment(Environment environment);
    static const Environment &environment();

    // A message and its kind (showAlertDialog): the background work's
    // failures repeat, each with a message of its own, one alert of a kind
    // at a time.
    using AlertCallback = std::function<void(const QString &message, const QString &kind)>;

    HomePageState(AppModel &model, UpdateList &updateList, SetIndex &setIndex, QObject *parent = nullptr);
    ~HomePageState() override;

    // Where the session's messages go (the view shows them in an alert).
    void setAlertCallback(AlertCallback callback) { m_onAlert = std::move(callback); }

    // The start-up sequence; runs once.
    void start();
    // Stops everything start() began; final. Safe to call twice.
    void dispose();
    bool isStarted() const { return m_started; }
    bool isDisposed() const { return m_disposed; }
    // Whether any of the session's background work still runs.
    bool hasBackgroundWork() const;

    // Clears the stored session and preferences, stops the background work
    // and resets the shared state. False when clearing the store failed: the
    // session and its background work then go on, and an alert says so
    // (logoutFailedText). Sends nothing to the back end.
    QCoro::Task<bool> logout();
    static QString logoutFailedText();

    QCoro::Task<void> chatData();
    void internetCheck();

    bool isOnline() const { return m_isOnline; }
    const std::optional<std::vector<chat_model::ChatHistoryList>> &chatHistory() const { return m_chatHistory; }
    QString lastActivityTime() const;
    // The names of the start-up steps, in the order they ran.
    const QStringList &startOrder() const { return m_startOrder; }

    AppModel &model() const { return m_model; }
    UpdateList &updateList() const { return m_updateList; }
    SetIndex &setIndex() const { return m_setIndex; }
    DeviceLink *deviceLink() const { return m_deviceLink; }
    FrameParser *frameParser() const { return m_frameParser; }
    ReadingUpload *readingUpload() const { return m_readingUpload; }
    SedentaryWatch *sedentaryWatch() const { return m_sedentaryWatch; }
    TopReading *topReading() const { return m_topReading; }

    // Window events.
    void onWindowClose() override;
    void onWindowFocus() override;
    void onWindowBlur() override;
    void onWindowMinimize() override;
    void onWindowRestore() override;
    void onWindowMaximize() override;
    void onWindowUnmaximize() override;
    void onWindowResize() override;
    void onWindowMove() override;
    void onWindowEnterFullScreen() override;
    void onWindowLeaveFullScreen() override;
    // The application's lifecycle.
    void onLifecycleChanged(Qt::ApplicationState state);

signals:
    void changed();

private:
    void createReadingUpload();
    void watchLifecycle();
    void watchWindowEvents();
    // Stops the background work that start() began, for a while (logout);
    // resumeWork() starts it again. The one-off start-up steps do not run again.
    void stopWork();
    void resumeWork();
    void setOnline(bool online);
    void makeMovableAndResizable(const char *event);
    void alert(const QString &message, const QString &kind = QString());
    void log(const QString &line);

    AppModel &m_model;
    UpdateList &m_updateList;
    SetIndex &m_setIndex;
    AlertCallback m_onAlert;

    std::optional<std::vector<chat_model::ChatHistoryList>> m_chatHistory;
    std::unique_ptr<ChatRepository> m_chatRepository; // created at first use
    std::shared_ptr<LiveRedingRepository> m_liveRedingRepository;
    bool m_isOnline = true;

    DeviceLink *m_deviceLink = nullptr;
    FrameParser *m_frameParser = nullptr;
    ReadingUpload *m_readingUpload = nullptr;
    SedentaryWatch *m_sedentaryWatch = nullptr;
    TopReading *m_topReading = nullptr;
    std::shared_ptr<WindowManagerPlugin> m_windowManager;
    QMetaObject::Connection m_lifecycleConnection;
    QMetaObject::Connection m_connectivityConnection;
    bool m_watchingConnectivity = false;

    QStringList m_startOrder;
    bool m_started = false;
    bool m_workStopped = false;
    bool m_disposed = false;
};
