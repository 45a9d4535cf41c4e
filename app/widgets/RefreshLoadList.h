#pragma once

// A LazyListView with pull-to-refresh and load-more, driven by a
// RefreshController:
//
// - Refresh: pulling the list down past its top by more than pullDistance
//   (dragging with the mouse or a finger), or turning the wheel on up at the
//   top by more than wheelPull, asks the controller for a refresh; a spinner
//   stands above the content until the owner reports the refresh as ended.
// - Load more: while pull-up is enabled, reaching the end of the list (or
//   pulling or wheeling on past it) asks the controller for a load; the
//   footer shows a spinner while it runs, a note after a failure (pulling
//   again retries) and another when there is no more.
//
// The owner of the data listens to the controller's refreshRequested() and
// loadingRequested() and reports back through it.

#include "widgets/LazyListView.h"
#include "widgets/RefreshController.h"

#include <QElapsedTimer>
#include <QPointer>

class CircularProgressIndicator;
class QLabel;

class RefreshLoadList : public LazyListView
{
    Q_OBJECT
public:
    static constexpr int pullDistance = 70;
    static constexpr int wheelPull = 360;   // eighths of a degree past an end
    static constexpr int endTrigger = 15;   // pixels before the end that start a load
    static constexpr int refreshRowHeight = 50;

    explicit RefreshLoadList(QWidget *parent = nullptr);

    // The list does not own the controller.
    void setController(RefreshController *controller);
    RefreshController *controller() const { return m_controller; }
    void setEnablePullDown(bool enable) { m_pullDown = enable; }
    void setEnablePullUp(bool enable);
    bool pullUpEnabled() const { return m_pullUp; }
    // How near its end (in pixels) the list asks for a load; endTrigger
    // unless set.
    void setLoadDistance(int pixels) { m_loadDistance = pixels; }

    // Texts of the footer.
    void setFooterTexts(const QString &failed, const QString &noMore);
    QString footerText() const;
    bool showsRefreshSpinner() const;
    bool showsLoadSpinner() const;

protected:
    void overshootChanged(int overshoot) override;
    void dragReleased() override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateStates();
    void placeIndicators();
    void maybeLoadAtEnd();
    bool canLoadNow() const;

    QPointer<RefreshController> m_controller;
    QWidget *m_pullIndicator;    // in the gap above the list while it is pulled down
    QWidget *m_refreshRow;       // above the content while a refresh runs
    CircularProgressIndicator *m_refreshSpinner;
    QWidget *m_footerRow;
    CircularProgressIndicator *m_loadSpinner;
    QLabel *m_footerLabel;
    QString m_failedText;
    QString m_noMoreText;
    bool m_pullDown = true;
    bool m_pullUp = false;
    int m_loadDistance = endTrigger;
    int m_overshoot = 0;
    int m_releasedOvershoot = 0;
    int m_wheelPast = 0;
    QElapsedTimer m_wheelClock;
};
