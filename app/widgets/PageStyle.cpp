/*
 * Supplies the shared scroll-bar and tab-bar style sheets, and puts the scroll-bar sheet on both
 * bars of a scroll area.
 */
#include "widgets/PageStyle.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

QString PageStyle::scrollBarStyle()
{
    // The arrow buttons are zero-sized and the track transparent, so only the rounded handle
    // shows; its 40px minimum holds along the bar only, the cross-axis minimum being reset to 0
    // for each orientation.
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }"
        "QScrollBar::handle { background: #C9CBDC; border-radius: 3px; min-height: 40px; min-width: 40px; }"
        "QScrollBar::handle:vertical { min-width: 0; }"
        "QScrollBar::handle:horizontal { min-height: 0; }"
        "QScrollBar::handle:hover { background: #A6AACB; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}

void PageStyle::applyScrollBars(QAbstractScrollArea *area)
{
    if (!area)
        return;
    area->verticalScrollBar()->setStyleSheet(scrollBarStyle());
    area->horizontalScrollBar()->setStyleSheet(scrollBarStyle());
}

QString PageStyle::tabBarStyle()
{
    // Every tab keeps a transparent 3px bottom border, so selecting one only recolours that border
    // and the labels do not shift.
    return QStringLiteral(
        "QTabBar::tab { background: transparent; color: #8A94B0; padding: 8px 18px 9px 18px; margin: 0 2px;"
        " border: none; border-bottom: 3px solid transparent; min-width: 56px; }"
        "QTabBar::tab:hover { color: #444C85; }"
        "QTabBar::tab:selected { color: #1F2A56; border-bottom: 3px solid #444C85; }");
}
