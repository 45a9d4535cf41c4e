#pragma once

// The program's start-up, in the role of the application delegate: the
// program keeps running when its last window closes, the main window wakes
// (and with it App), and where the desktop has a system tray a tray icon
// offers "Show" and "Quit". Linux has no application menu to quit from.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class HostMainWindow;
class QMenu;
class QSystemTrayIcon;

class HostStartup : public QObject
{
    Q_OBJECT
public:
    // The App library defaults to libApp.so beside the program.
    explicit HostStartup(QString appLibraryPath = {}, QObject *parent = nullptr);
    ~HostStartup() override;

    // Returns false, with one line on the console, when App cannot be loaded.
    bool start();

    HostMainWindow *window() const { return m_window.get(); }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // Shows the main window again (tray, second launch). Before App has drawn
    // its first frame this does nothing: App shows the window itself.
    void showWindow();

signals:
    // The main window exists and is about to wake.
    void windowCreated(HostMainWindow *window);

private:
    void createTrayIcon();

    static constexpr int TrayFallbackMs = 3000;

    QString m_appLibraryPath;
    std::unique_ptr<HostMainWindow> m_window;
    std::unique_ptr<QMenu> m_trayMenu;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_trayChecked = false;
};
