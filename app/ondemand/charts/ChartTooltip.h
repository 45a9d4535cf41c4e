#pragma once

// The tooltip of a chart point: a dark rounded box with a header, a divider
// and a text, faded in and hidden again after a while.

#include "widgets/ChartSpec.h"

#include <QFont>
#include <QGraphicsObject>
#include <QTimer>

class QPropertyAnimation;

class ChartTooltip : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit ChartTooltip(QGraphicsItem *parent = nullptr);

    // Shows the texts with the box's pointer at `anchor` (item
    // coordinates of the parent), kept inside `bounds`.
    void showAt(const ChartTooltipText &text, const ChartTooltipStyle &style, QPointF anchor, const QRectF &bounds);
    void dismiss();
    bool isShown() const { return isVisible(); }
    ChartTooltipText text() const { return m_text; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QSizeF boxSize() const;
    QFont headerFont() const;
    QFont textFont() const;

    ChartTooltipText m_text;
    ChartTooltipStyle m_style;
    QTimer m_hideTimer;
    QPropertyAnimation *m_fade = nullptr;
};
