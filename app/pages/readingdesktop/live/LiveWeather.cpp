/*
 * Holds the live page's weather and place-search state and loads it: the stored place, the device
 * position and permission, the forecast for a pair of coordinates, the place suggestions and the
 * details of a chosen place. getCurrentPosition runs handlePermission, which restores the stored
 * place. It either returns true so that the device position is read, or on a denial loads the
 * forecast for the stored place itself. Both paths end in getForcastData, which keeps only the
 * answer for the place asked last. choosePlace stores a picked suggestion and loads its forecast.
 * The coroutines check an AliveGuard after their awaits, and changes are announced through
 * changed().
 */
#include "pages/readingdesktop/live/LiveWeather.h"

#include "global/AliveGuard.h"
#include "global/DebugConsole.h"
#include "global/DefaultLocation.h"
#include "global/LocalStorageService.h"
#include "global/ProfileLog.h"
#include "global/Settings.h"
#include "model/Meta.h"
#include "networking/Attempt.h"
#include "networking/FailureMessage.h"
#include "networking/RefusedAnswer.h"
#include "platform/QtPositionSource.h"
#include "repository/LiveRedingRepository.h"
#include "repository/Weatherepository.h"
#include "widgets/TextEditingController.h"

#include <QLocale>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>
#include <stdexcept>

namespace {

// A function-local static holds the factory. Each LiveWeather constructor reads it once, so
// setting it affects only objects built afterwards.
LiveWeather::PositionSourceFactory &positionSourceFactory()
{
    static LiveWeather::PositionSourceFactory factory;
    return factory;
}

struct StoredPlace
{
    std::optional<QString> name;
    std::optional<double> lat;
    std::optional<double> lng;
};

// The three stored values are read one after another and each may be absent, so a stored name does
// not mean the coordinates are there.
QCoro::Task<StoredPlace> readStoredPlace()
{
    StoredPlace place;
    place.name = co_await LocalStorageService::getLocationName();
    place.lat = co_await LocalStorageService::getLocationLAT();
    place.lng = co_await LocalStorageService::getLocationLANG();
    co_return place;
}

} // namespace

void LiveWeather::setPositionSourceFactory(PositionSourceFactory factory)
{
    positionSourceFactory() = std::move(factory);
}

LiveWeather::LiveWeather(QObject *parent)
    : QObject(parent)
    , m_placesApiKey(Settings::placesApiKey())
    , m_searchController(new TextEditingController(this))
    , m_weatherRepository(std::make_unique<Weatherepository>())
    , m_liveRedingRepository(std::make_unique<LiveRedingRepository>())
{
    // An empty factory, or one that returns null, falls back to the Qt position source, so
    // m_geolocator is set after construction.
    if (const PositionSourceFactory &factory = positionSourceFactory())
        m_geolocator = factory();
    if (!m_geolocator)
        m_geolocator = std::make_unique<QtPositionSource>();
}

LiveWeather::~LiveWeather() = default;

// --- Weather -----------------------------------------------------------------

QString LiveWeather::coordinateText(double value)
{
    // The shortest text that reads back as the same number, never in exponent
    // form; a whole number keeps ".0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The sign bit decides, not the text: a value whose sign bit is set but whose formatted text
    // lacks a '-' gets one prepended.
    if (std::signbit(value) && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    // For example, 12 formats as "12" and becomes "12.0", while 12.5 stays "12.5". Infinities and
    // NaN get no ".0".
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString LiveWeather::iconUrl(const QString &code)
{
    // The result is the configured base URL followed by "img/wn/<code>@2x.png".
    return Settings::weatherIconBaseUrl() + QStringLiteral("img/wn/") + code + QStringLiteral("@2x.png");
}

void LiveWeather::setLocation(std::optional<QString> name, std::optional<double> lat, std::optional<double> lng)
{
    // Bumping the revision marks a new place without emitting changed(); callers emit it
    // themselves when a redraw is wanted.
    ++m_weatherRevision;
    m_locationName = std::move(name);
    m_locationLat = lat;
    m_locationLng = lng;
}

QCoro::Task<> LiveWeather::getCurrentPosition()
{
    // The guard is checked after every await, so the object is not touched once it is destroyed.
    AliveGuard alive(this);
    try {
        const bool allowed = co_await handlePermission();
        if (!allowed || !alive)
            co_return;
        const PositionSource::Position position = co_await m_geolocator->getCurrentPosition();
        if (!alive)
            co_return;
        // The forecast load is not awaited: this coroutine ends here while the load runs on and
        // handles its own failures.
        getForcastData(position.latitude, position.longitude);
    } catch (const std::exception &error) {
        qCDebug(lcDebugConsole).noquote() << QStringLiteral("Unhandled error: ") + FailureMessage::details(std::current_exception());
    }
}

QCoro::Task<bool> LiveWeather::handlePermission()
{
    AliveGuard alive(this);
    const StoredPlace stored = co_await readStoredPlace();
    if (!alive)
        co_return false;
    // The stored place is applied first, so its name is set even when the location service is off
    // and false is returned below.
    setLocation(stored.name, stored.lat, stored.lng); // no redraw

    // A disabled location service ends here, and no forecast is loaded.
    if (!co_await m_geolocator->isLocationServiceEnabled())
        co_return false;
    if (!alive)
        co_return false;

    PositionSource::Permission permission = co_await m_geolocator->checkPermission();
    if (!alive)
        co_return false;
    // Only a plain denial is requested again; DeniedForever falls through unchanged to its own
    // case.
    if (permission == PositionSource::Permission::Denied) {
        permission = co_await m_geolocator->requestPermission();
        if (!alive)
            co_return false;
    }

    switch (permission) {
    case PositionSource::Permission::Denied: {
        try {
            StoredPlace place;
            // When the stored name equals the default place, the default coordinates are written
            // back before reading; otherwise the stored place is read as it is. Either way the
            // forecast comes from storage, not from the device.
            if (m_locationName == DefaultLocation::name) {
                co_await LocalStorageService::setLocationName(DefaultLocation::name);
                co_await LocalStorageService::setLocatioLAT(DefaultLocation::latitude);
                co_await LocalStorageService::setLocatioLANG(DefaultLocation::longitude);
                place = co_await readStoredPlace();
            } else {
                qCDebug(lcDebugConsole).noquote() << QStringLiteral("inside else");
                place = co_await readStoredPlace();
            }
            if (!alive)
                co_return false;
            setLocation(place.name, place.lat, place.lng);
            emit changed();
            // If either stored coordinate is missing, the error thrown here is logged below and no
            // forecast load starts, while the name set above stays shown.
            if (!place.lat || !place.lng)
                throw std::runtime_error("Null check operator used on a null value");
            getForcastData(*place.lat, *place.lng);
        } catch (const std::exception &) {
            qCDebug(lcDebugConsole).noquote() << FailureMessage::details(std::current_exception());
        }
        co_return false;
    }
    case PositionSource::Permission::DeniedForever:
        co_return false;
    case PositionSource::Permission::WhileInUse:
    case PositionSource::Permission::Always:
        // Allowed at all times reads the device position as well.
        co_return true;
    }
    // This is reached only for a permission value outside the four cases above.
    co_return false;
}

QCoro::Task<> LiveWeather::getForcastData(double latitude, double longitude)
{
    AliveGuard alive(this);
    qCDebug(lcProfileData).noquote() << coordinateText(latitude);
    qCDebug(lcProfileData).noquote() << coordinateText(longitude);
    // The latest place asked for is recorded before the await, so a later call replaces it and the
    // earlier answer is dropped at the check below.
    m_forecastPlace = std::make_pair(latitude, longitude);
    // This counts the loads in flight; retryForecast does nothing while it is above zero.
    ++m_forecastLoads;
    // Counts the load off however it ends (the state may be gone by then).
    const auto loaded = qScopeGuard([self = QPointer<LiveWeather>(this)] {
        if (self)
            --self->m_forecastLoads;
    });
    const std::pair<double, double> place(latitude, longitude);
    const auto answer = co_await Attempt<ResponseForcastWeather>::answered(
        "The forecast did not load:",
        m_weatherRepository->getWeatherData(coordinateText(latitude), coordinateText(longitude)));
    // Only the place asked for last shows: an earlier load ends unseen.
    if (!alive || m_forecastPlace != place)
        co_return;
    if (answer)
        qCDebug(lcProfileData).noquote() << JsonModel::toQString(answer->toJson());
    const auto holds = [](const auto &list) { return list && !list->empty(); };
    // An answer counts as weather when any of the four lists is present and non-empty; for
    // example, a non-empty five-day list alone is enough, while four empty lists count as none.
    const bool weather = answer
        && (holds(answer->dataToday) || holds(answer->forcastToday) || holds(answer->forcasttomorrow)
            || holds(answer->forcastfiveday));
    if (!weather) {
        // The lists shown stay only while they are this place's: another
        // place's weather under this place's name would read as its own.
        const bool otherPlace = m_shownPlace != place;
        // If the lists shown already belong to this place, they stay with the failure text;
        // otherwise they are cleared.
        if (otherPlace)
            showForecast(std::nullopt, {});
        // An answer that arrived but holds no lists reports noWeatherText, and a failed request
        // reports its own failure text.
        const QString failure = answer ? noWeatherText : answer.failure.text;
        // setWeatherFailure emits only on a new text, so when the lists were just cleared but the
        // text is unchanged, changed() is emitted here to redraw them.
        if (otherPlace && failure == m_weatherFailure)
            emit changed();
        setWeatherFailure(failure);
        co_return;
    }
    qCDebug(lcDebugConsole).noquote() << answer->meta->code.value();
    m_weatherFailure.clear();
    showForecast(place, *answer);
    emit changed();
}

void LiveWeather::showForecast(std::optional<std::pair<double, double>> place, const ResponseForcastWeather &answer)
{
    m_shownPlace = place;
    // Absent lists become empty vectors, and the revision bump marks the new lists.
    m_todayWeather = answer.dataToday.value_or(std::vector<weather_response::DataToday>());
    m_todayForecast = answer.forcastToday.value_or(std::vector<weather_response::ForcastToday>());
    m_tomorrowForecast = answer.forcasttomorrow.value_or(std::vector<weather_response::Forcasttomorrow>());
    m_fiveDayForecast = answer.forcastfiveday.value_or(std::vector<weather_response::Forcastfiveday>());
    ++m_weatherRevision;
}

QCoro::Task<> LiveWeather::retryForecast()
{
    // A retry runs only for a place asked for before and only while no load is in flight, so
    // repeated presses do not start parallel loads.
    if (!m_forecastPlace || m_forecastLoads > 0)
        co_return;
    co_await getForcastData(m_forecastPlace->first, m_forecastPlace->second);
}

void LiveWeather::setWeatherFailure(const QString &failure)
{
    // An unchanged failure text is not announced again.
    if (m_weatherFailure == failure)
        return;
    m_weatherFailure = failure;
    emit changed();
}

// --- Place search ------------------------------------------------------------

void LiveWeather::setShowSuggestions(bool show)
{
    if (m_showSuggestions == show)
        return;
    m_showSuggestions = show;
    emit changed();
}

void LiveWeather::setOverlayWithoutAnchor(bool value)
{
    // Unlike setShowSuggestions, this emits changed() even when the value is unchanged.
    m_overlayWithoutAnchor = value;
    emit changed();
}

void LiveWeather::onSearchChanged(const QString &text)
{
    qCDebug(lcProfileData).noquote() << text + QStringLiteral(" submitted");
    // The search is not awaited: the overlay shows at once, and the suggestions fill in when the
    // answer arrives.
    searchPredictions(text);
    setOverlayWithoutAnchor(true);
    showOverlay();
}

QCoro::Task<> LiveWeather::searchPredictions(QString text)
{
    AliveGuard alive(this);
    try {
        const Json answer = co_await m_liveRedingRepository->getPlacePredictions(text, m_placesApiKey);
        qCDebug(lcProfileData).noquote() << QStringLiteral("response") + QString::fromStdString(answer.dump());
        // Parsing happens before the alive check; a parse error is swallowed by the catch below,
        // the same as a failed request.
        std::vector<Predictions> list = Predictions::listFromAnswer(answer);
        if (!alive)
            co_return;
        // The flag is set directly rather than through setShowSuggestions, so the single changed()
        // below is the only announcement.
        m_showSuggestions = true;
        m_predictions = std::move(list);
        emit changed();
    } catch (const std::exception &) {
        // Dropped without a trace: the panel keeps its rows.
    }
}

void LiveWeather::showOverlay()
{
    m_suggestionOverlay = true; // replaces the panel shown, if any
    emit changed();
}

void LiveWeather::removeSuggestionOverlay()
{
    if (!m_suggestionOverlay)
        return;
    m_suggestionOverlay = false;
    emit changed();
}

QCoro::Task<> LiveWeather::choosePlace(QString placeId)
{
    AliveGuard alive(this);
    // The suggestion's text, as the row showed it.
    std::optional<QString> chosenText;
    // If several rows share the id, the last one with a description wins; if none matches,
    // chosenText stays empty.
    for (const Predictions &prediction : m_predictions) {
        if (prediction.place_id == placeId && prediction.description)
            chosenText = prediction.description;
    }
    try {
        const ResponsePlaceDetails answer = co_await m_liveRedingRepository->getplaceDetails(placeId);
        if (!answer.result)
            throw std::runtime_error("Null check operator used on a null value");
        const place_details::Result &result = *answer.result;
        // A result without geometry ends quietly, with nothing stored and nothing logged.
        if (!result.geometry)
            co_return; // quietly: nothing stored

        // Everything the choice stores is checked before anything is stored,
        // so a place without a location never leaves its name over the old
        // coordinates.
        if (!result.address_components || result.address_components->empty())
            throw std::runtime_error("The place has no address components");
        const std::optional<QString> &name = result.address_components->front().long_name;
        if (!name)
            throw std::runtime_error("The place's first address component has no long_name");
        const std::optional<place_details::Location> &location = result.geometry->location;
        // A missing location returns after the name check but before anything is stored, so
        // storage keeps the old place whole.
        if (!location || !location->lat || !location->lng) {
            // Reported as a place without its name is (an unhandled error).
            qCDebug(lcDebugConsole).noquote() << QStringLiteral("The chosen place has no location; nothing is stored");
            co_return;
        }
        const double lat = *location->lat;
        const double lng = *location->lng;

        // The name and coordinates are written in this order, and the alive check comes only after
        // all three writes, because the storage calls do not touch this object.
        co_await LocalStorageService::setLocationName(*name);
        co_await LocalStorageService::setLocatioLAT(lat);
        co_await LocalStorageService::setLocatioLANG(lng);
        if (!alive)
            co_return;
        // The forecast load is not awaited; it runs while the stored name is read back.
        getForcastData(lat, lng);

        const std::optional<QString> storedName = co_await LocalStorageService::getLocationName();
        if (!alive)
            co_return;
        // The name read back from storage becomes the shown location. The search field then shows
        // the suggestion's description, or else that stored name, or else the details' long name.
        m_locationName = storedName;
        ++m_weatherRevision;
        // The field shows the place chosen, not the text typed to find it
        // (setting it starts no search).
        m_searchController->setText(chosenText.value_or(storedName.value_or(*name)));
        m_overlayWithoutAnchor = false;
        m_suggestionOverlay = true; // shown again, not drawn without its anchor
        emit changed();
    } catch (const std::exception &error) {
        qCDebug(lcDebugConsole).noquote() << QStringLiteral("Unhandled error: ") + FailureMessage::details(std::current_exception());
    }
}

void LiveWeather::onDrawerChanged(bool open)
{
    // Opening and closing both empty the search field; closing also drops the suggestion overlay,
    // while opening leaves the overlay as it was.
    m_searchController->clear();
    m_overlayWithoutAnchor = open;
    if (!open)
        m_suggestionOverlay = false;
    emit changed();
}
