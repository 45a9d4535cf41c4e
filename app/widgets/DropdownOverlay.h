#pragma once

// The open list of a CustomDropdown: a transparent layer over the window
// (a click on it outside the list reports barrierPressed) with the list's
// surface 5 below the button, as wide as the button. The list is at most
// (window height - list top - 15) high and scrolls beyond that. `progress`
// (0 to 1) unrolls the surface downwards from the button.
//
// The list has the keyboard while it is open: it starts on the chosen entry
// (the first when none is), Up and Down move to the entry above and below,
// Home and End to the first and the last, Return, Enter and Space choose
// (rowClicked) and Escape reports escapePressed; the entry with the keyboard
// shows the focus mark, the chosen one is tinted and ticked. The list
// follows the button when the page under it moves (scrolled, laid out
// anew) and reports anchorLost when the button has gone from the screen.

#include "widgets/DropdownItem.h"
#include "widgets/DropdownStyle.h"
#include "widgets/WindowOverlay.h"

#include <QList>
#include <QPointer>

class QScrollArea;

class DropdownOverlay : public WindowOverlay
{
    Q_OBJECT
public:
    // `chosen`: the index of the entry chosen so far (-1: none).
    DropdownOverlay(const QList<DropdownItem> &items, const DropdownStyle &style, QWidget *anchor, int chosen = -1);
    ~DropdownOverlay() override;

    // Measures the button again and lays the list out under it.
    void place();
    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

    QWidget *surface() const { return m_surface; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QList<QWidget *> rows() const { return m_rows; }
    int chosenIndex() const { return m_chosen; }
    // The row that has the keyboard (-1: none).
    int focusedIndex() const;
    // The list's top in window coordinates, its height when fully open and
    // the most it may take.
    int listTop() const { return m_listTop; }
    int listHeight() const { return m_listHeight; }
    int maxListHeight() const { return m_maxListHeight; }

signals:
    void rowClicked(int index);
    // The button has left the screen (scrolled out of view, hidden).
    void anchorLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyProgress();
    bool rowKeyPress(int index, QKeyEvent *event);
    void paintRow(int index);
    // Watches the button and the widgets around it for moves.
    void watchAnchor();
    void unwatchAnchor();

    QPointer<QWidget> m_anchor;
    DropdownStyle m_style;
    QWidget *m_surface;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QList<QWidget *> m_rows;
    QList<QPointer<QWidget>> m_watched;
    int m_chosen = -1;
    qreal m_progress = 0;
    int m_listTop = 0;
    int m_listHeight = 0;
    int m_maxListHeight = 0;
    QRect m_fullRect;
};
