/*
 * Serves the emoji picker from two files. Each file is read on first use and cached in a mutable
 * optional: the emoji test data becomes categories, and the recents file becomes a list. addRecent
 * updates the cache first and then rewrites the file, so later recents() calls return the new list
 * without reading the file again.
 */
#include "platform/linux/LinuxEmojiPickerPlugin.h"

#include "platform/linux/EmojiTestFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

// An empty argument falls back to the default test-data path or to a file under the generic config
// folder. A non-empty argument is moved in as given.
LinuxEmojiPickerPlugin::LinuxEmojiPickerPlugin(QString dataPath, QString recentsPath)
    : m_dataPath(dataPath.isEmpty() ? QString::fromLatin1(EmojiTestFile::defaultPath) : std::move(dataPath))
    , m_recentsPath(recentsPath.isEmpty()
                        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                              + QStringLiteral("/Ulvo/emoji_recent.txt")
                        : std::move(recentsPath))
{
}

QList<EmojiPickerPlugin::Category> LinuxEmojiPickerPlugin::categories() const
{
    // The optional, not emptiness, records that a read was tried, so an empty result is warned
    // about once and never re-read.
    if (!m_categories) {
        m_categories = EmojiTestFile::read(m_dataPath);
        if (m_categories->isEmpty())
            qWarning().noquote() << "No emoji could be read from" << m_dataPath
                                 << "(the unicode-data package installs it)";
    }
    return *m_categories;
}

QStringList LinuxEmojiPickerPlugin::recents() const
{
    if (!m_recents) {
        // The list is set before the file is opened, so a missing or unreadable file leaves an
        // empty list cached.
        m_recents = QStringList();
        QFile file(m_recentsPath);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                if (!line.trimmed().isEmpty())
                    m_recents->append(line.trimmed());
            }
        }
    }
    return *m_recents;
}

void LinuxEmojiPickerPlugin::addRecent(const QString &emoji, int limit)
{
    if (emoji.isEmpty())
        return;
    QStringList list = recents();
    // The emoji is removed, then prepended, so each emoji appears once and a repeat moves to the
    // front. For example, [a,b,c] plus b with limit 2 gives [b,a].
    list.removeAll(emoji);
    list.prepend(emoji);
    while (list.size() > std::max(0, limit))
        list.removeLast();
    m_recents = list;
    QDir().mkpath(QFileInfo(m_recentsPath).absolutePath());
    QSaveFile file(m_recentsPath);
    // QSaveFile replaces the target only on commit, so a failed write keeps the old file while the
    // cache holds the new list.
    if (!file.open(QIODevice::WriteOnly) || file.write(list.join(QLatin1Char('\n')).toUtf8()) < 0 || !file.commit())
        qWarning().noquote() << "The recent emoji could not be written to" << m_recentsPath;
}
