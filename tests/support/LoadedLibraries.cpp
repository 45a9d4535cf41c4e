#include "LoadedLibraries.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

bool libraryLoaded(const QString &fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("/proc/self/maps cannot be read");
    const QByteArray wanted = '/' + fileName.toLocal8Bit();
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.lastIndexOf(wanted);
        if (at >= 0 && (at + wanted.size() == line.size() || line.at(at + wanted.size()) == '.'))
            return true;
    }
    return false;
}
