/*
 * Keeps a set of charts' minimum left and right margins equal to the largest natural margins among
 * them, and recomputes whenever any chart reports that its natural margins changed. Charts are
 * held through QPointer, so a deleted chart drops out of charts() and out of every later
 * alignment.
 */
#include "widgets/ChartAlignment.h"

#include "widgets/ChartWidget.h"

#include <algorithm>

ChartAlignment::ChartAlignment(QObject *parent)
    : QObject(parent)
{
}

void ChartAlignment::add(ChartWidget *chart)
{
    m_charts.append(chart);
    connect(chart, &ChartWidget::naturalMarginsChanged, this, &ChartAlignment::align);
    align();
}

QList<ChartWidget *> ChartAlignment::charts() const
{
    QList<ChartWidget *> charts;
    for (const QPointer<ChartWidget> &chart : m_charts) {
        if (chart)
            charts.append(chart);
    }
    return charts;
}

void ChartAlignment::align()
{
    // A call that arrives while an alignment is already running is ignored, so a margin change
    // signalled from inside the loop below cannot recurse.
    if (m_aligning)
        return;
    m_aligning = true;
    // Starting at 0 means no chart ever gets a negative minimum margin; for example, natural
    // margins (12, 30) and (20, 8) give every chart (20, 30).
    qreal left = 0;
    qreal right = 0;
    const QList<ChartWidget *> all = charts();
    for (ChartWidget *chart : all) {
        const auto [chartLeft, chartRight] = chart->naturalMargins();
        left = std::max(left, chartLeft);
        right = std::max(right, chartRight);
    }
    for (ChartWidget *chart : all)
        chart->setMinimumMargins(left, right);
    m_aligning = false;
}
