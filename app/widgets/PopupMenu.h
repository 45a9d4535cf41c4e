#pragma once

// An open popup menu: its entries (PopupMenuWidget) in a column on a surface
// just below the button that opened it, over a transparent layer that covers
// the window. The surface is drawn in the notched TooltipShape, its notch
// pointing up at the button's middle (or as a plain rounded rectangle). A
// click on the layer outside the surface, or Escape, dismisses the menu; the
// entries' views close it themselves (closeOf).
//
// When the button is in the root navigator's window the menu is one of its
// routes, so Navigator::pop() closes it as well.

#include "widgets/WindowOverlay.h"

#include <QColor>
#include <QList>
#include <QPointer>

class PopupMenuWidget;

class PopupMenu : public WindowOverlay
{
    Q_OBJECT
public:
    struct Style
    {
        int gap = 0;            // between the button's bottom and the notch's tip
        bool notched = true;    // TooltipShape, else a rectangle with corners of radius 10
        QColor colour = Qt::white;
        int padding = 8;        // around the column of entries
        // The surface reaches to the right of the button (notch near its left
        // end) instead of to the left: for a button whose content lies to its
        // left, which the menu would otherwise cover.
        bool towardsRight = false;
    };

    // Opens a menu under `anchor`; the menu owns the entries. Returns at once.
    static PopupMenu *open(QWidget *anchor, const QList<PopupMenuWidget *> &entries, const Style &style);
    static PopupMenu *open(QWidget *anchor, const QList<PopupMenuWidget *> &entries)
    {
        return open(anchor, entries, Style{});
    }

    // The open menu that holds `widget` (an entry or any view inside one).
    static PopupMenu *of(const QWidget *widget);
    // Closes the menu that holds `widget`; false when there is none.
    static bool closeOf(const QWidget *widget);

    // Closes the menu (through the navigator when it is one of its routes).
    void dismiss();
    bool isClosed() const { return m_closed; }

    QList<PopupMenuWidget *> entries() const { return m_entries; }
    QWidget *surface() const { return m_surface; }
    QWidget *anchor() const { return m_anchor; }
    // Lays the surface out under the button again.
    void place();

signals:
    // The user closed it without a choice: a click outside or Escape.
    void dismissed();
    // The menu has gone, however it was closed.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PopupMenu(QWidget *anchor, const QList<PopupMenuWidget *> &entries, const Style &style);
    void finish();

    static constexpr int notchHeight = 10;

    QPointer<QWidget> m_anchor;
    Style m_style;
    QWidget *m_surface;
    QList<PopupMenuWidget *> m_entries;
    bool m_closed = false;
};
