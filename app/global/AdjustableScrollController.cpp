#include "global/AdjustableScrollController.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

AdjustableScrollController::AdjustableScrollController(QObject *parent)
    : QObject(parent)
{
}

void AdjustableScrollController::attach(QAbstractScrollArea *area, Qt::Orientation orientation)
{
    if (m_bar)
        disconnect(m_bar, nullptr, this, nullptr);
    m_area = area;
    m_bar = area ? (orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar())
                 : nullptr;
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        if (orientation == Qt::Vertical)
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        else
            view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    if (m_bar)
        connect(m_bar, &QAbstractSlider::actionTriggered, this, &AdjustableScrollController::onAction);
}

int AdjustableScrollController::offset() const
{
    return m_bar ? m_bar->value() : 0;
}

int AdjustableScrollController::adjustedOffset(int current, int proposed, int minimum, int maximum)
{
    if (proposed == current)
        return current;
    const int further = proposed > current ? proposed + step : proposed - step;
    return std::clamp(further, minimum, std::max(minimum, maximum));
}

void AdjustableScrollController::onAction(int action)
{
    // actionTriggered comes only from the user (wheel, keys, the bar's arrows
    // and track); the slider position already holds the step's target and the
    // value follows it right after this slot, so adjusting the position here
    // is one jump, not a second step.
    if (!m_bar || action == QAbstractSlider::SliderNoAction || m_bar->isSliderDown())
        return;
    const int target = adjustedOffset(m_bar->value(), m_bar->sliderPosition(), m_bar->minimum(), m_bar->maximum());
    if (target != m_bar->sliderPosition())
        m_bar->setSliderPosition(target);
}
