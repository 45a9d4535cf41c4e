#pragma once

// The weather and place-search half of the live page's state: the forecast
// lists of the weather drawer, the weather place, the place suggestions and
// the suggestion overlay's flags. Widget-free; every change of a field emits
// changed() once ("one redraw").
//
// Owned by the live page's state, which calls:
//   - getCurrentPosition() once at its start (permission flow, device
//     position or stored place, then the forecast);
//   - onDrawerChanged(open) from its drawer-change handler (clears the search
//     text, sets overlayWithoutAnchor, and on closing removes the overlay);
//   - removeSuggestionOverlay() where the overlay is taken away (feeling
//     slider, "Done", the weather button closing the drawer).
// The weather drawer calls onSearchChanged(text) for each change of the
// search field's text by the user and choosePlace(placeId) for a tapped row.
//
// Asynchronous operations keep running when the state goes away and then
// change nothing.

#include "model/place_autocomplete/Predictions.h"
#include "model/weather_response/ResponseForcastWeather.h"
#include "platform/PositionSource.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LiveRedingRepository;
class Weatherepository;
class TextEditingController;

class LiveWeather : public QObject
{
    Q_OBJECT
public:
    // The position source every new state takes (the platform's by default);
    // tests install a fake. An empty factory restores the default.
    using PositionSourceFactory = std::function<std::unique_ptr<PositionSource>()>;
    static void setPositionSourceFactory(PositionSourceFactory factory);

    explicit LiveWeather(QObject *parent = nullptr);
    ~LiveWeather() override;

    // --- Weather ---------------------------------------------------------
    const std::vector<weather_response::DataToday> &todayWeather() const { return m_todayWeather; }
    const std::vector<weather_response::ForcastToday> &todayForecast() const { return m_todayForecast; }
    const std::vector<weather_response::Forcasttomorrow> &tomorrowForecast() const { return m_tomorrowForecast; }
    const std::vector<weather_response::Forcastfiveday> &fiveDayForecast() const { return m_fiveDayForecast; }
    const std::optional<QString> &locationName() const { return m_locationName; }
    std::optional<double> locationLat() const { return m_locationLat; }
    std::optional<double> locationLng() const { return m_locationLng; }
    // Bumped whenever the four lists or the location change (the drawer
    // rebuilds its cards only then).
    quint64 weatherRevision() const { return m_weatherRevision; }
    // The address of an icon code's picture on the icon server:
    // <icon server>img/wn/<code>@2x.png.
    static QString iconUrl(const QString &code);

    // The start-up load: permission flow, then the device position's forecast.
    QCoro::Task<> getCurrentPosition();
    // Reads the stored place; answers whether the device position may be read
    // (and falls back to the stored place where the permission stays denied).
    QCoro::Task<bool> handlePermission();
    // Fetches the forecast and replaces the four lists when its code is 1
    // and it holds any weather; a failure, a refusal or an answer whose lists
    // are all empty is told by weatherFailure, and keeps the lists only
    // when they are that place's (a new place's failure empties them, so that
    // no other place's weather shows under its name). Only the load of the
    // place asked for last changes anything.
    QCoro::Task<> getForcastData(double latitude, double longitude);
    // What the user reads when the latest forecast load failed (no answer,
    // an unreadable one, the server's refusal); empty once one is answered.
    const QString &weatherFailure() const { return m_weatherFailure; }
    // The failure of a forecast answered with no weather at all.
    static inline const QString noWeatherText = QStringLiteral("The server sent no weather for this place.");
    // Whether the page has no weather to show because its load failed (a
    // failure after an answered load of the same place keeps its weather).
    bool forecastFailed() const { return m_todayWeather.empty() && !m_weatherFailure.isEmpty(); }
    // Loads the forecast of the place last asked for again; nothing while a
    // forecast load is on its way or before any was asked for.
    QCoro::Task<> retryForecast();

    // --- Place search ----------------------------------------------------
    const std::vector<place_autocomplete::Predictions> &predictions() const { return m_predictions; }
    bool showSuggestions() const { return m_showSuggestions; }
    void setShowSuggestions(bool show);
    bool overlayWithoutAnchor() const { return m_overlayWithoutAnchor; }
    void setOverlayWithoutAnchor(bool value);
    // Whether the suggestion overlay exists (it is drawn only while
    // overlayWithoutAnchor is true as well).
    bool suggestionOverlayShown() const { return m_suggestionOverlay; }
    QString placesApiKey() const { return m_placesApiKey; }
    // The drawer's search field text (searchController).
    TextEditingController &searchController() { return *m_searchController; }

    // A change of the search text by the user: the diagnostic line, a
    // suggestion request, overlayWithoutAnchor := true, and the overlay shown.
    void onSearchChanged(const QString &text);
    // The suggestion request alone; failures change nothing.
    QCoro::Task<> searchPredictions(QString text);
    // Shows the overlay (replacing the one shown, if any).
    void showOverlay();
    // Takes the overlay away and forgets it; nothing when none is shown.
    void removeSuggestionOverlay();
    // A tapped suggestion: the place details, the stored place, its forecast.
    QCoro::Task<> choosePlace(QString placeId);

    // The weather part of the drawer-change handler.
    void onDrawerChanged(bool open);

    // The request builders (exposed for tests).
    static QString coordinateText(double value);

signals:
    void changed();

private:
    void setWeatherFailure(const QString &failure);
    // Replaces the four lists with the answer's, the weather of `place`.
    void showForecast(std::optional<std::pair<double, double>> place, const ResponseForcastWeather &answer);
    void setLocation(std::optional<QString> name, std::optional<double> lat, std::optional<double> lng);

    std::vector<weather_response::DataToday> m_todayWeather;
    std::vector<weather_response::ForcastToday> m_todayForecast;
    std::vector<weather_response::Forcasttomorrow> m_tomorrowForecast;
    std::vector<weather_response::Forcastfiveday> m_fiveDayForecast;
    std::optional<QString> m_locationName = QString();
    std::optional<double> m_locationLat;
    std::optional<double> m_locationLng;
    quint64 m_weatherRevision = 0;
    QString m_weatherFailure;
    std::optional<std::pair<double, double>> m_forecastPlace; // the last asked for
    std::optional<std::pair<double, double>> m_shownPlace; // whose weather the lists hold
    int m_forecastLoads = 0; // on their way

    std::vector<place_autocomplete::Predictions> m_predictions;
    bool m_showSuggestions = true;
    bool m_overlayWithoutAnchor = true;
    bool m_suggestionOverlay = false;
    QString m_placesApiKey;
    TextEditingController *m_searchController = nullptr;

    std::unique_ptr<PositionSource> m_geolocator;
    std::unique_ptr<Weatherepository> m_weatherRepository;
    std::unique_ptr<LiveRedingRepository> m_liveRedingRepository;
};
