/*
 * Watches a scroll area's vertical scroll bar and its viewport's wheel events, and emits
 * endOfPage() when the view reaches the end. Both paths go through fire(), which sets m_loading.
 * While it is set neither path fires again, until the owner clears it with rearm().
 */
#include "widgets/LazyLoadScrollView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

// Parented to the area, so the watcher is deleted with it. m_area is a QPointer, so the checks
// below see null if the area goes first.
LazyLoadScrollView::LazyLoadScrollView(QAbstractScrollArea *area, int scrollOffset)
    : QObject(area)
    , m_area(area)
    , m_scrollOffset(scrollOffset)
{
    QScrollBar *bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &LazyLoadScrollView::check);
    area->viewport()->installEventFilter(this);
}

void LazyLoadScrollView::check()
{
    if (!m_area || m_loading)
        return;
    const QScrollBar *bar = m_area->verticalScrollBar();
    // maximum() > 0 skips content that fits in the view. Example: with maximum 1000 and offset
    // 100, it fires from value 900 on.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - m_scrollOffset)
        fire();
}

void LazyLoadScrollView::fire()
{
    m_loading = true;
    emit endOfPage();
}

bool LazyLoadScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && !m_loading && m_area && watched == m_area->viewport()) {
        // Turning on past the end pulls for more as well.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QScrollBar *bar = m_area->verticalScrollBar();
        // A negative y delta is the wheel turned toward scrolling down. There is no maximum() > 0
        // test here, so a list too short to scroll can still pull more this way.
        if (wheel->angleDelta().y() < 0 && bar->value() >= bar->maximum())
            fire();
    }
    // The base filter lets the event through, so the viewport still scrolls.
    return QObject::eventFilter(watched, event);
}
