/*
 * Implements TapArea: setOnTap switches the cursor and focus policy with the action, the mouse and
 * key handlers run the action, and the focus handlers repaint so that paintEvent adds or drops the
 * focus mark.
 */
#include "widgets/TapArea.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TapArea::TapArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    AccessibleWidgets::install();
    setOnTap(std::move(onTap));
}

void TapArea::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        unsetCursor();
        setFocusPolicy(Qt::NoFocus);
    }
}

void TapArea::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted even with no action, so it goes no further up to the parent.
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Releasing outside the area, after dragging off it, runs nothing.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void TapArea::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Auto-repeat is left out, so holding a key down runs the action once.
    if (m_onTap && !event->isAutoRepeat()
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        m_onTap(); // may delete this (a row whose action rebuilds its list)
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapArea::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaint so the focus mark appears; focusOutEvent does the same so that it goes.
    update();
}

void TapArea::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TapArea::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (AppStyle::showsFocusMark(this)) {
        QPainter painter(this);
        AppStyle::paintFocusMark(painter, QRectF(rect()), 6);
    }
}
