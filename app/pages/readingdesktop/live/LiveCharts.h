#pragma once

// The live page's three charts (sedentary time, heart rate, SpO2) as chart
// descriptions, built from the page state's point lists and statistics texts.
// The page calls these on every redraw and hands the result to
// ChartWidget::setSpec(), which rebuilds nothing when nothing changed.

#include "pages/readingdesktop/live/ChartDataWeek.h"
#include "pages/readingdesktop/live/ChartDataWeek1.h"
#include "widgets/ChartRules.h"
#include "widgets/ChartSpec.h"

#include <QList>
#include <QString>

#include <optional>

class LiveCharts
{
public:
    // Today's sedentary minutes as a fading area (a 0 leaves a gap) with the
    // 240-minute line; labels every 60 categories and every 4 hours.
    static ChartSpec sedentary(const QList<livepage::ChartDataWeek1> &sedentaryPoints,
                               const QList<livepage::ChartDataWeek1> &sedentaryLine);

    // Today's heart rate as a line with small markers (a 0 is left out and
    // its neighbours joined) over the 100, 80 (invisible) and 60 lines.
    static ChartSpec heartRate(const QList<livepage::ChartDataWeek> &heartRatePoints,
                               const QList<livepage::ChartDataWeek> &heartRateLine60,
                               const QList<livepage::ChartDataWeek> &heartRateLine80,
                               const QList<livepage::ChartDataWeek> &heartRateLine100,
                               const QString &heartRateMinText, const QString &heartRateMaxText);

    // Today's SpO2 in the same form over the 100, 90 and 80 (invisible) lines.
    static ChartSpec spo2(const QList<livepage::ChartDataWeek> &spo2Points,
                          const QList<livepage::ChartDataWeek> &spo2Line80,
                          const QList<livepage::ChartDataWeek> &spo2Line90,
                          const QList<livepage::ChartDataWeek> &spo2Line100,
                          const QString &spo2MinText, const QString &spo2MaxText);

    // The rules, one by one.
    struct FixedRange
    {
        double minimum = 0;
        double maximum = 0;
        bool operator==(const FixedRange &) const = default;
    };
    // The fixed value range of the heart-rate chart; none: automatic. Without
    // points 50 to 110; with points and a minimum text, 50 to the larger of
    // 100 and the maximum + 10; automatic while the minimum text is empty or
    // when the maximum text is not a whole number (such as "null").
    static std::optional<FixedRange> heartRateRange(bool hasPoints, const QString &minText, const QString &maxText);
    // SpO2: without points 80 to 110; with points and a minimum text, 80 to
    // 110, or to the maximum + 10 when that is above 100; automatic as above.
    static std::optional<FixedRange> spo2Range(bool hasPoints, const QString &minText, const QString &maxText);

    // Axis labels: "N hr" for minutes (240 -> "4 hr", 90 -> "1.5 hr");
    // "60 bpm" and "100 bpm" only; "90 %" and "100 %" only (else "").
    static QString sedentaryLabel(double minutes);
    static QString heartRateLabel(double value);
    static QString spo2Label(double value);

    // The chart colours.
    static QColor heartRateColor();
    static QColor spo2Color();
    static QColor referenceLineColor();
};
