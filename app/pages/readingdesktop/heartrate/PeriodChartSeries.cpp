/*
 * Supplies what the chart builder needs: the placeholder categories of a period without readings,
 * an item's reading as a finite number (or an exception that stops the build), and an item's
 * label, with an absent one written as "null".
 */
#include "pages/readingdesktop/heartrate/PeriodChartSeries.h"

#include "global/DateConversions.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

QStringList PeriodChartSeries::placeholderLabels(int period, const QDateTime &now)
{
    QStringList labels;
    switch (period) {
    case 1:
        for (int hour = 0; hour < 24; ++hour)
            labels.append(QString::number(hour));
        break;
    case 2:
        labels = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                  QStringLiteral("Thr"), QStringLiteral("Fri"), QStringLiteral("Sat")};
        break;
    case 3: {
        // The English locale keeps the digits and layout of this text fixed, whatever the system
        // locale.
        const QString utcText =
            QLocale(QLocale::English).toString(now.toUTC(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'Z';
        const QString month = setDateTimeUtcToLocalNew(utcText, QStringLiteral("MMM"));
        for (int day = 1; day <= 31; ++day)
            labels.append(QString::number(day) + month);
        break;
    }
    case 4:
        labels = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                  QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                  QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
        break;
    default:
        break;
    }
    return labels;
}

double PeriodChartSeries::readingValue(const std::optional<Json> &reading)
{
    // A JSON null counts as missing, the same as an absent reading.
    if (!reading || reading->is_null())
        throw std::invalid_argument("no reading");
    double value = 0;
    if (reading->is_number()) {
        value = reading->get<double>();
    } else if (reading->is_string()) {
        bool ok = false;
        // Whitespace around the number is trimmed first; a partly numeric string such as "72bpm"
        // still fails.
        value = QString::fromStdString(reading->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            throw std::invalid_argument("reading is not a number");
    } else {
        throw std::invalid_argument("reading is not a number");
    }
    if (!std::isfinite(value))
        throw std::invalid_argument("reading is not finite");
    return value;
}

double PeriodChartSeries::readingValue(const std::optional<qint64> &reading)
{
    if (!reading)
        throw std::invalid_argument("no reading");
    // Any whole number is accepted; above 2^53 the conversion to double may round it.
    return double(*reading);
}

QString PeriodChartSeries::label(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}
