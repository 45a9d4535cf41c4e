/*
 * Lays out the results of a GiphyCollection as a virtualised grid of cells. A
 * FixedWidthVaryingHeightGridDelegate supplies a FixedWidthVaryingHeightLayout for each width;
 * relayout asks that layout for rectangles and builds widgets only for indexes whose rectangles
 * meet the visible area widened by cacheExtent. m_cells maps each index to its widget and is
 * emptied whenever the rectangles may change (another width, new items). The keyboard's current
 * index, the focus mark and the screen-reader table all work from the same layout, with
 * itemColumns regrouping the items into the columns as drawn.
 */
#include "widgets/giphy/GiphyGrid.h"

#include <QResizeEvent>

#include "widgets/AccessibleWidgets.h"
#include "widgets/AppStyle.h"
#include "widgets/CircularProgressIndicator.h"
#include "widgets/WidgetStyle.h"
#include "widgets/giphy/GiphyImageView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace giphy {

GiphyGrid::GiphyGrid(std::shared_ptr<GiphyCollection> source, std::function<void(const GiphyObject &)> onSelected,
                     int minColumnCount, QWidget *parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_onSelected(std::move(onSelected))
    , m_minColumnCount(minColumnCount)
    , m_delegate(std::make_unique<FixedWidthVaryingHeightGridDelegate>(m_source.get(), minColumnCount))
{
    // Height-for-width lets the enclosing layout ask heightForWidth, so the grid grows to the full
    // height of its content and the scroll area scrolls it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_source.get(), &GiphyCollection::itemsLoaded, this, &GiphyGrid::onItemsLoaded);

    AccessibleWidgets::Grid grid;
    // The table has as many rows as the longest drawn column; shorter columns simply have no item
    // in their last rows.
    grid.rows = [this] {
        std::size_t rows = 0;
        for (const std::vector<int> &column : itemColumns())
            rows = std::max(rows, column.size());
        return int(rows);
    };
    // No columns while nothing is loaded, so an empty grid reads as an empty table instead of one
    // with columns and no rows.
    grid.columns = [this] { return m_source->loadedCount() > 0 ? currentLayout().columnCount() : 0; };
    grid.text = [this](int row, int column) { return itemName(itemAtPlace(row, column)); };
    grid.rect = [this](int row, int column) {
        const int index = itemAtPlace(row, column);
        // A place with no item (index -1) gets an empty rectangle.
        return index < 0 ? QRect() : currentLayout().getGeometryForChildIndex(index).toAlignedRect();
    };
    grid.focused = [this](int row, int column) { return hasFocus() && itemAtPlace(row, column) == m_current; };
    grid.press = [this](int row, int column) {
        // A place with no item gives a null item, so the press does nothing.
        if (const GiphyObject *item = m_source->itemAt(itemAtPlace(row, column)); item && m_onSelected)
            m_onSelected(*item);
    };
    AccessibleWidgets::attachGrid(this, std::move(grid));
}

GiphyGrid::~GiphyGrid() = default;

// The loaded items plus one cell for the next page, capped by what the source has: loaded 20 of 50
// gives 21 (the 21st is the spinner cell), loaded 50 of 50 gives 50.
int GiphyGrid::childCount() const
{
    const int loaded = m_source->loadedCount();
    return std::min(m_source->availableCount(), loaded + 1);
}

FixedWidthVaryingHeightLayout &GiphyGrid::currentLayout()
{
    return m_delegate->getLayout(width());
}

int GiphyGrid::heightForWidth(int width) const
{
    // Works in a const method because m_delegate is mutable; asking for the last child first
    // computes and stores every rectangle up to it, so the content height below uses computed
    // rectangles instead of estimates.
    FixedWidthVaryingHeightLayout &layout = m_delegate->getLayout(width);
    const int count = childCount();
    if (count > 0)
        layout.getGeometryForChildIndex(count - 1);
    return int(std::ceil(layout.computeMaxScrollOffset(count)));
}

QSize GiphyGrid::sizeHint() const
{
    // A grid not yet sized reports its height as if 200 px wide.
    const int w = std::max(width(), 200);
    return QSize(w, heightForWidth(w));
}

void GiphyGrid::setVisibleArea(const QRect &area)
{
    // Skipped when unchanged, since scrolling signals can repeat the same area.
    if (area == m_visible)
        return;
    m_visible = area;
    relayout();
}

void GiphyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Another width: other columns; the cells are placed anew. (The grid
    // only growing taller, as a page comes in, keeps them.)
    const bool otherWidth = event->size().width() != event->oldSize().width();
    if (otherWidth) {
        // The cells' rectangles belong to the old width, so every built cell is deleted and
        // relayout builds them again.
        for (auto &[index, cell] : m_cells)
            delete cell;
        m_cells.clear();
    }
    relayout();
    // Other columns: the items are in other places of the table a screen
    // reader reads.
    if (otherWidth && event->oldSize().width() > 0
        && m_delegate->getLayout(event->oldSize().width()).columnCount() != currentLayout().columnCount())
        AccessibleWidgets::gridChanged(this);
}

void GiphyGrid::onItemsLoaded()
{
    // New heights for the cells that were squares while their data was missing.
    m_delegate = std::make_unique<FixedWidthVaryingHeightGridDelegate>(m_source.get(), m_minColumnCount);
    for (auto &[index, cell] : m_cells)
        delete cell;
    m_cells.clear();
    // The content is taller now, so the parent layout must ask heightForWidth again.
    updateGeometry();
    relayout();
    AccessibleWidgets::gridChanged(this);
}

QWidget *GiphyGrid::makeCell(int index, const QRect &rect)
{
    const GiphyObject *item = m_source->itemAt(index);
    // A null item is the extra cell from childCount: it shows a spinner and asks the source to
    // load the page holding this index.
    if (!item) {
        // The item after the last loaded one: its page is fetched.
        auto *cell = new QWidget(this);
        auto *spinner = new CircularProgressIndicator(WidgetStyle::primary(), 3, cell);
        spinner->setFixedSize(28, 28);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(spinner, 0, Qt::AlignCenter);
        cell->setGeometry(rect);
        cell->show();
        m_source->load(index);
        return cell;
    }
    // The picture view is sized to the layout's rectangle and only moved, since its size was given
    // in the constructor.
    auto *view = new GiphyImageView(*item, rect.size(), true, this);
    view->setCornerRadii(cornerRadius, 0, cornerRadius, 0);
    view->move(rect.topLeft());
    view->setMarked(index == m_current && AppStyle::showsFocusMark(this));
    // The view is captured so the click reports the item this view was built for.
    connect(view, &GiphyImageView::tapped, this, [this, view] {
        if (m_onSelected)
            m_onSelected(view->item());
    });
    view->show();
    return view;
}

void GiphyGrid::markCurrent()
{
    const bool marks = AppStyle::showsFocusMark(this);
    for (auto &[index, cell] : m_cells) {
        // The cast skips the spinner cells, which are plain widgets and cannot be marked.
        if (auto *view = qobject_cast<GiphyImageView *>(cell.data()))
            view->setMarked(marks && index == m_current);
    }
}

void GiphyGrid::setCurrentIndex(int index)
{
    const int loaded = m_source->loadedCount();
    // Nothing to move to while no item is loaded or the grid has no width.
    if (loaded <= 0 || width() <= 0)
        return;
    // Clamped to the loaded items: Left at index 0 gives -1 and stays 0; End or Right past the
    // last item stays on loaded - 1.
    m_current = std::clamp(index, 0, loaded - 1);
    // The scroll area around the grid shows the cell (and so builds it).
    const QRect rect = currentLayout().getGeometryForChildIndex(m_current).toAlignedRect();
    // Walks up to the nearest scroll area that has a content widget, and maps the cell's centre
    // into that widget's coordinates.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget()) {
            const QPoint centre = mapTo(area->widget(), rect.center());
            // Half the cell's size plus 4 px as margins, so the whole cell and 4 px around it come
            // into view.
            area->ensureVisible(centre.x(), centre.y(), rect.width() / 2 + 4, rect.height() / 2 + 4);
            break;
        }
    }
    // Builds the cells now in view before markCurrent looks for the current one among them.
    relayout();
    markCurrent();
    // Finds the current item's row and column in the screen-reader table; the index is at most in
    // one column, so at most one report is made.
    const std::vector<std::vector<int>> columns = itemColumns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const auto found = std::find(columns[column].begin(), columns[column].end(), m_current);
        if (found != columns[column].end())
            AccessibleWidgets::gridCurrentChanged(this, int(found - columns[column].begin()), int(column));
    }
}

std::vector<std::vector<int>> GiphyGrid::itemColumns()
{
    FixedWidthVaryingHeightLayout &layout = currentLayout();
    // At least one column, so the clamp below always has a column to put items in.
    std::vector<std::vector<int>> columns(std::size_t(std::max(1, layout.columnCount())));
    const double step = layout.columnWidth() + layout.spacing();
    for (int index = 0; index < m_source->loadedCount(); ++index) {
        const double left = layout.getGeometryForChildIndex(index).left();
        // The column is the rounded left edge divided by one column's step: with width 100 and
        // spacing 8 the step is 108, and a left edge of 216 gives column 2.
        const int column = step > 0 ? int(std::lround(left / step)) : 0;
        columns[std::size_t(std::clamp(column, 0, int(columns.size()) - 1))].push_back(index);
    }
    return columns;
}

int GiphyGrid::itemAtPlace(int row, int column)
{
    const std::vector<std::vector<int>> columns = itemColumns();
    // Any row or column outside the table gives -1.
    if (row < 0 || column < 0 || std::size_t(column) >= columns.size() || std::size_t(row) >= columns[column].size())
        return -1;
    return columns[std::size_t(column)][std::size_t(row)];
}

QString GiphyGrid::itemName(int index) const
{
    const GiphyObject *item = index >= 0 ? m_source->itemAt(index) : nullptr;
    if (!item)
        return {};
    // A title of only whitespace counts as none and falls back to a numbered name, numbered from
    // 1.
    const QString title = item->title().simplified();
    if (!title.isEmpty())
        return title;
    switch (m_source->request().type()) {
    case GiphyType::stickers:
        return QStringLiteral("Sticker %1").arg(index + 1);
    case GiphyType::emoji:
        return QStringLiteral("Emoji %1").arg(index + 1);
    case GiphyType::gifs:
        break;
    }
    return QStringLiteral("GIF %1").arg(index + 1);
}

int GiphyGrid::inColumn(bool up)
{
    FixedWidthVaryingHeightLayout &layout = currentLayout();
    const QRectF here = layout.getGeometryForChildIndex(m_current);
    int best = -1;
    for (int i = 0; i < m_source->loadedCount(); ++i) {
        const QRectF rect = layout.getGeometryForChildIndex(i);
        // Only items whose left edge is within 1 px of the current one (the same column) and
        // strictly above (up) or below count.
        if (qAbs(rect.left() - here.left()) > 1 || (up ? rect.top() >= here.top() : rect.top() <= here.top()))
            continue;
        // Keeps the nearest of them: the lowest top above, or the highest top below.
        if (best < 0 || (up ? rect.top() > layout.getGeometryForChildIndex(best).top()
                            : rect.top() < layout.getGeometryForChildIndex(best).top()))
            best = i;
    }
    // With no item above or below, the current index stays.
    return best < 0 ? m_current : best;
}

void GiphyGrid::keyPressEvent(QKeyEvent *event)
{
    const int loaded = m_source->loadedCount();
    // Any modifier but the keypad one leaves the key to QWidget, so shortcuts and Shift+Tab still
    // work.
    if (loaded <= 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrentIndex(m_current + 1);
        break;
    case Qt::Key_Up:
        setCurrentIndex(inColumn(true));
        break;
    case Qt::Key_Down:
        setCurrentIndex(inColumn(false));
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(loaded - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key does not choose the item again and again.
        if (event->isAutoRepeat())
            break;
        // The min keeps the index within the loaded items should m_current be past them.
        if (const GiphyObject *item = m_source->itemAt(std::min(m_current, loaded - 1)); item && m_onSelected)
            m_onSelected(*item);
        break;
    default:
        // Returns before accept, so unhandled keys reach the base class.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GiphyGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // After the scroll area has shown the grid that Tab reached: then the
    // current cell.
    QMetaObject::invokeMethod(
        this, [this] {
            if (hasFocus())
                setCurrentIndex(m_current);
        },
        Qt::QueuedConnection);
}

void GiphyGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Marks are worked out again now that the grid has lost focus.
    markCurrent();
}

void GiphyGrid::relayout()
{
    // No width, no columns: nothing is built until the first resize.
    if (width() <= 0)
        return;
    FixedWidthVaryingHeightLayout &layout = currentLayout();
    const int count = childCount();
    // Computes every rectangle up to the last child, so the index lookups below see all of them.
    if (count > 0)
        layout.getGeometryForChildIndex(count - 1);
    // The seen area widened by cacheExtent above and below, so cells are built before they scroll
    // in: visible y 1000 to 1600 builds cells for 700 to 1900; with no visible area the whole grid
    // is used.
    const QRect area = m_visible.isValid() ? m_visible.adjusted(0, -cacheExtent, 0, cacheExtent) : rect();
    const int first = layout.getMinChildIndexForScrollOffset(area.top());
    // The lookup may return the loaded count, which can be past the last child; min keeps the
    // spinner cell the last index.
    const int last = std::min(count - 1, layout.getMaxChildIndexForScrollOffset(area.bottom()));
    // Drop the cells that have left the area.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        // A cell past the current count gets an empty rectangle, which meets no area, so it is
        // dropped.
        const QRectF cellRect = it->first < count ? layout.getGeometryForChildIndex(it->first) : QRectF();
        if (it->first < first || it->first > last || !cellRect.toAlignedRect().intersects(area)) {
            delete it->second;
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        const QRect rect = layout.getGeometryForChildIndex(index).toAlignedRect();
        // Cells already built are kept, so their pictures are not loaded again.
        if (!rect.intersects(area) || m_cells.count(index))
            continue;
        m_cells[index] = makeCell(index, rect);
    }
}

} // namespace giphy
