/*
 * Joins two SerialPorts sets into one. list gives the real ports followed by the virtual ones, and
 * open sends a name to the virtual set when that set lists it, else to the real set.
 */
#include "platform/CombinedSerialPorts.h"

#include "platform/LibSerialPorts.h"
#include "platform/PtySerialPorts.h"

CombinedSerialPorts::CombinedSerialPorts(std::unique_ptr<SerialPorts> real, std::unique_ptr<SerialPorts> virtualPorts)
    : m_real(std::move(real))
    , m_virtual(std::move(virtualPorts))
{
}

std::shared_ptr<SerialPorts> CombinedSerialPorts::createDefault()
{
    return std::make_shared<CombinedSerialPorts>(std::make_unique<LibSerialPorts>(), std::make_unique<PtySerialPorts>());
}

QList<SerialPortInfo> CombinedSerialPorts::list()
{
    // Names are not merged: a name present in both sets appears twice.
    QList<SerialPortInfo> ports = m_real->list();
    ports.append(m_virtual->list());
    return ports;
}

std::unique_ptr<SerialPort> CombinedSerialPorts::open(const QString &name)
{
    // Checked first, so a name both sets list opens the virtual port; a name neither lists still
    // goes to the real set's open.
    for (const SerialPortInfo &info : m_virtual->list()) {
        if (info.name == name)
            return m_virtual->open(name);
    }
    return m_real->open(name);
}
