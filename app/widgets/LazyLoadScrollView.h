#pragma once

// Adds lazy loading to a scroll area: when a scroll brings the position
// within `scrollOffset` pixels of the end, or the wheel turns on past the
// end, endOfPage() is emitted, once; it can be emitted again only after
// rearm() (the owner calls it when it has redrawn, as a rule after the load
// it started has changed the content).
//
//     auto *lazy = new LazyLoadScrollView(list, 100);
//     connect(lazy, &LazyLoadScrollView::endOfPage, page, &Page::loadMore);

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;

class LazyLoadScrollView : public QObject
{
    Q_OBJECT
public:
    explicit LazyLoadScrollView(QAbstractScrollArea *area, int scrollOffset = 100);

    QAbstractScrollArea *area() const { return m_area; }
    int scrollOffset() const { return m_scrollOffset; }
    // Whether endOfPage() was emitted and waits for rearm().
    bool isLoading() const { return m_loading; }
    void rearm() { m_loading = false; }

signals:
    void endOfPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();
    void fire();

    QPointer<QAbstractScrollArea> m_area;
    int m_scrollOffset;
    bool m_loading = false;
};
