#include "TitleBar.h"

#include "HostIcon.h"
#include "TitleBarButton.h"
#include "platform/linux/FrameWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TitleBar::TitleBar(FrameWindow *window)
    : QWidget(window)
    , m_window(window)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_minimize(new TitleBarButton(TitleBarButton::Kind::Minimize, this))
    , m_maximize(new TitleBarButton(TitleBarButton::Kind::Maximize, this))
    , m_close(new TitleBarButton(TitleBarButton::Kind::Close, this))
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(Height);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_icon->setPixmap(HostIcon::icon().pixmap(18, 18));
    m_icon->setFixedSize(18, 18);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_title->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_icon);
    layout->addSpacing(9);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(m_minimize);
    layout->addWidget(m_maximize);
    layout->addWidget(m_close);

    connect(m_minimize, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    connect(m_maximize, &QAbstractButton::clicked, window, &FrameWindow::toggleMaximized);
    connect(m_close, &QAbstractButton::clicked, window, &QWidget::close);
    window->installEventFilter(this);
    syncWithWindow();
}

QString TitleBar::title() const
{
    return m_title->text();
}

void TitleBar::syncWithWindow()
{
    m_title->setText(m_window->windowTitle());
    m_maximize->setKind(m_window->isMaximized() ? TitleBarButton::Kind::Restore : TitleBarButton::Kind::Maximize);
    m_maximize->setVisible(m_window->isResizable());
    QPalette colours = m_title->palette();
    colours.setColor(QPalette::WindowText,
                     m_window->isActiveWindow() ? QColor(0x26, 0x2A, 0x30) : QColor(0x80, 0x86, 0x8E));
    m_title->setPalette(colours);
    update();
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
        case QEvent::Show:
            syncWithWindow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_window->isActiveWindow() ? QColor(0xF3, 0xF5, 0xF8) : QColor(0xF8, 0xF9, 0xFB));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE4, 0xE9));
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_window->beginUserMove(event->globalPosition().toPoint());
    event->accept();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        m_window->continueUserMove(event->globalPosition().toPoint());
    event->accept();
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_window->endUserMove();
    }
    event->accept();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_window->isResizable()) {
        m_dragging = false;
        m_window->endUserMove();
        m_window->toggleMaximized();
    }
    event->accept();
}
