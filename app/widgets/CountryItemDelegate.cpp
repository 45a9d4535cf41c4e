/*
 * Paints one country row of the picker list from three item roles. The ISO code picks the flag,
 * the display text is the name, and the dial-text role fills the right-hand column. sizeHint gives
 * every row the same height.
 */
#include "widgets/CountryItemDelegate.h"

#include "widgets/CountryFlag.h"
#include "widgets/WidgetStyle.h"

#include <QFontMetrics>
#include <QPainter>

CountryItemDelegate::CountryItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize CountryItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is the body font's line height plus 18 of padding, so a font 17 high gives rows
    // 35 high.
    return {200, QFontMetrics(WidgetStyle::bodyFont()).height() + 18};
}

void CountryItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The row is inset 4 at the sides and 1 above and below, so the rounded tints of neighbouring
    // rows do not touch.
    const QRectF row = QRectF(option.rect).adjusted(4, 1, -4, -1);
    const bool current = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (current || hovered) {
        QColor tint = WidgetStyle::primary();
        // A selected row gets alpha 30 and a hovered one 14. A selected row under the mouse keeps
        // the stronger 30.
        tint.setAlpha(current ? 30 : 14);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(row, 6, 6);
    }

    const QString iso = index.data(IsoCodeRole).toString();
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString dial = index.data(DialTextRole).toString();
    const QFont font = WidgetStyle::bodyFont();
    const QFontMetrics metrics(font);

    qreal x = row.left() + 10;
    CountryFlag::paint(*painter, QRectF(x, row.center().y() - 8, 22, 16), iso);
    x += 22 + 12;

    painter->setFont(font);
    const int dialWidth = metrics.horizontalAdvance(dial);
    // The prefix is laid out first, right-aligned 12 in from the row's edge, so that the name box
    // can be made to end 12 before it.
    const QRectF dialBox(row.right() - 12 - dialWidth, row.top(), dialWidth + 1, row.height());
    QColor secondary = WidgetStyle::primary();
    secondary.setAlpha(170);
    painter->setPen(secondary);
    painter->drawText(dialBox, Qt::AlignRight | Qt::AlignVCenter, dial);

    // The name gets whatever lies between the flag and the prefix, and is elided at the right to
    // fit that width.
    const QRectF nameBox(x, row.top(), dialBox.left() - 12 - x, row.height());
    painter->setPen(WidgetStyle::bodyText());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(name, Qt::ElideRight, int(nameBox.width())));
    painter->restore();
}
