#pragma once

// Lines up the plots of charts drawn one above the other: every chart gets
// the widest left and right room that any of them needs for its labels, so
// that their plot areas start and end at the same x (given charts of the
// same position and width). Follows the charts as their labels change.
//
//     auto *alignment = new ChartAlignment(page);
//     alignment->add(sedentaryChart);
//     alignment->add(heartRateChart);

#include <QList>
#include <QObject>
#include <QPointer>

class ChartWidget;

class ChartAlignment : public QObject
{
    Q_OBJECT
public:
    explicit ChartAlignment(QObject *parent = nullptr);

    void add(ChartWidget *chart);
    QList<ChartWidget *> charts() const;

private:
    void align();

    QList<QPointer<ChartWidget>> m_charts;
    bool m_aligning = false;
};
