/*
 * Pure helpers that turn chart specs into drawable data: category lists, point runs split at empty
 * points, value ranges widened to round intervals, their labels, and number parsing and
 * formatting. valueRange picks a range, going through automaticRange and niceInterval when the
 * range is not fixed, and valueLabels then steps through that range. The positions in the
 * categories list are the x values that segments gives its points. snap rounds results to nine
 * decimals wherever floating-point steps would otherwise drift.
 */
#include "widgets/ChartRules.h"

#include <QHash>

#include <cmath>

namespace {

constexpr double kEpsilon = 1e-9;
// An end of the automatic range gets one more interval when its value lies
// this close (as a fraction of the interval) to the whole-interval bound.
constexpr double kHeadroom = 0.365;
constexpr int kMaxLabels = 1000;

double snap(double value)
{
    // Steps like 0.1 + 0.2 land beside the intended value; keep 9 decimals.
    const double snapped = std::round(value * 1e9) / 1e9;
    // A value that rounds to zero from either side comes back as positive 0.
    return snapped == 0 ? 0.0 : snapped;
}

} // namespace

std::optional<double> ChartRules::emptyIfZero(double y)
{
    // Both 0 and -0 compare equal to 0 here, so both give an empty point.
    if (y == 0)
        return std::nullopt;
    return y;
}

std::optional<qint64> ChartRules::parseWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The digit scan below rejects any text with a point, a letter or an inner space before
    // conversion; a lone sign is rejected first.
    qsizetype start = (trimmed.front() == u'+' || trimmed.front() == u'-') ? 1 : 0;
    if (start == trimmed.size())
        return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < u'0' || trimmed.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // Conversion fails for values outside qint64, such as a 20-digit number.
    if (!ok)
        return std::nullopt;
    return value;
}

QString ChartRules::formatNumber(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    // Formats with six decimals, then trims the trailing zeros and any bare point: 2.5 becomes
    // "2.500000", then "2.5".
    QString text = QString::number(snap(value), 'f', 6);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative such as -1e-7 survives snap, prints as "-0.000000" and trims down to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QStringList ChartRules::categories(const QList<ChartSeriesSpec> &series)
{
    QStringList result;
    QHash<QString, int> seen;
    for (const ChartSeriesSpec &one : series) {
        for (qsizetype i = 0; i < one.points.size(); ++i) {
            const QString &category = one.points.at(i).category;
            // Series usually share their categories in the same order: a
            // point on the category of its own position is known already.
            if (i < result.size() && result.at(i) == category)
                continue;
            if (!seen.contains(category)) {
                // The hash keeps each text's first index, so a repeated category, within a series
                // or across series, keeps its first position.
                seen.insert(category, int(result.size()));
                result.append(category);
            }
        }
    }
    return result;
}

ChartRules::Segments ChartRules::segments(const QList<ChartPoint> &points, const QStringList &categories,
                                          ChartEmptyPointMode mode)
{
    // The index of a category: mostly the point's own position (the series
    // that made the categories, or one with the same ones); looked up only
    // where it is not.
    QHash<QString, int> index;
    // Example: with categories [Mon, Tue, Wed] and points [Tue, Wed], the check at i = 0 misses,
    // so the index is built once and gives Tue 1 and Wed 2. A category that is not found falls
    // back to the point's own position.
    const auto categoryIndex = [&](qsizetype i, const QString &category) {
        if (i < categories.size() && categories.at(i) == category)
            return int(i);
        if (index.isEmpty()) {
            index.reserve(categories.size());
            for (qsizetype c = 0; c < categories.size(); ++c)
                index.insert(categories.at(c), int(c));
        }
        return index.value(category, int(i));
    };
    Segments result;
    Segment current;
    current.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const ChartPoint &point = points.at(i);
        if (!point.value) {
            // Gap closes the current run at an empty point; Drop just skips the point so its
            // neighbours join. Consecutive empty points never produce an empty run.
            if (mode == ChartEmptyPointMode::Gap && !current.isEmpty()) {
                result.append(current);
                current.clear();
            }
            continue;
        }
        // With no categories, a point's x is its position in the list.
        const double x = categories.isEmpty() ? double(i) : double(categoryIndex(i, point.category));
        current.append(QPointF(x, *point.value));
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

ChartRules::Segment ChartRules::withoutFlatInterior(const Segment &segment)
{
    // With fewer than three points there is no interior point to drop.
    if (segment.size() < 3)
        return segment;
    Segment result;
    result.reserve(segment.size());
    result.append(segment.first());
    // Example: (0,5), (1,5), (2,5), (3,7) loses only (1,5), because the point after (2,5) has y 7;
    // the result is (0,5), (2,5), (3,7).
    for (qsizetype i = 1; i + 1 < segment.size(); ++i) {
        const QPointF &before = segment.at(i - 1);
        const QPointF &point = segment.at(i);
        const QPointF &after = segment.at(i + 1);
        // Only where the run goes left to right, so the drawing stays the same.
        if (point.y() == before.y() && point.y() == after.y() && before.x() < point.x() && point.x() < after.x())
            continue;
        result.append(segment.at(i));
    }
    result.append(segment.last());
    return result;
}

double ChartRules::niceInterval(double span, int desiredCount)
{
    // A zero, negative, NaN or infinite span, or a count of zero or less, falls back to an
    // interval of 1.
    if (!(span > 0) || desiredCount <= 0 || std::isinf(span))
        return 1;
    const double raw = span / desiredCount;
    // Example: span 37 over 5 steps gives raw 7.4, magnitude 1 and normalized 7.4, which is above
    // 5, so the interval is 10. Span 12 gives raw 2.4, which becomes 2.5.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalized = raw / magnitude;
    for (double step : {1.0, 2.0, 2.5, 5.0}) {
        if (normalized <= step + kEpsilon)
            return step * magnitude;
    }
    return 10 * magnitude;
}

ChartRange ChartRules::automaticRange(double low, double high, double interval)
{
    if (low > high)
        std::swap(low, high);
    if (!(interval > 0)) {
        const double span = high - low;
        // When both ends are equal, the size of the value (at least 1) sets the interval: low =
        // high = 40 gives niceInterval(40) = 10.
        interval = niceInterval(span > 0 ? span : std::max(std::abs(high), 1.0));
    }
    // Example with interval 10 and values 12 to 47: start is floor(1.2) * 10 = 10, and since 12 -
    // 10 = 2 < 3.65 it drops to 0. End is ceil(4.7) * 10 = 50, and since 50 - 47 = 3 < 3.65 it
    // rises to 60.
    double start = std::floor(low / interval + kEpsilon) * interval;
    if (low - start < kHeadroom * interval - kEpsilon)
        start -= interval;
    // Values that are all at or above 0 never get a negative start, for example low 2 with
    // interval 10.
    if (low >= 0 && start < 0)
        start = 0;
    double end = std::ceil(high / interval - kEpsilon) * interval;
    if (end - high < kHeadroom * interval - kEpsilon)
        end += interval;
    // Keeps the range at least one interval wide.
    if (end <= start)
        end = start + interval;
    return {snap(start), snap(end), interval};
}

ChartRange ChartRules::valueRange(const ChartSpec &spec)
{
    const ChartValueAxisSpec &axis = spec.valueAxis;
    // Both fixed ends are used exactly as given, swapped if reversed, with no headroom added.
    if (axis.minimum && axis.maximum) {
        double low = *axis.minimum;
        double high = *axis.maximum;
        if (high < low)
            std::swap(low, high);
        double interval = axis.interval;
        if (!(interval > 0))
            interval = niceInterval(high - low);
        return {low, high, interval};
    }
    std::optional<double> low;
    std::optional<double> high;
    for (const ChartSeriesSpec &series : spec.series) {
        for (const ChartPoint &point : series.points) {
            // Empty points and NaN values do not count towards the range.
            if (!point.value || std::isnan(*point.value))
                continue;
            low = low ? std::min(*low, *point.value) : *point.value;
            high = high ? std::max(*high, *point.value) : *point.value;
        }
    }
    ChartRange range;
    if (!low) {
        // With no value at all the range runs from 0 up to the interval, but to at least 1; the
        // default interval of 0.2 gives 0 to 1 in five steps.
        const double interval = axis.interval > 0 ? axis.interval : 0.2;
        range = {0, interval > 1 ? interval : 1, interval};
    } else {
        range = automaticRange(*low, *high, axis.interval);
    }
    // A single fixed end replaces the automatic one. If it meets or crosses the other end, the
    // maximum becomes the minimum plus one interval.
    if (axis.minimum)
        range.minimum = *axis.minimum;
    if (axis.maximum)
        range.maximum = *axis.maximum;
    if (range.maximum <= range.minimum)
        range.maximum = range.minimum + range.interval;
    return range;
}

QList<ChartValueLabel> ChartRules::valueLabels(const ChartRange &range, const ChartValueLabelCallback &labelText)
{
    QList<ChartValueLabel> labels;
    if (!(range.interval > 0))
        return labels;
    // kMaxLabels bounds the loop when the interval is tiny compared with the range. Each value is
    // computed from the minimum rather than added up step by step, so errors do not accumulate;
    // kEpsilon admits a last label that lands just past the maximum.
    for (int step = 0; step < kMaxLabels; ++step) {
        const double value = snap(range.minimum + step * range.interval);
        if (value > range.maximum + kEpsilon)
            break;
        QString text = labelText ? labelText(value) : formatNumber(value);
        if (!text.isEmpty())
            labels.append({value, text});
    }
    return labels;
}

QList<int> ChartRules::labelledCategories(qsizetype count, int interval)
{
    // An interval below 1 labels every category.
    if (interval < 1)
        interval = 1;
    QList<int> result;
    result.reserve(count / interval + 1);
    for (qsizetype i = 0; i < count; i += interval)
        result.append(int(i));
    return result;
}

std::pair<double, double> ChartRules::categoryRange(qsizetype count, ChartLabelPlacement placement)
{
    // OnTicks with zero or one category falls back to band placement. BetweenTicks with 7
    // categories gives -0.5 to 6.5, which centres each category in its band.
    if (placement == ChartLabelPlacement::OnTicks && count > 1)
        return {0.0, double(count - 1)};
    if (count <= 0)
        return {-0.5, 0.5};
    return {-0.5, double(count) - 0.5};
}
