#pragma once

// The heart-rate statistics page of the "Heart Rate" menu entry: its state
// (HeartRatePageState, created with the page) drawn by a
// PeriodStatisticsView titled "Heart Rate", with tiles in "bpm" and the
// button "What does my heart rate mean?" on every tab.

#include <QWidget>

class HeartRatePageState;
class PeriodStatisticsView;

class HeartRatePage : public QWidget
{
    Q_OBJECT
public:
    explicit HeartRatePage(QWidget *parent = nullptr);

    HeartRatePageState *state() const { return m_state; }
    PeriodStatisticsView *view() const { return m_view; }

private:
    HeartRatePageState *m_state;
    PeriodStatisticsView *m_view;
};
