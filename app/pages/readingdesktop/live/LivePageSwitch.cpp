/*
 * Paints the live page's checkable layout switch itself: a rounded track filled with the primary
 * colour when checked and a fixed grey otherwise, with a round white thumb at the right when
 * checked and at the left when not.
 */
#include "pages/readingdesktop/live/LivePageSwitch.h"

#include "widgets/AppStyle.h"
#include "widgets/WidgetStyle.h"

#include <QPainter>
#include <QPainterPath>

LivePageSwitch::LivePageSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("layoutSwitch"));
    setAccessibleName(QStringLiteral("Detailed"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The widget is fixed at sizeHint's 44 x 24, and the thumb geometry in paintEvent is worked
    // out from that size.
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
}

void LivePageSwitch::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(path, isChecked() ? WidgetStyle::primary() : QColor(0xC9, 0xCD, 0xDC));
    const qreal diameter = height() - 4;
    // With a height of 24 the thumb is 20 across: checked puts it at x = 44 - 20 - 2 = 22,
    // unchecked at 2, so it keeps a 2-pixel gap on either side.
    const qreal x = isChecked() ? width() - diameter - 2 : 2;
    painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 2, diameter, diameter));
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, QRectF(rect()), height() / 2.0);
}
