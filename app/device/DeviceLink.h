#pragma once

// The link to the Ulvo device: finds the device's serial ports with the
// device filter of the feature block, runs one SerialReader per open port and
// hands every chunk to the UI thread (chunkReceived). A watchdog looks at the
// watched port (the one opened last) every 3 seconds and reruns the connect
// procedure when it has failed, which also waits for a device that is not
// plugged in yet.
//
// Every port has at most one reader: a run that meets a port that is being
// read skips it; a port whose reader is still ending is reopened as soon as
// that reader has closed it. stop() ends everything; restart() begins again.

#include "model/response_bloc/ResponseBloc.h"
#include "platform/SerialPorts.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class SerialReader;

class DeviceLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int watchdogIntervalMs = 3000;
    // Watched until the first port is opened; never opened, always failing.
    static inline const QString placeholderPort = QStringLiteral("COM7");

    using FeatureSource = std::function<QCoro::Task<ResponseBloc>()>;

    // Without a feature source the link asks the back end through its own
    // LoginRepository.
    explicit DeviceLink(std::shared_ptr<SerialPorts> ports, FeatureSource featureSource = {},
                        QObject *parent = nullptr);
    ~DeviceLink() override;

    // One connect run: the feature block, the listing, the chosen ports opened.
    // Failures end the run silently; the watchdog retries.
    QCoro::Task<> deviceConnect();
    // Starts the watchdog (every intervalMs).
    void startTimer(int intervalMs = watchdogIntervalMs);
    // One watchdog look at the watched port (what the timer calls).
    void watchdogTick();
    // Stops the watchdog and every reader, waits until each has closed its
    // port, and ignores every later chunk and run, until restart().
    void stop();
    // After stop(): a connect run and the watchdog again (every intervalMs).
    void restart(int intervalMs = watchdogIntervalMs);
    bool isStopped() const { return m_stopped; }

    // The ports that a filter chooses, in list order: with the filter on,
    // those whose USB ids match vendorString; otherwise every port.
    static QStringList choosePorts(const QList<SerialPortInfo> &ports, std::optional<bool> deviceFilterType,
                                   const QString &vendorString);
    // vendorString is "vendorId,productId" in decimal. A port matches when its
    // ids, written in decimal without leading zeros, equal the first two parts
    // as text; further parts are not looked at. No ids (not a USB port), fewer
    // than two parts: no match.
    static bool matchesFilter(const SerialPortInfo &port, const QString &vendorString);

    std::optional<bool> deviceFilterType() const { return m_deviceFilterType; }
    const QString &vendorString() const { return m_vendorString; }
    const QString &watchedPort() const { return m_watchedPort; }
    // Names of the ports that have a reader (running or ending).
    QStringList readerPorts() const;
    // Readers whose worker still runs.
    int runningReaderCount() const;

signals:
    // A port was opened for a new connection: the next valid frame is uploaded at once.
    void portOpened(quint64 connection, const QString &portName);
    // A chunk of a connection, on the UI thread, in the port's order.
    void chunkReceived(quint64 connection, const QByteArray &chunk);
    // The connection's line has been quiet for a short while after its last
    // chunk (SerialReader::quietMs), in order with its chunks.
    void lineQuiet(quint64 connection);
    // The connection's reader has ended; no more chunks come from it.
    void connectionClosed(quint64 connection);

private:
    struct Connection
    {
        quint64 id = 0;
        SerialReader *reader = nullptr;
    };

    void getUsbData1(const QString &portName);
    void openPort(const QString &portName);
    void onReaderFinished(const QString &portName, quint64 id);

    std::shared_ptr<SerialPorts> m_ports;
    FeatureSource m_featureSource;
    std::optional<bool> m_deviceFilterType;
    QString m_vendorString;
    QString m_watchedPort = placeholderPort;
    QTimer m_ttimer;
    QHash<QString, Connection> m_connections; // by port name
    QSet<QString> m_reopen;                   // to open once their old reader has ended
    quint64 m_lastConnectionId = 0;
    bool m_stopped = false;
};
