/*
 * Reads /proc/self/maps, stopping the test with qFatal if it cannot, and looks for a library path
 * in it.
 */
#include "LoadedLibraries.h"

#include <QFile>
#include <QtGlobal>

QByteArray memoryMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("/proc/self/maps cannot be read");
    return maps.readAll();
}

bool libraryLoaded(const QString &fileName, const QByteArray &maps)
{
    const QByteArray wanted = '/' + fileName.toLocal8Bit();
    for (const QByteArray &line : maps.split('\n')) {
        const qsizetype at = line.lastIndexOf(wanted);
        // The leading slash and the end-or-dot check make "libfoo.so" match ".../libfoo.so.3" but
        // not ".../mylibfoo.so".
        if (at >= 0 && (at + wanted.size() == line.size() || line.at(at + wanted.size()) == '.'))
            return true;
    }
    return false;
}
