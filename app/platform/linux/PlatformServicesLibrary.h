#pragma once

// What the Linux platform services need of libraries that the program does
// not load before its first frame (Qt Network, Qt Positioning,
// libserialport): libUlvoPlatformServices.so, with the program's own
// libraries (OwnLibrary; built from platform/linux/services/), loaded the
// first time a service needs it. The
// services themselves are registered before App runs and answer what needs
// none of it (the emulator's address, the signed-in user) without it.

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

class PlatformServicesLibrary
{
public:
    // An HTTP answer: its status (0 when none came, with the error's text)
    // and its body.
    struct Answer
    {
        int status = 0;
        QByteArray body;
        QString error;
        // No answer came, but the request had gone out whole (the connection
        // closed after it, or the transfer timed out): the server may have
        // done what it asks.
        bool mayHaveArrived = false;
    };

    // Sends JSON bodies by POST; keeps its connections for the next.
    class Poster
    {
    public:
        virtual ~Poster() = default;
        // Follows no redirect; fails past the transfer time-out. The request
        // goes out at most once (OneShotBody): a connection that closes
        // before the answer fails the call rather than sending it again.
        virtual QCoro::Task<Answer> post(QUrl url, QByteArray json, int timeoutMs) = 0;
    };

    virtual ~PlatformServicesLibrary() = default;

    virtual std::unique_ptr<Poster> makePoster() const = 0;
    // libserialport's version (empty where it has none).
    virtual QString serialPortVersion() const = 0;
    // Whether Qt Positioning has a position source on this computer.
    virtual bool hasPositionSource() const = 0;

    // The library, loaded the first time it is asked for; null, with one
    // warning, when it cannot be loaded.
    static const PlatformServicesLibrary *instance();
};
