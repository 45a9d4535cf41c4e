/*
 * Paints a side-menu icon entry: an inset rounded background when selected, the picture chosen by
 * pictureShown() centred at 38 × 38 in the fixed 100 × 80 area, then the focus mark; a click calls
 * the callback the entry was built with.
 */
#include "pages/SelectedPageButton.h"

#include "widgets/AppStyle.h"
#include "widgets/AssetImages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

SelectedPageButton::SelectedPageButton(std::function<void()> onTap, bool isSelected, const QString &picture,
                                       bool isEnabled, const QString &disabledPicture, const QString &label,
                                       QWidget *parent)
    : QAbstractButton(parent)
    , m_selected(isSelected)
    , m_picture(picture)
    , m_flagOn(isEnabled)
    , m_disabledPicture(disabledPicture)
{
    setFixedSize(100, 80);
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // The keyboard reaches it with Tab; a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    // A null callback connects nothing, so clicks do nothing; the lambda holds its own copy of
    // onTap for as long as the connection lasts.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
}

void SelectedPageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_selected) {
        QPainterPath background;
        // Inset 10 across and 6 down, so on 100 × 80 the background is 80 × 68 at radius 14; the
        // focus mark, inset only 8 and 4, is slightly larger and encloses it.
        background.addRoundedRect(QRectF(rect()).adjusted(10, 6, -10, -6), 14, 14);
        painter.fillPath(background, QColor::fromRgba(0xFFEEEEEE));
    }
    const QPixmap pixmap = AssetImages::pixmap(pictureShown());
    // Centring by integer division: (100 − 38) / 2 = 31 and (80 − 38) / 2 = 21, so the picture
    // spans 31 to 69 across and 21 to 59 down.
    const QRect target(QPoint((width() - 38) / 2, (height() - 38) / 2), QSize(38, 38));
    painter.drawPixmap(target, pixmap);
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, QRectF(rect()).adjusted(8, 4, -8, -4), 14);
}

void SelectedPageButton::keyPressEvent(QKeyEvent *event)
{
    if (!AppStyle::pressOnEnter(this, event))
        QAbstractButton::keyPressEvent(event);
}
