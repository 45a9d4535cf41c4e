#pragma once

// The open list of a CustomDropdown: a transparent layer over the window
// (a click on it outside the list reports barrierPressed) with the list's
// surface 5 below the button, as wide as the button. The list is at most
// (window height - list top - 15) high and scrolls beyond that. `progress`
// (0 to 1) unrolls the surface downwards from the button.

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
    DropdownOverlay(const QList<DropdownItem> &items, const DropdownStyle &style, QWidget *anchor);

    // Measures the button again and lays the list out under it.
    void place();
    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

    QWidget *surface() const { return m_surface; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QList<QWidget *> rows() const { return m_rows; }
    // The list's top in window coordinates, its height when fully open and
    // the most it may take.
    int listTop() const { return m_listTop; }
    int listHeight() const { return m_listHeight; }
    int maxListHeight() const { return m_maxListHeight; }

signals:
    void rowClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyProgress();

    QPointer<QWidget> m_anchor;
    DropdownStyle m_style;
    QWidget *m_surface;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QList<QWidget *> m_rows;
    qreal m_progress = 0;
    int m_listTop = 0;
    int m_listHeight = 0;
    int m_maxListHeight = 0;
    QRect m_fullRect;
};
