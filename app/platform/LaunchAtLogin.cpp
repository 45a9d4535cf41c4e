/*
 * Writes, removes and checks a desktop autostart entry for the program described by setup. The
 * name, path and arguments live in one function-local static shared by all calls, so setup must
 * come before enable or disable, which fail with runtime_error otherwise. The entry's file name
 * comes from the program name, its Exec line from the quoted path and arguments.
 */
#include "platform/LaunchAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace {
struct Entry
{
    QString appName;
    QString appPath;
    QStringList args;
};

Entry &entry()
{
    // One value for the whole process; each setup call replaces all three fields.
    static Entry value;
    return value;
}

QString autostartFolder()
{
    // An unset or relative XDG_CONFIG_HOME is ignored, so "conf" yields the home folder's
    // ".config/autostart".
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

// One argument of an Exec line: quoted when it holds a reserved character,
// with `"`, `` ` ``, `$` and `\` escaped inside the quotes, and every `%`
// doubled (field codes).
QString quoteArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted as `""` so it stays an argument of its own.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString quoted;
    for (const QChar c : argument) {
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            quoted += u'\\';
        quoted += c;
        // Doubling happens whether or not the argument is quoted: `50%` becomes `50%%`.
        if (c == u'%')
            quoted += u'%';
    }
    return needsQuotes ? u'"' + quoted + u'"' : quoted;
}

// A string value of the key file: backslashes, and line breaks, escaped.
QString escapeValue(QString value)
{
    // Backslashes go first, so the ones added for `\n`, `\t` and `\r` are not doubled again.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\t', QStringLiteral("\\t"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

void requireSetUp()
{
    // Used by enable and disable only; isEnabled and entryPath give false and "" instead of
    // failing.
    if (!LaunchAtLogin::isSetUp())
        throw std::runtime_error("launch at login has not been set up");
}
} // namespace

void LaunchAtLogin::setup(const QString &appName, const QString &appPath, const QStringList &args)
{
    entry() = {appName, appPath, args};
}

bool LaunchAtLogin::isSetUp()
{
    // The arguments may be empty; only the name and path are required.
    return !entry().appName.isEmpty() && !entry().appPath.isEmpty();
}

QString LaunchAtLogin::entryPath()
{
    if (!isSetUp())
        return {};
    QString fileName = entry().appName;
    // A `/` in the name would make a subfolder, so "a/b" becomes "a_b.desktop".
    fileName.replace(u'/', u'_');
    return autostartFolder() + u'/' + fileName + QStringLiteral(".desktop");
}

QString LaunchAtLogin::execLine()
{
    // The path always comes first, then the arguments in the order setup received them, joined by
    // single spaces.
    QStringList parts{quoteArgument(entry().appPath)};
    for (const QString &argument : entry().args)
        parts << quoteArgument(argument);
    return parts.join(u' ');
}

QCoro::Task<void> LaunchAtLogin::enable()
{
    requireSetUp();
    const QString path = entryPath();
    // mkpath makes any missing parent folders with default rights; only the autostart folder
    // itself is made with owner-only rights.
    const QString folder = QFileInfo(path).absolutePath();
    // A folder made here is the owner's only; one that exists (it is shared
    // with every other program that starts at login) keeps its rights.
    if (!QFileInfo::exists(folder)
        && !(QDir().mkpath(QFileInfo(folder).absolutePath())
             && QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)))
        throw std::runtime_error(QStringLiteral("cannot create the autostart folder %1").arg(folder).toStdString());

    // The Exec line is quoted first and then escaped as a key-file value, so an argument `a"b` is
    // quoted to `"a\"b"` and written as `"a\\"b"`.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Version=1.0\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "Hidden=false\n"
                                        "NoDisplay=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(escapeValue(entry().appName), escapeValue(execLine()));
    // QSaveFile writes a temporary file and puts it in place only on commit, so a failed write
    // leaves any earlier entry as it was.
    QSaveFile file(path);
    // Readable by its owner only, like every file the program writes.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(
            QStringLiteral("cannot write the autostart entry %1: %2").arg(path, file.errorString()).toStdString());
    // All the work above is synchronous; the coroutine finishes without suspending.
    co_return;
}

QCoro::Task<void> LaunchAtLogin::disable()
{
    requireSetUp();
    const QString path = entryPath();
    // A missing entry is not an error, so disabling twice succeeds.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw std::runtime_error(QStringLiteral("cannot remove the autostart entry %1").arg(path).toStdString());
    co_return;
}

QCoro::Task<bool> LaunchAtLogin::isEnabled()
{
    // Only the file's presence is checked; its contents are not read or compared with the current
    // setup.
    co_return isSetUp() && QFileInfo::exists(entryPath());
}
