#pragma once

// Makes the stacked-columns layout for a grid width: columns about as wide
// as the media type wants (150 for GIFs, 100 for stickers, 75 for emoji),
// at least two, 4 apart. The layout is kept while the width stays the same.

#include "widgets/giphy/FixedWidthVaryingHeightLayout.h"

#include <memory>
#include <optional>

namespace giphy {

class GiphyCollection;
enum class GiphyType;

class FixedWidthVaryingHeightGridDelegate
{
public:
    static constexpr double spacing = 4;

    FixedWidthVaryingHeightGridDelegate(const GiphyCollection *source, int minColumnCount = 2);

    static double targetColumnWidth(GiphyType type);
    // Column count and width for a width: c = floor((W + 4) / (target + 4)),
    // at least the minimum; w = (W - (c - 1) * 4) / c.
    static int columnCountFor(double width, double target, int minColumnCount = 2);
    static double columnWidthFor(double width, int columnCount);

    // The layout for the grid's available width (the same one as last time
    // when the width is the same).
    FixedWidthVaryingHeightLayout &getLayout(double width);

private:
    const GiphyCollection *m_source;
    int m_minColumnCount;
    std::unique_ptr<FixedWidthVaryingHeightLayout> m_layout;
    std::optional<double> m_width;
};

} // namespace giphy
