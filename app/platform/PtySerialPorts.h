#pragma once

#include "platform/SerialPorts.h"

#include <optional>

// Pseudo-terminals that stand in for USB devices (the virtual device of the
// demo and the tests). libserialport neither lists nor opens them, so they
// are named by the setting ULVO_VIRTUAL_PORTS: entries "path:vid:pid"
// (decimal ids), separated by "," or ";". A path may be a symbolic link to
// the pseudo-terminal; an entry whose path does not exist (the device is
// unplugged) is not listed. Only pseudo-terminals under /dev/pts are opened.
class PtySerialPorts : public SerialPorts
{
public:
    // Without a port list the setting is read at every listing.
    explicit PtySerialPorts(std::optional<QString> portList = std::nullopt);

    // The entries of a port list, whether their paths exist or not;
    // malformed entries are skipped.
    static QList<SerialPortInfo> parse(const QString &portList);

    QList<SerialPortInfo> list() override;
    std::unique_ptr<SerialPort> open(const QString &name) override;

private:
    std::optional<QString> m_portList;
};
