#pragma once

// A pseudo-terminal in raw mode, reachable through a symbolic link in a
// temporary folder, as the virtual device offers one: tests write frames to
// its master side and name the link in ULVO_VIRTUAL_PORTS.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class VirtualPty
{
public:
    VirtualPty();
    ~VirtualPty();
    VirtualPty(const VirtualPty &) = delete;
    VirtualPty &operator=(const VirtualPty &) = delete;

    bool isOpen() const { return m_master >= 0 && !m_link.isEmpty(); }
    const QString &link() const { return m_link; }
    // Writes everything; false when the write falls short.
    bool write(const QByteArray &bytes);
    // Closes the master side: the reader sees the device unplugged.
    void close();

private:
    int m_master = -1;
    QTemporaryDir m_dir;
    QString m_link;
};
