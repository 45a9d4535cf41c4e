/*
 * Paints the panel: a shadow strip along the left edge, white beyond it, and any set picture on
 * top.
 */
#include "pages/readingdesktop/live/DrawerPanel.h"

#include <QLinearGradient>
#include <QPainter>

void DrawerPanel::setPicture(const QPixmap &picture, const QPoint &at)
{
    m_picture = picture;
    m_pictureAt = at;
    update();
}

void DrawerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The fill runs from transparent at x 0 to faint black at ShadowWidth, darkening towards the
    // content.
    QLinearGradient shadow(0, 0, ShadowWidth, 0);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(0, 0, 0, 38));
    painter.fillRect(QRect(0, 0, ShadowWidth, height()), shadow);
    painter.fillRect(QRect(ShadowWidth, 0, width() - ShadowWidth, height()), Qt::white);
    if (!m_picture.isNull())
        painter.drawPixmap(m_pictureAt, m_picture);
}
