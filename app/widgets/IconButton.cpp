/*
 * A QWidget painted as a clickable picture. The constructors fix its size, install the
 * accessibility support and allow Tab focus. setResource and setPixmap swap the image and repaint.
 * A mouse press records whether it was the left button; the release emits clicked only when that
 * button is let go inside the widget. Return, Enter and Space emit at once. While the button is
 * busy, the picture is drawn faded and every click path is ignored.
 */
#include "widgets/IconButton.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"
#include "widgets/AssetImages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

IconButton::IconButton(const QString &resource, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    AccessibleWidgets::install();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(size);
    setResource(resource);
}

IconButton::IconButton(const QPixmap &pixmap, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_pixmap(pixmap)
    , m_size(size)
{
    AccessibleWidgets::install();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(size);
}

void IconButton::setResource(const QString &resource)
{
    m_resource = resource;
    m_pixmap = AssetImages::pixmap(resource);
    update();
}

void IconButton::setPixmap(const QPixmap &pixmap)
{
    m_resource.clear();
    m_pixmap = pixmap;
    update();
}

void IconButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // A press begun before the busy state changed cannot finish as a click afterwards.
    m_pressed = false;
    setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
    update();
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_pixmap.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_busy)
            painter.setOpacity(0.4);
        // The image keeps its aspect ratio and is centred: a 48 by 32 image in a 24 by 24 button
        // is drawn at 24 by 16, with 4 pixels above and below it.
        const QSizeF shown = m_pixmap.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
        painter.setOpacity(1);
    }
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, rect(), 6);
}

void IconButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Auto-repeat is ignored, so holding a key down emits only one click.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()) {
        event->accept();
        if (!m_busy)
            emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IconButton::mousePressEvent(QMouseEvent *event)
{
    // A press with any other button clears the flag, so its release cannot click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void IconButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && event->button() == Qt::LeftButton && inside && !m_busy)
        emit clicked();
    m_pressed = false;
    event->accept();
}
