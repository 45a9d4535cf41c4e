#pragma once

// The outline of the popup menus: a rounded rectangle (corner radius 10) with
// a small triangular notch on its top edge near the right corner, pointing up
// at whatever opened the menu.

#include <QMarginsF>
#include <QPainterPath>
#include <QRectF>

class QPainter;

class TooltipShape
{
public:
    TooltipShape() = default;

    // The insets the outline takes: none.
    QMarginsF dimensions() const { return {}; }

    // The outline for a rectangle of width w and height h in the rectangle's
    // own coordinates (origin at its top-left corner; its position is not
    // used). The notch is 20 wide at its base, its tip 10 above the top edge
    // and 20 from the right edge. The path is left open at (0, h - 10);
    // filling closes it. A scaled shape gives the plain rectangle instead.
    QPainterPath getOuterPath(const QRectF &rect) const;
    QPainterPath getInnerPath(const QRectF &rect) const { return getOuterPath(rect); }

    // Draws no line.
    void paint(QPainter *painter, const QRectF &rect) const;

    // A plain rectangle without the notch (its side and zero radius scaled).
    TooltipShape scale(qreal factor) const;
    bool isPlainRectangle() const { return m_plain; }

private:
    bool m_plain = false;
};
