#include "widgets/TapArea.h"

#include <QMouseEvent>

TapArea::TapArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setOnTap(std::move(onTap));
}

void TapArea::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TapArea::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}
