#pragma once

// What the pages' screens share in their look: the thin scroll bars of their
// scrolling views and the underlined tabs of their headers, as style sheets.
// The shared scrolling widgets (RefreshList, PageScrollArea, ScrollingText)
// put the scroll bars on themselves.

#include <QString>

class QAbstractScrollArea;

class PageStyle
{
public:
    PageStyle() = delete;

    // For a QScrollBar of either orientation, or a scroll area's style sheet
    // (its bars pick the rules of their orientation).
    static QString scrollBarStyle();
    // Gives the bars of a scrolling view the page look.
    static void applyScrollBars(QAbstractScrollArea *area);
    // For a QTabBar: grey labels, the selected one dark and underlined.
    static QString tabBarStyle();
};
