/*
 * Draws the drawer's white rounded card over a soft shadow and gives it a vertical layout for its
 * content. clear() empties that layout, deleting the child widgets and walking into nested layouts
 * so that their widgets go too.
 */
#include "pages/readingdesktop/live/WeatherDrawerCard.h"

#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal kDrawerCardRadius = 10;

void clearLayout(QLayout *layout)
{
    // takeAt(0) until it returns null removes the items from front to back, and each item is
    // deleted once its widget or child layout is dealt with.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        else if (QLayout *child = item->layout())
            clearLayout(child);
        delete item;
    }
}
} // namespace

WeatherDrawerCard::WeatherDrawerCard(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The margins include the shadow's width, so the content stays inside the white shape that
    // paintEvent fills.
    m_layout->setContentsMargins(shadow + 14, shadow + 12, shadow + 14, shadow + 12);
    m_layout->setSpacing(4);
}

void WeatherDrawerCard::clear()
{
    clearLayout(m_layout);
}

void WeatherDrawerCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is inset by shadow on each side except the top, where it is 2 less, to leave room
    // above for rings that are shifted 2 pixels down.
    const QRectF card = QRectF(rect()).adjusted(shadow, shadow - 2, -shadow, -shadow);
    // There are six rings, widest first, each filled at alpha 4; where they overlap near the card
    // the shadow builds up to alpha 24 before the white covers the middle.
    for (int i = shadow; i > 0; --i) {
        QPainterPath path;
        path.addRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), kDrawerCardRadius + i, kDrawerCardRadius + i);
        painter.fillPath(path, QColor(0, 0, 0, 4));
    }
    QPainterPath path;
    path.addRoundedRect(card, kDrawerCardRadius, kDrawerCardRadius);
    painter.fillPath(path, Qt::white);
}
