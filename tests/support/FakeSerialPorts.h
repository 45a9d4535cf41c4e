#pragma once

// A serial-port listing for the device-link tests. Each listed port is fed by
// the test (feed), can be unplugged (its open handle then fails and it leaves
// the listing) and plugged back in. Counts every handle opened and still
// open, so that a test can check that nothing leaks.

#include "platform/SerialPorts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>

class FakeSerialPorts : public SerialPorts
{
public:
    struct Line; // the shared state of one listed port

    FakeSerialPorts();
    ~FakeSerialPorts() override;

    void addPort(const SerialPortInfo &info);
    void unplug(const QString &name);
    void plugIn(const QString &name);
    // Bytes that the next read of the port's open handle delivers.
    void feed(const QString &name, const QByteArray &bytes);

    QList<SerialPortInfo> list() override;
    std::unique_ptr<SerialPort> open(const QString &name) override;

    int openCount(const QString &name) const; // opened so far
    int openHandles() const;                  // opened and not yet closed
    QStringList openedNames() const;          // in opening order

private:
    mutable QMutex m_mutex;
    QList<SerialPortInfo> m_ports;
    QHash<QString, std::shared_ptr<Line>> m_lines;
    QStringList m_opened;
    std::shared_ptr<std::atomic<int>> m_openHandles;
};
