#pragma once

#include "platform/SerialPorts.h"

// Every serial port that libserialport lists (it lists no pseudo-terminals).
class LibSerialPorts : public SerialPorts
{
public:
    QList<SerialPortInfo> list() override;
    std::unique_ptr<SerialPort> open(const QString &name) override;
};
