#pragma once

// What the pages' screens share in their look: the thin vertical scroll bar
// of their scrolling views and the underlined tabs of their headers, as
// style sheets.

#include <QString>

class PageStyle
{
public:
    PageStyle() = delete;

    // For a QScrollBar (the vertical bar of a page's scroll area).
    static QString scrollBarStyle();
    // For a QTabBar: grey labels, the selected one dark and underlined.
    static QString tabBarStyle();
};
