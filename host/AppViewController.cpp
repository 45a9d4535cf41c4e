#include "AppViewController.h"

#include "platform/api/OwnLibrary.h"

#include <QDebug>
#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

AppViewController::AppViewController(QString appLibraryPath, QObject *parent)
    : AppView(parent)
    , m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("AppView"));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString library = appLibraryPath.isEmpty() ? defaultAppLibraryPath() : appLibraryPath;
    m_entry = reinterpret_cast<Entry>(OwnLibrary::entry(library, "ulvo_app_main", &m_loadError));
    if (!m_entry)
        return;
    // Queued: App starts once the event loop runs, after the window has
    // finished waking.
    QMetaObject::invokeMethod(this, &AppViewController::startApp, Qt::QueuedConnection);
}

AppViewController::~AppViewController()
{
    if (m_view && !m_view->parent())
        delete m_view.data();
}

QString AppViewController::defaultAppLibraryPath()
{
    return OwnLibrary::path(QStringLiteral("App"));
}

PluginRegistry &AppViewController::registry()
{
    return PluginRegistry::instance();
}

QWidget *AppViewController::hostWindow() const
{
    return m_view ? m_view->window() : nullptr;
}

void AppViewController::startApp()
{
    if (m_started || !m_entry)
        return;
    m_started = true;
    emit appStarting();
    m_entry(this);
}

void AppViewController::setRootView(QWidget *rootView)
{
    if (!rootView || !m_view)
        return;
    if (m_rootView)
        m_rootView->deleteLater();
    m_rootView = rootView;
    m_view->layout()->addWidget(rootView);
    rootView->installEventFilter(this);
    if (QWidget *window = hostWindow(); window && !rootView->windowTitle().isEmpty())
        window->setWindowTitle(rootView->windowTitle());
    if (!m_firstFrameDrawn)
        drawFirstFrame();
}

void AppViewController::drawFirstFrame()
{
    if (m_firstFrameDrawn || !m_rootView)
        return;
    QWidget *window = hostWindow();
    if (window && window->isVisible()) {
        m_rootView->update(); // the window paints it
        return;
    }
    // Hidden window: lay the view out at the window's size and paint it once
    // off screen; the paint event marks the frame as drawn. One pixel is
    // enough for that event: painting the whole view into an image of the
    // window's size only to throw it away cost the start-up a full frame, and
    // the window paints everything when it is shown.
    if (window) {
        window->ensurePolished();
        if (window->layout())
            window->layout()->activate();
    }
    m_rootView->grab(QRect(0, 0, 1, 1));
}

bool AppViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rootView) {
        if (event->type() == QEvent::Paint && !m_firstFrameDrawn) {
            m_firstFrameDrawn = true;
            // Told after the paint has finished.
            QMetaObject::invokeMethod(this, &AppView::firstFrameDrawn, Qt::QueuedConnection);
        } else if (event->type() == QEvent::WindowTitleChange) {
            if (QWidget *window = hostWindow(); window && !m_rootView->windowTitle().isEmpty())
                window->setWindowTitle(m_rootView->windowTitle());
        }
    }
    return AppView::eventFilter(watched, event);
}
