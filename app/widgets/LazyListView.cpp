/*
 * Keeps a scrolling column of item widgets in which only the items near the visible area exist.
 * Setters and change calls (setCount, updateItem, LayoutRequest) mark what is stale and queue one
 * relayout() for the next turn of the event loop, while scrolling, resizing and focus changes call
 * it at once. relayout() builds or drops items, measures them into m_heights, keeps an on-screen
 * anchor still while estimates are corrected, and places the header, items and footer. Tops come
 * from summing m_heights, with the running average of measured heights for unmeasured ones. The
 * QScroller feeds Scroll events that move the scroll bar and shift the viewport by the overshoot.
 */
#include "widgets/LazyListView.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/TabOrder.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Height assumed for an unmeasured item until at least one item has been measured; after that the
// average of measured heights is used.
constexpr int kDefaultEstimate = 200;
// How many items on either side of the one with the keyboard are built to
// find the next stop of Tab (items with nothing for the keyboard between).
constexpr int kFocusReach = 8;

// Whether an item has a stop of Tab: itself or one of its controls.
bool itemHasTabStop(const QWidget *item)
{
    // isTabStop decides for the item widget itself first, so an item whose children are not looked
    // at can still count.
    if (isTabStop(item))
        return true;
    // Every descendant is searched, not only direct children, since controls may sit inside nested
    // containers.
    const QList<QWidget *> controls = item->findChildren<QWidget *>();
    // Only controls visible within the item count: a hidden control would not be reached by Tab.
    return std::any_of(controls.cbegin(), controls.cend(),
                       [item](const QWidget *w) { return isTabStop(w) && w->isVisibleTo(item); });
}

// How the control that has the keyboard got it, as its focus-in event said
// (Qt tells that to the control only, not to the lists around it).
class FocusReasonWatch : public QObject
{
public:
    // The reason of the most recent FocusIn seen anywhere in the application, OtherFocusReason
    // before any.
    static Qt::FocusReason lastReason() { return s_reason; }
    // Installs a single filter on the application, once, owned by qApp; it does nothing when
    // called before the application exists.
    static void install()
    {
        // Shared by every list, so lists created later reuse the first filter.
        static FocusReasonWatch *watch = nullptr;
        if (!watch && qApp) {
            watch = new FocusReasonWatch(qApp);
            qApp->installEventFilter(watch);
        }
    }

protected:
    // Runs for every event of every object in the application, so it only reads the reason and
    // keeps no other state.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Recorded before the focusChanged signal reaches followFocus(), which reads it to tell a
        // click from Tab or code.
        if (event->type() == QEvent::FocusIn)
            s_reason = static_cast<QFocusEvent *>(event)->reason();
        // The base returns false, so the event still goes on to its receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    static inline Qt::FocusReason s_reason = Qt::OtherFocusReason;
};

} // namespace

// Sets up the scroll area, the drag gesture, the scroller's tuning and the focus tracking that
// keeps the keyboard's item built.
LazyListView::LazyListView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Called on each construction; whatever it does for repeated calls is up to AccessibleWidgets.
    AccessibleWidgets::install();
    setFrameShape(QFrame::NoFrame);
    // Items always span the viewport width, so horizontal scrolling is never needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list itself takes the keyboard, so its arrow, page and space keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // The wheel's step in pixels; the keyboard uses its own larger steps.
    verticalScrollBar()->setSingleStep(20);
    // The list paints no background of its own; whatever lies behind the viewport shows between
    // items.
    viewport()->setAutoFillBackground(false);

    // Dragging with the mouse (or a finger) scrolls, with a kinetic flick and
    // an elastic overshoot at the ends.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    // The scroller's metrics are copied, changed and set back as a whole, as QScroller requires.
    QScroller *scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.45);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.3);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    // A press reaches the item under it only after 0.12 seconds unless a drag began, so a drag
    // does not press a button first; setPressDelay changes this.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.12);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.004);
    properties.setScrollMetric(QScrollerProperties::FrameRate, QScrollerProperties::Fps60);
    // Overshoot is off horizontally and always on vertically, so even a list shorter than the view
    // stretches at both ends.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOn);
    scroller->setScrollerProperties(properties);
    // Any state other than Pressed or Dragging (a flick's Scrolling or Inactive) means the finger
    // or button was released.
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state != QScroller::Dragging && state != QScroller::Pressed)
            dragReleased();
    });
    // Must run before the focusChanged connection is used, so followFocus() sees a reason recorded
    // for the current change.
    FocusReasonWatch::install();
    // Every focus change in the application reaches this list; followFocus() ignores those outside
    // its viewport.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
}

// Tears down the focus connection and the gesture before the scroll area's own destructor runs.
LazyListView::~LazyListView()
{
    // The base destructor clears the focus, which would reach followFocus()
    // after this part of the list is gone.
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The scroller grabbed on the viewport in the constructor is released here, while the viewport
    // still exists.
    QScroller::ungrabGesture(viewport());
}

// Replacing the builder rebuilds every built item at once, so the new builder's widgets show
// without waiting for a scroll.
void LazyListView::setBuilder(Builder builder)
{
    m_builder = std::move(builder);
    rebuildItems();
}

// Only the press delay is changed; the other scroller metrics set in the constructor are kept.
void LazyListView::setPressDelay(qreal seconds)
{
    QScroller *scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, seconds);
    scroller->setScrollerProperties(properties);
}

void LazyListView::setHeader(QWidget *header)
{
    adopt(m_header, header);
}

void LazyListView::setFooter(QWidget *footer)
{
    adopt(m_footer, footer);
}

// Owns a header or footer: the old widget is deleted unless it is the same one, and the new one
// becomes a child of the viewport.
void LazyListView::adopt(QPointer<QWidget> &slot, QWidget *widget)
{
    // Setting the same widget again must not delete it, hence the comparison before delete.
    if (slot && slot != widget)
        delete slot;
    slot = widget;
    if (widget) {
        widget->setParent(viewport());
        widget->show();
    }
    // The cached header and footer heights and the Tab order are invalid now, so both are
    // recomputed on the next layout.
    m_remeasure = true;
    m_chainDirty = true;
    scheduleLayout();
}

// Spacing enters every top sum, so only a layout is needed; nothing is remeasured.
void LazyListView::setSpacing(int spacing)
{
    m_spacing = spacing;
    scheduleLayout();
}

// Margins change the width items get, so every built item is measured again.
void LazyListView::setContentMargins(const QMargins &margins)
{
    m_margins = margins;
    m_remeasure = true;
    scheduleLayout();
}

// Negative insets become 0; the layout happens at once rather than on the next turn, so the change
// shows immediately.
void LazyListView::setTopInset(int pixels)
{
    m_topInset = std::max(0, pixels);
    layoutNow();
}

// Negative extents become 0, which builds only the items that touch the visible area.
void LazyListView::setCacheExtent(int pixels)
{
    m_cacheExtent = std::max(0, pixels);
    scheduleLayout();
}

// Anchoring also starts following the end; un-anchoring removes the gap above short content at
// once.
void LazyListView::setAnchoredAtEnd(bool anchored)
{
    m_anchoredAtEnd = anchored;
    m_followEnd = anchored;
    if (!anchored)
        m_endGap = 0;
    scheduleLayout();
}

// Built items past the new end are dropped from the back, since m_built is ordered by index, and
// their measured heights leave the running average.
void LazyListView::setCount(int count)
{
    count = std::max(0, count);
    // Example: built indices 7, 8, 9 with a new count of 8 drops 9 and then 8, stopping at 7.
    while (!m_built.empty() && m_built.back().index >= count)
        drop(m_built.size() - 1);
    for (int i = count; i < int(m_heights.size()); ++i) {
        if (m_heights[i] >= 0) {
            m_measuredSum -= m_heights[i];
            --m_measuredCount;
        }
    }
    // Items added at the end start unmeasured (-1) and are estimated until built.
    m_heights.resize(count, -1);
    scheduleLayout();
}

// Heights and the average are forgotten, so the next layout estimates with kDefaultEstimate until
// items are measured again.
void LazyListView::resetItems(int count)
{
    dropAll();
    m_heights.assign(std::max(0, count), -1);
    m_measuredSum = 0;
    m_measuredCount = 0;
    layoutNow();
}

void LazyListView::rebuildItems()
{
    dropAll();
    layoutNow();
}

// Only a built item is affected; its old height stays in m_heights until the rebuilt widget is
// measured, so the tops do not jump meanwhile.
void LazyListView::updateItem(int index)
{
    for (std::size_t i = 0; i < m_built.size(); ++i) {
        if (m_built[i].index == index) {
            drop(i);
            scheduleLayout();
            return;
        }
    }
}

// A linear search over the built items, which are only those near the view.
QWidget *LazyListView::itemWidget(int index) const
{
    for (const Built &built : m_built) {
        if (built.index == index)
            return built.widget;
    }
    return nullptr;
}

std::vector<int> LazyListView::builtIndexes() const
{
    std::vector<int> indexes;
    indexes.reserve(m_built.size());
    for (const Built &built : m_built)
        indexes.push_back(built.index);
    return indexes;
}

int LazyListView::builtCount() const
{
    return int(m_built.size());
}

// The rectangle uses the estimate for an unmeasured item, so it can move once that item is built.
QRect LazyListView::itemRect(int index) const
{
    const int width = std::max(0, viewport()->width() - m_margins.left() - m_margins.right());
    return QRect(m_margins.left(), topOf(index), width, heightOf(index));
}

// Example: items top at 10, last item top 900 and height 100, a shown footer of 50 with spacing 8,
// bottom margin 12: 1000 + 8 + 50 + 12 = 1070.
int LazyListView::contentHeight() const
{
    const int n = count();
    int height = itemsTop();
    // With no items the height runs from the items' top, so the spacing before the footer is left
    // out too.
    if (n > 0)
        height = topOf(n - 1) + heightOf(n - 1);
    if (m_footer && !m_footer->isHidden())
        height += (n > 0 ? m_spacing : 0) + m_footerHeight;
    return height + m_margins.bottom();
}

int LazyListView::offset() const
{
    return verticalScrollBar()->value();
}

// A pending layout runs first, so the scroll bar's range is current and the value is not clamped
// to a stale maximum.
void LazyListView::setOffset(int offset)
{
    if (m_layoutPending)
        layoutNow();
    verticalScrollBar()->setValue(offset);
}

// A list anchored at its end only needs to follow it again; relayout() then keeps the bar at the
// maximum.
void LazyListView::scrollToEnd()
{
    if (m_anchoredAtEnd) {
        m_followEnd = true;
        relayout();
        return;
    }
    // The items near the end are measured as they get built: a few passes
    // reach it.
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass builds and measures the items near the end, which moves the maximum; the loop
        // stops once the offset sits on the new maximum or after four passes.
        setOffset(verticalScrollBar()->maximum());
        relayout();
        if (offset() == verticalScrollBar()->maximum())
            break;
    }
}

int LazyListView::distanceFromEnd() const
{
    return verticalScrollBar()->maximum() - verticalScrollBar()->value();
}

// Out-of-range indices are ignored.
void LazyListView::scrollToItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // The estimates above the item are corrected as items get built: a few
    // passes bring it to the top.
    for (int pass = 0; pass < 4; ++pass) {
        setOffset(topOf(index));
        relayout();
        // The last items can never reach the top when the content below them is shorter than the
        // view, so the maximum is the goal then.
        if (offset() == std::min(topOf(index), verticalScrollBar()->maximum()))
            break;
    }
}

void LazyListView::layoutNow()
{
    relayout();
}

// An item whose width decides its height is asked for that width; the result stays within the
// widget's minimum and maximum heights.
int LazyListView::measure(QWidget *widget, int width) const
{
    int height;
    if (widget->hasHeightForWidth())
        height = widget->heightForWidth(width);
    else
        height = widget->sizeHint().height();
    return std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
}

// Example: measured heights 120, 300 and 480 give a sum of 900 over 3, an estimate of 300.
int LazyListView::estimatedHeight() const
{
    return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount) : kDefaultEstimate;
}

// Indices out of range count as height 0, which lets callers ask for neighbours at the ends.
int LazyListView::heightOf(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    const int height = m_heights[index];
    return height >= 0 ? height : estimatedHeight();
}

// m_endGap pushes everything down in a short list anchored at its end.
int LazyListView::contentTop() const
{
    return m_topInset + m_margins.top() + m_endGap;
}

// The spacing after the header is added only when a header is shown.
int LazyListView::itemsTop() const
{
    return contentTop() + m_headerHeight + (m_header && !m_header->isHidden() ? m_spacing : 0);
}

// The gap fills the space a short anchored list leaves above its content, so its last item sits at
// the bottom of the view.
void LazyListView::updateEndGap(int viewportHeight)
{
    if (!m_anchoredAtEnd) {
        m_endGap = 0;
        return;
    }
    // The current gap is taken out first, since contentHeight() already includes it through
    // contentTop().
    const int natural = contentHeight() - m_endGap;
    // Example: a view of 600 and content of 400 gives a gap of 200; content of 800 gives 0.
    m_endGap = std::max(0, viewportHeight - natural);
}

// For an index at or past count() the sum runs over all items, giving the top just after the last
// item and its spacing.
int LazyListView::topOf(int index) const
{
    // A plain sum: a pass over ten thousand heights costs microseconds.
    int y = itemsTop();
    const int estimate = estimatedHeight();
    const int end = std::min(index, count());
    for (int i = 0; i < end; ++i)
        y += (m_heights[i] >= 0 ? m_heights[i] : estimate) + m_spacing;
    return y;
}

// Relies on m_built being sorted by index: only the first built item's top is summed from the
// start, later ones add the heights of the items between.
template <typename Visit>
void LazyListView::visitBuiltTops(Visit visit) const
{
    int top = -1;
    int at = 0;
    for (const Built &built : m_built) {
        if (top < 0) {
            top = topOf(built.index);
            at = built.index;
        }
        // Unbuilt items between two built ones are added with their measured or estimated heights.
        for (; at < built.index; ++at)
            top += heightOf(at) + m_spacing;
        if (!visit(built, top))
            return;
    }
}

// Coalesces any number of changes in one turn of the event loop into one relayout().
void LazyListView::scheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, [this] {
        // A relayout() that ran in between clears the flag, so this queued call then does nothing.
        if (m_layoutPending)
            relayout();
    }, Qt::QueuedConnection);
}

// Creates an item's widget and inserts it into m_built at its sorted place; a missing builder or a
// null result gives an empty widget, so the item still has a place.
QWidget *LazyListView::build(int index)
{
    QWidget *widget = m_builder ? m_builder(index) : nullptr;
    if (!widget)
        widget = new QWidget;
    // Parented now, it stands at the end of the window's Tab order until
    // orderFocusChain() puts it in its place.
    widget->setParent(viewport());
    m_chainDirty = true;
    Built built{index, widget};
    const auto position = std::lower_bound(m_built.begin(), m_built.end(), index,
                                           [](const Built &b, int i) { return b.index < i; });
    // lower_bound keeps m_built ordered by index, which visitBuiltTops and setCount rely on.
    m_built.insert(position, built);
    return widget;
}

// Takes the item out of m_built at once but deletes its widget on the next turn of the event loop,
// hidden meanwhile, so a widget whose own event led here is not deleted under it.
void LazyListView::drop(std::size_t position)
{
    QWidget *widget = m_built[position].widget;
    m_built.erase(m_built.begin() + std::ptrdiff_t(position));
    // The QPointer is null when the widget was already deleted elsewhere.
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}

void LazyListView::dropAll()
{
    while (!m_built.empty())
        drop(m_built.size() - 1);
}

// The range runs to the content height less one view, never below 0; the page step is at least 1
// for a view of no height.
void LazyListView::updateScrollBar(int total)
{
    QScrollBar *bar = verticalScrollBar();
    const int viewportHeight = viewport()->height();
    bar->setPageStep(std::max(1, viewportHeight));
    bar->setRange(0, std::max(0, total - viewportHeight));
}

// Lays out in passes: measure the header, footer and, when asked, every built item; find an
// anchor; then build what the window needs, drop the rest, and correct the scroll position until
// it holds still.
void LazyListView::relayout()
{
    // Setting the scroll bar's value below reaches scrollContentsBy(), which must not start a
    // nested layout.
    if (m_inLayout)
        return;
    m_inLayout = true;
    m_layoutPending = false;

    const int width = std::max(0, viewport()->width() - m_margins.left() - m_margins.right());
    const int viewportHeight = viewport()->height();
    // Keeps m_measuredSum and m_measuredCount matching the measured entries of m_heights: a
    // remeasured item replaces its old height instead of counting twice.
    auto setHeight = [this](int index, int height) {
        int &slot = m_heights[index];
        if (slot >= 0) {
            m_measuredSum -= slot;
            --m_measuredCount;
        }
        slot = height;
        m_measuredSum += height;
        ++m_measuredCount;
    };

    // The header and footer are measured again only when they or the width
    // changed, not for every scroll step (a header may hold a whole view).
    auto measureEnd = [&](const QPointer<QWidget> &widget, EndMeasure &last) {
        const bool shown = widget && !widget->isHidden();
        if (m_remeasure || last.widget != widget.data() || last.shown != shown || last.width != width) {
            last = {widget.data(), shown, width, shown ? measure(widget, width) : 0};
        }
        return last.height;
    };
    m_headerHeight = measureEnd(m_header, m_headerMeasure);
    m_footerHeight = measureEnd(m_footer, m_footerMeasure);
    // After a width change or a layout request every built item is measured again; unbuilt items
    // keep their old heights or estimates.
    if (m_remeasure) {
        for (const Built &built : m_built) {
            if (built.widget)
                setHeight(built.index, measure(built.widget, width));
        }
        m_remeasure = false;
    }

    // A list anchored at its end that shows its end stays at the end;
    // otherwise the first built item on screen stays where it is on screen.
    QScrollBar *bar = verticalScrollBar();
    // Only a list anchored at its end and showing its end follows it.
    const bool followEnd = m_anchoredAtEnd && m_followEnd;
    int anchor = -1;
    int anchorOnScreen = 0;
    // Scrolled to the very top, the top stays in view: the heights corrected
    // above an item must not push the first items out of it.
    if (!followEnd && bar->value() > 0) {
        visitBuiltTops([&](const Built &built, int top) {
            if (top + heightOf(built.index) <= bar->value())
                return true;
            anchor = built.index;
            anchorOnScreen = top - bar->value();
            return false;
        });
    }

    // The item with the keyboard stays, with the items on either side of it
    // up to the next one that has a stop of Tab.
    const int focusIndex = builtIndexOf(QApplication::focusWidget());
    std::vector<int> kept;

    const int n = count();
    // A list following its end gets eight passes, since each pass can add measured items that move
    // the maximum; otherwise four.
    for (int pass = 0; pass < (followEnd ? 8 : 4); ++pass) {
        if (followEnd) {
            updateEndGap(viewportHeight);
            updateScrollBar(contentHeight());
            bar->setValue(bar->maximum());
        }
        const int offset = bar->value();
        // The window to fill: the visible area widened by the cache extent above and below.
        const int from = offset - m_cacheExtent;
        const int to = offset + viewportHeight + m_cacheExtent;
        int y = itemsTop();
        int i = 0;
        const int estimate = estimatedHeight();
        // Skips items whose bottom is at or above the window's top, using estimates for unmeasured
        // ones.
        while (i < n && y + (m_heights[i] >= 0 ? m_heights[i] : estimate) <= from) {
            y += (m_heights[i] >= 0 ? m_heights[i] : estimate) + m_spacing;
            ++i;
        }
        const int first = i;
        // Builds and measures each item that starts above the window's bottom; its measured height
        // then advances y.
        while (i < n && y < to) {
            if (!itemWidget(i)) {
                QWidget *widget = build(i);
                setHeight(i, measure(widget, width));
            }
            y += m_heights[i] + m_spacing;
            ++i;
        }
        // When no item falls in the window, last ends below first and only kept items survive.
        const int last = i - 1;
        kept.clear();
        if (focusIndex >= 0 && focusIndex < n) {
            kept.push_back(focusIndex);
            for (const int step : {1, -1}) {
                // Walks down and then up from the keyboard's item, building at most kFocusReach
                // items each way and stopping after the first that has a stop of Tab.
                for (int k = focusIndex + step, reach = 0; k >= 0 && k < n && reach < kFocusReach; k += step, ++reach) {
                    QWidget *widget = itemWidget(k);
                    if (!widget) {
                        widget = build(k);
                        setHeight(k, measure(widget, width));
                    }
                    kept.push_back(k);
                    if (itemHasTabStop(widget))
                        break;
                }
            }
        }
        // Walks from the back so that erasing an entry does not move the ones still to be visited.
        for (std::size_t b = m_built.size(); b-- > 0;) {
            const int index = m_built[b].index;
            if ((index < first || index > last) && std::find(kept.cbegin(), kept.cend(), index) == kept.cend())
                drop(b);
        }
        updateEndGap(viewportHeight);
        updateScrollBar(contentHeight());
        if (followEnd) {
            // The maximum moved since this pass set the bar to it, so another pass follows the new
            // end.
            if (bar->maximum() != offset)
                continue;
            break;
        }
        if (anchor >= 0 && anchor < n) {
            // Example: the anchor's top was 1000 with an offset of 900, 100 on screen; items above
            // measured taller move its top to 1100, so the offset becomes 1000 and another pass
            // fills the new window.
            const int wanted = std::clamp(topOf(anchor) - anchorOnScreen, 0, bar->maximum());
            if (wanted != bar->value()) {
                bar->setValue(wanted);
                continue;
            }
        }
        break;
    }

    // Geometry is set once, after the passes, from the final offset.
    const int offset = bar->value();
    if (m_header && !m_header->isHidden())
        m_header->setGeometry(m_margins.left(), contentTop() - offset, width, m_headerHeight);
    visitBuiltTops([&](const Built &built, int top) {
        if (built.widget) {
            built.widget->setGeometry(m_margins.left(), top - offset, width, m_heights[built.index]);
            // New widgets are shown only after their first geometry, so they do not flash at the
            // viewport's origin.
            if (built.widget->isHidden())
                built.widget->show();
        }
        return true;
    });
    if (m_footer && !m_footer->isHidden()) {
        // With no items the footer stands where the items would start.
        const int top = n > 0 ? topOf(n - 1) + heightOf(n - 1) + m_spacing : itemsTop();
        m_footer->setGeometry(m_margins.left(), top - offset, width, m_footerHeight);
    }
    // Runs only after widgets were built or parts changed, since rewriting the chain walks all of
    // it.
    if (m_chainDirty)
        orderFocusChain();
    m_inLayout = false;
    emit laidOut();
}

// Climbs from the widget to its ancestor that is a direct child of the viewport, then looks that
// part up among the built items; header and footer give -1.
int LazyListView::builtIndexOf(const QWidget *widget) const
{
    const QWidget *part = widget;
    while (part && part->parentWidget() != viewport())
        part = part->parentWidget();
    if (!part)
        return -1;
    for (const Built &built : m_built) {
        if (built.widget == part)
            return built.index;
    }
    return -1;
}

// Rebuilds the Tab order of the content: the controls are grouped by part in their current chain
// order, then chained after the list as header, built items in index order, footer.
void LazyListView::orderFocusChain()
{
    m_chainDirty = false;
    // The content's Tab-able controls, in the chain's order now, by the part
    // (header, item, footer) that holds them. Within a part that order is
    // the part's own.
    QWidget *content = viewport();
    QHash<const QWidget *, QList<QWidget *>> byPart;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Controls without Tab focus, those with a focus proxy, and anything outside the viewport
        // are skipped.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !content->isAncestorOf(w))
            continue;
        const QWidget *part = w;
        while (part->parentWidget() != content)
            part = part->parentWidget();
        byPart[part].append(w);
    }
    if (byPart.isEmpty())
        return;
    // They follow the list itself (or what takes the keyboard before it).
    QWidget *previous = this;
    // Steps back over widgets that take no keyboard or sit inside the content, stopping before
    // wrapping round to the list itself.
    while ((previous->focusPolicy() == Qt::NoFocus || content->isAncestorOf(previous))
           && previous->previousInFocusChain() != this)
        previous = previous->previousInFocusChain();
    // Each control is set after the previous one in turn, so the parts end up one after another in
    // that order.
    const auto follow = [&byPart, &previous](const QWidget *part) {
        for (QWidget *w : byPart.value(part)) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    };
    follow(m_header);
    for (const Built &built : m_built)
        follow(built.widget);
    follow(m_footer);
}

// Reacts to the keyboard reaching a control in this list: lays out first, scrolls it into view
// unless a click gave it the keyboard, then lays out again.
void LazyListView::followFocus(QWidget *focus)
{
    if (!focus || m_inLayout || !viewport()->isAncestorOf(focus))
        return;
    // Where it is now: the list and the part that holds it laid out first.
    if (m_layoutPending)
        relayout();
    const QWidget *part = focus;
    while (part->parentWidget() != viewport())
        part = part->parentWidget();
    // The part's own layout is settled, so the control's position within the item is current.
    if (part->layout())
        part->layout()->activate();
    // What gets the keyboard comes into view, in a few passes as the
    // estimates above it are corrected; what a click gave it to stays where
    // it is, under the pointer.
    if (FocusReasonWatch::lastReason() != Qt::MouseFocusReason) {
        // Each pass reads the control's position again, since scrolling builds items above it
        // whose measured heights move it.
        for (int pass = 0; pass < 4; ++pass) {
            const QRect rect(focus->mapTo(viewport(), QPoint(0, 0)), focus->size());
            const int height = viewport()->height();
            int delta = 0;
            // A control above the view, or taller than it, is aligned with its top.
            if (rect.top() < 0 || rect.height() > height)
                delta = rect.top();
            else if (rect.bottom() >= height)
                delta = rect.bottom() + 1 - height;
            const int before = offset();
            if (delta == 0)
                break;
            setOffset(before + delta);
            // The offset could not move, having reached an end of the range, so further passes
            // would change nothing.
            if (offset() == before)
                break;
        }
    }
    // The items beside it, for the next Tab or Backtab.
    relayout();
}

// A new width changes every height-for-width item, so all built items are measured again at once.
void LazyListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_remeasure = true;
    relayout();
}

// The list places its widgets itself in relayout(), so the deltas are ignored.
void LazyListView::scrollContentsBy(int, int)
{
    if (!m_inLayout) {
        // Following the end resumes when the user scrolls back to the maximum and stops when they
        // scroll away.
        if (m_anchoredAtEnd)
            m_followEnd = offset() >= verticalScrollBar()->maximum();
        relayout();
    }
    emit offsetChanged(offset());
}

bool LazyListView::viewportEvent(QEvent *event)
{
    // A child that asks for a new layout reaches the viewport this way; it is handled here and not
    // passed on.
    if (event->type() == QEvent::LayoutRequest) {
        m_remeasure = true;
        m_chainDirty = true; // an item may have new controls
        scheduleLayout();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Walks from the widget under the point up to the viewport; a drag may not start on a line edit, a
// slider, an editable text edit, text selectable by mouse, or a widget with the property
// ulvo_noDragScroll set.
bool LazyListView::canStartDragAt(const QPoint &viewportPos) const
{
    for (QWidget *w = viewport()->childAt(viewportPos); w && w != viewport(); w = w->parentWidget()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSlider *>(w))
            return false;
        if (auto *edit = qobject_cast<QTextEdit *>(w); edit && !edit->isReadOnly())
            return false;
        if (auto *edit = qobject_cast<QPlainTextEdit *>(w); edit && !edit->isReadOnly())
            return false;
        if (auto *label = qobject_cast<QLabel *>(w);
            label && (label->textInteractionFlags() & Qt::TextSelectableByMouse))
            return false;
        if (w->property("ulvo_noDragScroll").toBool())
            return false;
    }
    return true;
}

bool LazyListView::event(QEvent *event)
{
    switch (event->type()) {
    // The scroller asks before a drag whether and how to scroll: ignoring the event stops the
    // drag, accepting it hands the scroller a vertical range matching the scroll bar.
    case QEvent::ScrollPrepare: {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        if (!canStartDragAt(prepare->startPos().toPoint())) {
            prepare->ignore();
            return true;
        }
        prepare->setViewportSize(viewport()->size());
        prepare->setContentPosRange(QRectF(0, 0, 0, verticalScrollBar()->maximum()));
        prepare->setContentPos(QPointF(0, verticalScrollBar()->value()));
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto *scroll = static_cast<QScrollEvent *>(event);
        // The scroller's content position drives the scroll bar, which in turn reaches
        // scrollContentsBy() and the layout.
        verticalScrollBar()->setValue(qRound(scroll->contentPos().y()));
        const int overshoot = qRound(scroll->overshootDistance().y());
        if (overshoot != m_overshoot) {
            // The viewport itself moves by the change in overshoot: from 0 to -30 above the top
            // moves it 30 pixels down.
            viewport()->move(viewport()->pos() + QPoint(0, m_overshoot - overshoot));
            m_overshoot = overshoot;
            overshootChanged(overshoot);
        }
        return true;
    }
    default:
        return QAbstractScrollArea::event(event);
    }
}

// Does nothing here; a subclass reacts to the overshoot.
void LazyListView::overshootChanged(int)
{
}

// Does nothing here; a subclass reacts to the release.
void LazyListView::dragReleased()
{
}

// Arrows, pages and space scroll by fixed pixel steps; Home and End go to the ends, and other keys
// go to the scroll area.
void LazyListView::keyPressEvent(QKeyEvent *event)
{
    // Bigger keyboard steps than a line: the items are cards.
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Down:
        delta = 250;
        break;
    case Qt::Key_Up:
        delta = -250;
        break;
    case Qt::Key_PageDown:
        delta = 500;
        break;
    case Qt::Key_PageUp:
        delta = -500;
        break;
    case Qt::Key_Space:
        // Shift with space scrolls up by the same amount.
        delta = event->modifiers() & Qt::ShiftModifier ? -600 : 600;
        break;
    case Qt::Key_Home:
        setOffset(0);
        return;
    case Qt::Key_End:
        setOffset(verticalScrollBar()->maximum());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // setOffset() lets the scroll bar clamp the result to its range.
    setOffset(offset() + delta);
}
