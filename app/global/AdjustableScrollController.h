#pragma once

// Makes every user scroll step of one scrollable list go 80 px further: a
// wheel notch, an arrow key or a click on the scroll bar's arrows moves the
// list by its own step plus 80, clamped to the list's extent. Changes made in
// code (setValue, ensureVisible) are left alone, and so is dragging the
// scroll bar's handle, which follows the pointer.
//
//     auto *scroll = new AdjustableScrollController(this);
//     scroll->attach(listView);

#include <QObject>
#include <QPointer>

#include <QAbstractScrollArea>
#include <QScrollBar>

class AdjustableScrollController : public QObject
{
    Q_OBJECT
public:
    static constexpr int step = 80;

    explicit AdjustableScrollController(QObject *parent = nullptr);

    // Attaches to the vertical (or horizontal) scroll bar of exactly one list;
    // item views are switched to per-pixel scrolling.
    void attach(QAbstractScrollArea *area, Qt::Orientation orientation = Qt::Vertical);
    QAbstractScrollArea *area() const { return m_area; }
    int offset() const;

    // Where a user step from `current` towards `proposed` ends: 80 further in
    // the same direction, clamped to [minimum, maximum]. No movement stays put.
    static int adjustedOffset(int current, int proposed, int minimum, int maximum);

private:
    void onAction(int action);

    QPointer<QAbstractScrollArea> m_area;
    QPointer<QScrollBar> m_bar;
};
