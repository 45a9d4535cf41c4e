#include "widgets/DotsButton.h"

#include <QPainter>

DotsButton::DotsButton(const QColor &colour, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("dotsButton"));
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(24, 24) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int x : {5, 12, 19})
        painter.drawEllipse(QPointF(x, 12), 2.2, 2.2);
    painter.end();
    setIcon(QIcon(pixmap));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("More"));
    setFocusPolicy(Qt::TabFocus);
}
