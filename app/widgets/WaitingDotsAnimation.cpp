#include "widgets/WaitingDotsAnimation.h"

#include "widgets/WidgetStyle.h"

#include <QPainter>

#include <cmath>

namespace {
// Each dot starts its rise this share of a wave after its left neighbour and
// spends this share of the wave off its rest line.
constexpr qreal stagger = 0.12;
constexpr qreal riseShare = 0.5;
} // namespace

WaitingDotsAnimation::WaitingDotsAnimation(QWidget *parent)
    : QWidget(parent)
    , m_color(WidgetStyle::primary())
{
    setObjectName(QStringLiteral("waitingDotsAnimation"));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
}

void WaitingDotsAnimation::setColor(const QColor &color)
{
    m_color = color;
    update();
}

qreal WaitingDotsAnimation::progress() const
{
    if (m_fixedProgress >= 0)
        return m_fixedProgress;
    return qreal(m_clock.elapsed() % periodMs) / periodMs;
}

void WaitingDotsAnimation::setProgress(qreal progress)
{
    m_fixedProgress = progress - std::floor(progress);
    m_timer.stop();
    update();
}

void WaitingDotsAnimation::resume()
{
    m_fixedProgress = -1;
    if (isVisible())
        m_timer.start();
}

qreal WaitingDotsAnimation::lift(int index, qreal progress)
{
    qreal local = progress - index * stagger;
    local -= std::floor(local);
    if (local >= riseShare)
        return 0;
    // Up and down again along half a cosine wave.
    return 0.5 * (1 - std::cos(2 * M_PI * local / riseShare));
}

void WaitingDotsAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Five dots of 10 with gaps of 5 fill the 70 wide square; they rest a
    // little below the middle and rise by up to a third of the square.
    const qreal scale = qMin(width(), height()) / qreal(side);
    const qreal diameter = 10 * scale;
    const qreal gap = 5 * scale;
    const qreal rowWidth = dotCount * diameter + (dotCount - 1) * gap;
    const qreal left = (width() - rowWidth) / 2;
    const qreal rest = height() / 2.0 + 8 * scale;
    const qreal maxLift = 24 * scale;
    const qreal t = progress();
    for (int i = 0; i < dotCount; ++i) {
        const qreal up = lift(i, t);
        QColor colour = m_color;
        colour.setAlphaF(m_color.alphaF() * (0.55 + 0.45 * up));
        painter.setBrush(colour);
        const qreal x = left + i * (diameter + gap);
        const qreal y = rest - up * maxLift - diameter / 2;
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
    }
}

void WaitingDotsAnimation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_fixedProgress < 0)
        m_timer.start();
}

void WaitingDotsAnimation::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

WaitingDotsAnimation *waitingDotsAnimation()
{
    return new WaitingDotsAnimation;
}
