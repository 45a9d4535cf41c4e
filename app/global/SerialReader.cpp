/*
 * Reads a serial port on a thread of its own and emits each chunk it gets, until a stop is
 * requested or the port fails; then it closes the port and emits finished. start launches the
 * thread only once, and the destructor requests a stop and joins.
 */
#include "global/SerialReader.h"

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
    QByteArray buffer;
    while (!m_stopRequested.load()) {
        m_port->waitForData(waitTimeoutMs);
        // Checked again after the wait, so a stop requested during it is honoured before any read.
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
                continue;
            }
            if (count == 0)
                continue;
        }
        // Reached when either the byte count or the read is negative; the port's error is reported
        // and the loop ends.
        m_failed = true;
        emit failed(m_port->lastErrorCode(), m_port->lastErrorMessage());
        break;
    }
    m_port->close();
    m_running = false;
    emit finished();
}
