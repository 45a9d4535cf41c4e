/*
 * Chooses a column count and width from the grid's width and the source's media type, and keeps
 * one layout built from them. getLayout builds a new layout whenever the width differs from the
 * last one. The items' placement is left to the layout.
 */
#include "widgets/giphy/FixedWidthVaryingHeightGridDelegate.h"

#include "model/giphy/GiphyCollection.h"

#include <algorithm>
#include <cmath>

namespace giphy {

FixedWidthVaryingHeightGridDelegate::FixedWidthVaryingHeightGridDelegate(const GiphyCollection *source,
                                                                         int minColumnCount)
    : m_source(source)
    , m_minColumnCount(minColumnCount)
{
}

double FixedWidthVaryingHeightGridDelegate::targetColumnWidth(GiphyType type)
{
    switch (type) {
    case GiphyType::gifs:
        return 150;
    case GiphyType::stickers:
        return 100;
    case GiphyType::emoji:
        return 75;
    }
    return 150;
}

int FixedWidthVaryingHeightGridDelegate::columnCountFor(double width, double target, int minColumnCount)
{
    // For example, a width of 316 and a target of 150 give floor(320 / 154) = 2 columns.
    // columnWidthFor then gives (316 - 4) / 2 = 156.
    const int count = int(std::floor((width + spacing) / (target + spacing)));
    return std::max(count, minColumnCount);
}

double FixedWidthVaryingHeightGridDelegate::columnWidthFor(double width, int columnCount)
{
    return (width - (columnCount - 1) * spacing) / columnCount;
}

FixedWidthVaryingHeightLayout &FixedWidthVaryingHeightGridDelegate::getLayout(double width)
{
    // The widths are compared exactly, so any change of width discards the old layout together
    // with every rect it has worked out.
    if (m_layout && m_width && *m_width == width)
        return *m_layout;
    // Without a source, the GIF target of 150 is used.
    const GiphyType type = m_source ? m_source->request().type() : GiphyType::gifs;
    const int columns = columnCountFor(width, targetColumnWidth(type), m_minColumnCount);
    m_layout = std::make_unique<FixedWidthVaryingHeightLayout>(columns, columnWidthFor(width, columns), spacing,
                                                               m_source);
    m_width = width;
    return *m_layout;
}

} // namespace giphy
