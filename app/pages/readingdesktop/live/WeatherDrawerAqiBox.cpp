/*
 * Builds the air-quality box as a fixed-size, centred label with white demi-bold text on a green
 * rounded background.
 */
#include "pages/readingdesktop/live/WeatherDrawerAqiBox.h"

#include "pages/readingdesktop/live/WeatherDrawerTexts.h"
#include "widgets/WidgetStyle.h"

// An empty key gives an empty text, so the box never shows a bare "AQI " prefix.
WeatherDrawerAqiBox::WeatherDrawerAqiBox(const QString &airKey, QWidget *parent)
    : PlainLabel(airKey.isEmpty() ? QString() : WeatherDrawerTexts::aqiText(airKey), parent)
{
    setObjectName(QStringLiteral("aqiBox"));
    setFixedSize(boxSize);
    setAlignment(Qt::AlignCenter);
    setFont(WidgetStyle::inter(12, QFont::DemiBold));
    // The selector names this object, so the rules reach this label alone.
    setStyleSheet(QStringLiteral("QLabel#aqiBox { background: #43A047; color: white; border-radius: 6px; }"));
}
