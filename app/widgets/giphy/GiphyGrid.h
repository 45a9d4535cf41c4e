#pragma once

// The picker's result grid: one cell per item of the result source, placed
// by the stacked-columns layout (FixedWidthVaryingHeightGridDelegate). Only
// the cells in or near the visible part (setVisibleArea) are built; the
// cell after the last loaded item shows a progress indicator and asks the
// source for the next page, so the grid grows as it is scrolled. Cells have
// the top-left and bottom-right corners rounded.
//
// The grid is as tall as its content (heightForWidth), to sit in a scroll
// area that tells it which part is seen.

#include "model/giphy/GiphyCollection.h"
#include "widgets/giphy/FixedWidthVaryingHeightGridDelegate.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace giphy {

class GiphyGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 8;
    static constexpr int cacheExtent = 300;

    GiphyGrid(std::shared_ptr<GiphyCollection> source, std::function<void(const GiphyObject &)> onSelected,
              int minColumnCount = 2, QWidget *parent = nullptr);
    ~GiphyGrid() override;

    GiphyCollection *source() const { return m_source.get(); }
    // The part of the grid that is seen, in the grid's coordinates.
    void setVisibleArea(const QRect &area);
    // Cells that stand built now (index -> widget).
    const std::map<int, QPointer<QWidget>> &cells() const { return m_cells; }
    // The number of cells the grid has now: the loaded items, and one more
    // while the source has more.
    int childCount() const;
    // The layout for the grid's current width.
    FixedWidthVaryingHeightLayout &currentLayout();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onItemsLoaded();
    void relayout();
    QWidget *makeCell(int index, const QRect &rect);

    std::shared_ptr<GiphyCollection> m_source;
    std::function<void(const GiphyObject &)> m_onSelected;
    int m_minColumnCount;
    // Made anew when items arrive, so that their cells get their own heights.
    mutable std::unique_ptr<FixedWidthVaryingHeightGridDelegate> m_delegate;
    std::map<int, QPointer<QWidget>> m_cells;
    QRect m_visible;
};

} // namespace giphy
