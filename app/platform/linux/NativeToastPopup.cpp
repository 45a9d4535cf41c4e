/*
 * A frameless, always-on-top tooltip label that shows without taking focus. It places itself near
 * the bottom centre of the primary screen and closes itself after its duration. Because it is
 * deleted on close, that timer also frees it.
 */
#include "platform/linux/NativeToastPopup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

NativeToastPopup::NativeToastPopup(const QString &text, int durationMs)
    : QLabel(text, nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_durationMs(durationMs)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Deletion on close frees the widget when the timer closes it, which empties the plugin's
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMaximumWidth(420);
    setContentsMargins(18, 10, 18, 10);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void NativeToastPopup::popUp()
{
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // adjustSize first fits the wrapped text within 420 pixels of width. The popup is then
        // centred horizontally with its bottom 48 pixels above the available area's bottom.
        move(area.x() + (area.width() - width()) / 2, area.bottom() - height() - 48);
    }
    show();
    // Using this as context cancels the timer if the popup is destroyed earlier.
    QTimer::singleShot(m_durationMs, this, &QWidget::close);
}

void NativeToastPopup::paintEvent(QPaintEvent *event)
{
    // Square corners: without a compositor a translucent window shows black
    // where it should show the desktop.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(40, 44, 52));
    painter.setPen(QColor(70, 76, 88));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.end();
    // The background and the one-pixel border are painted first, then the label draws its text
    // over them.
    QLabel::paintEvent(event);
}
