/*
 * Returns Qt's writable documents folder, or Documents under the home folder when Qt reports none,
 * in cleaned form.
 */
#include "platform/linux/LinuxPathProviderPlugin.h"

#include <QDir>
#include <QStandardPaths>

QString LinuxPathProviderPlugin::documentsDirectory() const
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        path = QDir::homePath() + QStringLiteral("/Documents");
    return QDir::cleanPath(path);
}
