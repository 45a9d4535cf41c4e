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
    setAttribute(Qt::WA_TranslucentBackground);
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
        move(area.x() + (area.width() - width()) / 2, area.bottom() - height() - 48);
    }
    show();
    QTimer::singleShot(m_durationMs, this, &QWidget::close);
}

void NativeToastPopup::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 44, 52, 235));
    painter.drawRoundedRect(rect(), 10, 10);
    painter.end();
    QLabel::paintEvent(event);
}
