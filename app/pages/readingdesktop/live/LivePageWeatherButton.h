#pragma once

// The weather button at the top right of the live page (213 x 82, curved
// corners): the icon of today's weather (the sun while there is none), the
// temperature, and the green air-quality box ("AQI <index>", empty without
// an index). When the forecast could not be loaded and there is none to
// show, it says so instead of the sun and the box. A click opens the weather drawer, or closes it when open.

#include <QAbstractButton>

class LivePageState;
class NetworkImage;
class QLabel;

class LivePageWeatherButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr QSize buttonSize{213, 82};

    LivePageWeatherButton(LivePageState &state, QWidget *parent = nullptr);

    // Shows the state's weather as it stands.
    void refresh();

    NetworkImage *icon() const { return m_icon; }
    QLabel *sunIcon() const { return m_sun; }
    QLabel *temperatureLabel() const { return m_temperature; }
    QLabel *aqiBox() const { return m_aqi; }
    QLabel *failedLabel() const { return m_failed; }
    // What it says when the forecast could not be loaded.
    static QString failedText();

    QSize sizeHint() const override { return buttonSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LivePageState &m_state;
    NetworkImage *m_icon;
    QLabel *m_sun;
    QLabel *m_temperature;
    QLabel *m_aqi;
    QLabel *m_failed;
};
