/*
 * Runs the connect procedure and keeps one SerialReader per chosen serial port. A run asks the
 * feature source for the device filter, lists the ports, picks the ones that match and passes each
 * to getUsbData1, which opens a port, leaves a healthy reader alone, or queues the port in
 * m_reopen. Each opening gets a new increasing id, and reader signals are forwarded under that id
 * only while it still owns the port. When a reader finishes, onReaderFinished drops its entry and
 * reopens a queued port. The watchdog timer reruns the procedure, and m_stopped, set by stop() and
 * cleared by restart(), makes every entry point return early.
 */
#include "device/DeviceLink.h"

#include "device/SerialReader.h"
#include "global/DebugConsole.h"
#include "networking/RefusedAnswer.h"
#include "repository/LoginRepository.h"

#include <QPointer>

#include <exception>

DeviceLink::DeviceLink(std::shared_ptr<SerialPorts> ports, FeatureSource featureSource, QObject *parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_featureSource(std::move(featureSource))
{
    if (!m_featureSource) {
        // The repository lives as long as a run that still waits for it.
        auto repository = std::make_shared<LoginRepository>();
        m_featureSource = [repository]() { return repository->getbloc(); };
    }
    // The timer is only connected here; it stays idle until startTimer or restart starts it.
    connect(&m_ttimer, &QTimer::timeout, this, &DeviceLink::watchdogTick);
}

DeviceLink::~DeviceLink()
{
    stop();
}

QCoro::Task<> DeviceLink::deviceConnect()
{
    if (m_stopped)
        co_return;
    QPointer<DeviceLink> alive(this);
    const FeatureSource source = m_featureSource; // outlives this link if it goes away meanwhile
    ResponseBloc block;
    try {
        block = co_await source();
    } catch (const std::exception &) {
        co_return;
    }
    // The link may have been destroyed or stopped while the source was awaited, so the QPointer is
    // checked before any member is touched.
    if (!alive || m_stopped)
        co_return;
    // A block without meta ends the run with the previous filter and vendor string unchanged.
    if (!block.meta)
        co_return;
    // Only an answered block updates the filter. If it carries no data, the filter becomes
    // nullopt, so choosePorts picks every port.
    if (isAnswered(block)) {
        m_deviceFilterType = block.data ? block.data->deviceFilterType : std::nullopt;
        m_vendorString = block.data ? block.data->vendorString.value_or(QString()) : QString();
        if (block.data && block.data->portString)
            qCDebug(lcDebugConsole).noquote() << "deviceConnect: portString" << *block.data->portString;
    }
    const QList<SerialPortInfo> ports = m_ports->list();
    if (ports.isEmpty())
        co_return;
    // The watched port ends up as the last chosen name, because getUsbData1 sets it for each port.
    for (const QString &name : choosePorts(ports, m_deviceFilterType, m_vendorString))
        getUsbData1(name);
}

void DeviceLink::startTimer(int intervalMs)
{
    if (m_stopped)
        return;
    m_ttimer.start(intervalMs);
}

void DeviceLink::watchdogTick()
{
    if (m_stopped)
        return;
    const auto it = m_connections.constFind(m_watchedPort);
    if (it != m_connections.cend() && it->reader->isRunning() && !it->reader->hasFailed()
        && !it->reader->isStopping())
        return; // healthy
    // The watched port failed (or none was opened yet): the reader closes it
    // as it ends, and the procedure runs again.
    if (it != m_connections.cend())
        it->reader->requestStop();
    // The run's task is not awaited, so a run that is still waiting for its feature block can
    // overlap with the next tick.
    deviceConnect();
}

void DeviceLink::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_ttimer.stop();
    m_reopen.clear();
    // Emptying the map first means that nothing in it is still reported as current while the
    // readers are torn down.
    const QHash<QString, Connection> connections = std::exchange(m_connections, {});
    // A stop is requested from every reader before any is deleted, so they can all wind down
    // together instead of one at a time.
    for (const Connection &connection : connections)
        connection.reader->requestStop();
    for (const Connection &connection : connections) {
        // Disconnecting first keeps a reader's finished signal from reaching onReaderFinished for
        // an entry that is already gone.
        connection.reader->disconnect(this);
        delete connection.reader; // joins: the worker has closed its port
        emit connectionClosed(connection.id);
    }
}

void DeviceLink::restart(int intervalMs)
{
    if (!m_stopped)
        return;
    m_stopped = false;
    // Resetting to the placeholder makes the watchdog retry until this run actually opens a port.
    m_watchedPort = placeholderPort;
    deviceConnect();
    startTimer(intervalMs);
}

QStringList DeviceLink::choosePorts(const QList<SerialPortInfo> &ports, std::optional<bool> deviceFilterType,
                                    const QString &vendorString)
{
    QStringList chosen;
    for (const SerialPortInfo &port : ports) {
        // A filter of nullopt or false takes every port; true takes only the ports that
        // matchesFilter accepts.
        if (!deviceFilterType.value_or(false) || matchesFilter(port, vendorString))
            chosen.append(port.name);
    }
    return chosen;
}

bool DeviceLink::matchesFilter(const SerialPortInfo &port, const QString &vendorString)
{
    if (!port.usbVendorId || !port.usbProductId)
        return false;
    // Only the first two parts count: "1155,22336," and "1155,22336,7" name
    // the same device as "1155,22336".
    const QStringList parts = vendorString.split(QLatin1Char(','));
    if (parts.size() < 2)
        return false;
    // For example, ids 1155 and 22336 match "1155,22336,7", but not "01155,22336", because
    // QString::number writes "1155".
    return QString::number(*port.usbVendorId) == parts[0] && QString::number(*port.usbProductId) == parts[1];
}

QStringList DeviceLink::readerPorts() const
{
    return m_connections.keys();
}

int DeviceLink::runningReaderCount() const
{
    int count = 0;
    for (const Connection &connection : m_connections)
        count += connection.reader->isRunning() ? 1 : 0;
    return count;
}

void DeviceLink::getUsbData1(const QString &portName)
{
    if (m_stopped)
        return;
    m_watchedPort = portName;
    const auto it = m_connections.constFind(portName);
    if (it == m_connections.cend()) {
        openPort(portName);
        return;
    }
    // Being read: one reader per port.
    if (it->reader->isRunning() && !it->reader->hasFailed() && !it->reader->isStopping())
        return;
    // Its old reader is still ending: reopen once it has closed the port.
    it->reader->requestStop();
    // onReaderFinished opens the port again once the old reader has ended.
    m_reopen.insert(portName);
}

void DeviceLink::openPort(const QString &portName)
{
    // Ids start at 1 and are never reused, so signals from an older reader of the same port can be
    // told apart.
    const quint64 id = ++m_lastConnectionId;
    auto *reader = new SerialReader(portName, m_ports->open(portName), this);
    m_connections.insert(portName, Connection{id, reader});
    // For example, after port X is reopened with id 5, a late chunk from reader 4 finds id 5 in
    // the map and is dropped.
    const auto isCurrent = [this, id, portName] {
        const auto it = m_connections.constFind(portName);
        return !m_stopped && it != m_connections.cend() && it->id == id && !it->reader->isStopping();
    };
    connect(reader, &SerialReader::chunkReceived, this, [this, id, isCurrent](const QByteArray &chunk) {
        if (isCurrent())
            emit chunkReceived(id, chunk);
    });
    connect(reader, &SerialReader::lineQuiet, this, [this, id, isCurrent] {
        if (isCurrent())
            emit lineQuiet(id);
    });
    // A failure is only logged; the reader's finished signal and the watchdog take care of
    // recovery.
    connect(reader, &SerialReader::failed, this, [portName](int code, const QString &message) {
        qCDebug(lcDebugConsole).noquote() << "serial reader" << portName << "error" << code << message;
    });
    connect(reader, &SerialReader::finished, this, [this, portName, id] { onReaderFinished(portName, id); });
    // This is emitted before start(), so listeners learn the id before any chunk arrives.
    emit portOpened(id, portName);
    reader->start();
}

void DeviceLink::onReaderFinished(const QString &portName, quint64 id)
{
    const auto it = m_connections.find(portName);
    // A different id means a newer reader owns the port, so the finish of the old one changes
    // nothing.
    if (it == m_connections.end() || it->id != id)
        return;
    SerialReader *reader = it->reader;
    m_connections.erase(it);
    reader->disconnect(this);
    // deleteLater is used because this runs from the reader's own finished signal.
    reader->deleteLater(); // joins a worker that has already ended
    emit connectionClosed(id);
    // remove() reports whether the port was queued, so a port is reopened at most once per
    // queuing.
    if (!m_stopped && m_reopen.remove(portName))
        openPort(portName);
}
