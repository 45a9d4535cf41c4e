#include "HostStartup.h"

#include "AppViewController.h"
#include "HostIcon.h"
#include "HostMainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

HostStartup::HostStartup(QString appLibraryPath, QObject *parent)
    : QObject(parent)
    , m_appLibraryPath(std::move(appLibraryPath))
{
}

HostStartup::~HostStartup()
{
    delete m_tray;
    // The platform services hold windows and network managers: they go with
    // the start-up that registered them, while the application object exists.
    PluginRegistry::instance().clear();
    m_window.reset();
}

bool HostStartup::start()
{
    // Closing the main window hides it; the program ends only when asked to.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(HostIcon::icon());

    m_window = std::make_unique<HostMainWindow>(m_appLibraryPath);
    emit windowCreated(m_window.get());
    m_window->awake();
    if (!m_window->viewController()->isAppLoaded()) {
        qCritical().noquote() << m_window->viewController()->loadError();
        return false;
    }
    // The tray icon comes once the window is up (asking for the tray is a
    // round trip to the desktop), or after a while should App never show it.
    connect(m_window->viewController(), &AppView::firstFrameDrawn, this, &HostStartup::createTrayIcon,
            Qt::QueuedConnection);
    QTimer::singleShot(TrayFallbackMs, this, &HostStartup::createTrayIcon);
    return true;
}

void HostStartup::createTrayIcon()
{
    if (m_trayChecked)
        return;
    m_trayChecked = true;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayMenu = std::make_unique<QMenu>();
    m_trayMenu->addAction(QStringLiteral("Show"), this, &HostStartup::showWindow);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Quit"), qApp, &QCoreApplication::quit);

    m_tray = new QSystemTrayIcon(HostIcon::icon());
    m_tray->setToolTip(QStringLiteral("Ulvo"));
    m_tray->setContextMenu(m_trayMenu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showWindow();
    });
    m_tray->show();
}

void HostStartup::showWindow()
{
    if (!m_window || !m_window->viewController()->hasDrawnFirstFrame())
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
