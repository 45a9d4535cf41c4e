/*
 * Main window: a FrameWindow with a custom frame whose layout stacks the title bar over App's
 * content view. Nothing of App is loaded at construction. awake() creates the view controller,
 * installs its view, registers the generated plugins and emits pluginsRegistered before the base
 * class's awake. A one-pixel border, whose colour follows activation, is painted only while the
 * window is neither maximized nor full screen.
 */
#include "HostMainWindow.h"

#include "AppViewController.h"
#include "HostIcon.h"
#include "RegisterGeneratedPlugins.h"
#include "TitleBar.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor BorderActive(0xA9, 0xB1, 0xBB);
const QColor BorderInactive(0xC9, 0xCE, 0xD4);
} // namespace

HostMainWindow::HostMainWindow(QString appLibraryPath, QWidget *parent)
    : FrameWindow(parent)
    , m_appLibraryPath(std::move(appLibraryPath))
    , m_titleBar(new TitleBar(this))
{
    setObjectName(QStringLiteral("HostMainWindow"));
    setWindowTitle(QStringLiteral("Ulvo"));
    setWindowIcon(HostIcon::icon());
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    // The border margins are set before the first geometry, so the layout already leaves room for
    // the border line.
    updateBorder();
    setGeometry(InitialFrame);
}

HostMainWindow::~HostMainWindow()
{
    // QWidget's destructor closes a window still shown, and the events of
    // that close would reach the title bar's filter after this window's own
    // parts are gone.
    removeEventFilter(m_titleBar);
}

FrameWindow::FrameOptions HostMainWindow::frameConfig() const
{
    return CustomFrame;
}

void HostMainWindow::awake()
{
    // The guard keeps a second call from creating a second view controller and registering the
    // plugins again.
    if (isAwake())
        return;
    // 1. The view controller; its engine loads App and runs it once the event
    //    loop turns.
    m_viewController = new AppViewController(m_appLibraryPath, this);
    // 2.
    const QRect frame = geometry();
    // 3.
    setContent(m_viewController->view());
    // 4.
    setGeometry(frame);
    // The geometry saved before setContent has been put back; the repaint draws the background and
    // border around the new content.
    update();
    // 5.
    RegisterGeneratedPlugins(m_viewController);
    // Registration happens here, before App's entry point, which AppViewController queues until
    // the event loop turns.
    emit pluginsRegistered();
    // 6.
    FrameWindow::awake();
}

void HostMainWindow::setContent(QWidget *content)
{
    // Setting the same widget again must not delete the content now shown.
    if (m_content == content)
        return;
    if (m_content) {
        layout()->removeWidget(m_content);
        // deleteLater rather than delete: the old content may still be handling an event.
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void HostMainWindow::updateBorder()
{
    // Maximized or full screen, the content reaches the screen edges. Otherwise a 1-pixel margin
    // is left for paintEvent's border line.
    const int border = isMaximized() || isFullScreen() ? 0 : 1;
    layout()->setContentsMargins(border, border, border, border);
    update();
}

void HostMainWindow::changeEvent(QEvent *event)
{
    FrameWindow::changeEvent(event);
    // Activation only repaints, because the border colour depends on isActiveWindow.
    if (event->type() == QEvent::WindowStateChange)
        updateBorder();
    else if (event->type() == QEvent::ActivationChange)
        update();
}

void HostMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // A non-zero margin means the border is shown. The rect shrinks by one pixel so its right and
    // bottom edges land inside the window: at width 1550 the line spans x 0 to 1549.
    if (layout()->contentsMargins().left() > 0) {
        painter.setPen(isActiveWindow() ? BorderActive : BorderInactive);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
