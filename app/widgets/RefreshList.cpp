#include "widgets/RefreshList.h"

#include "widgets/CircularProgressIndicator.h"
#include "widgets/WidgetStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QVBoxLayout>
#include <QWheelEvent>

RefreshList::RefreshList(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_layout(new QVBoxLayout(m_content))
    , m_spinnerRow(new QWidget)
    , m_spinner(new CircularProgressIndicator)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto *row = new QHBoxLayout(m_spinnerRow);
    row->setContentsMargins(0, 10, 0, 10);
    m_spinner->setFixedSize(28, 28);
    row->addStretch(1);
    row->addWidget(m_spinner);
    row->addStretch(1);
    m_spinnerRow->hide();
    m_layout->addWidget(m_spinnerRow);
    setWidget(m_content);

    // Dragging with the mouse scrolls like touch, with room to pull past the top.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // Presses reach the entries at once (a tap opens without delay).
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.3);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Dragging)
            m_pulledFar = false;
        if ((state == QScroller::Scrolling || state == QScroller::Inactive) && m_pulledFar) {
            m_pulledFar = false;
            refresh();
        }
    });
}

void RefreshList::setBody(QWidget *body)
{
    if (m_body == body)
        return;
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    if (body)
        m_layout->addWidget(body, 1);
}

void RefreshList::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_spinnerRow->show();
    verticalScrollBar()->setValue(0);
    if (m_onRefresh)
        m_onRefresh();
}

void RefreshList::endRefresh()
{
    m_refreshing = false;
    m_spinnerRow->hide();
}

bool RefreshList::viewportEvent(QEvent *event)
{
    // The scroller reports how far the list is pulled past its ends.
    if (event->type() == QEvent::Scroll) {
        const auto *scroll = static_cast<QScrollEvent *>(event);
        if (scroll->overshootDistance().y() < -pullDistance)
            m_pulledFar = true;
    }
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (verticalScrollBar()->value() == verticalScrollBar()->minimum() && delta > 0) {
            m_wheelAtTop += delta;
            if (m_wheelAtTop >= wheelPull) {
                m_wheelAtTop = 0;
                refresh();
            }
        } else {
            m_wheelAtTop = 0;
        }
    }
    return QScrollArea::viewportEvent(event);
}
