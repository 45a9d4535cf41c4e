#pragma once

// One view (its body, usually a StreamStateView) in a list with
// pull-to-refresh: the RefreshLoadList with the body as its only content and
// a controller of its own. Pulling down past the top (mouse, touch or the
// wheel) shows the spinner above the body and runs the refresh; the spinner
// stays until endRefresh(). The body is at least as high as the list, so a
// short body (a message, a spinner) stands in the list's middle. Its scroll
// bar has the pages' look.

#include "widgets/RefreshController.h"
#include "widgets/RefreshLoadList.h"

#include <functional>

class RefreshList : public RefreshLoadList
{
    Q_OBJECT
public:
    explicit RefreshList(QWidget *parent = nullptr);

    void setOnRefresh(std::function<void()> onRefresh) { m_onRefresh = std::move(onRefresh); }
    // The list takes the body; a previous body is deleted.
    void setBody(QWidget *body);
    QWidget *body() const { return header(); }

    // As a pull would: shows the spinner and runs the refresh (unless one runs).
    void refresh() { m_refresh.requestRefresh(); }
    void endRefresh() { m_refresh.refreshCompleted(); }
    bool isRefreshing() const { return m_refresh.isRefreshing(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitBody();

    RefreshController m_refresh;
    std::function<void()> m_onRefresh;
};
