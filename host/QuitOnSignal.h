#pragma once

// Ends the application's event loop, in order, when the process is asked to
// end (SIGTERM, SIGINT, SIGHUP): the single-instance socket and the platform
// services are then cleaned up as on "Quit". The handler only writes to a
// pipe; the event loop reads it.

#include <QObject>

class QSocketNotifier;

class QuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

private:
    static void handle(int signal);

    QSocketNotifier *m_notifier = nullptr;
};
