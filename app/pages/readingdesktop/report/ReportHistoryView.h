#pragma once

// The History tab of the report page, drawn from its state: the "Export as
// PDF" control and the period selector at the top right; then heart rate
// (left) and SpO2 (right), each with its period text, its remark, its
// figures ("Lowest", "Highest", "Average"), its chart with a caption, and
// its table of low readings (a blank space while it has none, the error
// view with "Retry" when its list could not be loaded). When a column's
// statistics or chart could not be loaded, the error view with "Retry"
// stands in its chart's place and the figures that did not come stay blank
// (never "-", which reads as "no readings"). Scrolls as a whole; redraws
// when the state changes.

#include "widgets/CoalescedCall.h"

#include <QWidget>

#include <functional>

class ChartWidget;
class CustomDropdown;
class ElevatedButton;
class Error;
class Loading;
class LowReadingTable;
class MaxLinesLabel;
class QGridLayout;
class QLabel;
class QScrollArea;
class ReportPageState;

class ReportHistoryView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportHistoryView(ReportPageState &state, QWidget *parent = nullptr);

    ElevatedButton *exportButton() const { return m_exportButton; }
    CustomDropdown *periodSelector() const { return m_periodSelector; }
    ChartWidget *heartRateChart() const { return m_hr.chart; }
    ChartWidget *spo2Chart() const { return m_spo2.chart; }
    LowReadingTable *heartRateTable() const { return m_hr.table; }
    LowReadingTable *spo2Table() const { return m_spo2.table; }
    // What stands in a table's place when its list came without rows.
    QLabel *emptyTableText(bool heartRate) const { return (heartRate ? m_hr : m_spo2).tableEmpty; }
    // What stands there when its list could not be loaded.
    Error *tableError(bool heartRate) const { return (heartRate ? m_hr : m_spo2).tableError; }
    // What stands in the chart's place when the statistics or the chart
    // could not be loaded.
    Error *chartError(bool heartRate) const { return (heartRate ? m_hr : m_spo2).chartError; }
    // What stands in the chart's place while its list of the selected
    // period is on its way and nothing of it is drawn.
    Loading *chartLoading(bool heartRate) const { return (heartRate ? m_hr : m_spo2).chartLoading; }
    QLabel *durationLabel(bool heartRate) const { return (heartRate ? m_hr : m_spo2).duration; }
    MaxLinesLabel *remarkLabel(bool heartRate) const { return (heartRate ? m_hr : m_spo2).remark; }
    // 0 Lowest, 1 Highest, 2 Average.
    QLabel *figureLabel(bool heartRate, int which) const { return (heartRate ? m_hr : m_spo2).figures[which]; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Draws everything from the state now.
    void redraw();
    // Puts the two charts in their places (they are null until then); the
    // page calls it once its first frame is drawn.
    void buildCharts();

private:
    struct Column
    {
        QLabel *duration = nullptr;
        QWidget *remarkRow = nullptr;
        MaxLinesLabel *remark = nullptr;
        QLabel *figures[3] = {};
        ChartWidget *chart = nullptr;
        QWidget *chartSpace = nullptr; // its place until it is built
        Error *chartError = nullptr;
        Loading *chartLoading = nullptr;
        QString chartName;
        LowReadingTable *table = nullptr;
        QWidget *tableSpace = nullptr;
        QLabel *tableEmpty = nullptr;
        Error *tableError = nullptr;
    };

    // Fills one column of the grid; the rows of both columns line up.
    void makeColumn(Column &column, QGridLayout *grid, int gridColumn, const QString &title, const QString &unit,
                    const QString &rowUnit, std::function<void()> retryChart, std::function<void()> retryTable);

    ReportPageState &m_state;
    QScrollArea *m_scroll;
    ElevatedButton *m_exportButton;
    CustomDropdown *m_periodSelector;
    Column m_hr;
    Column m_spo2;
    CoalescedCall m_redraw{this, [this] { redraw(); }};
};
