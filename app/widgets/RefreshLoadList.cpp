/*
 * Adds pull-to-refresh and load-more to the lazy list. The base view's overshoot and drag-release
 * callbacks, its offset changes and wheel turns over the viewport become requestRefresh() or
 * requestLoading() calls on the controller. The controller's state signals come back through
 * updateStates(), which shows the refresh row above the content and the footer's spinner or note.
 * placeIndicators() moves the pull arc and the refresh row after every layout, resize and
 * overshoot change, because both follow the scroll offset or the gap above the list. The
 * controller is held weakly and may be absent, and then nothing is requested.
 */
#include "widgets/RefreshLoadList.h"

#include "widgets/CircularProgressIndicator.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The arc that grows while the list is pulled down; full (and darker) once
// letting go would refresh.
class PullIndicator : public QWidget
{
public:
    explicit PullIndicator(QWidget *parent)
        : QWidget(parent)
    {
        // Presses pass through to the list beneath, so the arc never takes the drag that draws it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setPull(int pull)
    {
        m_pull = pull;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pull <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The share of pullDistance pulled, capped at 1: a pull of 35 gives 0.5 and an arc of 165
        // degrees, and 70 or more gives the full 330.
        const qreal progress = std::min(1.0, m_pull / qreal(RefreshLoadList::pullDistance));
        QColor colour = WidgetStyle::primary();
        // Faint until the pull reaches pullDistance, then opaque, to show that letting go would
        // refresh.
        colour.setAlphaF(progress >= 1.0 ? 1.0 : 0.45);
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        const int side = 24;
        // A 24-pixel square centred in the gap, kept at least 4 pixels below its top while the gap
        // is still low.
        const QRectF arc(width() / 2.0 - side / 2.0, std::max(4.0, height() / 2.0 - side / 2.0), side, side);
        // Qt counts arc angles in sixteenths of a degree; the arc starts at twelve o'clock and the
        // negative span runs clockwise.
        painter.drawArc(arc, 90 * 16, -int(progress * 330 * 16));
    }

private:
    int m_pull = 0;
};

} // namespace

RefreshLoadList::RefreshLoadList(QWidget *parent)
    : LazyListView(parent)
    , m_pullIndicator(new PullIndicator(this))
    , m_refreshRow(new QWidget(viewport()))
    , m_refreshSpinner(new CircularProgressIndicator(WidgetStyle::primary(), 3, m_refreshRow))
    , m_footerRow(new QWidget)
    , m_loadSpinner(new CircularProgressIndicator(WidgetStyle::primary(), 3, m_footerRow))
    , m_footerLabel(new QLabel(m_footerRow))
    , m_failedText(QStringLiteral("Could not load more. Scroll down to try again."))
    , m_noMoreText(QStringLiteral("No more to show"))
{
    // Hidden until overshootChanged reports a pull; lowered beneath the view's other children.
    m_pullIndicator->hide();
    m_pullIndicator->lower();
    m_refreshSpinner->setFixedSize(26, 26);
    auto *refreshLayout = new QHBoxLayout(m_refreshRow);
    refreshLayout->setContentsMargins(0, 0, 0, 0);
    refreshLayout->addWidget(m_refreshSpinner, 0, Qt::AlignCenter);
    m_refreshRow->hide();

    m_loadSpinner->setFixedSize(26, 26);
    m_footerLabel->setFont(WidgetStyle::inter(13));
    m_footerLabel->setStyleSheet(QStringLiteral("color: #8A8A8A;"));
    m_footerLabel->setAlignment(Qt::AlignCenter);
    auto *footerLayout = new QHBoxLayout(m_footerRow);
    footerLayout->setContentsMargins(0, 8, 0, 8);
    footerLayout->addStretch();
    footerLayout->addWidget(m_loadSpinner);
    footerLayout->addWidget(m_footerLabel);
    footerLayout->addStretch();
    m_footerRow->setFixedHeight(48);
    // Handed to the base view as its footer; updateStates decides whether it takes room.
    setFooter(m_footerRow);

    // The refresh row sits at -offset() in the viewport, so it must be moved again after each
    // layout.
    connect(this, &LazyListView::laidOut, this, &RefreshLoadList::placeIndicators);
    // Each scroll may bring the end within m_loadDistance, which starts a load.
    connect(this, &LazyListView::offsetChanged, this, &RefreshLoadList::maybeLoadAtEnd);
    // With no controller and pull-up off by default, footerShown is false, so neither the refresh
    // row nor the footer takes room.
    updateStates();
}

void RefreshLoadList::setController(RefreshController *controller)
{
    // Drops every connection from the old controller to this list, so its signals stop updating
    // the rows.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller) {
        connect(controller, &RefreshController::refreshStateChanged, this, &RefreshLoadList::updateStates);
        connect(controller, &RefreshController::loadStateChanged, this, &RefreshLoadList::updateStates);
    }
    updateStates();
}

void RefreshLoadList::setEnablePullUp(bool enable)
{
    m_pullUp = enable;
    // Whether the footer takes room depends on pull-up, so it may appear or go.
    updateStates();
}

void RefreshLoadList::setFooterTexts(const QString &failed, const QString &noMore)
{
    m_failedText = failed;
    m_noMoreText = noMore;
    updateStates();
}

QString RefreshLoadList::footerText() const
{
    return m_footerLabel->isHidden() ? QString() : m_footerLabel->text();
}

bool RefreshLoadList::showsRefreshSpinner() const
{
    return !m_refreshRow->isHidden();
}

bool RefreshLoadList::showsLoadSpinner() const
{
    // The spinner counts only while its row is shown too.
    return !m_loadSpinner->isHidden() && !m_footerRow->isHidden();
}

void RefreshLoadList::updateStates()
{
    const bool refreshing = m_controller && m_controller->isRefreshing();
    // Acts only on a change, so the top inset is not reset by every state signal.
    if (refreshing != !m_refreshRow->isHidden()) {
        m_refreshRow->setVisible(refreshing);
        setTopInset(refreshing ? refreshRowHeight : 0);
    }
    // No controller counts as Idle: no spinner and no note.
    const auto load = m_controller ? m_controller->loadState() : RefreshController::LoadState::Idle;
    const bool loading = load == RefreshController::LoadState::Loading;
    QString text;
    // A failure shows its note even on an empty list, but "no more" needs at least one item, so an
    // empty list gets no note.
    if (load == RefreshController::LoadState::Failed)
        text = m_failedText;
    else if (load == RefreshController::LoadState::NoMoreData && count() > 0)
        text = m_noMoreText;
    m_loadSpinner->setVisible(loading);
    m_footerLabel->setText(text);
    // The note and the spinner never show together.
    m_footerLabel->setVisible(!loading && !text.isEmpty());
    // The footer takes room only when it has something to say, or while
    // more can be loaded (so the end is reached before the last card).
    const bool footerShown = loading || !text.isEmpty() || m_pullUp;
    // isHidden() equal to footerShown means the wanted visibility differs; layoutNow() then lays
    // the list out at once for the 48-pixel row.
    if (footerShown == m_footerRow->isHidden()) {
        m_footerRow->setVisible(footerShown);
        layoutNow();
    }
    // The inset may have changed, which moves the rows.
    placeIndicators();
}

void RefreshLoadList::placeIndicators()
{
    if (!m_refreshRow->isHidden()) {
        // In viewport coordinates: at offset 0 the row sits at the top, and after scrolling 30
        // pixels it is at y = -30, going with the content.
        m_refreshRow->setGeometry(0, -offset(), viewport()->width(), refreshRowHeight);
        m_refreshRow->raise();
    }
    // A negative overshoot is a pull past the top; the arc fills the strip just above the
    // viewport, so an overshoot of -40 gives a 40-pixel strip ending at its top edge.
    if (m_overshoot < 0) {
        const QRect area = viewport()->geometry();
        m_pullIndicator->setGeometry(area.x(), area.y() + m_overshoot, area.width(), -m_overshoot);
    }
}

void RefreshLoadList::resizeEvent(QResizeEvent *event)
{
    LazyListView::resizeEvent(event);
    placeIndicators();
}

void RefreshLoadList::overshootChanged(int overshoot)
{
    m_overshoot = overshoot;
    // Keeps the last nonzero overshoot, so dragReleased still knows how far the pull went after
    // the overshoot is back at 0.
    if (overshoot != 0)
        m_releasedOvershoot = overshoot;
    // The constructor made it a PullIndicator, so the cast holds.
    auto *indicator = static_cast<PullIndicator *>(m_pullIndicator);
    // No arc while a refresh runs (its spinner row shows instead) or with pull-down off.
    const bool pulling = overshoot < 0 && m_pullDown && !(m_controller && m_controller->isRefreshing());
    indicator->setVisible(pulling);
    indicator->setPull(pulling ? -overshoot : 0);
    placeIndicators();
}

void RefreshLoadList::dragReleased()
{
    // Read and cleared, so one drag gives at most one request.
    const int overshoot = m_releasedOvershoot;
    m_releasedOvershoot = 0;
    if (!m_controller)
        return;
    // A pull down of 70 or more refreshes; a pull up past the end of 35 (half of pullDistance) or
    // more loads. So -50 does nothing and 40 loads.
    if (overshoot <= -pullDistance && m_pullDown)
        m_controller->requestRefresh();
    else if (overshoot >= pullDistance / 2 && canLoadNow())
        m_controller->requestLoading();
}

void RefreshLoadList::maybeLoadAtEnd()
{
    // A failed load is retried by pulling again, not by resting at the end.
    if (!canLoadNow() || m_controller->loadState() == RefreshController::LoadState::Failed)
        return;
    QScrollBar *bar = verticalScrollBar();
    // A maximum of 0 means nothing to scroll, so a list that fits is not loaded this way; with a
    // maximum of 1000 and a distance of 15, a load starts from 985.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - m_loadDistance)
        m_controller->requestLoading();
}

bool RefreshLoadList::canLoadNow() const
{
    return m_controller && m_pullUp && m_controller->canLoad() && !m_controller->isRefreshing();
}

bool RefreshLoadList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Wheel && m_controller) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Eighths of a degree; one notch of a common mouse wheel is 120.
        const int delta = wheel->angleDelta().y();
        QScrollBar *bar = verticalScrollBar();
        // Turns more than 600 ms apart start a new count, so separate slow flicks don't add up.
        if (!m_wheelClock.isValid() || m_wheelClock.elapsed() > 600)
            m_wheelPast = 0;
        m_wheelClock.restart();
        if (delta > 0 && bar->value() == bar->minimum() && m_pullDown) {
            // Upward turns at the top add up, after dropping a leftover downward count; at 120 a
            // notch, three notches reach wheelPull and refresh.
            m_wheelPast = std::max(0, m_wheelPast) + delta;
            if (m_wheelPast >= wheelPull) {
                m_wheelPast = 0;
                m_controller->requestRefresh();
            }
        } else if (delta < 0 && bar->value() == bar->maximum() && canLoadNow()) {
            // Downward turns at the end need a third of wheelPull, 120: one notch loads.
            m_wheelPast = std::min(0, m_wheelPast) + delta;
            if (-m_wheelPast >= wheelPull / 3) {
                m_wheelPast = 0;
                m_controller->requestLoading();
            }
        } else {
            m_wheelPast = 0;
        }
    }
    // The event still reaches the base view, so the wheel scrolls as usual.
    return LazyListView::viewportEvent(event);
}
