/*
 * Lays items out in stacked columns of one width. Each item goes into the shortest column and is
 * scaled from its small rendition to the column's width. Rects are worked out strictly in index
 * order, because each one depends on the column heights that the earlier ones left. The
 * constructor places every item already loaded, and getGeometryForChildIndex places more on
 * demand. The scroll queries search only the rects worked out so far.
 */
#include "widgets/giphy/FixedWidthVaryingHeightLayout.h"

#include "model/giphy/GiphyCollection.h"

#include <algorithm>
#include <cmath>

namespace giphy {

FixedWidthVaryingHeightLayout::FixedWidthVaryingHeightLayout(int columnCount, double columnWidth, double spacing,
                                                             const GiphyCollection *source)
    : m_columnCount(std::max(1, columnCount))
    , m_columnWidth(columnWidth)
    , m_spacing(spacing)
    , m_source(source)
    , m_columnHeights(std::size_t(m_columnCount), 0.0)
{
    const int loaded = source ? source->loadedCount() : 0;
    m_rects.reserve(std::size_t(loaded));
    for (int i = 0; i < loaded; ++i)
        calculateGeometry(i);
}

QRectF FixedWidthVaryingHeightLayout::calculateGeometry(int index)
{
    // The search starts at index % count and moves on only for a strictly lower column. For
    // example, with heights {100, 50, 50} and index 3, it starts at column 0, takes column 1, and
    // keeps column 1 over the equal column 2.
    int column = index % m_columnCount;
    double columnHeight = m_columnHeights[std::size_t(column)];
    for (int step = 1; step < m_columnCount; ++step) {
        const int candidate = (index + step) % m_columnCount;
        if (m_columnHeights[std::size_t(candidate)] < columnHeight) {
            column = candidate;
            columnHeight = m_columnHeights[std::size_t(candidate)];
        }
    }
    double itemWidth = m_columnWidth;
    // An item without a rendition is laid out as a square.
    double itemHeight = m_columnWidth;
    if (const GiphyObject *item = m_source ? m_source->itemAt(index) : nullptr) {
        if (const auto rendition = item->smallRendition()) {
            itemWidth = rendition->width;
            itemHeight = rendition->height;
        }
    }
    // For example, a rendition of 200 x 100 in a 156-wide column gives a height of 78. A zero
    // width gives a height of 0.
    double height = itemWidth > 0 ? m_columnWidth / itemWidth * itemHeight : 0;
    if (!std::isfinite(height) || height < 0)
        height = 0;
    const QRectF rect(column * (m_columnWidth + m_spacing), columnHeight, std::max(0.0, m_columnWidth), height);
    m_rects.push_back(rect);
    // The next item in this column starts one spacing below this one.
    m_columnHeights[std::size_t(column)] = rect.top() + rect.height() + m_spacing;
    return rect;
}

QRectF FixedWidthVaryingHeightLayout::getGeometryForChildIndex(int index)
{
    if (index < 0)
        return {};
    // Every missing rect up to the index is filled in, in order.
    while (int(m_rects.size()) <= index)
        calculateGeometry(int(m_rects.size()));
    return m_rects[std::size_t(index)];
}

int FixedWidthVaryingHeightLayout::getMinChildIndexForScrollOffset(double scrollOffset) const
{
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        // The first rect whose bottom reaches the offset is returned; 0 is returned when none
        // does.
        if (m_rects[i].top() + m_rects[i].height() >= scrollOffset)
            return int(i);
    }
    return 0;
}

int FixedWidthVaryingHeightLayout::getMaxChildIndexForScrollOffset(double scrollOffset) const
{
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        if (m_rects[i].top() >= scrollOffset)
            return int(i);
    }
    // When no rect starts at or below the offset, the result is the loaded count.
    return m_source ? m_source->loadedCount() : 0;
}

double FixedWidthVaryingHeightLayout::computeMaxScrollOffset(int childCount) const
{
    if (childCount <= 0)
        return 0;
    if (std::size_t(childCount) <= m_rects.size()) {
        const QRectF &last = m_rects[std::size_t(childCount - 1)];
        return last.top() + last.height();
    }
    // Beyond the rects worked out, the height is estimated as whole rows times two column widths.
    // For example, 10 children in 3 columns of 156 give 3 * 156 * 2 = 936.
    return double(childCount / m_columnCount) * m_columnWidth * 2;
}

} // namespace giphy
