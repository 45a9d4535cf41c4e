// The place search of the weather drawer against the stand-in Places service
// of the local fake back end, over real HTTP: one suggestion request per
// change of the text, answers that fill or empty the suggestions, answers
// that change nothing, and the choice of a suggestion, which stores the place
// and loads its forecast only when the place has a name and both coordinates.

#include "AwaitTask.h"
#include "FakePositionSource.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "widgets/TextEditingController.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The place ids the choice tests send to the details endpoint; kLondon and kDowning are expected
// to resolve to a name and both coordinates, while kNoGeometry and kNoLocation are used by the
// rows expecting no geometry and geometry without a location.
const QString kLondon = QStringLiteral("ChIJdd4hrwug2EcRmSrV3Vo6llI");
const QString kDowning = QStringLiteral("ChIJRxzRQcUEdkgRGVaKyzmkgvg");
const QString kNoGeometry = QStringLiteral("fake-no-geometry-avalon");
const QString kNoLocation = QStringLiteral("fake-no-location-lyonesse");

// Gathers every message passed to Qt's message handler while an instance lives, so a test can
// check what reached the debug console; the constructor empties the list and installs the handler,
// and the destructor puts back the handler that was there before. The list is static, so a second
// capture clears what the first had gathered.
class DebugCapture
{
public:
    DebugCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    static const QStringList &lines() { return s_lines; }
    // Matches by substring, so any("rror") finds both "Error" and "error".
    static bool any(const QString &part)
    {
        return std::any_of(s_lines.begin(), s_lines.end(), [&](const QString &line) { return line.contains(part); });
    }

private:
    // Type and context are ignored: debug, warning and other levels all land in the same list.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QStringList descriptions(const LiveWeather &weather)
{
    QStringList list;
    for (const Predictions &prediction : weather.predictions())
        list << prediction.description.value_or("<none>");
    return list;
}

} // namespace

class PlaceSearchTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and destroyed in cleanup, so each test function sees only its own requests
    // and overrides.
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<LiveWeather> m_weather;

    // Every request recorded at the autocomplete path; the counts and targets the tests check come
    // from this log rather than from LiveWeather.
    std::vector<RecordedRequest> autocompleteRequests() const
    {
        return m_backend->backend().requestsTo("/maps/api/place/autocomplete/json");
    }

    // Types a text and waits for its suggestions.
    void search(const QString &text)
    {
        // Counting before and after proves exactly one autocomplete request was sent for this
        // text, even when earlier searches in the same test left entries in the log.
        const size_t before = autocompleteRequests().size();
        QSignalSpy changed(m_weather.get(), &LiveWeather::changed);
        // Unlike onSearchChanged, this path gives back a task, which is awaited so the checks
        // after search() see the answer already applied.
        auto task = m_weather->searchPredictions(text);
        awaitTask(task);
        QCOMPARE(autocompleteRequests().size(), before + 1);
    }

    // A key missing from the preferences comes back as an invalid QVariant, so comparing before
    // and after also catches a key being added.
    QVariantMap storedPlace() const
    {
        const auto values = m_preferences->values();
        QVariantMap place;
        for (const char *key : {"PREF_LOCATIONNAME", "PREF_LOCATIOLAT", "PREF_LOCATIONLANG"})
            place.insert(key, values.value(key));
        return place;
    }

private slots:
    // Set once for the whole run; the expected URLs carry it back as key=test-key.
    void initTestCase() { qputenv("ULVO_PLACES_API_KEY", "test-key"); }

    void init()
    {
        // The back end, the preferences seeded with a Central London place, the token and the
        // position source factory are all in place before LiveWeather is constructed.
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>(QMap<QString, QVariant>{
            {"PREF_LOCATIONNAME", "Central London"}, {"PREF_LOCATIOLAT", 51.515419}, {"PREF_LOCATIONLANG", -0.141099}});
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        LocalStorageService::setToken(QStringLiteral("Bearer place-test"));
        // Every position source LiveWeather asks for is a FakePositionSource with an empty script.
        LiveWeather::setPositionSourceFactory([] { return std::make_unique<FakePositionSource>(FakePositionSource::Script{}); });
        m_weather = std::make_unique<LiveWeather>();
        m_weather->setShowSuggestions(false); // as after the page's start
    }

    void cleanup()
    {
        // Teardown runs in reverse: the weather object goes first, the static factory is cleared
        // so it does not carry into the next test, and pending deleteLater deletions are processed
        // before the back end is destroyed.
        m_weather.reset();
        LiveWeather::setPositionSourceFactory({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // onSearchChanged returns no task, so the requests it starts cannot be awaited and are polled
    // for with QTRY_ instead.
    void eachKeystrokeSendsARequest()
    {
        // The typed place is personal data: written under its category only.
        QLoggingCategory::setFilterRules(QStringLiteral("ulvo.profile.data.debug=true"));
        // The guard resets the filter rules when the function returns, even after a failed check,
        // so the category stays enabled only for this test.
        const auto rules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        DebugCapture capture;
        QSignalSpy changed(m_weather.get(), &LiveWeather::changed);
        for (const QString &text : {QString("L"), QString("Le"), QString("Lee")})
            m_weather->onSearchChanged(text);

        // The panel is up at once, before any answer.
        QVERIFY(m_weather->suggestionOverlayShown());
        QVERIFY(m_weather->overlayWithoutAnchor());
        // Each call writes one "<text> submitted" line at once, in call order, before any answer
        // comes back.
        QCOMPARE(capture.lines().filter(" submitted"), QStringList({"L submitted", "Le submitted", "Lee submitted"}));

        // The order in which the three requests are recorded is not fixed, so the inputs are
        // sorted before comparing.
        QTRY_COMPARE(autocompleteRequests().size(), size_t(3));
        QStringList inputs;
        for (const RecordedRequest &request : autocompleteRequests())
            inputs << QString::fromStdString(request.params.find("input")->second);
        inputs.sort();
        QCOMPARE(inputs, QStringList({"L", "Le", "Lee"}));
        // Every answer arrives; whichever came last fills the list.
        QTRY_VERIFY(m_weather->showSuggestions());
        // contains rather than equality, since which of the three answers ends up applied is not
        // fixed.
        QTRY_VERIFY(descriptions(*m_weather).contains("Leeds, UK"));
    }

    // Each row gives the typed text and the whole expected query: parameters in a fixed order,
    // blanks as %20, & and # escaped as %26 and %23, the colon in components as %3A, and for an
    // empty text a bare "input=".
    void requestQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "Leeds" << "input=Leeds&key=test-key&types=address&language=en&components=country%3Agb";
        QTest::newRow("blanks and signs")
            << "10 Downing & #1" << "input=10%20Downing%20%26%20%231&key=test-key&types=address&language=en&components=country%3Agb";
        QTest::newRow("empty") << "" << "input=&key=test-key&types=address&language=en&components=country%3Agb";
    }

    void requestQuery()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        search(text);
        QCOMPARE(QString::fromStdString(autocompleteRequests().back().target),
                 "/maps/api/place/autocomplete/json?" + query);
        // The recorded params hold the decoded input, so the text must come back exactly as typed,
        // blanks and signs included.
        QCOMPARE(QString::fromStdString(autocompleteRequests().back().params.find("input")->second), text);
    }

    // In these rows a text found inside a description also matches ("baker" finds the Baker Street
    // address), results keep the back end's order, and a text with no match gives an empty list
    // rather than keeping the old one.
    void answersFillTheSuggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one city") << "manch" << QStringList{"Manchester, UK"};
        QTest::newRow("word inside") << "baker" << QStringList{"221B Baker Street, London, UK"};
        QTest::newRow("several") << "london"
                                 << QStringList{"London, UK", "10 Downing Street, London, UK",
                                                "221B Baker Street, London, UK", "Oxford Street, London, UK"};
        QTest::newRow("no match gives an empty list") << "zzz" << QStringList{};
    }

    void answersFillTheSuggestions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        search(text);
        // showSuggestions is true after a readable answer although init set it false, and also for
        // the empty list of the "zzz" row.
        QVERIFY(m_weather->showSuggestions());
        QCOMPARE(descriptions(*m_weather), expected);
        // Every suggestion kept has a place id and at least one type; the "suggestion without
        // types" row further down shows such an answer is not applied.
        for (const Predictions &prediction : m_weather->predictions()) {
            QVERIFY(prediction.place_id);
            QVERIFY(!prediction.types.empty());
        }
    }

    // Answers whose suggestions cannot be read change nothing, without a trace.
    void unreadableAnswersChangeNothing_data()
    {
        // Each row replaces the autocomplete answer with the given status and body; the 500 row
        // carries a well-formed empty list, so that answer must be dropped for its status alone.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("server error") << 500 << R"({"predictions":[]})";
        QTest::newRow("not found") << 404 << "";
        QTest::newRow("no predictions") << 200 << R"({"status":"OK"})";
        QTest::newRow("predictions not a list") << 200 << R"({"predictions":{}})";
        QTest::newRow("suggestion without types")
            << 200 << R"({"predictions":[{"description":"Nowhere, UK","place_id":"x"}]})";
        QTest::newRow("not JSON") << 200 << "<html></html>";
    }

    void unreadableAnswersChangeNothing()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        // A first readable search sets the list the unreadable answer has to leave in place.
        search("york");
        QCOMPARE(descriptions(*m_weather), QStringList{"York, UK"});

        // The override holds for later GETs to that path in this test function, so the second
        // search gets it.
        m_backend->backend().setOverride("GET", "/maps/api/place/autocomplete/json", {status, body.toStdString()});
        QSignalSpy changed(m_weather.get(), &LiveWeather::changed);
        DebugCapture capture;
        search("yor");
        // The spy is made after the first search, so only signals from the unreadable answer
        // count, and there must be none.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(descriptions(*m_weather), QStringList{"York, UK"});
        // No line containing "Error" or "error" may appear: these answers are dropped without
        // logging.
        QVERIFY(!capture.any("rror"));
    }

    void serviceThatIsDownChangesNothing()
    {
        search("bath");
        // Port 1 on the loopback address has no listener, so the request cannot connect; the list
        // from the first search must survive the failure.
        qputenv("ULVO_PLACES_BASE_URL", "http://127.0.0.1:1/"); // nobody listens there
        auto task = m_weather->searchPredictions("bat");
        awaitTask(task);
        QCOMPARE(descriptions(*m_weather), QStringList{"Bath, UK"});
    }

    // The forecast query carries the coordinates with the digits given in the details answer; the
    // stored name in the Downing Street row is the street number "10", while the field shows the
    // whole suggestion description.
    void choiceStoresThePlaceAndLoadsItsForecast_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("placeId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("forecastQuery");
        QTest::addColumn<QString>("shown");
        QTest::newRow("city") << "lon" << kLondon << "London" << 51.5072178 << -0.1275862
                              << "lat=51.5072178&lon=-0.1275862" << "London, UK";
        // The first address component names the place, a street number too.
        QTest::newRow("street number") << "downing" << kDowning << "10" << 51.5033635 << -0.1276248
                                       << "lat=51.5033635&lon=-0.1276248" << "10 Downing Street, London, UK";
    }

    void choiceStoresThePlaceAndLoadsItsForecast()
    {
        QFETCH(QString, text);
        QFETCH(QString, placeId);
        QFETCH(QString, name);
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, forecastQuery);
        QFETCH(QString, shown);

        // The text is set in the controller and the change reported separately; the suggestions
        // are polled for because onSearchChanged returns no task.
        m_weather->searchController().setText(text);
        m_weather->onSearchChanged(text);
        QTRY_VERIFY(!m_weather->predictions().empty());
        // Copied so the number of suggestions can be compared after the choice.
        const std::vector<Predictions> before = m_weather->predictions();

        auto choice = m_weather->choosePlace(placeId);
        awaitTask(choice);

        // One details request only, with placeid and key in that order and no other parameters.
        const auto details = m_backend->backend().requestsTo("/maps/api/place/details/json");
        QCOMPARE(details.size(), size_t(1));
        QCOMPARE(QString::fromStdString(details.front().target),
                 "/maps/api/place/details/json?placeid=" + placeId + "&key=test-key");
        // All three keys are replaced by the chosen place's name and coordinates, overwriting the
        // Central London values seeded by init.
        QCOMPARE(storedPlace(), (QVariantMap{{"PREF_LOCATIONNAME", name}, {"PREF_LOCATIOLAT", lat},
                                              {"PREF_LOCATIONLANG", lng}}));
        QCOMPARE(m_weather->locationName(), std::optional<QString>(name));
        // The panel is hidden: still there, but not drawn without its anchor.
        QVERIFY(m_weather->suggestionOverlayShown());
        QVERIFY(!m_weather->overlayWithoutAnchor());
        // The field shows the place chosen; the suggestions stay.
        QCOMPARE(m_weather->searchController().text(), shown);
        QCOMPARE(m_weather->predictions().size(), before.size());

        // The forecast loads after the choice task has finished, so it is polled for; then exactly
        // one forecast request must have been made, with lat and lon as its query.
        QTRY_COMPARE(m_weather->fiveDayForecast().size(), size_t(5));
        const auto forecasts = m_backend->backend().requestsTo("/WeatherForecast/weather");
        QCOMPARE(forecasts.size(), size_t(1));
        QCOMPARE(QString::fromStdString(forecasts.front().target), "/WeatherForecast/weather?" + forecastQuery);
    }

    // A choice that cannot give a name and both coordinates stores nothing,
    // loads no forecast and leaves the panel as it is.
    void choiceWithoutAWholePlaceStoresNothing_data()
    {
        // The rows with an override use kLondon, whose regular details answer is whole, so only
        // the override makes the place incomplete; "no geometry" is the only row expected to pass
        // without an error line.
        QTest::addColumn<QString>("placeId");
        QTest::addColumn<QString>("override"); // a details answer instead of the service's
        QTest::addColumn<bool>("reported");    // an error line on the debug console
        QTest::newRow("no geometry") << kNoGeometry << "" << false;
        QTest::newRow("geometry without location") << kNoLocation << "" << true;
        QTest::newRow("location without lng") << kLondon
            << R"({"result":{"address_components":[{"long_name":"Half","types":[]}],"geometry":{"location":{"lat":51.0}},"types":[]},"status":"OK"})"
            << true;
        QTest::newRow("unknown place: no result") << "no-such-place" << "" << true;
        QTest::newRow("no address components") << kLondon
            << R"({"result":{"geometry":{"location":{"lat":51.0,"lng":0.5}},"types":[]},"status":"OK"})" << true;
        QTest::newRow("first component without a name") << kLondon
            << R"({"result":{"address_components":[{"short_name":"X","types":[]}],"geometry":{"location":{"lat":51.0,"lng":0.5}},"types":[]},"status":"OK"})"
            << true;
        QTest::newRow("result without types") << kLondon
            << R"({"result":{"address_components":[{"long_name":"X","types":[]}],"geometry":{"location":{"lat":51.0,"lng":0.5}}},"status":"OK"})"
            << true;
        QTest::newRow("server error") << kLondon << "500" << true;
    }

    void choiceWithoutAWholePlaceStoresNothing()
    {
        QFETCH(QString, placeId);
        QFETCH(QString, override);
        QFETCH(bool, reported);
        // "500" in the override column selects a 500 status with an empty JSON object; any other
        // non-empty text is served as a 200 body.
        if (override == "500")
            m_backend->backend().setOverride("GET", "/maps/api/place/details/json", {500, "{}"});
        else if (!override.isEmpty())
            m_backend->backend().setOverride("GET", "/maps/api/place/details/json", {200, override.toStdString()});

        // The panel is shown, as after typing.
        m_weather->setOverlayWithoutAnchor(true);
        m_weather->showOverlay();
        // Taken before the choice so any write to the location keys is caught.
        const QVariantMap before = storedPlace();
        QSignalSpy changed(m_weather.get(), &LiveWeather::changed);
        DebugCapture capture;
        auto choice = m_weather->choosePlace(placeId);
        awaitTask(choice);

        // The details request is sent once in every row; only what follows its answer differs.
        QCOMPARE(m_backend->backend().requestsTo("/maps/api/place/details/json").size(), size_t(1));
        QCOMPARE(storedPlace(), before);
        QVERIFY(m_weather->overlayWithoutAnchor()); // the panel stays shown
        QVERIFY(m_weather->suggestionOverlayShown());
        // Checked on the console rather than in the request log: no logged line may name the
        // forecast path.
        QVERIFY(!capture.any("WeatherForecast/weather"));
        // Either message counts as reported, and the column must match exactly, so a row marked
        // false fails if either appears.
        QCOMPARE(capture.any("Unhandled error") || capture.any("no location"), reported);
        // Nothing of the weather changed.
        QVERIFY(m_weather->todayWeather().empty());
        // locationName still holds an empty string, not an empty optional, and does not show the
        // Central London name seeded in the preferences.
        QCOMPARE(m_weather->locationName(), std::optional<QString>(QString()));
    }

    // Closing the drawer empties the field and hides the panel fully; opening it empties the field
    // again and sets the overlay flag without showing the panel.
    void drawerOpenAndCloseClearTheSearch()
    {
        m_weather->searchController().setText("Bri");
        m_weather->onSearchChanged("Bri");
        QVERIFY(m_weather->suggestionOverlayShown());
        // Both suggestions for "Bri", in the back end's order.
        QTRY_COMPARE(descriptions(*m_weather), (QStringList{"Bristol, UK", "Brighton, UK"}));

        m_weather->onDrawerChanged(false);
        QCOMPARE(m_weather->searchController().text(), QString());
        QVERIFY(!m_weather->overlayWithoutAnchor());
        QVERIFY(!m_weather->suggestionOverlayShown());

        m_weather->searchController().setText("Bri");
        m_weather->onDrawerChanged(true);
        QCOMPARE(m_weather->searchController().text(), QString());
        QVERIFY(m_weather->overlayWithoutAnchor());
        QVERIFY(!m_weather->suggestionOverlayShown()); // no panel until the text changes again
    }
};

QTEST_MAIN(PlaceSearchTest)
#include "tst_placesearch.moc"
