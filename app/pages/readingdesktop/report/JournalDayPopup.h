#pragma once

// The content of the day popup: a close icon and the day's title
// ("Tuesday 14 March 2023"), the journal table ("Feeling", "Heart Rate
// Abnormalities", "SPO2 Abnormalities") and the statistics table (Lowest,
// Highest and Average of heart rate and SpO2). What the answer leaves out
// shows "-".

#include "model/responseJournal/ResponseJournal.h"

#include <QDate>
#include <QWidget>

class QLabel;

class JournalDayPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize size() { return {480, 550}; }

    JournalDayPopup(const ResponseJournal &journal, QDate day, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // The value cells of the journal table (0 Feeling, 1 heart rate, 2 SpO2)
    // and their remark lines (1 and 2; null for 0).
    QLabel *journalValue(int row) const { return m_values[row]; }
    QLabel *journalRemark(int row) const { return m_remarks[row]; }
    // The statistics cells: row 0 Lowest .. 2 Average, column 0 heart rate, 1 SpO2.
    QLabel *statistic(int row, int column) const { return m_statistics[row][column]; }

signals:
    void closeRequested();

private:
    QLabel *m_title;
    QLabel *m_values[3] = {};
    QLabel *m_remarks[3] = {};
    QLabel *m_statistics[3][2] = {};
};
