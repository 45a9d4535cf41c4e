/*
 * Builds one hourly column from top to bottom: the temperature, a 35 by 35 network icon, an AQI
 * box when the item has an air key, and then a stretch that pushes the hour to the bottom. Without
 * an item the column holds only a stretch, so it still takes its minimum width in the row and
 * shows nothing.
 */
#include "pages/readingdesktop/live/WeatherDrawerForecastColumn.h"

#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/WeatherDrawerAqiBox.h"
#include "widgets/NetworkImage.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QVBoxLayout>

WeatherDrawerForecastColumn::WeatherDrawerForecastColumn(const std::optional<weather_response::WeatherItem> &item,
                                                         const QString &hourText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("forecastColumn"));
    setMinimumWidth(columnWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->setSpacing(3);
    // The early return means that no hour label is made for an empty column, even when hourText is
    // given.
    if (!item) {
        layout->addStretch(1);
        return;
    }

    auto *temp = new PlainLabel(item->temp, this);
    temp->setObjectName(QStringLiteral("columnTemp"));
    temp->setFont(WidgetStyle::inter(14, QFont::DemiBold));
    temp->setStyleSheet(QStringLiteral("color: #222222;"));
    temp->setAlignment(Qt::AlignCenter);
    layout->addWidget(temp);

    auto *icon = new NetworkImage(QSize(35, 35), this);
    icon->setObjectName(QStringLiteral("columnIcon"));
    // The image is added even when the item has no icon, so its 35 by 35 slot keeps the AQI box
    // and the hour at the same height as in the other columns.
    icon->setShowsBroken(false);
    if (item->icon)
        icon->setUrl(LiveWeather::iconUrl(*item->icon));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    if (item->airKey)
        layout->addWidget(new WeatherDrawerAqiBox(*item->airKey, this), 0, Qt::AlignHCenter);

    layout->addStretch(1);
    auto *hour = new PlainLabel(hourText, this);
    hour->setObjectName(QStringLiteral("columnHour"));
    hour->setFont(WidgetStyle::inter(12));
    hour->setStyleSheet(QStringLiteral("color: #7A7F9A;"));
    hour->setAlignment(Qt::AlignCenter);
    layout->addWidget(hour);
}
