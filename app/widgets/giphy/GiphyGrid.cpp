#include "widgets/giphy/GiphyGrid.h"

#include <QResizeEvent>

#include "widgets/CircularProgressIndicator.h"
#include "widgets/WidgetStyle.h"
#include "widgets/giphy/GiphyImageView.h"

#include <QHBoxLayout>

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
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_source.get(), &GiphyCollection::itemsLoaded, this, &GiphyGrid::onItemsLoaded);
}

GiphyGrid::~GiphyGrid() = default;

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
    FixedWidthVaryingHeightLayout &layout = m_delegate->getLayout(width);
    const int count = childCount();
    if (count > 0)
        layout.getGeometryForChildIndex(count - 1);
    return int(std::ceil(layout.computeMaxScrollOffset(count)));
}

QSize GiphyGrid::sizeHint() const
{
    const int w = std::max(width(), 200);
    return QSize(w, heightForWidth(w));
}

void GiphyGrid::setVisibleArea(const QRect &area)
{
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
    if (event->size().width() != event->oldSize().width()) {
        for (auto &[index, cell] : m_cells)
            delete cell;
        m_cells.clear();
    }
    relayout();
}

void GiphyGrid::onItemsLoaded()
{
    // New heights for the cells that were squares while their data was missing.
    m_delegate = std::make_unique<FixedWidthVaryingHeightGridDelegate>(m_source.get(), m_minColumnCount);
    for (auto &[index, cell] : m_cells)
        delete cell;
    m_cells.clear();
    updateGeometry();
    relayout();
}

QWidget *GiphyGrid::makeCell(int index, const QRect &rect)
{
    const GiphyObject *item = m_source->itemAt(index);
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
    auto *view = new GiphyImageView(*item, rect.size(), true, this);
    view->setCornerRadii(cornerRadius, 0, cornerRadius, 0);
    view->move(rect.topLeft());
    connect(view, &GiphyImageView::tapped, this, [this, view] {
        if (m_onSelected)
            m_onSelected(view->item());
    });
    view->show();
    return view;
}

void GiphyGrid::relayout()
{
    if (width() <= 0)
        return;
    FixedWidthVaryingHeightLayout &layout = currentLayout();
    const int count = childCount();
    if (count > 0)
        layout.getGeometryForChildIndex(count - 1);
    const QRect area = m_visible.isValid() ? m_visible.adjusted(0, -cacheExtent, 0, cacheExtent) : rect();
    const int first = layout.getMinChildIndexForScrollOffset(area.top());
    const int last = std::min(count - 1, layout.getMaxChildIndexForScrollOffset(area.bottom()));
    // Drop the cells that have left the area.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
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
        if (!rect.intersects(area) || m_cells.count(index))
            continue;
        m_cells[index] = makeCell(index, rect);
    }
}

} // namespace giphy
