#pragma once

// The background reader of one open port. It owns the port: it waits on it
// (at most 500 ms at a time), reads exactly the bytes waiting and posts them
// as one chunk; once no byte has come for quietMs after a chunk it posts
// lineQuiet, once per pause. When the port fails it reports the error and ends. A stop
// request ends it at its next wake-up; it closes the port itself as it ends,
// so no port is closed under a thread that is reading it.

#include "platform/SerialPorts.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class SerialReader : public QObject
{
    Q_OBJECT
public:
    static constexpr int waitTimeoutMs = 500;
    // How long the line stays without a byte before it counts as quiet.
    static constexpr int quietMs = 100;

    SerialReader(QString portName, std::unique_ptr<SerialPort> port, QObject *parent = nullptr);
    // Asks the worker to stop and waits for it to end.
    ~SerialReader() override;

    void start();
    void requestStop();
    // Waits until the worker has ended (it closes the port before).
    void join();

    const QString &portName() const { return m_portName; }
    // True until the worker has closed the port and ended.
    bool isRunning() const { return m_running.load(); }
    // True once the port failed; the worker then ends on its own.
    bool hasFailed() const { return m_failed.load(); }
    bool isStopping() const { return m_stopRequested.load(); }

signals:
    // Emitted from the worker; received on the thread of the receiver.
    void chunkReceived(const QByteArray &chunk);
    // No byte came for quietMs since the last chunk (posted after that chunk).
    void lineQuiet();
    void failed(int code, const QString &message);
    void finished();

private:
    void run();

    QString m_portName;
    std::unique_ptr<SerialPort> m_port;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stopRequested{false};
};
