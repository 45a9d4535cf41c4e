// A coroutine that waits for a network reply ends when the application ends,
// also when the program ended the reply just before the event loop stopped
// for good (as a page's requests are cancelled when its connections close):
// the waiter's resumption, queued for the event loop, never runs then. The
// application's end deletes the shared manager with its replies, and the
// waiter resumes there; left suspended, it would keep its whole chain of
// callers (and what they hold) for good.
//
// The case needs an application that ends, so this test has a main of its
// own instead of a QtTest class. It fails (exit status 1) when the waiter did
// not end with its application.

#include "RawHttpServer.h"

#include "networking/ErrorText.h"
#include "networking/FetchDataException.h"
#include "networking/HttpExchange.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QString>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

QCoro::Task<> waitFor(QNetworkReply *reply, QString *outcome)
{
    try {
        co_await HttpExchange::receive(reply);
        *outcome = QStringLiteral("answered");
    } catch (const FetchDataException &) {
        *outcome = errorText(std::current_exception());
    } catch (...) {
        *outcome = QStringLiteral("another failure");
    }
}

} // namespace

int main(int argc, char **argv)
{
    RawHttpServer server;
    RawHttpServer::Script silent;
    silent.silent = true;
    server.setScript(silent);

    QString outcome;
    {
        auto application = std::make_unique<QCoreApplication>(argc, argv);
        QNetworkReply *reply = HttpExchange::get(HttpExchange::manager(),
                                                 HttpExchange::request(QUrl(server.url(QStringLiteral("held"))), {}));
        QCoro::Task<> waiting = waitFor(reply, &outcome);
        // Until the server holds the request (an event, not a delay; the
        // deadline only ends a broken run).
        const QDeadlineTimer deadline(60000);
        while (server.requests().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (server.requests().isEmpty()) {
            std::fprintf(stderr, "FAIL: the request never reached the server\n");
            return 1;
        }
        HttpExchange::closeConnections(HttpExchange::manager());
        if (!outcome.isEmpty()) {
            std::fprintf(stderr, "FAIL: the waiter resumed inside the reply's end\n");
            return 1;
        }
        // No turn of the event loop: the application ends here.
    }
    server.releaseBody();
    const bool ended = outcome == QStringLiteral("Error During Communication: No Internet connection");
    std::fprintf(stderr, "%s: %s\n", ended ? "PASS" : "FAIL",
                 outcome.isEmpty() ? "the waiter is still suspended" : qPrintable(outcome));
    return ended ? 0 : 1;
}
