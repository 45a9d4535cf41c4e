#pragma once

// The SpO2 statistics page of the "SPO2" menu entry: its state
// (SPO2PageState, created with the page) drawn by a PeriodStatisticsView
// titled "SPO2", with tiles in "%" and the button "What does my spo2 mean?"
// on every tab.

#include <QWidget>

class SPO2PageState;
class PeriodStatisticsView;

class SPO2Page : public QWidget
{
    Q_OBJECT
public:
    explicit SPO2Page(QWidget *parent = nullptr);

    SPO2PageState *state() const { return m_state; }
    PeriodStatisticsView *view() const { return m_view; }

private:
    SPO2PageState *m_state;
    PeriodStatisticsView *m_view;
};
