/*
 * Hosts one body as the header of a RefreshLoadList, with its own controller and with load-more
 * turned off. A requested refresh scrolls to the top, then calls the stored callback if one is
 * set.
 */
#include "widgets/RefreshList.h"

#include "widgets/PageStyle.h"

RefreshList::RefreshList(QWidget *parent)
    : RefreshLoadList(parent)
{
    setController(&m_refresh);
    setEnablePullUp(false);
    // The body's entries open at a tap, without waiting for a drag.
    setPressDelay(0);
    PageStyle::applyScrollBars(this);
    connect(&m_refresh, &RefreshController::refreshRequested, this, [this] {
        scrollToTop();
        if (m_onRefresh)
            m_onRefresh();
    });
}

void RefreshList::setBody(QWidget *body)
{
    if (body == header())
        return;
    setHeader(body);
    fitBody();
}

void RefreshList::resizeEvent(QResizeEvent *event)
{
    RefreshLoadList::resizeEvent(event);
    fitBody();
}

void RefreshList::fitBody()
{
    // Runs after every resize and from setBody, so the body stays at least as high as the
    // viewport.
    if (QWidget *body = header())
        body->setMinimumHeight(viewport()->height());
}
