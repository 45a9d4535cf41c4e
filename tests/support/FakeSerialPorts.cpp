/*
 * Simulates serial ports whose state lives in one shared Line per name. The listing changes a Line
 * through feed, unplug and plugIn, and each handle from open() reads it under the line's mutex.
 * Handles hold the Line and the open-handle counter through shared pointers, so they stay usable
 * after the listing is gone. Locks are always taken listing first, then line. A handle fails once
 * its port is unplugged or plugged in again, since it keeps the generation it saw when it was
 * opened.
 */
#include "FakeSerialPorts.h"

#include <QMutexLocker>
#include <QThread>

#include <cstring>

struct FakeSerialPorts::Line
{
    QMutex mutex;
    QByteArray pending;
    bool plugged = true;
    int generation = 0; // a new plugging makes the older handles fail
};

namespace {

class FakeSerialPort : public SerialPort
{
public:
    FakeSerialPort(std::shared_ptr<FakeSerialPorts::Line> line, std::shared_ptr<std::atomic<int>> handles, bool ok)
        : m_line(std::move(line))
        , m_handles(std::move(handles))
        , m_open(ok)
    {
        QMutexLocker lock(&m_line->mutex);
        // The generation is recorded once: plugIn bumps the line's generation, so a handle opened
        // at generation 0 stays failed after an unplug and replug.
        m_generation = m_line->generation;
        if (m_open)
            ++*m_handles;
    }
    ~FakeSerialPort() override { close(); }

    int bytesWaiting() override
    {
        if (!healthy())
            return -1;
        QMutexLocker lock(&m_line->mutex);
        return int(m_line->pending.size());
    }
    // Polls every 5 ms until bytes or an error (-1) show up; a timeout of 12 sleeps at most three
    // times, about 15 ms.
    void waitForData(int timeoutMs) override
    {
        for (int waited = 0; waited < timeoutMs; waited += 5) {
            if (bytesWaiting() != 0)
                return;
            QThread::msleep(5);
        }
    }
    int readNonBlocking(char *buffer, int maxBytes) override
    {
        if (!healthy())
            return -1;
        QMutexLocker lock(&m_line->mutex);
        // With 10 bytes pending and maxBytes 4, four bytes are copied and removed, and six remain
        // for the next read.
        const int count = std::min(maxBytes, int(m_line->pending.size()));
        std::memcpy(buffer, m_line->pending.constData(), size_t(count));
        m_line->pending.remove(0, count);
        return count;
    }
    void close() override
    {
        // Closing twice, or closing a handle that never opened, leaves the shared count alone.
        if (m_open) {
            m_open = false;
            --*m_handles;
        }
    }
    int lastErrorCode() const override { return -1; }
    QString lastErrorMessage() const override { return QStringLiteral("fake port failed"); }

private:
    bool healthy()
    {
        if (!m_open)
            return false;
        QMutexLocker lock(&m_line->mutex);
        return m_line->plugged && m_line->generation == m_generation;
    }

    std::shared_ptr<FakeSerialPorts::Line> m_line;
    std::shared_ptr<std::atomic<int>> m_handles;
    int m_generation = 0;
    bool m_open;
};

} // namespace

FakeSerialPorts::FakeSerialPorts()
    : m_openHandles(std::make_shared<std::atomic<int>>(0))
{
}

FakeSerialPorts::~FakeSerialPorts() = default;

void FakeSerialPorts::addPort(const SerialPortInfo &info)
{
    QMutexLocker lock(&m_mutex);
    m_ports.append(info);
    m_lines.insert(info.name, std::make_shared<Line>());
}

void FakeSerialPorts::unplug(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    if (auto line = m_lines.value(name)) {
        QMutexLocker lineLock(&line->mutex);
        line->plugged = false;
        // Bytes fed before the unplug are dropped, so a later plugIn starts empty.
        line->pending.clear();
    }
}

void FakeSerialPorts::plugIn(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    if (auto line = m_lines.value(name)) {
        QMutexLocker lineLock(&line->mutex);
        line->plugged = true;
        ++line->generation;
    }
}

void FakeSerialPorts::feed(const QString &name, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    if (auto line = m_lines.value(name)) {
        QMutexLocker lineLock(&line->mutex);
        line->pending.append(bytes);
    }
}

QList<SerialPortInfo> FakeSerialPorts::list()
{
    QMutexLocker lock(&m_mutex);
    QList<SerialPortInfo> present;
    for (const SerialPortInfo &info : m_ports) {
        QMutexLocker lineLock(&m_lines.value(info.name)->mutex);
        if (m_lines.value(info.name)->plugged)
            present.append(info);
    }
    return present;
}

std::unique_ptr<SerialPort> FakeSerialPorts::open(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_opened.append(name);
    std::shared_ptr<Line> line = m_lines.value(name);
    bool ok = true;
    // An unknown name still yields a handle, already closed on an unplugged line; it is recorded
    // in m_opened but never counted as open.
    if (!line) {
        line = std::make_shared<Line>();
        line->plugged = false;
        ok = false;
    } else {
        QMutexLocker lineLock(&line->mutex);
        ok = line->plugged;
    }
    return std::make_unique<FakeSerialPort>(line, m_openHandles, ok);
}

int FakeSerialPorts::openCount(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return int(m_opened.count(name));
}

int FakeSerialPorts::openHandles() const
{
    return m_openHandles->load();
}

QStringList FakeSerialPorts::openedNames() const
{
    QMutexLocker lock(&m_mutex);
    return m_opened;
}
