#pragma once

// The small green air-quality box (60 x 24): "AQI " and the index in white;
// empty when there is no index. The index is the server's text: shown as
// it stands, never read as markup.

#include "widgets/PlainLabel.h"

class WeatherDrawerAqiBox : public PlainLabel
{
    Q_OBJECT
public:
    static constexpr QSize boxSize{60, 24};

    // An empty key leaves the box empty.
    explicit WeatherDrawerAqiBox(const QString &airKey, QWidget *parent = nullptr);
};
