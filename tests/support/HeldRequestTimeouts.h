#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <utility>
#include <vector>

// Times out, on the UI thread, the program's requests that a server's own
// thread reports it holds (as Qt ends a transfer that stalls). The report
// crosses the threads through a lock that ThreadSanitizer sees and a queued
// call that Qt makes itself: nothing made on the server's thread is read on
// the UI thread outside that lock.
class HeldRequestTimeouts : public QObject
{
    Q_OBJECT
public:
    // The application's one (made, on the UI thread, when first asked).
    static HeldRequestTimeouts *instance();

    // From any thread: a request to the server on `port` (for `path`, or any
    // path when empty) is held.
    void report(int port, QString path);

private:
    using QObject::QObject;
    Q_INVOKABLE void timeOutReported();

    std::mutex m_mutex;
    std::vector<std::pair<int, QString>> m_reported;
};
