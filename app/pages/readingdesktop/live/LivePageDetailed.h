#pragma once

// The Detailed layout of the live page: the local time line, then today's
// sedentary time, heart rate and SpO2, each section with its figures on the
// left and its chart (150 high) filling the rest of the row, with dividers
// between the sections.

#include <QString>
#include <QWidget>

#include <limits>

class AppModel;
class ChartWidget;
class LivePageState;
class QLabel;

class LivePageDetailed : public QWidget
{
    Q_OBJECT
public:
    static constexpr int chartHeight = 150;

    LivePageDetailed(LivePageState &state, AppModel &model, QWidget *parent = nullptr);

    // Shows the texts of the model and the state; rebuilds the chart
    // descriptions only when the state's points or statistics changed.
    void refresh();

    // "15:05 Monday, 3 July 2023": the present moment in local time.
    static QString timeLine();

    QLabel *timeLineLabel() const { return m_timeLine; }
    QLabel *sedentaryTotal() const { return m_sedentaryTotal; }
    ChartWidget *sedentaryChart() const { return m_sedentaryChart; }
    ChartWidget *heartRateChart() const { return m_heartRateChart; }
    ChartWidget *spo2Chart() const { return m_spo2Chart; }

private:
    void refreshCharts();

    LivePageState &m_state;
    AppModel &m_model;
    QLabel *m_timeLine = nullptr;
    QLabel *m_uninterrupted = nullptr;
    QLabel *m_sedentaryTotal = nullptr;
    QLabel *m_heartValue = nullptr;
    QLabel *m_heartUpdated = nullptr;
    QLabel *m_heartAverage = nullptr;
    QLabel *m_spo2Value = nullptr;
    QLabel *m_spo2Updated = nullptr;
    QLabel *m_spo2Average = nullptr;
    ChartWidget *m_sedentaryChart = nullptr;
    ChartWidget *m_heartRateChart = nullptr;
    ChartWidget *m_spo2Chart = nullptr;
    quint64 m_shownRevision = std::numeric_limits<quint64>::max();
    QString m_shownStatistics;
};
