/*
 * Stores preferences through a QSettings that is opened anew for each operation. The store is
 * either the native user-scope store or a given INI file. load copies every key into a map and
 * throws when the store reports an error. Each write changes one QSettings object and then calls
 * persist. persist makes the file and its folder owner-only, syncs, and returns whether the status
 * stayed clean.
 */
#include "platform/linux/LinuxPreferencesPlugin.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The switch covers each known status; the final return handles any value outside them.
QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError: return QStringLiteral("no error");
    case QSettings::AccessError: return QStringLiteral("the file cannot be read or written");
    case QSettings::FormatError: return QStringLiteral("the file is malformed");
    }
    return QStringLiteral("unknown error");
}

} // namespace

LinuxPreferencesPlugin::LinuxPreferencesPlugin() = default;

LinuxPreferencesPlugin::LinuxPreferencesPlugin(const QString &filePath)
    : m_filePath(filePath)
{
}

std::unique_ptr<QSettings> LinuxPreferencesPlugin::open() const
{
    // An empty path selects the native store under fixed organisation and application names; any
    // other path is opened as INI.
    if (m_filePath.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Ulvo"), QStringLiteral("quorvantel"));
    return std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

QString LinuxPreferencesPlugin::fileName() const
{
    // A settings object is opened only to ask for its path, so the answer matches the file that
    // writes go to.
    return open()->fileName();
}

QMap<QString, QVariant> LinuxPreferencesPlugin::load()
{
    auto settings = open();
    const auto status = settings->status();
    // For example, an access error throws std::runtime_error naming the file and "the file cannot
    // be read or written".
    if (status != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("Cannot open the preferences store %1: %2")
                                     .arg(settings->fileName(), statusText(status))
                                     .toStdString());
    QMap<QString, QVariant> values;
    const auto keys = settings->allKeys();
    for (const auto &key : keys)
        values.insert(key, settings->value(key));
    return values;
}

void LinuxPreferencesPlugin::makePrivate(const QString &filePath) const
{
    constexpr QFile::Permissions ownerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions ownerFile = QFile::ReadOwner | QFile::WriteOwner;
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    // For a missing folder, the parents are created with default rights and then the folder itself
    // with owner-only rights. An existing folder is tightened only for the native store; a
    // caller's folder keeps its rights.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, ownerFolder);
    } else if (m_filePath.isEmpty()) {
        // The store's own folder (~/.config/Ulvo), not one that a caller chose.
        QFile::setPermissions(folder, ownerFolder);
    }
    if (!file.exists()) {
        QFile created(filePath);
        // Opening with these permissions creates the empty file as owner read/write before
        // QSettings writes to it.
        created.open(QIODevice::WriteOnly, ownerFile); // the settings keep its rights
    } else if ((file.permissions() & ~(ownerFile | QFile::ReadUser | QFile::WriteUser)) != 0) {
        QFile::setPermissions(filePath, ownerFile);
    }
}

bool LinuxPreferencesPlugin::persist(QSettings &settings) const
{
    // makePrivate runs before sync, so the file already exists with owner-only rights when
    // QSettings writes its contents.
    makePrivate(settings.fileName());
    settings.sync();
    const auto status = settings.status();
    // On failure, the warning names the file and the status, and the caller gets false.
    if (status == QSettings::NoError)
        return true;
    qWarning().noquote() << "Preferences not saved to" << settings.fileName() << "-" << statusText(status);
    return false;
}

bool LinuxPreferencesPlugin::setValue(const QString &key, const QVariant &value)
{
    auto settings = open();
    settings->setValue(key, value);
    return persist(*settings);
}

bool LinuxPreferencesPlugin::remove(const QString &key)
{
    auto settings = open();
    settings->remove(key);
    return persist(*settings);
}

bool LinuxPreferencesPlugin::clear()
{
    auto settings = open();
    settings->clear();
    return persist(*settings);
}
