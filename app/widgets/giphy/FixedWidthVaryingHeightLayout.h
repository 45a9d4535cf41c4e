#pragma once

// The stacked-columns placement of the picker's cells: columns of one width,
// each item put at the bottom of the lowest column (ties to the first column
// checked, starting at the item's index modulo the column count), as tall as
// its picture at the column's width. Items whose data has not arrived get a
// square. Rectangles are computed in index order and kept.

#include <QRectF>

#include <vector>

namespace giphy {

class GiphyCollection;

class FixedWidthVaryingHeightLayout
{
public:
    // `source` may be null (every item a square); it must outlive the layout.
    FixedWidthVaryingHeightLayout(int columnCount, double columnWidth, double spacing, const GiphyCollection *source);

    int columnCount() const { return m_columnCount; }
    double columnWidth() const { return m_columnWidth; }
    double spacing() const { return m_spacing; }
    const std::vector<QRectF> &rects() const { return m_rects; }
    const std::vector<double> &columnHeights() const { return m_columnHeights; }

    // The rectangle of child i: the stored one, or computed now (children are
    // asked for in increasing order, so rectangle i is the i-th computed).
    QRectF getGeometryForChildIndex(int index);
    // The lowest index whose rectangle's bottom reaches the offset (0 when none does).
    int getMinChildIndexForScrollOffset(double scrollOffset) const;
    // The lowest index whose rectangle's top is at or below the offset; when
    // none is, the number of items the source has loaded.
    int getMaxChildIndexForScrollOffset(double scrollOffset) const;
    // How tall the content of n children is (estimated past what is computed).
    double computeMaxScrollOffset(int childCount) const;

private:
    QRectF calculateGeometry(int index);

    int m_columnCount;
    double m_columnWidth;
    double m_spacing;
    const GiphyCollection *m_source;
    std::vector<double> m_columnHeights;
    std::vector<QRectF> m_rects;
};

} // namespace giphy
