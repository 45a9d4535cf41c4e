/*
 * Draws a badge bubble on a child widget and slides it in from above when it is shown. Badge sizes
 * itself to the child plus the overhang, puts the child at the bottom-left of that area and a
 * BadgeBubble widget near the top-right. placeBubble() turns badgeRect() into the bubble's
 * geometry and, while the QVariantAnimation runs, lifts it by the part of a diameter not yet
 * travelled. Text changes, showing and resizing all go through placeBubble(), and the bubble reads
 * its text and colour back from its Badge when it paints.
 */
#include "widgets/Badge.h"

#include "widgets/WidgetStyle.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Height of the bubble and its narrowest width, so a one-character text gives a circle.
constexpr int kDiameter = 18;
// Room on each side of the text: a text 20 px wide gives max(18, 20 + 10) = 30 px, a pill.
constexpr int kBadgePadding = 5;

QFont badgeFont()
{
    return WidgetStyle::inter(11, QFont::DemiBold);
}

// The red bubble with its text; it takes no clicks (they go to the child).
class BadgeBubble : public QWidget
{
public:
    explicit BadgeBubble(Badge *badge)
        : QWidget(badge)
        , m_badge(badge)
    {
        // Clicks on the badge fall through to the child underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_badge->badgeColor());
        // Half the height rounds both ends fully; when the width equals the 18 px height the shape
        // is a circle.
        const qreal radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(Qt::white);
        painter.setFont(badgeFont());
        painter.drawText(rect(), Qt::AlignCenter, m_badge->text());
    }

private:
    Badge *m_badge;
};

} // namespace

Badge::Badge(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_bubble(new BadgeBubble(this))
    , m_slide(new QVariantAnimation(this))
{
    m_child->setParent(this);
    m_bubble->hide();
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutElastic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, &Badge::placeBubble);
    // The child keeps its preferred size, and the fixed size adds the overhang to the right and
    // above, where the child is moved down by that much.
    const QSize childSize = m_child->sizeHint().expandedTo(m_child->minimumSize());
    setFixedSize(childSize + QSize(overhang, overhang));
    m_child->setGeometry(QRect(QPoint(0, overhang), childSize));
}

void Badge::setText(const QString &text)
{
    m_text = text;
    placeBubble();
    m_bubble->update();
    m_bubble->setAccessibleName(text); // the bubble paints it
}

void Badge::setShowBadge(bool show)
{
    // Setting the same state again leaves a running slide alone instead of restarting it.
    if (show == m_show)
        return;
    m_show = show;
    m_bubble->setVisible(show);
    if (show) {
        m_bubble->raise();
        // Stopping first makes a second showing start over from 0 rather than continue.
        m_slide->stop();
        m_slide->start();
    } else {
        m_slide->stop();
    }
    placeBubble();
}

bool Badge::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void Badge::setBadgeColor(const QColor &color)
{
    m_color = color;
    m_bubble->update();
}

QRect Badge::badgeRect() const
{
    const int textWidth = QFontMetrics(badgeFont()).horizontalAdvance(m_text);
    const int width = std::max(kDiameter, textWidth + 2 * kBadgePadding);
    // With a 24 x 24 child at (0, 8), right() is 23, so an 18 px bubble gets x = 23 + 1 + 8 - 18 =
    // 14 and ends at 31, the widget's last column.
    const QRect childRect = m_child->geometry();
    // The bubble's right edge reaches `overhang` past the child's right edge,
    // its top the top of this widget.
    return QRect(childRect.right() + 1 + overhang - width, 0, width, kDiameter);
}

void Badge::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBubble();
}

void Badge::placeBubble()
{
    QRect target = badgeRect();
    if (isSliding()) {
        // From a bubble's height above its place, overshooting on the way.
        const qreal progress = m_slide->currentValue().toReal();
        // Progress 0 lifts it by -18 px, fully above the widget; 0.5 gives -9. The elastic curve
        // goes past 1, so the bubble dips below its place before settling.
        target.translate(0, qRound((progress - 1.0) * kDiameter));
    }
    m_bubble->setGeometry(target);
}
