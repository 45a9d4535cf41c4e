#pragma once

// The scrolling area of a page that shows one long view (a form): no frame,
// the page's background through it, the content as wide as the area, and the
// page's thin scroll bar.

#include <QScrollArea>

class PageScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // The area takes the content.
    explicit PageScrollArea(QWidget *content, QWidget *parent = nullptr);
};
