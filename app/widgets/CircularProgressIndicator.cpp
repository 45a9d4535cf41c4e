/*
 * Draws an indeterminate spinner whose arc length and angle are worked out on each paint from the
 * time since construction, so frames dropped by a slow event loop only skip ahead. A 16 ms basic
 * timer, started in showEvent and stopped in hideEvent, asks for those repaints.
 */
#include "widgets/CircularProgressIndicator.h"

#include "widgets/WidgetStyle.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

CircularProgressIndicator::CircularProgressIndicator(QWidget *parent)
    : CircularProgressIndicator(WidgetStyle::primary(), 4, parent)
{
}

CircularProgressIndicator::CircularProgressIndicator(const QColor &color, qreal strokeWidth, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_strokeWidth(strokeWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_clock.start();
}

void CircularProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CircularProgressIndicator::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    update();
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    // One cycle of 1333 ms: the head runs ahead during the first half, the
    // tail catches up during the second, while the whole arc keeps turning.
    constexpr qreal period = 1333.0;
    const qreal elapsed = qreal(m_clock.elapsed()) + 400.0; // start with a visible arc
    const qreal cycle = std::fmod(elapsed, period) / period;
    const int round = int(elapsed / period);
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    // At the first frame elapsed is 400, so cycle is 0.3. Head is InOutCubic(0.6), about 0.744,
    // tail is 0, and the sweep comes to about 203 degrees.
    const qreal head = curve.valueForProgress(qMin(1.0, cycle * 2.0));
    const qreal tail = curve.valueForProgress(qMax(0.0, cycle * 2.0 - 1.0));
    constexpr qreal minSweep = 10.0;
    constexpr qreal maxSweep = 270.0;
    const qreal sweep = minSweep + (maxSweep - minSweep) * (head - tail);
    // Each finished round adds the 260 degrees the tail has just travelled, so the start angle
    // does not jump when tail drops from 1 back to 0. On top of that the arc turns 0.24 degrees
    // per ms.
    const qreal rotation = std::fmod(elapsed * 0.24 + round * (maxSweep - minSweep) + tail * (maxSweep - minSweep), 360.0);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(pen);
    // Subtracting the stroke keeps the pen inside the widget: a 36 x 36 widget with stroke 4 gives
    // a 32 px box at (2, 2).
    const qreal side = qMin(width(), height()) - m_strokeWidth;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Qt counts angles counter-clockwise in 1/16 degree; draw clockwise.
    painter.drawArc(box, int((90.0 - rotation) * 16), int(-sweep * 16));
}

void CircularProgressIndicator::showEvent(QShowEvent *)
{
    m_timer.start(16, this);
}

void CircularProgressIndicator::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

void CircularProgressIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId())
        update();
    else
        QWidget::timerEvent(event);
}
