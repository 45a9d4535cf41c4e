/*
 * Wraps libserialport. list() copies each library port into a SerialPortInfo with its transport
 * and, for USB, its ids. open() returns a LibSerialPort that owns one port opened read-only, plus
 * an event set that watches it for received data and errors. Every failure goes through fail(),
 * which keeps a code and message on the port; once the handle is gone, queries answer negative
 * instead of calling the library.
 */
#include "platform/LibSerialPorts.h"

#include <libserialport.h>

namespace {

// Copies the library's message into a QString and frees the library's buffer; a null message gives
// an empty string.
QString lastLibraryMessage()
{
    char *message = sp_last_error_message();
    const QString text = message ? QString::fromLocal8Bit(message) : QString();
    if (message)
        sp_free_error_message(message);
    return text;
}

class LibSerialPort : public SerialPort
{
public:
    explicit LibSerialPort(const QString &name)
    {
        // An unknown name leaves no handle, so every later query answers negative through the null
        // m_port.
        if (sp_get_port_by_name(name.toLocal8Bit().constData(), &m_port) != SP_OK) {
            m_port = nullptr;
            fail(SP_ERR_ARG);
            return;
        }
        // On an open failure the port is freed without sp_close, and m_port is cleared so that
        // close() skips it.
        const sp_return opened = sp_open(m_port, SP_MODE_READ);
        if (opened != SP_OK) {
            fail(opened);
            sp_free_port(m_port);
            m_port = nullptr;
            return;
        }
        // Without the event set waitForData() could not wait, so the port is closed and counted as
        // failed.
        if (sp_new_event_set(&m_events) != SP_OK
            || sp_add_port_events(m_events, m_port, sp_event(SP_EVENT_RX_READY | SP_EVENT_ERROR)) != SP_OK) {
            fail(SP_ERR_FAIL);
            close();
        }
    }

    ~LibSerialPort() override { close(); }

    int bytesWaiting() override
    {
        // A stored code that is not negative becomes SP_ERR_FAIL, so a port without a handle never
        // answers 0 or more.
        if (!m_port)
            return m_errorCode < 0 ? m_errorCode : SP_ERR_FAIL;
        const int count = sp_input_waiting(m_port);
        if (count < 0)
            fail(count);
        return count;
    }

    void waitForData(int timeoutMs) override
    {
        // sp_wait answers SP_OK on a time-out too; the caller asks bytesWaiting().
        if (m_events && sp_wait(m_events, unsigned(timeoutMs)) != SP_OK)
            fail(SP_ERR_FAIL);
    }

    int readNonBlocking(char *buffer, int maxBytes) override
    {
        if (!m_port)
            return SP_ERR_FAIL;
        const int count = sp_nonblocking_read(m_port, buffer, size_t(maxBytes));
        if (count < 0)
            fail(count);
        return count;
    }

    void close() override
    {
        if (m_events) {
            sp_free_event_set(m_events);
            m_events = nullptr;
        }
        if (m_port) {
            sp_close(m_port);
            sp_free_port(m_port);
            m_port = nullptr;
            // An earlier failure keeps its own code and message; only a port closed without one is
            // marked "port closed".
            if (m_errorCode == 0) {
                m_errorCode = SP_ERR_FAIL;
                m_errorMessage = QStringLiteral("port closed");
            }
        }
    }

    int lastErrorCode() const override { return m_errorCode; }
    QString lastErrorMessage() const override { return m_errorMessage; }

private:
    void fail(int code)
    {
        // Prefers the library's own last error code; when that is 0 the caller's code is kept,
        // e.g. SP_ERR_ARG after an unknown name.
        m_errorCode = sp_last_error_code();
        if (m_errorCode == 0)
            m_errorCode = code;
        m_errorMessage = lastLibraryMessage();
    }

    sp_port *m_port = nullptr;
    sp_event_set *m_events = nullptr;
    int m_errorCode = 0;
    QString m_errorMessage;
};

} // namespace

QList<SerialPortInfo> LibSerialPorts::list()
{
    QList<SerialPortInfo> ports;
    sp_port **all = nullptr;
    if (sp_list_ports(&all) != SP_OK || !all)
        return ports;
    // The list ends with a null entry; names and descriptions are copied into QStrings before
    // sp_free_port_list releases the ports.
    for (sp_port **port = all; *port; ++port) {
        SerialPortInfo info;
        info.name = QString::fromLocal8Bit(sp_get_port_name(*port));
        const char *description = sp_get_port_description(*port);
        info.description = description ? QString::fromLocal8Bit(description) : QString();
        switch (sp_get_port_transport(*port)) {
        case SP_TRANSPORT_USB: {
            info.transport = SerialTransport::Usb;
            int vendor = 0;
            int product = 0;
            if (sp_get_port_usb_vid_pid(*port, &vendor, &product) == SP_OK) {
                info.usbVendorId = vendor;
                info.usbProductId = product;
            }
            break;
        }
        case SP_TRANSPORT_BLUETOOTH:
            info.transport = SerialTransport::Bluetooth;
            break;
        default:
            info.transport = SerialTransport::Native;
            break;
        }
        ports.append(info);
    }
    sp_free_port_list(all);
    return ports;
}

std::unique_ptr<SerialPort> LibSerialPorts::open(const QString &name)
{
    return std::make_unique<LibSerialPort>(name);
}
