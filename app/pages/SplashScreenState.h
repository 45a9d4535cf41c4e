#pragma once

// What the splash screen does, without widgets: switch launch at login on,
// wait, then renew a stored session and say where the user goes next.
//
// Nobody is left on the logo: when launch at login cannot be written the
// failure is logged and the wait starts all the same, and a renewal that fails
// (no connection, an unexpected status, an unreadable answer, a stored user
// id that is no number) leads to the sign-in page with the session kept, so
// the next start tries again. A two-step sign-in whose phone confirmation is
// still pending counts as no session.

#include "pages/SplashRoute.h"
#include "repository/LoginRepository.h"

#include <QObject>
#include <QTimer>

#include <memory>

class SplashScreenState : public QObject
{
    Q_OBJECT
public:
    explicit SplashScreenState(QObject *parent = nullptr);
    ~SplashScreenState() override;

    // The wait after launch at login is on: 4 s, or ULVO_SPLASH_DELAY_MS.
    static int delayMs();

    // Starts launch at login and then the one-shot timer; not awaited.
    void start();
    QCoro::Task<void> startTimer();
    QCoro::Task<void> gotoNextPage();

    bool timerActive() const { return m_timer.isActive(); }

signals:
    void routeRequested(SplashRoute route);

private:
    LoginRepository &loginRepository();

    std::unique_ptr<LoginRepository> m_loginRepository;
    QTimer m_timer;
    bool m_started = false;
};
