#pragma once

// Launch at login, the XDG way: an autostart entry
// $XDG_CONFIG_HOME/autostart/<application name>.desktop (XDG_CONFIG_HOME
// defaults to ~/.config). Set-up only remembers the name and the program;
// enabling writes the entry, and rewrites it every time.

#include <QCoroTask>
#include <QString>
#include <QStringList>

class LaunchAtLogin
{
public:
    LaunchAtLogin() = delete;

    // Remembers what to start; writes nothing.
    static void setup(const QString &appName, const QString &appPath, const QStringList &args = {});
    static bool isSetUp();

    // Writes (or rewrites) the entry, creating the folder. Raises
    // std::runtime_error before set-up or when the entry cannot be written.
    static QCoro::Task<void> enable();
    // Removes the entry; raises when it exists and cannot be removed.
    static QCoro::Task<void> disable();
    static QCoro::Task<bool> isEnabled();

    // Where the entry lives (empty before set-up).
    static QString entryPath();
    // The Exec value of the entry: the program and its arguments, quoted as
    // the desktop entry format wants.
    static QString execLine();
};
