#include "widgets/IconButton.h"

#include <QMouseEvent>
#include <QPainter>

IconButton::IconButton(const QString &resource, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size);
    setResource(resource);
}

IconButton::IconButton(const QPixmap &pixmap, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_pixmap(pixmap)
    , m_size(size)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size);
}

void IconButton::setResource(const QString &resource)
{
    m_resource = resource;
    m_pixmap = QPixmap(resource);
    update();
}

void IconButton::setPixmap(const QPixmap &pixmap)
{
    m_resource.clear();
    m_pixmap = pixmap;
    update();
}

void IconButton::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown = m_pixmap.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}

void IconButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void IconButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && event->button() == Qt::LeftButton && inside)
        emit clicked();
    m_pressed = false;
    event->accept();
}
