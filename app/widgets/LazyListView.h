#pragma once

// A vertical list of widgets that builds an item only when it comes near the
// visible area and deletes it again when it has scrolled far away, so that a
// long list costs what its visible part costs. Items may have any height (a
// widget's height for the list's width); the heights of items not built yet
// are estimated from the ones measured, and the list keeps the first visible
// item in place when an estimate turns out wrong.
//
// An optional header (always built) stands above the items and an optional
// footer below them.
//
// A list anchored at its end (a conversation, newest last) stands at the
// bottom of the view when its items do not fill it, and while the view shows
// the end it stays at the end when items are added, measured or resized;
// scrolled away from the end it keeps the first visible item in place like
// any list. The list scrolls with the wheel, the keyboard and by
// dragging with the mouse or a finger (kinetic, with an elastic overshoot at
// both ends); dragging does not start on text fields or selectable text.
//
// The keyboard: Tab goes through the header, the items in their order and
// the footer, however late an item was built; the control that gets the
// keyboard (by Tab or by code, not by a click) is scrolled into view; the
// item holding the keyboard stays built wherever the list is scrolled, and
// the items before and after it up to the next that has a stop of Tab are
// built too, so that Tab and Backtab always find the next item.
//
//     list->setBuilder([this](int i) { return new Card(m_posts[i]); });
//     list->resetItems(m_posts.size());

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>
#include <vector>

class LazyListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;

    explicit LazyListView(QWidget *parent = nullptr);
    ~LazyListView() override;

    // Makes the widget of an item; the list owns it.
    void setBuilder(Builder builder);
    // Widgets above and below the items; the list owns them (a previous one
    // is deleted).
    void setHeader(QWidget *header);
    QWidget *header() const { return m_header; }
    void setFooter(QWidget *footer);
    QWidget *footer() const { return m_footer; }
    // Space between two items, and around the whole content.
    void setSpacing(int spacing);
    void setContentMargins(const QMargins &margins);
    // Extra room above everything (a refresh spinner's row).
    void setTopInset(int pixels);
    int topInset() const { return m_topInset; }
    // How long a press waits before it reaches the item under it (so that a
    // drag can begin without pressing the item); 0 passes it on at once.
    void setPressDelay(qreal seconds);
    // How far beyond the visible area items are kept built.
    void setCacheExtent(int pixels);
    int cacheExtent() const { return m_cacheExtent; }
    // Anchors the list at its end (see above); it then starts at the end.
    void setAnchoredAtEnd(bool anchored);
    bool isAnchoredAtEnd() const { return m_anchoredAtEnd; }

    int count() const { return int(m_heights.size()); }
    // Items were added at or removed from the end: what is built for the
    // indices that remain stays.
    void setCount(int count);
    // Every item is new: built ones are dropped and heights forgotten; the
    // scroll position stays (within the new extent).
    void resetItems(int count);
    // The items' data changed but not their number: built items are made anew.
    void rebuildItems();
    // One item's data changed: its widget is made anew when it is built.
    void updateItem(int index);

    // The widget of an item while it is built, else null.
    QWidget *itemWidget(int index) const;
    // Indices of the items built now, in order.
    std::vector<int> builtIndexes() const;
    int builtCount() const;
    // Where an item is (or is estimated to be), in content coordinates.
    QRect itemRect(int index) const;
    int contentHeight() const;

    int offset() const;
    void setOffset(int offset);
    void scrollToTop() { setOffset(0); }
    // Scrolls to the end; a list anchored at its end then stays there.
    void scrollToEnd();
    // Pixels between the bottom of the visible area and the end.
    int distanceFromEnd() const;
    // Scrolls so that the item is at the top of the visible area.
    void scrollToItem(int index);

    // Lays the list out now instead of on the next turn of the event loop.
    void layoutNow();

signals:
    void offsetChanged(int offset);
    // The list was laid out (after scrolling, a resize or a change).
    void laidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Called for every scroll event of the kinetic scroller, with the
    // overshoot past the ends (negative above the top).
    virtual void overshootChanged(int overshoot);
    // The user let go of a drag or a flick.
    virtual void dragReleased();

private:
    struct Built
    {
        int index;
        QPointer<QWidget> widget;
    };

    void adopt(QPointer<QWidget> &slot, QWidget *widget);
    int measure(QWidget *widget, int width) const;
    int estimatedHeight() const;
    int heightOf(int index) const;
    int topOf(int index) const;
    // Calls visit(built, top) for the built items in order, their tops summed
    // once rather than from the start for each; stops when visit returns false.
    template <typename Visit>
    void visitBuiltTops(Visit visit) const;
    int contentTop() const;
    int itemsTop() const;
    // The room above the content of a list anchored at its end that does not
    // fill the view.
    void updateEndGap(int viewportHeight);
    void scheduleLayout();
    void relayout();
    QWidget *build(int index);
    void drop(std::size_t position);
    void dropAll();
    bool canStartDragAt(const QPoint &viewportPos) const;
    void updateScrollBar(int total);
    // The index of the built item that holds `widget` (-1: none).
    int builtIndexOf(const QWidget *widget) const;
    // Scrolls the control with the keyboard into view.
    void followFocus(QWidget *focus);
    // Puts the Tab-able controls of the header, the built items (in order)
    // and the footer one after another in the focus chain, after the list.
    void orderFocusChain();

    Builder m_builder;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    int m_spacing = 0;
    QMargins m_margins;
    int m_topInset = 0;
    int m_cacheExtent = 400;
    std::vector<int> m_heights; // -1: not measured yet
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    std::vector<Built> m_built; // ordered by index
    struct EndMeasure
    {
        const QWidget *widget = nullptr;
        bool shown = false;
        int width = -1;
        int height = 0;
    };
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    EndMeasure m_headerMeasure;
    EndMeasure m_footerMeasure;
    bool m_layoutPending = false;
    bool m_inLayout = false;
    bool m_remeasure = true;
    bool m_chainDirty = false;
    int m_overshoot = 0;
    bool m_anchoredAtEnd = false;
    bool m_followEnd = false; // anchored at the end and showing it
    int m_endGap = 0;
};
