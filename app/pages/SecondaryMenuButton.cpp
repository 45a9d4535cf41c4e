/*
 * Paints a secondary menu entry by hand: a rounded background when selected, then the text
 * left-aligned in a padded area, in a font made smaller one pixel at a time until the text fits or
 * the size is down to 11, then the focus mark when it is shown. Keys go through the shared Enter
 * handling before the button's default handling.
 */
#include "pages/SecondaryMenuButton.h"
#include "widgets/AccessibleWidgets.h"

#include "pages/SetIndex.h"
#include "widgets/AppStyle.h"
#include "widgets/WidgetStyle.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

SecondaryMenuButton::SecondaryMenuButton(const QString &text, const QColor &textColor, bool selected,
                                         QWidget *parent)
    : QAbstractButton(parent)
    , m_textColor(textColor)
    , m_selected(selected)
{
    SetIndex::livePage().initListenerUpdateChat(this);
    // The entry of the page shown is read as chosen.
    AccessibleWidgets::setRole(this, QAccessible::PushButton);
    AccessibleWidgets::setCurrent(this, selected);
    setText(text);
    setAccessibleName(text);
    setFont(WidgetStyle::inter(17, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    // The keyboard reaches it with Tab; a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

namespace {

constexpr int kTextLeft = 16;
constexpr int kTextRight = 8;
constexpr int kSmallestPixelSize = 11;

} // namespace

QSize SecondaryMenuButton::sizeHint() const
{
    // The width is the text at the full font plus the 16 and 8 pixels of padding, so a layout that
    // grants the hint never needs the smaller type; the height matches the 50-pixel minimum.
    return QSize(fontMetrics().horizontalAdvance(text()) + kTextLeft + kTextRight, 50);
}

QRect SecondaryMenuButton::textArea() const
{
    // Full height, so the AlignVCenter in paintEvent centres the text vertically.
    return rect().adjusted(kTextLeft, 0, -kTextRight, 0);
}

QFont SecondaryMenuButton::fittedFont() const
{
    QFont fitted = font();
    const int available = textArea().width();
    // Each pass measures with floating-point metrics and takes one pixel off; the loop stops at
    // the first size that fits or once the size is down to 11, even if the text is still too wide.
    while (QFontMetricsF(fitted).horizontalAdvance(text()) > available && fitted.pixelSize() > kSmallestPixelSize)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

void SecondaryMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QPainterPath background;
        // Inset 2 pixels top and bottom so that neighbouring entries keep a gap; the radius of 10
        // matches the focus mark's.
        background.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
        painter.fillPath(background, QColor::fromRgba(0xFFFCFDFF));
    }
    painter.setFont(fittedFont());
    painter.setPen(m_textColor);
    painter.drawText(textArea(), Qt::AlignVCenter | Qt::AlignLeft, text());
    // Drawn last, so the mark lies over the background and the text.
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, QRectF(rect()).adjusted(0, 1, 0, -1), 10);
}

void SecondaryMenuButton::keyPressEvent(QKeyEvent *event)
{
    // When pressOnEnter does not take the key, it falls through to QAbstractButton's own key
    // handling.
    if (!AppStyle::pressOnEnter(this, event))
        QAbstractButton::keyPressEvent(event);
}
