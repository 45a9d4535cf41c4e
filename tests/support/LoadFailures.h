#pragma once

// The ways a load fails, for the tests of what a page shows then: the
// server's refusal (code 0 with its message, answered with 200 or 403), a
// 500, an answer that is not JSON, a connection closed half-way through the
// answer, and a server that holds its answer back until the request times
// out. Only the request under test hangs: the back end holds that route's
// answer, and as soon as the request is held the test ends it on the
// program's side as its time-out does (Qt aborts a stalled transfer); every
// other request keeps the usual time-out and answers as it would. A test
// adds one row per way to its table (addLoadFailureRows, or
// allLoadFailures for a table of its own), makes
// the route fail that way (failRoute) and later lets it answer again
// (answerAgain).
//
//     void failedLoad_data() { addLoadFailureRows({"history"}); }
//     void failedLoad()
//     {
//         QFETCH(QString, failure);
//         failRoute(backend(), "GET", kHistory, failure);
//         ...the page shows the error view...
//         answerAgain(backend());
//         ...its retry brings the data...
//     }

#include "FakeBackend.h"
#include "HeldRequestTimeouts.h"

#include "networking/FailureMessage.h"
#include "networking/HttpExchange.h"
#include "networking/RequestFailure.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <string>

namespace LoadFailures {

inline const QString refused = QStringLiteral("200 + code 0");
inline const QString refused403 = QStringLiteral("403 + code 0");
inline const QString serverError = QStringLiteral("500");
inline const QString unreadable = QStringLiteral("not JSON");
inline const QString closed = QStringLiteral("closed connection");
inline const QString hang = QStringLiteral("hang");

// The refusal's message, which the error view shows (answered with 200 or
// with 403 alike).
inline const QString refusalMessage = QStringLiteral("Service busy");
inline const char *refusalBody = R"({"meta":{"code":0,"message":"Service busy","status":"Failed"}})";

} // namespace LoadFailures

// Every way, in the order above (for a test table's rows).
inline QStringList allLoadFailures()
{
    using namespace LoadFailures;
    return {refused, refused403, serverError, unreadable, closed, hang};
}

// A test table of each load named and each way: the columns "load" and
// "failure" (both QString), a row "<load>, <way>" for each pair.
inline void addLoadFailureRows(const QStringList &loads)
{
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("failure");
    for (const QString &load : loads)
        for (const QString &failure : allLoadFailures())
            QTest::addRow("%s, %s", qPrintable(load), qPrintable(failure)) << load << failure;
}

// A test table of each way alone: the column "failure" (QString), a row
// named after each way.
inline void addLoadFailureRows()
{
    QTest::addColumn<QString>("failure");
    for (const QString &failure : allLoadFailures())
        QTest::newRow(qPrintable(failure)) << failure;
}

// What the error view says for each way.
inline QString loadFailureText(const QString &failure)
{
    using namespace LoadFailures;
    if (failure == refused || failure == refused403)
        return refusalMessage;
    if (failure == serverError)
        return QStringLiteral("Error During Communication: Error occured while Communication with Server with "
                              "StatusCode : 500");
    if (failure == unreadable)
        return FailureMessage::unreadableAnswer;
    if (failure == closed)
        return QStringLiteral("Error During Communication: No Internet connection");
    if (failure == hang)
        return FailureMessage::noAnswer();
    return FailureMessage::somethingWentWrong;
}

// What a send (a POST) says for each way: its request went out before the
// connection closed, or before no answer came, so the server may have it.
inline QString sendFailureText(const QString &failure)
{
    const bool lost = failure == LoadFailures::closed || failure == LoadFailures::hang;
    return lost ? RequestFailure::mayHaveArrived : loadFailureText(failure);
}

// Ends the program's requests to the server on `port` (for `path`, or any
// path when none is given) that still wait for their answer, as their
// time-out does: Qt ends a transfer that stalls by aborting it, which the
// program reads as no answer.
inline void timeOutHeldRequests(int port, const QString &path = {})
{
    const auto replies = HttpExchange::manager().findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    for (const QPointer<QNetworkReply> reply : replies)
        if (reply && !reply->isFinished() && reply->url().port() == port
            && (path.isEmpty() || reply->url().path() == path))
            reply->abort();
}

// Whether a request of the program still waits for its answer.
inline bool requestsInFlight()
{
    const auto replies = HttpExchange::manager().findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.begin(), replies.end(), [](const QNetworkReply *reply) { return !reply->isFinished(); });
}

// Whether every answer of the program's requests has been handled: the
// program deletes a request's reply once the code that awaited it has
// resumed, and what it showed from a small answer is drawn by then.
inline bool answersHandled()
{
    return HttpExchange::manager().findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly).isEmpty();
}

// `answer` held by the server on `port` until the test releases held
// answers (answerAgain, releaseHeld()), each request to it timed out as
// soon as it is held: the request under test ends as with no answer,
// whatever the load of the machine, and every other request keeps the
// usual time-out.
inline FakeOverride hungAnswer(int port, FakeOverride answer)
{
    answer.held = true;
    HeldRequestTimeouts *timeouts = HeldRequestTimeouts::instance();
    answer.whenHeld = [port, timeouts](const std::string &heldPath) {
        timeouts->report(port, QString::fromStdString(heldPath));
    };
    return answer;
}

// Makes METHOD path fail the way named. A hang holds that route's answers
// until answerAgain and times out each request to it as soon as it is held.
inline void failRoute(FakeBackend &backend, const std::string &method, const std::string &path,
                      const QString &failure)
{
    using namespace LoadFailures;
    if (failure == refused)
        backend.setOverride(method, path, FakeOverride{200, refusalBody});
    else if (failure == refused403)
        backend.setOverride(method, path, FakeOverride{403, refusalBody});
    else if (failure == serverError)
        backend.setOverride(method, path, FakeOverride{500, "{}"});
    else if (failure == unreadable)
        backend.setOverride(method, path, FakeOverride{200, "<html>busy</html>", "text/html"});
    else if (failure == closed)
        backend.setOverride(method, path, FakeOverride{200, refusalBody, "application/json", 0, true});
    else if (failure == hang) {
        backend.setOverride(method, path, hungAnswer(backend.port(), FakeOverride{200, refusalBody}));
    } else
        QFAIL(qPrintable(QStringLiteral("no such failure: ") + failure));
}

// The routes answer as themselves again; answers still held go out (to
// requests already ended).
inline void answerAgain(FakeBackend &backend)
{
    backend.clearOverrides();
    backend.releaseHeld();
}
