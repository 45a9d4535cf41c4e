#pragma once

// Qt reads an answer on its network thread, and that thread learns a reply's
// read buffer bound (QNetworkReply::setReadBufferSize) through a queued call
// which only takes effect once the request has started there. Set after
// get() returns, the bound reaches the network thread whenever the UI thread
// next runs: on a busy machine a fast server has sent a whole answer of many
// megabytes by then, all of it held in memory. For a request with a body,
// which Qt starts later from the event loop, a bound set before the start
// never reaches that thread at all.
//
// ReadBoundAtStart gives the network thread's side of a reply its bound as
// the request starts, on that thread, before anything has been read: while
// the request starts it watches for Qt moving that side to its thread, and
// bounds it right after the first call it runs there (the start). Should a
// Qt release work otherwise, nothing breaks: the reply keeps the bound set on
// it afterwards, as before.

#include <QtGlobal>

#include <functional>

class QNetworkReply;

class ReadBoundAtStart
{
public:
    ReadBoundAtStart() = delete;

    // Runs `start`, which makes a request that starts at once (a GET), with
    // the network thread's side of the reply bounded to `bytes`.
    static QNetworkReply *startNow(qint64 bytes, const std::function<QNetworkReply *()> &start);

    // For a reply whose request Qt starts from the event loop (one with a
    // body): bounds it to `bytes` when it starts.
    static void atQueuedStart(QNetworkReply *reply, qint64 bytes);
};
