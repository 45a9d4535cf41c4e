#pragma once

// Sedentary detection of the home screen: how long the user stays still at
// the computer.
//
// Every event of the global mouse-event stream counts as activity, and so
// does a close of the main window. When activity comes three whole minutes
// or more (fractions dropped) after the previous activity, the pause between
// the two is posted to the back end as a sedentary interval, at once and
// without waiting for the answer (posts may overlap). The last activity is
// kept with whole seconds, as "yyyy-MM-ddTHH:mm:ss" local text.
//
// Use from the home screen (everything on the UI thread):
//
//     SedentaryWatch watch(liveRedingRepository,
//                          std::make_unique<XInputMouseActivity>(),
//                          [this](const QString &message) { showAlertDialog(homeView, message, {}); });
//     watch.start();          // the home screen's start (_init)
//     watch.onWindowClose();  // the window manager's "close" event
//     watch.stop();           // the home screen goes away
//
// Where the platform offers no global mouse events start() writes one
// diagnostic line and gives false; pauses are then measured only at window
// close. After stop(), events and closes change nothing and post nothing.
//
// A post reads the stored user id (none, or not a whole number: nothing is
// posted), stamps the request with the present truncated to whole seconds and
// sends the three times in UTC. A code other than 1 sends the envelope's
// message to the alert callback; a transport failure or unreadable answer is
// silent. When the watch is destroyed during a post, the answer is dropped.

#include "model/sedentary/RequestSedentary.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class LiveRedingRepository;
class MouseActivity;

class SedentaryWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kPauseMinutes = 3;

    using AlertCallback = std::function<void(const QString &message)>;

    // The source may be null (no global mouse events). The repository is
    // shared with the other jobs of the home screen.
    SedentaryWatch(std::shared_ptr<LiveRedingRepository> repository, std::unique_ptr<MouseActivity> source,
                   AlertCallback onAlert = {}, QObject *parent = nullptr);
    ~SedentaryWatch() override;

    // Records the present as the last activity and starts listening to the
    // mouse events. Gives whether the mouse events are available.
    bool start();
    // From now on nothing is measured or posted; stops the mouse events.
    void stop();
    bool isActive() const { return m_active; }

    // Records the present as the last activity without measuring a pause
    // (the home screen does so when it loads its chat data).
    void recordActivity();
    // The last activity, "yyyy-MM-ddTHH:mm:ss" local; empty before start().
    QString lastActivityTime() const { return m_lastActivityTime; }

    // The mouse-event handler.
    void onMouseEvent();
    // The main window was closed (the application goes on).
    void onWindowClose();

    // Posts the pause; completes when the answer has been handled, never throws.
    QCoro::Task<void> callSedentaryApi(QDateTime start, QDateTime end);

    // Whether the time from start to end is a sedentary pause.
    static bool isSedentaryPause(const QDateTime &start, const QDateTime &end);
    static RequestSedentary buildRequest(qint64 userId, const QDateTime &start, const QDateTime &end,
                                         const QDateTime &sentAt);

signals:
    // A pause was found and its post started (start and end in whole seconds).
    void pauseDetected(const QDateTime &start, const QDateTime &end);
    // A post's answer was handled: whether the back end accepted it.
    void postFinished(bool accepted);

private:
    void activity();

    std::shared_ptr<LiveRedingRepository> m_repository;
    std::unique_ptr<MouseActivity> m_source;
    AlertCallback m_onAlert;
    QString m_lastActivityTime;
    bool m_active = false;
};
