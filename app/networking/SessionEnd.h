#pragma once

// Tells the application that the back end no longer takes the stored
// session: a request that carried the stored token was answered 401 (a
// sign-in on another machine replaced the token, or it ran out). The REST
// client reports such answers here, on the UI thread, before the caller gets
// the answer; the root view listens and returns to the sign-in page.
//
// Only a refusal of the token stored now ends the session: a request that
// carried an older one (sent before a sign-in since, e.g. an upload or a
// send that outlived its page) ends nothing. Each token is reported once:
// the other requests that carried it, answered at the same time or later,
// are not reported again. Requests that carry no token (sign-in, sign-up,
// the renewal) are never reported.

#include <QByteArray>
#include <QCoroTask>
#include <QObject>

class SessionEnd : public QObject
{
    Q_OBJECT
public:
    static SessionEnd &instance();

    // A request that carried `authorization` (the token as sent) was answered
    // 401: emits ended() when that is the token stored now, the first time.
    // Completes at once while the stored token is in memory.
    static QCoro::Task<> refused(QByteArray authorization);

signals:
    // The session of the token stored now has ended.
    void ended();

private:
    SessionEnd() = default;

    QByteArray m_endedToken;
};
