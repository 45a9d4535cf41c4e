#pragma once

#include "platform/SerialPorts.h"

// The ports of the application: every real port (libserialport), then the
// virtual ports of ULVO_VIRTUAL_PORTS. A name is opened by the side that
// listed it.
class CombinedSerialPorts : public SerialPorts
{
public:
    CombinedSerialPorts(std::unique_ptr<SerialPorts> real, std::unique_ptr<SerialPorts> virtualPorts);
    // libserialport and the pseudo-terminals of the setting.
    static std::shared_ptr<SerialPorts> createDefault();

    QList<SerialPortInfo> list() override;
    std::unique_ptr<SerialPort> open(const QString &name) override;

private:
    std::unique_ptr<SerialPorts> m_real;
    std::unique_ptr<SerialPorts> m_virtual;
};
