#pragma once

// The serial ports as the device link sees them: a listing with the USB ids,
// and ports opened for reading. Every real port goes through libserialport
// (LibSerialPorts); pseudo-terminals named by ULVO_VIRTUAL_PORTS go through
// PtySerialPorts; CombinedSerialPorts lists both, real ports first.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

enum class SerialTransport
{
    Native,
    Usb,
    Bluetooth,
    Virtual, // a pseudo-terminal that stands in for a USB device
};

struct SerialPortInfo
{
    QString name;        // what open() takes, e.g. "/dev/ttyUSB0"
    QString description;
    SerialTransport transport = SerialTransport::Native;
    // Present only for a USB port (or a virtual port that poses as one).
    std::optional<int> usbVendorId;
    std::optional<int> usbProductId;
};

// One port opened for reading. Used from one thread at a time: the reader
// that owns it.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Received bytes waiting: 0 or more on a healthy open port; negative when
    // the port could not be opened, was closed, failed or was unplugged.
    virtual int bytesWaiting() = 0;
    // Waits at most timeoutMs for received data or an error. Returns without
    // telling which: ask bytesWaiting() afterwards.
    virtual void waitForData(int timeoutMs) = 0;
    // Reads at most maxBytes without blocking; the count read, negative on failure.
    virtual int readNonBlocking(char *buffer, int maxBytes) = 0;
    // Closes the port; every later query fails. Closing twice is harmless.
    virtual void close() = 0;

    // The last failure of this port.
    virtual int lastErrorCode() const = 0;
    virtual QString lastErrorMessage() const = 0;
};

class SerialPorts
{
public:
    virtual ~SerialPorts() = default;

    // Every port, in the library's order; a failed listing gives none.
    virtual QList<SerialPortInfo> list() = 0;
    // Opens the named port for reading, keeping its line settings. Never
    // null: a port that could not be opened reports failures to every query.
    virtual std::unique_ptr<SerialPort> open(const QString &name) = 0;
};
