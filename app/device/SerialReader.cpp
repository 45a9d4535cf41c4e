/*
 * Reads one port on its own std::thread. start() launches run(), requestStop() sets an atomic flag
 * that run() checks each time it wakes, and the destructor requests a stop and joins. run() waits
 * for data, emits each read as a chunk, emits lineQuiet once after a quiet gap, and on a read
 * error emits failed. It always closes the port and emits finished on the worker thread itself.
 */
#include "device/SerialReader.h"

#include <chrono>
#include <optional>

SerialReader::SerialReader(QString portName, std::unique_ptr<SerialPort> port, QObject *parent)
    : QObject(parent)
    , m_portName(std::move(portName))
    , m_port(std::move(port))
{
}

SerialReader::~SerialReader()
{
    requestStop();
    join();
}

void SerialReader::start()
{
    // A second start, or a start without a port, does nothing.
    if (m_thread.joinable() || !m_port)
        return;
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void SerialReader::requestStop()
{
    m_stopRequested = true;
}

void SerialReader::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void SerialReader::run()
{
    using Clock = std::chrono::steady_clock;
    QByteArray buffer;
    // Set from a chunk until the line has been quiet for quietMs after it.
    std::optional<Clock::time_point> lastChunkAt;
    while (!m_stopRequested.load()) {
        int timeoutMs = waitTimeoutMs;
        if (lastChunkAt) {
            const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *lastChunkAt);
            if (since.count() >= quietMs) {
                lastChunkAt.reset();
                emit lineQuiet();
                // Resetting lastChunkAt makes lineQuiet fire once per pause, and continue
                // re-checks the stop flag.
                continue;
            }
            // The wait shrinks to the rest of the quiet period: with a chunk 30 ms ago it waits 70
            // ms, so lineQuiet is not delayed by a full 500 ms wait.
            timeoutMs = quietMs - int(since.count());
        }
        m_port->waitForData(timeoutMs);
        if (m_stopRequested.load())
            break;
        const int waiting = m_port->bytesWaiting();
        if (waiting == 0)
            continue;
        int count = waiting;
        if (waiting > 0) {
            buffer.resize(waiting);
            count = m_port->readNonBlocking(buffer.data(), waiting);
            if (count > 0) {
                emit chunkReceived(QByteArray(buffer.constData(), count));
                lastChunkAt = Clock::now();
                continue;
            }
            if (count == 0)
                continue;
        }
        // Reached when bytesWaiting or the read gives a negative count.
        m_failed = true;
        emit failed(m_port->lastErrorCode(), m_port->lastErrorMessage());
        break;
    }
    m_port->close();
    m_running = false;
    emit finished();
}
