// The weather of the live page: kelvin texts to Celsius display texts, the
// coordinates as the forecast request writes them, the permission flow with a
// scripted position source (device position, stored place, default place),
// the forecast load against the local fake back end over real HTTP (answers
// that change nothing among them), and weather icons that load, come from the
// cache, or leave an empty place.

#include "AwaitTask.h"
#include "FakePositionSource.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "model/weather_response/ResponseForcastWeather.h"
#include "networking/FailureMessage.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "platform/PositionError.h"
#include "platform/QtPositionSource.h"
#include "widgets/NetworkImage.h"
#include "widgets/NetworkImageLoader.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using Permission = PositionSource::Permission;
// Lets Permission and an optional Permission serve as columns in permissionFlow_data.
Q_DECLARE_METATYPE(Permission)
Q_DECLARE_METATYPE(std::optional<Permission>)

namespace {

// Collects the debug console's lines while alive.
class DebugCapture
{
public:
    // Clears the static list and installs the handler. The destructor puts the previous handler
    // back, so lines are collected only while a capture object is alive.
    DebugCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    static const QStringList &lines() { return s_lines; }
    static bool has(const QString &line) { return s_lines.contains(line); }

private:
    // The handler has to be a plain function, so the lines live in a static list. Two captures
    // alive at once would share it.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// One forecast item is repeated: once in dataToday, twice in forcastToday, once in forcastfiveday,
// and forcasttomorrow is null. temp is spliced in as raw JSON, so "\"300\"" is a string and "300"
// is a number.
Json forecastJson(const char *temp = "\"300\"")
{
    const std::string item = std::string(R"({"date":"2026-03-05 12:00:00","weatherType":"Clouds","icon":"03d","temp":)")
        + temp + R"(,"temp_min":"290.15","temp_max":"301.65","air":"Fair","airKey":"2"})";
    return Json::parse(R"({"dataToday":[)" + item + R"(],"forcastToday":[)" + item + "," + item
                       + R"(],"forcasttomorrow":null,"forcastfiveday":[)" + item + R"(],
        "meta":{"message":"Success","status":"Success","code":1,"total":0,"searchby":0,"search":null,
        "per_page":0,"current_page":0,"filter":null}})");
}

} // namespace

class WeatherTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    // Kept so tests can read what LocalStorageService stored.
    std::shared_ptr<MemoryPreferences> m_preferences;

    std::vector<RecordedRequest> forecastRequests() const
    {
        return m_backend->backend().requestsTo("/WeatherForecast/weather");
    }

    // The script is captured by value, so each source the factory makes gets its own copy. The
    // factory is installed before the LiveWeather is built.
    static std::unique_ptr<LiveWeather> weatherWith(FakePositionSource::Script script)
    {
        LiveWeather::setPositionSourceFactory([script] { return std::make_unique<FakePositionSource>(script); });
        return std::make_unique<LiveWeather>();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Permission>();
        // The places API key variable gets a value for the whole run.
        qputenv("ULVO_PLACES_API_KEY", "test-key");
    }

    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        LocalStorageService::setToken(QStringLiteral("Bearer weather-test"));
        // Resets the fake source's call counters, which permissionFlow compares per row.
        FakePositionSource::calls() = {};
    }

    void cleanup()
    {
        // Removes the factory, then waits for pending icon loads before clearing the image cache.
        // Deferred deletes are flushed before the back end goes away.
        LiveWeather::setPositionSourceFactory({});
        QTRY_COMPARE(NetworkImageLoader::instance().pendingCount(), 0);
        NetworkImageLoader::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // --- Temperatures -------------------------------------------------------------

    void kelvinToCelsius_data()
    {
        QTest::addColumn<QString>("kelvin");
        QTest::addColumn<QString>("expected");
        // 300 - 273.15 = 26.85, which rounds to 27.
        QTest::newRow("300") << "300" << "27°C";
        QTest::newRow("273.15 is zero") << "273.15" << "0°C";
        // 273 - 273.15 = -0.15, which rounds to zero but keeps its minus sign.
        QTest::newRow("273 keeps the minus of -0.15") << "273" << "-0°C";
        QTest::newRow("273.1 keeps the minus of -0.05") << "273.1" << "-0°C";
        QTest::newRow("half up rounds away from zero") << "273.65" << "1°C";
        // 272.65 - 273.15 = -0.5, which rounds away from zero to -1.
        QTest::newRow("half down rounds away from zero") << "272.65" << "-1°C";
        QTest::newRow("just under a half") << "273.64" << "0°C";
        // -0 - 273.15 = -273.15, which rounds to -273.
        QTest::newRow("negative zero kelvin") << "-0" << "-273°C";
        QTest::newRow("absolute zero") << "0" << "-273°C";
        // Blanks are ignored: 280.4 - 273.15 = 7.25, giving 7.
        QTest::newRow("surrounding blanks") << " 280.4 " << "7°C";
        // "3e2" is read as 300, giving the same 27 as the first row.
        QTest::newRow("exponent form") << "3e2" << "27°C";
        QTest::newRow("hot") << "323.15" << "50°C";
        QTest::newRow("cold") << "233.15" << "-40°C";
    }

    void kelvinToCelsius()
    {
        QFETCH(QString, kelvin);
        QFETCH(QString, expected);
        QCOMPARE(weather_response::WeatherItem::kelvinToCelsiusText(kelvin), expected);
    }

    void kelvinTextThatIsNotANumberFails_data()
    {
        QTest::addColumn<QString>("kelvin");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "warm";
        QTest::newRow("unit") << "300K";
        QTest::newRow("not a number") << "NaN";
        QTest::newRow("infinite") << "inf";
    }

    void kelvinTextThatIsNotANumberFails()
    {
        QFETCH(QString, kelvin);
        // Text that does not parse as a finite number throws JsonTypeError.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, weather_response::WeatherItem::kelvinToCelsiusText(kelvin));
    }

    void forecastAnswerDecodes()
    {
        const ResponseForcastWeather answer = ResponseForcastWeather::fromJson(forecastJson());
        QVERIFY(answer.dataToday && answer.forcastToday && answer.forcastfiveday);
        QVERIFY(!answer.forcasttomorrow); // null leaves the list absent
        QCOMPARE(answer.forcastToday->size(), size_t(2));
        const DataToday &first = answer.dataToday->front();
        // The temperatures decode into display texts: 290.15 gives 17 and 301.65 gives 28.5, which
        // rounds up to 29.
        QCOMPARE(first.temp, QString("27°C"));
        QCOMPARE(first.temp_min, QString("17°C"));
        QCOMPARE(first.temp_max, QString("29°C")); // 28.5 rounds away from zero
        QCOMPARE(first.airKey, std::optional<QString>("2"));
        QCOMPARE(answer.meta->code, std::optional<qint64>(1));

        // Back to JSON: the keys in order, the temperatures as their display texts.
        const Json json = answer.toJson();
        // Key order follows the JSON object's own iteration. The null forcasttomorrow is left out
        // of the output.
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys, (std::vector<std::string>{"dataToday", "forcastToday", "forcastfiveday", "meta"}));
        std::vector<std::string> itemKeys;
        for (auto it = json["dataToday"][0].begin(); it != json["dataToday"][0].end(); ++it)
            itemKeys.push_back(it.key());
        QCOMPARE(itemKeys, (std::vector<std::string>{"date", "weatherType", "icon", "temp", "temp_min", "temp_max",
                                                      "air", "airKey"}));
        // Written back, the temperature stays the display text, not kelvin.
        QCOMPARE(json["dataToday"][0]["temp"].get<std::string>(), std::string("27°C"));
    }

    void forecastAnswerWithABadTemperatureFails_data()
    {
        QTest::addColumn<QString>("temp");
        // A numeric temp, null, or a non-number string each makes the whole decode throw.
        QTest::newRow("a number, not a text") << "300";
        QTest::newRow("null") << "null";
        QTest::newRow("not a number") << "\"mild\"";
    }

    void forecastAnswerWithABadTemperatureFails()
    {
        QFETCH(QString, temp);
        const Json json = forecastJson(temp.toUtf8().constData());
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ResponseForcastWeather::fromJson(json));
    }

    // --- Coordinates ----------------------------------------------------------------

    void coordinateText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Whole numbers keep ".0", and no exponent form is used. 0.1 + 0.2 is written with the
        // shortest digits that read back the same double.
        QTest::newRow("whole number keeps .0") << 52.0 << "52.0";
        QTest::newRow("negative whole number") << -3.0 << "-3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("default latitude") << 51.515419 << "51.515419";
        QTest::newRow("default longitude") << -0.141099 << "-0.141099";
        QTest::newRow("shortest that reads back") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("tiny, without exponent") << 0.0000001 << "0.0000001";
        QTest::newRow("edge of the map") << -180.0 << "-180.0";
    }

    void coordinateText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QString text = LiveWeather::coordinateText(value);
        QCOMPARE(text, expected);
        // Reading the text back must give the same double, and negative zero must keep its sign.
        const double back = text.toDouble();
        QCOMPARE(back, value);
        QCOMPARE(std::signbit(back), std::signbit(value));
    }

    void forecastRequestWritesTheCoordinates_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("query");
        // These are the exact query strings the forecast request carries, so "52.0" keeps its ".0"
        // there too.
        QTest::newRow("whole numbers") << 52.0 << -1.0 << "lat=52.0&lon=-1.0";
        QTest::newRow("default place") << 51.515419 << -0.141099 << "lat=51.515419&lon=-0.141099";
        QTest::newRow("east of Greenwich") << 52.2053 << 0.1218 << "lat=52.2053&lon=0.1218";
    }

    void forecastRequestWritesTheCoordinates()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, query);
        // An empty script suffices, because getForcastData takes the coordinates directly.
        auto weather = weatherWith({});
        QSignalSpy changed(weather.get(), &LiveWeather::changed);
        auto load = weather->getForcastData(lat, lon);
        awaitTask(load);

        const auto requests = forecastRequests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests.front().target), "/WeatherForecast/weather?" + query);
        // The fake's forecast fills every list in one redraw.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(weather->todayWeather().size(), size_t(1));
        QVERIFY(!weather->todayForecast().empty());
        QCOMPARE(weather->tomorrowForecast().size(), size_t(8));
        QCOMPARE(weather->fiveDayForecast().size(), size_t(5));
        QVERIFY(weather->todayWeather().front().temp.endsWith("°C"));
    }

    // Answers that change nothing: the lists keep what the last good answer
    // gave, and the failure is kept for the page to say (until an answer
    // comes).
    void failedForecastChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("failure");
        // Each row pairs an HTTP status and body with the failure text the page should keep.
        QTest::newRow("code other than 1") << 200
            << R"({"dataToday":[],"forcastToday":[],"forcasttomorrow":[],"forcastfiveday":[],"meta":{"code":0,"message":"No data"}})"
            << "No data";
        QTest::newRow("no envelope") << 200 << R"({"dataToday":[],"forcastToday":[]})"
                                     << FailureMessage::somethingWentWrong;
        QTest::newRow("temperature not a number") << 200
            << R"({"dataToday":[{"temp":"hot","temp_min":"1","temp_max":"2"}],"meta":{"code":1}})"
            << FailureMessage::unreadableAnswer;
        QTest::newRow("not JSON") << 200 << "<html>oops</html>" << FailureMessage::unreadableAnswer;
        QTest::newRow("server error") << 500 << R"({"meta":{"code":0}})"
                                      << "Error During Communication: Error occured while Communication with Server "
                                         "with StatusCode : 500";
        QTest::newRow("refused") << 400 << R"({"message":"lat and lon must be numbers","code":0})"
                                 << "lat and lon must be numbers";
    }

    void failedForecastChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, failure);
        auto weather = weatherWith({});
        auto first = weather->getForcastData(51.5, -0.1);
        // A good first load fills the lists, so the second load can show they are kept.
        awaitTask(first);
        QCOMPARE(weather->fiveDayForecast().size(), size_t(5));
        const QString firstTemp = weather->todayWeather().front().temp;

        m_backend->backend().setOverride("GET", "/WeatherForecast/weather", {status, body.toStdString()});
        QSignalSpy changed(weather.get(), &LiveWeather::changed);
        auto second = weather->getForcastData(51.5, -0.1);
        // The failing load still emits changed once, records the failure text, and leaves the
        // earlier lists and temperatures unchanged.
        awaitTask(second); // never throws
        QCOMPARE(changed.count(), 1);
        QCOMPARE(weather->weatherFailure(), failure);
        QCOMPARE(weather->fiveDayForecast().size(), size_t(5));
        QCOMPARE(weather->todayWeather().front().temp, firstTemp);

        m_backend->backend().clearOverrides();
        auto third = weather->getForcastData(51.5, -0.1);
        // A good answer clears the kept failure.
        awaitTask(third);
        QVERIFY(weather->weatherFailure().isEmpty());
    }

    void serverThatIsDownChangesNothing()
    {
        auto weather = weatherWith({});
        qputenv("ULVO_API_PORT", "1"); // nobody listens there
        // The load fails to connect and leaves the lists empty, without throwing.
        auto load = weather->getForcastData(51.5, -0.1);
        awaitTask(load);
        QVERIFY(weather->todayWeather().empty());
    }

    // --- Permission flow -----------------------------------------------------------

    void permissionFlow_data()
    {
        QTest::addColumn<bool>("serviceEnabled");
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<std::optional<Permission>>("afterRequest");
        QTest::addColumn<bool>("devicePosition");
        QTest::addColumn<QString>("storedName"); // empty: nothing stored
        QTest::addColumn<int>("expectedRequests");
        QTest::addColumn<QString>("expectedQuery"); // empty: no forecast
        QTest::addColumn<QString>("expectedName");

        // An empty optional means the permission stays as it was after a request.
        const std::optional<Permission> same;
        // Stored places: "Central London" is stored with other coordinates, so
        // storing the default again shows in the request.
        QTest::newRow("services off") << false << Permission::WhileInUse << same << true << "Leeds" << 0 << ""
                                      << "Leeds";
        QTest::newRow("allowed while in use") << true << Permission::WhileInUse << same << true << "Leeds" << 0
                                              << "lat=52.0&lon=-1.5" << "Leeds";
        QTest::newRow("allowed always") << true << Permission::Always << same << true << "Leeds" << 0
                                        << "lat=52.0&lon=-1.5" << "Leeds";
        QTest::newRow("denied, then allowed") << true << Permission::Denied << std::optional(Permission::WhileInUse)
                                              << true << "Leeds" << 1 << "lat=52.0&lon=-1.5" << "Leeds";
        QTest::newRow("still denied, default place")
            << true << Permission::Denied << same << true << "Central London" << 1
            << "lat=51.515419&lon=-0.141099" << "Central London";
        QTest::newRow("still denied, stored place") << true << Permission::Denied << same << true << "Leeds" << 1
                                                    << "lat=53.8&lon=-1.55" << "Leeds";
        QTest::newRow("still denied, nothing stored") << true << Permission::Denied << same << true << "" << 1 << ""
                                                      << "";
        QTest::newRow("denied for good") << true << Permission::DeniedForever << same << true << "Leeds" << 0 << ""
                                         << "Leeds";
        QTest::newRow("denied for good after a request")
            << true << Permission::Denied << std::optional(Permission::DeniedForever) << true << "Leeds" << 1 << ""
            << "Leeds";
        QTest::newRow("allowed, but no position") << true << Permission::WhileInUse << same << false << "Leeds" << 0
                                                  << "" << "Leeds";
    }

    void permissionFlow()
    {
        QFETCH(bool, serviceEnabled);
        QFETCH(Permission, permission);
        QFETCH(std::optional<Permission>, afterRequest);
        QFETCH(bool, devicePosition);
        QFETCH(QString, storedName);
        QFETCH(int, expectedRequests);
        QFETCH(QString, expectedQuery);
        QFETCH(QString, expectedName);

        // "Central London" is stored at 40.0, -3.0. When the stored place is used, the request
        // then shows whether the default coordinates were written back over it.
        if (storedName == "Central London") {
            LocalStorageService::setLocationName(storedName);
            LocalStorageService::setLocatioLAT(40.0);
            LocalStorageService::setLocatioLANG(-3.0);
        } else if (!storedName.isEmpty()) {
            LocalStorageService::setLocationName(storedName);
            LocalStorageService::setLocatioLAT(53.8);
            LocalStorageService::setLocatioLANG(-1.55);
        }

        FakePositionSource::Script script;
        script.serviceEnabled = serviceEnabled;
        script.permission = permission;
        script.afterRequest = afterRequest;
        // The device position, when the script gives one, is 52.0, -1.5, which is the query
        // expected in the allowed rows.
        script.position = devicePosition ? std::optional(PositionSource::Position{52.0, -1.5}) : std::nullopt;
        auto weather = weatherWith(script);

        DebugCapture capture;
        auto start = weather->getCurrentPosition();
        awaitTask(start);

        // The permission is checked once when the location service is on and never when it is off.
        // expectedRequests counts permission requests.
        QCOMPARE(FakePositionSource::calls().checks, serviceEnabled ? 1 : 0);
        QCOMPARE(FakePositionSource::calls().requests, expectedRequests);
        QCOMPARE(weather->locationName().value_or(QString()), expectedName);
        // "inside else" is logged only when the permission stays denied and the stored name is not
        // "Central London", including the row with nothing stored.
        const bool stillDenied = permission == Permission::Denied && !afterRequest;
        QCOMPARE(DebugCapture::has("inside else"), stillDenied && storedName != "Central London");

        if (expectedQuery.isEmpty()) {
            // The forecast load writes the coordinates first thing; none started.
            for (const QString &line : DebugCapture::lines())
                QVERIFY2(!line.contains("WeatherForecast/weather"), qPrintable(line));
            QVERIFY(weather->todayWeather().empty());
        } else {
            QVERIFY(std::any_of(DebugCapture::lines().begin(), DebugCapture::lines().end(),
                                [](const QString &line) { return line.contains("WeatherForecast/weather"); }));
            // The load runs on after getCurrentPosition returns, so the test waits for the
            // five-day list.
            QTRY_COMPARE(weather->fiveDayForecast().size(), size_t(5));
            const auto requests = forecastRequests();
            QCOMPARE(requests.size(), size_t(1));
            QCOMPARE(QString::fromStdString(requests.front().target), "/WeatherForecast/weather?" + expectedQuery);
        }

        if (storedName == "Central London" && stillDenied) {
            // The default place was stored again.
            QCOMPARE(m_preferences->values().value("PREF_LOCATIOLAT").toDouble(), 51.515419);
            QCOMPARE(m_preferences->values().value("PREF_LOCATIONLANG").toDouble(), -0.141099);
        }
    }

    void stillDeniedWithoutAStoredPlaceWritesTheError()
    {
        FakePositionSource::Script script;
        script.permission = Permission::Denied;
        auto weather = weatherWith(script);
        DebugCapture capture;
        auto start = weather->getCurrentPosition();
        awaitTask(start);
        const QStringList lines = DebugCapture::lines();
        // The line right after "inside else" must hold a non-empty error text.
        const qsizetype at = lines.indexOf("inside else");
        QVERIFY(at >= 0);
        QVERIFY2(at + 1 < lines.size() && !lines.at(at + 1).isEmpty(), "an error text follows");
    }

    // The platform's own source answers (on a machine without a location
    // service it reports the permission as denied, so the stored place is used).
    void platformSourceAnswers()
    {
        QtPositionSource source;
        auto enabled = source.isLocationServiceEnabled();
        QVERIFY(awaitTask(enabled));
        auto check = source.checkPermission();
        const Permission permission = awaitTask(check);
        auto position = source.getCurrentPosition();
        // With permission given, the answer must lie within valid latitude and longitude ranges.
        // Otherwise the permission must be Denied and getting a position throws PositionError.
        if (permission == Permission::WhileInUse) {
            const PositionSource::Position where = awaitTask(position);
            QVERIFY(std::abs(where.latitude) <= 90 && std::abs(where.longitude) <= 180);
        } else {
            QCOMPARE(permission, Permission::Denied);
            QVERIFY_THROWS_EXCEPTION(PositionError, awaitTask(position));
        }
    }

    // --- Icons ------------------------------------------------------------------------

    void iconLoadsAndComesFromTheCache()
    {
        NetworkImageLoader::instance().clear();
        // The widget is 35x35, but the image keeps its own 100x100 size.
        NetworkImage first(QSize(35, 35));
        QSignalSpy status(&first, &NetworkImage::statusChanged);
        first.setUrl(LiveWeather::iconUrl("10d"));
        QCOMPARE(first.status(), NetworkImage::Status::Loading);
        QTRY_COMPARE(first.status(), NetworkImage::Status::Loaded);
        QCOMPARE(first.image().size(), QSize(100, 100));
        // The first load makes one request for the icon.
        QCOMPARE(m_backend->backend().requestsTo("/img/wn/10d@2x.png").size(), size_t(1));

        NetworkImage second(QSize(55, 55));
        second.setUrl(LiveWeather::iconUrl("10d"));
        // A second widget for the same URL is loaded at once, without a new request.
        QCOMPARE(second.status(), NetworkImage::Status::Loaded); // at once, from memory
        QCOMPARE(m_backend->backend().requestsTo("/img/wn/10d@2x.png").size(), size_t(1));
    }

    void iconThatFailsLeavesAnEmptyPlace_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // A status of 0 sets no override. The unknown code is then left to the fake back end, and
        // the last row targets port 1, where nobody listens.
        QTest::newRow("unknown code") << LiveWeather::iconUrl("99x") << 0 << "";
        QTest::newRow("server error") << LiveWeather::iconUrl("01d") << 500 << "";
        QTest::newRow("not a picture") << LiveWeather::iconUrl("02d") << 200 << "GIF89a? no";
        QTest::newRow("nobody listens") << "http://127.0.0.1:1/img/wn/01d@2x.png" << 0 << "";
    }

    void iconThatFailsLeavesAnEmptyPlace()
    {
        QFETCH(QString, url);
        QFETCH(int, status);
        QFETCH(QString, body);
        NetworkImageLoader::instance().clear();
        if (status)
            m_backend->backend().setOverride("GET", QUrl(url).path().toStdString(),
                                             {status, body.toStdString(), "image/png"});
        NetworkImage image(QSize(35, 35));
        image.setShowsBroken(false); // as every weather icon
        image.setUrl(url);
        QTRY_COMPARE(image.status(), NetworkImage::Status::Failed);
        QVERIFY(image.image().isNull());
        // Painting an empty place draws nothing.
        QImage canvas(35, 35, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        image.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(canvas.pixel(17, 17), qRgba(0, 0, 0, 0));
    }
};

QTEST_MAIN(WeatherTest)
#include "tst_weather.moc"
