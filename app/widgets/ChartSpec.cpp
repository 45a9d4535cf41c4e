/*
 * Field-by-field equality for the two spec types that hold std::function members, which cannot be
 * compared with ==. The tooltip and label callbacks are left out, so specs that differ only in a
 * callback compare equal.
 */
#include "widgets/ChartSpec.h"

bool ChartSeriesSpec::operator==(const ChartSeriesSpec &other) const
{
    return kind == other.kind && name == other.name && emptyPointMode == other.emptyPointMode
        && color == other.color && width == other.width && borderColor == other.borderColor
        && gradient == other.gradient && columnWidth == other.columnWidth && marker == other.marker
        && tooltip == other.tooltip && points == other.points;
}

bool ChartValueAxisSpec::operator==(const ChartValueAxisSpec &other) const
{
    return opposite == other.opposite && minimum == other.minimum && maximum == other.maximum
        && interval == other.interval && labelsVisible == other.labelsVisible
        && lineVisible == other.lineVisible && lineColor == other.lineColor && lineWidth == other.lineWidth;
}
