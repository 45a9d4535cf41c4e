/*
 * Paints the frameless window's title row and passes its input to the FrameWindow. Button clicks
 * minimise, toggle maximise or close; a left drag feeds the window's begin, continue and end move
 * calls. An event filter on the window re-reads the title, maximised state and resizability
 * whenever they may have changed.
 */
#include "TitleBar.h"

#include "HostIcon.h"
#include "TitleBarButton.h"
#include "platform/linux/FrameWindow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

TitleBar::TitleBar(FrameWindow *window)
    : QWidget(window)
    , m_window(window)
    , m_minimize(new TitleBarButton(TitleBarButton::Kind::Minimize, this))
    , m_maximize(new TitleBarButton(TitleBarButton::Kind::Maximize, this))
    , m_close(new TitleBarButton(TitleBarButton::Kind::Close, this))
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(Height);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch takes all spare width and pushes the three buttons to the right edge, where
    // textBox reads the minimise button's left edge.
    layout->addStretch();
    layout->addWidget(m_minimize, 0, Qt::AlignTop);
    layout->addWidget(m_maximize, 0, Qt::AlignTop);
    layout->addWidget(m_close, 0, Qt::AlignTop);

    connect(m_minimize, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    connect(m_maximize, &QAbstractButton::clicked, window, &FrameWindow::toggleMaximized);
    connect(m_close, &QAbstractButton::clicked, window, &QWidget::close);
    // Installed before the first sync, so later title and state changes keep the bar current.
    window->installEventFilter(this);
    syncWithWindow();
}

void TitleBar::syncWithWindow()
{
    m_text = m_window->windowTitle();
    // While the window is maximised, the middle button shows the restore glyph. When the window
    // cannot be resized the button is hidden and takes no layout space.
    m_maximize->setKind(m_window->isMaximized() ? TitleBarButton::Kind::Restore : TitleBarButton::Kind::Maximize);
    m_maximize->setVisible(m_window->isResizable());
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
    // Never consumes the event: the window still handles every change seen here.
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    const bool active = m_window->isActiveWindow();
    QPainter painter(this);
    painter.fillRect(rect(), active ? QColor(0xF3, 0xF5, 0xF8) : QColor(0xF8, 0xF9, 0xFB));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE0, 0xE4, 0xE9));

    // Centred above the bottom line: with Height 34, the icon's top is (34 - 1 - 18) / 2 = 7.
    HostIcon::icon().paint(&painter, QRect(IconLeft, (height() - 1 - IconSize) / 2, IconSize, IconSize));

    painter.setFont(titleFont());
    painter.setPen(active ? QColor(0x26, 0x2A, 0x30) : QColor(0x80, 0x86, 0x8E));
    const QRect box = textBox();
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_text, Qt::ElideRight, box.width()));
}

QFont TitleBar::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QRect TitleBar::textBox() const
{
    // Right of the icon, up to the buttons, over the bar without its bottom line.
    const int textLeft = IconLeft + IconSize + 10;
    // Depends on the layout having placed the buttons. qMax keeps the width at zero rather than
    // negative on a narrow bar: with textLeft 40 and the minimise button at 44, textRight is 36
    // and the width is 0.
    const int textRight = m_minimize->geometry().left() - 8;
    return QRect(textLeft, 0, qMax(0, textRight - textLeft), height() - 1);
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Global coordinates, since the bar itself moves with the window during the drag.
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
        // The press of a double click started a move; it is ended before toggling so the window is
        // not left mid-move.
        m_window->endUserMove();
        m_window->toggleMaximized();
    }
    event->accept();
}
