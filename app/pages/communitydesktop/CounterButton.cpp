#include "pages/communitydesktop/CounterButton.h"

#include "widgets/AssetImages.h"
#include "widgets/WidgetStyle.h"

#include <QPainter>

namespace {
constexpr int gap = 5;
}

CounterButton::CounterButton(bool clickable, QWidget *parent)
    : QAbstractButton(parent)
    , m_clickable(clickable)
{
    setFont(WidgetStyle::inter(13));
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    return {iconSize + gap + textWidth + 2, std::max(iconSize, fontMetrics().height()) + 6};
}

bool CounterButton::hitButton(const QPoint &pos) const
{
    if (!m_clickable)
        return false;
    if (m_iconOnly)
        return pos.x() < iconSize + gap / 2;
    return rect().contains(pos);
}

void CounterButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Greyed while its mark is on its way.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRect iconRect(0, (height() - iconSize) / 2, iconSize, iconSize);
    if (!m_icon.isNull())
        painter.drawPixmap(iconRect, m_icon);
    painter.setPen(isDown() ? WidgetStyle::primary() : WidgetStyle::bodyText());
    painter.setFont(font());
    painter.drawText(rect().adjusted(iconSize + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
