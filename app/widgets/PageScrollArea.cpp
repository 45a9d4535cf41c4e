/*
 * Sets up a frameless, transparent scroll area that stretches its content to its own width and
 * gives it the page scroll bars.
 */
#include "widgets/PageScrollArea.h"

#include "widgets/PageStyle.h"

PageScrollArea::PageScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    PageStyle::applyScrollBars(this);
    if (content) {
        content->setAutoFillBackground(false);
        setWidget(content);
    }
}
