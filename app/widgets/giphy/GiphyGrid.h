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
//
// The grid is one stop of Tab with a current cell (the first at first): the
// arrows move it (Left and Right from item to item, Up and Down within the
// column), Home and End to the first and the last loaded item, and the
// scroll area around the grid scrolls to show it; Return, Enter and Space
// choose its item, as a click does. The focus mark goes round that cell.
//
// Screen readers read it as a table of the columns as drawn (a cell named
// by its item's title) and hear the current cell as it moves.

#include "model/giphy/GiphyCollection.h"
#include "widgets/giphy/FixedWidthVaryingHeightGridDelegate.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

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
    // The keyboard's cell.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onItemsLoaded();
    void relayout();
    QWidget *makeCell(int index, const QRect &rect);
    // Marks the current cell while the keyboard's mark shows.
    void markCurrent();
    // The item above (up) or below the current one in its column.
    int inColumn(bool up);
    // The loaded items of each column, top to bottom.
    std::vector<std::vector<int>> itemColumns();
    // The item at a row and column of the table screen readers read (-1: none).
    int itemAtPlace(int row, int column);
    QString itemName(int index) const;

    std::shared_ptr<GiphyCollection> m_source;
    std::function<void(const GiphyObject &)> m_onSelected;
    int m_minColumnCount;
    // Made anew when items arrive, so that their cells get their own heights.
    mutable std::unique_ptr<FixedWidthVaryingHeightGridDelegate> m_delegate;
    std::map<int, QPointer<QWidget>> m_cells;
    QRect m_visible;
    int m_current = 0;
};

} // namespace giphy
