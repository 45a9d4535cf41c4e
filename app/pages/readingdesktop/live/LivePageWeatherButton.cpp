/*
 * Shows today's weather from the LivePageState's LiveWeather on a rounded clickable button, and
 * passes clicks to the state's onWeatherButtonPressed. The constructor builds a centred row
 * holding the network icon, the sun placeholder, the temperature and the air-quality box, and adds
 * a failure label that lies over the whole button outside the row. The button reads the weather
 * only in refresh(). The constructor calls it once, and it has to be called again after the
 * weather changes, because that is where the shown pieces are chosen.
 */
#include "pages/readingdesktop/live/LivePageWeatherButton.h"

#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/WeatherDrawerAqiBox.h"
#include "pages/readingdesktop/live/WeatherDrawerTexts.h"
#include "widgets/AppStyle.h"
#include "widgets/AssetImages.h"
#include "widgets/NetworkImage.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The network icon and the sun placeholder both use this size, so swapping one for the other keeps
// the row's width.
constexpr QSize kWeatherButtonIconSize{30, 30};

} // namespace

LivePageWeatherButton::LivePageWeatherButton(LivePageState &state, QWidget *parent)
    : QAbstractButton(parent)
    , m_state(state)
    , m_icon(new NetworkImage(kWeatherButtonIconSize, this))
    , m_sun(new QLabel(this))
    , m_temperature(new PlainLabel(this))
    , m_aqi(new WeatherDrawerAqiBox(QString(), this))
    , m_failed(plainLabel(failedText(), WidgetStyle::inter(14), WidgetStyle::errorRed(), this))
{
    setObjectName(QStringLiteral("weatherButton"));
    setFixedSize(buttonSize);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Weather"));
    setAccessibleName(QStringLiteral("Weather"));
    // WA_Hover makes the button repaint when the pointer enters and leaves, so the underMouse()
    // tint in paintEvent follows the pointer.
    setAttribute(Qt::WA_Hover);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    // Stretches at both ends, here and after the last piece, keep whichever pieces are visible
    // centred.
    row->addStretch(1);
    m_icon->setObjectName(QStringLiteral("weatherButtonIcon"));
    m_icon->setShowsBroken(false);
    // Each child lets mouse events through, so a press anywhere on the button still fires clicked.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon);
    m_sun->setObjectName(QStringLiteral("weatherButtonSun"));
    m_sun->setFixedSize(kWeatherButtonIconSize);
    m_sun->setScaledContents(true);
    m_sun->setPixmap(AssetImages::pixmap(QStringLiteral(":/assets/images/weather_sun.png")));
    m_sun->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_sun);
    m_temperature->setObjectName(QStringLiteral("weatherButtonTemperature"));
    m_temperature->setFont(WidgetStyle::inter(20, QFont::DemiBold));
    m_temperature->setStyleSheet(QStringLiteral("color: #222222;"));
    m_temperature->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_temperature);
    m_aqi->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_aqi);
    m_failed->setObjectName(QStringLiteral("weatherButtonFailed"));
    m_failed->setFont(WidgetStyle::inter(14, QFont::Medium));
    // The page's style sheets would win over the palette.
    m_failed->setStyleSheet(QStringLiteral("color: %1;").arg(WidgetStyle::errorRed().name()));
    m_failed->setWordWrap(true);
    m_failed->setAlignment(Qt::AlignCenter);
    m_failed->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Over the whole button, in place of the row's pieces.
    m_failed->setGeometry(QRect(QPoint(0, 0), buttonSize).adjusted(14, 6, -14, -6));
    m_failed->hide();
    row->addStretch(1);

    // The button does not open the drawer itself; the state decides whether to open or close it.
    connect(this, &QAbstractButton::clicked, this, [this] { m_state.onWeatherButtonPressed(); });
    refresh();
}

QString LivePageWeatherButton::failedText()
{
    return QStringLiteral("The weather could not be loaded.");
}

void LivePageWeatherButton::refresh()
{
    const auto &today = m_state.weather().todayWeather();
    // Without weather the sun stands in, unless the load failed: a sun and
    // an empty air-quality box would read as fine weather and good air.
    const bool failed = m_state.weather().forecastFailed();
    m_failed->setVisible(failed);
    // The failure label and the air-quality box swap on forecastFailed alone, whether or not
    // today's list is empty.
    m_aqi->setVisible(!failed);
    // With no weather for today the icon's URL is cleared and it is hidden, the temperature is
    // emptied, and the sun shows only when the load did not fail. A failed load with nothing to
    // show therefore leaves only the failure text.
    if (today.empty()) {
        m_icon->setUrl(QString());
        m_icon->hide();
        m_sun->setVisible(!failed);
        m_temperature->clear();
        m_temperature->hide();
        m_aqi->clear();
        return;
    }
    // Only the first entry of today's list is shown; an absent icon code gives an empty URL, and
    // an absent airKey gives an empty box.
    const auto &first = today.front();
    m_sun->hide();
    m_icon->setUrl(first.icon ? LiveWeather::iconUrl(*first.icon) : QString());
    m_icon->show();
    m_temperature->setText(first.temp);
    m_temperature->show();
    m_aqi->setText(first.airKey ? WeatherDrawerTexts::aqiText(*first.airKey) : QString());
}

void LivePageWeatherButton::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
    // The fill is lighter under the pointer and white otherwise; the 1-pixel inset keeps the
    // border inside the widget.
    painter.fillPath(path, underMouse() ? QColor(0xF4, 0xF5, 0xFA) : QColor(Qt::white));
    painter.setPen(QPen(QColor(0xE3, 0xE5, 0xEE), 1));
    painter.drawPath(path);
    if (AppStyle::showsFocusMark(this))
        AppStyle::paintFocusMark(painter, QRectF(rect()), 16);
}
