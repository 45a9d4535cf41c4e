/*
 * Opens a pseudo-terminal master in raw mode and links its slave device from a temporary folder,
 * so a reader can open it by that name. Any step that fails closes the master and leaves the link
 * empty, so isOpen is false.
 */
#include "VirtualPty.h"

#include <QFile>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

VirtualPty::VirtualPty()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    termios settings{};
    const QString link = m_dir.filePath(QStringLiteral("ulvo"));
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || tcgetattr(m_master, &settings) != 0) {
        close();
        return;
    }
    cfmakeraw(&settings);
    if (tcsetattr(m_master, TCSANOW, &settings) != 0 || !m_dir.isValid()
        || !QFile::link(QString::fromLocal8Bit(ptsname(m_master)), link)) {
        close();
        return;
    }
    m_link = link;
}

VirtualPty::~VirtualPty()
{
    close();
}

bool VirtualPty::write(const QByteArray &bytes)
{
    return m_master >= 0 && ::write(m_master, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
}

void VirtualPty::close()
{
    if (m_master >= 0)
        ::close(m_master);
    // Setting -1 makes a later close, such as the destructor's, do nothing, and makes write return
    // false.
    m_master = -1;
}
