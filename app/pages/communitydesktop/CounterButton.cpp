/*
 * Paints a counter as one flat button: an icon at the left, centred vertically, then its text,
 * with a pad round both for the focus ring. Only a clickable counter takes Tab focus, shows a hand
 * pointer and accepts clicks, and setIconOnlyClicks can narrow its clicks to the icon. It is drawn
 * dimmed while disabled or busy, and its text turns the primary colour while pressed.
 */
#include "pages/communitydesktop/CounterButton.h"

#include "widgets/AssetImages.h"
#include "widgets/BusyPresses.h"
#include "widgets/FocusRing.h"
#include "widgets/WidgetStyle.h"

#include <QPainter>

namespace {
constexpr int gap = 5;
// Room round the icon and the text for the keyboard's focus ring.
constexpr int pad = 5;
}

CounterButton::CounterButton(bool clickable, QWidget *parent)
    : QAbstractButton(parent)
    , m_clickable(clickable)
{
    setFont(WidgetStyle::inter(13));
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    if (clickable)
        FocusRing::setFrame(this, this, FocusRing::defaultRadius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Any toggle repaints the button.
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

void CounterButton::setIconPath(const QString &path)
{
    if (path == m_iconPath)
        return;
    m_iconPath = path;
    m_icon = AssetImages::pixmap(path);
    update();
}

QSize CounterButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Width example: text 40 px wide gives 5 + 20 + 5 + 40 + 2 + 5 = 77; the height is the taller
    // of the icon and a line of text, plus 6.
    return {pad + iconSize + gap + textWidth + 2 + pad, std::max(iconSize, fontMetrics().height()) + 6};
}

bool CounterButton::hitButton(const QPoint &pos) const
{
    // A counter without an action never registers a press.
    if (!m_clickable)
        return false;
    // Clicks stop half a gap past the icon: x must be below 5 + 20 + 2 = 27.
    if (m_iconOnly)
        return pos.x() < pad + iconSize + gap / 2;
    return rect().contains(pos);
}

void CounterButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Greyed while its mark is on its way.
    if (!isEnabled() || BusyPresses::isBusy(this))
        painter.setOpacity(0.45);
    const QRect iconRect(pad, (height() - iconSize) / 2, iconSize, iconSize);
    if (!m_icon.isNull())
        painter.drawPixmap(iconRect, m_icon);
    painter.setPen(isDown() ? WidgetStyle::primary() : WidgetStyle::bodyText());
    painter.setFont(font());
    painter.drawText(rect().adjusted(pad + iconSize + gap, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
