/*
 * Reads pseudo-terminals that pose as USB devices. parse() turns a port list into SerialPortInfo
 * entries, list() keeps those whose paths exist, and open() returns a PtySerialPort holding one
 * read-only, non-blocking descriptor. Failures are kept on the port as ErrorFail plus a message,
 * taken from errno or set by the code itself, and a descriptor of -1 makes bytesWaiting() and
 * readNonBlocking() answer ErrorFail.
 */
#include "platform/PtySerialPorts.h"

#include "global/Settings.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Error codes in libserialport's style: negative.
constexpr int ErrorFail = -2;

class PtySerialPort : public SerialPort
{
public:
    explicit PtySerialPort(const QString &name)
    {
        // canonicalFilePath() resolves a symbolic link to its target and gives an empty string for
        // a missing path, so a link to a /dev/pts entry opens while a missing or other path fails
        // here.
        const QString target = QFileInfo(name).canonicalFilePath();
        if (!target.startsWith(QLatin1String("/dev/pts/"))) {
            m_errorCode = ErrorFail;
            m_errorMessage = QStringLiteral("not a pseudo-terminal: %1").arg(name);
            return;
        }
        // O_NONBLOCK lets readNonBlocking() return at once; O_NOCTTY keeps the terminal from
        // becoming the program's controlling terminal.
        m_fd = ::open(target.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            fail();
    }

    ~PtySerialPort() override { close(); }

    int bytesWaiting() override
    {
        if (m_fd < 0)
            return ErrorFail;
        int count = 0;
        if (::ioctl(m_fd, FIONREAD, &count) < 0) {
            fail();
            return ErrorFail;
        }
        if (count > 0)
            return count;
        // The other side closed (unplugged): the terminal hangs up.
        pollfd descriptor{m_fd, POLLIN, 0};
        // With nothing to read, a zero-timeout poll tells an idle terminal from a hung-up one,
        // whose answer turns negative.
        if (::poll(&descriptor, 1, 0) > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            m_errorCode = ErrorFail;
            m_errorMessage = QStringLiteral("device hung up");
            return ErrorFail;
        }
        return 0;
    }

    void waitForData(int timeoutMs) override
    {
        if (m_fd < 0)
            return;
        pollfd descriptor{m_fd, POLLIN, 0};
        // An interrupted wait is not a failure; the caller asks bytesWaiting() next either way.
        if (::poll(&descriptor, 1, timeoutMs) < 0 && errno != EINTR)
            fail();
    }

    int readNonBlocking(char *buffer, int maxBytes) override
    {
        if (m_fd < 0)
            return ErrorFail;
        const ssize_t count = ::read(m_fd, buffer, size_t(maxBytes));
        if (count >= 0)
            return int(count);
        // No data yet (EAGAIN on the non-blocking descriptor) or an interrupting signal reads as 0
        // bytes, not a failure.
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        fail();
        return ErrorFail;
    }

    void close() override
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
            // An earlier failure keeps its message; only a port closed without one records "port
            // closed".
            if (m_errorCode == 0) {
                m_errorCode = ErrorFail;
                m_errorMessage = QStringLiteral("port closed");
            }
        }
    }

    int lastErrorCode() const override { return m_errorCode; }
    QString lastErrorMessage() const override { return m_errorMessage; }

private:
    void fail()
    {
        m_errorCode = ErrorFail;
        m_errorMessage = QString::fromLocal8Bit(std::strerror(errno));
    }

    int m_fd = -1;
    int m_errorCode = 0;
    QString m_errorMessage;
};

} // namespace

PtySerialPorts::PtySerialPorts(std::optional<QString> portList)
    : m_portList(std::move(portList))
{
}

QList<SerialPortInfo> PtySerialPorts::parse(const QString &portList)
{
    QList<SerialPortInfo> ports;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString &rawEntry : portList.split(separators, Qt::SkipEmptyParts)) {
        const QString entry = rawEntry.trimmed();
        // The ids are the last two fields, so a path may hold ":" itself.
        const qsizetype pidColon = entry.lastIndexOf(':');
        // Example: "/tmp/a:b:1155:22336" puts pidColon before 22336 and vidColon before 1155, so
        // the name is "/tmp/a:b". "a:1" leaves vidColon at -1 and ":1:2" leaves it at 0; both are
        // skipped.
        const qsizetype vidColon = pidColon > 0 ? entry.lastIndexOf(':', pidColon - 1) : -1;
        if (vidColon <= 0)
            continue;
        bool vidOk = false;
        bool pidOk = false;
        const int vid = entry.mid(vidColon + 1, pidColon - vidColon - 1).toInt(&vidOk);
        const int pid = entry.mid(pidColon + 1).toInt(&pidOk);
        // Ids must be decimal and non-negative; "0x10" fails toInt() and drops the entry.
        if (!vidOk || !pidOk || vid < 0 || pid < 0)
            continue;
        SerialPortInfo info;
        info.name = entry.left(vidColon);
        info.description = QStringLiteral("Virtual device");
        info.transport = SerialTransport::Virtual;
        info.usbVendorId = vid;
        info.usbProductId = pid;
        ports.append(info);
    }
    return ports;
}

QList<SerialPortInfo> PtySerialPorts::list()
{
    QList<SerialPortInfo> present;
    // The constructor's list is used when given, else the setting at each call. A path that does
    // not exist, a dangling link included, is left out.
    for (const SerialPortInfo &info : parse(m_portList.value_or(Settings::virtualPorts()))) {
        if (QFileInfo::exists(info.name))
            present.append(info);
    }
    return present;
}

std::unique_ptr<SerialPort> PtySerialPorts::open(const QString &name)
{
    return std::make_unique<PtySerialPort>(name);
}
