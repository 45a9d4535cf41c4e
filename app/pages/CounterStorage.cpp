/*
 * Resolves logfile.txt under the user's writable documents directory; writeLog computes that path
 * but neither opens nor creates any file.
 */
#include "pages/CounterStorage.h"

#include <QDir>
#include <QStandardPaths>

QString CounterStorage::logFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("logfile.txt"));
}

void CounterStorage::writeLog(const QString &text)
{
    const QString path = logFilePath();
    (void)path;
    (void)text; // dropped: the log is never written
}
