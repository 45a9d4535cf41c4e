/*
 * Paints the country part of the phone field: a tint for press, hover or focus, then the flag, the
 * dial prefix and a chevron held at the right edge. setCountry refreshes the tooltip, which
 * doubles as the accessible name, and tells an active screen reader when a description already
 * shown changes. The size hint is fixed to the widest prefix, hover comes from enter and leave
 * events, and Return or Enter clicks the button.
 */
#include "widgets/CountryButton.h"

#include "widgets/CountryFlag.h"
#include "widgets/FocusRing.h"
#include "widgets/WidgetStyle.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLeftPadding = 10;
constexpr int kRightPadding = 6;
constexpr QSize kFlagSize(22, 16);
constexpr int kCountryGap = 6;
constexpr int kChevronWidth = 8;
} // namespace

CountryButton::CountryButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(WidgetStyle::fieldFont());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The keyboard's ring round the button (its tint shows any focus).
    FocusRing::setFrame(this, this, FocusRing::defaultRadius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAttribute(Qt::WA_Hover);
}

void CountryButton::setCountry(const Country &country)
{
    m_country = country;
    const QString described = QStringLiteral("%1 (%2)").arg(country.name, country.dialText());
    // False on the first call, while the tooltip is still empty, so only a later country with a
    // different text raises the event.
    const bool changed = !toolTip().isEmpty() && toolTip() != described;
    setToolTip(described);
    setAccessibleName(toolTip());
    // The tool tip is the button's description too: a screen reader that
    // keeps it is told of the new one.
    if (changed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    updateGeometry();
    update();
}

QSize CountryButton::sizeHint() const
{
    // Wide enough for the longest prefix (calling codes have at most three digits),
    // so the number field does not move when the country changes.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("+888"));
    // The fixed parts add up to 58 px (10 + 22 + 6 + 6 + 8 + 6); if "+888" is 40 px wide, the hint
    // is 98 px.
    const int width = kLeftPadding + kFlagSize.width() + kCountryGap + textWidth + kCountryGap + kChevronWidth + kRightPadding;
    return {width, QFontMetrics(font()).height() + 20};
}

void CountryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(3, 3, -1, -3);
    if (isDown() || m_hovered || hasFocus()) {
        QColor tint = WidgetStyle::primary();
        // A pressed button shows a stronger tint than hover or focus.
        tint.setAlpha(isDown() ? 34 : 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(area, 5, 5);
    }

    qreal x = kLeftPadding;
    const qreal middle = height() / 2.0;
    // Centred on the middle line: on a 40 px button the flag spans 12 to 28.
    CountryFlag::paint(painter, QRectF(x, middle - kFlagSize.height() / 2.0, kFlagSize.width(), kFlagSize.height()),
                       m_country.isoCode);
    x += kFlagSize.width() + kCountryGap;

    painter.setFont(font());
    painter.setPen(WidgetStyle::primary());
    const QString dial = m_country.dialText();
    const int textWidth = QFontMetrics(font()).horizontalAdvance(dial);
    // The text box is as tall as the button, so AlignVCenter puts the prefix on the same middle
    // line as the flag.
    painter.drawText(QRectF(x, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, dial);

    // A small downward chevron at the right end, wherever the prefix ends.
    x = width() - kRightPadding - kChevronWidth;
    QPainterPath chevron;
    // A V 8 px wide and 4 px deep, centred on the middle line.
    chevron.moveTo(x, middle - 2);
    chevron.lineTo(x + kChevronWidth / 2.0, middle + 2);
    chevron.lineTo(x + kChevronWidth, middle - 2);
    painter.setPen(QPen(WidgetStyle::primary(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

void CountryButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // Other keys, Space among them, get the base class's handling.
    QAbstractButton::keyPressEvent(event);
}

void CountryButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CountryButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
