// The weather drawer drawn from a live page state whose weather comes from the
// local fake back end over real HTTP: the connection line, the three tabs with
// and without weather, server times in local time in the Today strip and the
// Tomorrow list (on a clock one hour ahead of UTC), three Tomorrow columns
// whatever the list holds, the five-day rows, and the search field with its
// suggestion panel. With ULVO_SHOT_DIR set it also writes pictures of every
// tab, for a person to look at.

#include "AwaitTask.h"
#include "FakePositionSource.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/AppModel.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "pages/readingdesktop/live/FeelingCard.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/LivePageWeatherButton.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/SuggestionOverlay.h"
#include "pages/readingdesktop/live/WeatherDrawer.h"
#include "pages/readingdesktop/live/WeatherDrawerAqiBox.h"
#include "pages/readingdesktop/live/WeatherDrawerCard.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/NetworkImage.h"
#include "widgets/NetworkImageLoader.h"
#include "widgets/TextEditingController.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QtTest>

#include <ctime>

namespace {

// 10:30 UTC on a winter day: 11:30 in Paris (one hour ahead of UTC).
const QDateTime kNow(QDate(2026, 1, 15), QTime(10, 30), Qt::UTC);

// Builds one forecast entry as a JSON object. Temperatures are in kelvin, and the tests expect the
// drawer to subtract 273.15 and round, so 280.15 shows as 7°C. The arguments are spliced in
// without JSON escaping, so none of them may contain a double quote or a backslash.
std::string item(const std::string &date, const std::string &icon, double kelvin, double low, double high,
                 const char *air, const char *airKey)
{
    // std::to_string writes six decimals, so 280.15 travels as the JSON string "280.150000" rather
    // than as a number.
    auto text = [](double v) { return "\"" + std::to_string(v) + "\""; };
    // A null pointer becomes JSON null rather than a string, which is how the tests build entries
    // with no air quality and no index.
    auto optional = [](const char *v) { return v ? "\"" + std::string(v) + "\"" : std::string("null"); };
    return R"({"date":")" + date + R"(","weatherType":"Clouds","icon":")" + icon + R"(","temp":)" + text(kelvin)
        + R"(,"temp_min":)" + text(low) + R"(,"temp_max":)" + text(high) + R"(,"air":)" + optional(air)
        + R"(,"airKey":)" + optional(airKey) + "}";
}

// Wraps the four entry lists under the keys the drawer reads for today, the hourly strip, tomorrow
// and the five days. It appends a meta block with code 1, which the failure tests set against a
// body whose meta code is 0.
std::string forecast(const std::vector<std::string> &today, const std::vector<std::string> &hourly,
                     const std::vector<std::string> &tomorrow, const std::vector<std::string> &days)
{
    // Joins entries that are already serialised. An empty vector gives "[]", which the tests use
    // for a list with no weather.
    auto list = [](const std::vector<std::string> &items) {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i)
            out += (i ? "," : "") + items[i];
        return out + "]";
    };
    return R"({"dataToday":)" + list(today) + R"(,"forcastToday":)" + list(hourly) + R"(,"forcasttomorrow":)"
        + list(tomorrow) + R"(,"forcastfiveday":)" + list(days)
        + R"(,"meta":{"message":"Success","status":"Success","code":1,"total":0,"searchby":0,"search":null,"per_page":0,"current_page":0,"filter":null}})";
}

// Gathers the text of every QLabel below root that has the given object name, in the order
// findChildren returns them. The list is empty when no label has that name, which several checks
// use to prove that a part is absent.
QStringList texts(QWidget *root, const QString &objectName)
{
    QStringList list;
    for (const QLabel *label : root->findChildren<QLabel *>(objectName))
        list << label->text();
    return list;
}

} // namespace

// Each test slot gets a fresh back end, model, window, page state and drawer from init(), and
// cleanup() tears them down in reverse.
class WeatherDrawerTest : public QObject
{
    Q_OBJECT

private:
    // Created first in init() and destroyed last in cleanup(), so it outlives every object that
    // may still be sending requests to it.
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through Qt parenting and deleted with it. Both raw pointers are set to
    // null in cleanup() once the window has gone.
    LivePageState *m_state = nullptr;
    WeatherDrawer *m_drawer = nullptr;

    // Answers the weather route with the given body, then loads the forecast for fixed Paris
    // coordinates and waits. newPlaceFailureSaysSo relies on these same coordinates to mean the
    // same place.
    void loadForecast(const std::string &body)
    {
        // The override is set before the request starts, so that request receives exactly this
        // body.
        m_backend->backend().setOverride("GET", "/WeatherForecast/weather", {200, body});
        auto load = m_state->weather().getForcastData(48.8566, 2.3522);
        awaitTask(load);
    }

    // Takes two pictures, one of the whole window and one of the drawer alone, but only when
    // ULVO_SHOT_DIR is set.
    void shot(const QString &name)
    {
        const QByteArray dir = qgetenv("ULVO_SHOT_DIR");
        // When the variable is unset or empty the helper returns at once, so ordinary runs neither
        // wait for icons nor write files.
        if (dir.isEmpty())
            return;
        // Let the icons arrive before the picture is taken.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (const NetworkImage *image : m_window->findChildren<NetworkImage *>())
                    if (image->status() == NetworkImage::Status::Loading)
                        return false;
                return true;
            }(),
            5000);
        // Lets the repaints that follow the last images run before the grab.
        QCoreApplication::processEvents();
        m_window->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
        m_drawer->grab().save(QString::fromLocal8Bit(dir) + "/" + name + "_drawer.png");
    }

    // Switches tabs through the bar. The check right after it runs with no event processing, so
    // the stacked tab view must follow the bar at once.
    void selectTab(int index)
    {
        m_drawer->tabBar()->setCurrentIndex(index);
        QCOMPARE(m_drawer->tabView()->currentIndex(), index);
    }

private slots:
    // TZ is set before tzset() so that the C library's local time is Paris for the whole run.
    // Every expected hour below is the server's UTC time plus one and depends on this.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Paris");
        tzset();
        qputenv("ULVO_PLACES_API_KEY", "test-key");
    }

    // Order matters: the fixed clock, the back end, the in-memory stores, the token and the fake
    // position source are all in place before the model, the page state and the drawer are built.
    void init()
    {
        // Every "now" is kNow, so today is Thursday 15 Jan 2026 and tomorrow is Friday 16 Jan.
        // emptyWeather and the Tomorrow card expect these dates.
        Clock::setSource([] { return kNow; });
        m_backend = std::make_unique<LocalBackend>();
        // Fresh memory stores for each test, so a stored place name or token never carries over
        // from one test to the next.
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        LocalStorageService::setToken(QStringLiteral("Bearer drawer-test"));
        LiveWeather::setPositionSourceFactory(
            [] { return std::make_unique<FakePositionSource>(FakePositionSource::Script{}); });
        m_model = std::make_unique<AppModel>();
        m_window = std::make_unique<QWidget>();
        // The drawer is pinned to the window's right edge at x = 1550 - panelWidth with the full
        // height of 800. Only the pictures and the layout checks depend on these sizes.
        m_window->resize(1550, 800);
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, QColor(0xFA, 0xFB, 0xFD));
        m_window->setPalette(palette);
        // Both objects are parented to the window, so m_window.reset() in cleanup() deletes them.
        m_state = new LivePageState(*m_model, m_window.get());
        m_drawer = new WeatherDrawer(*m_state, m_window.get());
        m_drawer->setGeometry(1550 - WeatherDrawer::panelWidth, 0, WeatherDrawer::panelWidth, 800);
        m_window->show();
        // Waiting for exposure makes geometry, grabs and focus real before any test slot runs.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_state->weather().setShowSuggestions(false); // as after the page's start
        // Every test starts with the drawer open. The closing test relies on this, and so do the
        // keyboard tests, which need the drawer visible.
        m_state->setEndDrawerOpen(true);
    }

    // Teardown runs in reverse: the window first, which deletes the state and the drawer, then the
    // model. Next it waits for image requests to settle and flushes deferred deletions, and only
    // then removes the back end and the fixed clock.
    void cleanup()
    {
        m_window.reset();
        m_state = nullptr;
        m_drawer = nullptr;
        m_model.reset();
        // Waits, with the default QTRY timeout, until the image loader has no requests
        // outstanding, so none of them is still open when the back end goes away.
        QTRY_COMPARE(NetworkImageLoader::instance().pendingCount(), 0);
        NetworkImageLoader::instance().clear();
        LiveWeather::setPositionSourceFactory({});
        // Runs the deletions queued with deleteLater, so those objects are gone before the back
        // end is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        Clock::setSource({});
    }

    // The battery column holds raw JSON text that is inserted as it stands. Only true gives the
    // line, which has two spaces on each side of the bar, while false and null both leave it
    // empty.
    void connectionLineFollowsTheBatteryFlag_data()
    {
        QTest::addColumn<QString>("battery"); // the feature block's value
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "true" << "Connected  |  0 %";
        QTest::newRow("not set") << "false" << "";
        QTest::newRow("absent") << "null" << "";
    }

    void connectionLineFollowsTheBatteryFlag()
    {
        QFETCH(QString, battery);
        QFETCH(QString, expected);
        // Before any feature block has been loaded, the label is empty.
        QCOMPARE(m_drawer->connectionLabel()->text(), QString()); // before the feature block
        // The battery value is inserted unquoted, so "null" becomes JSON null and not the string
        // "null".
        const std::string body = R"({"data":{"battery":)" + battery.toStdString()
            + R"(,"live":true},"meta":{"message":"","status":"","code":1,"total":0,"searchby":0,"search":"","per_page":0,"current_page":0,"filter":""}})";
        m_backend->backend().setOverride("GET", "/api/BlockUnblock/blockunblocklist", {200, body});
        auto load = m_state->deviceConnect();
        awaitTask(load);
        // Any redraw is enough here. The label is read only after the state has changed.
        m_state->weather().setOverlayWithoutAnchor(true); // any redraw
        QCOMPARE(m_drawer->connectionLabel()->text(), expected);
    }

    // Typing "b" starts a search and shows the panel at once. A click on the connection area must
    // request exactly one drawer toggle and hide the panel. The search answer still arrives later
    // and sets showSuggestions, but the drawer must not show the panel again.
    void tapOnTheConnectionAreaClosesTheDrawer()
    {
        QSignalSpy toggle(m_state, &LivePageState::endDrawerToggleRequested);
        m_state->weather().onSearchChanged("b");
        QVERIFY(m_state->weather().suggestionOverlayShown());
        QTest::mouseClick(m_drawer->connectionArea(), Qt::LeftButton);
        QCOMPARE(toggle.count(), 1);
        QVERIFY(!m_state->weather().suggestionOverlayShown());
        QTRY_VERIFY(m_state->weather().showSuggestions()); // the answer still arrives
        QVERIFY(!m_drawer->suggestionOverlayVisible());
    }

    void emptyWeather()
    {
        // Before any answer: today's date, the place, the sun and an empty AQI box.
        QCOMPARE(m_state->weather().locationName(), std::optional<QString>(QString()));
        LocalStorageService::setLocationName("Central London");
        // Redraws so that the stored place name and the date line are read again.
        m_state->weather().setOverlayWithoutAnchor(true);
        WeatherDrawerCard *today = m_drawer->todayCard();
        QCOMPARE(texts(today, "dateLine"), QStringList{"Thursday, 15 Jan 2026"});
        QVERIFY(today->findChild<QLabel *>("weatherSun"));
        // The AQI box exists but has empty text. This is the "empty AQI box" that the failure
        // tests forbid.
        QCOMPARE(texts(today, "aqiBox"), QStringList{""});
        QVERIFY(texts(today, "bigTemp").isEmpty());
        QVERIFY(texts(today, "airLine").isEmpty());
        QVERIFY(!today->findChild<QWidget *>("hourlyStrip"));
        // Tomorrow and 5 days: the feeling card alone.
        QVERIFY(m_drawer->tomorrowCard()->isHidden());
        QVERIFY(m_drawer->fiveDayCard()->isHidden());
        // Tabs 0 to 2 are compared with 1, 2 and 0 in turn, so the three feeling cards are all
        // different objects.
        for (int tab = 0; tab < 3; ++tab) {
            QVERIFY(m_drawer->feelingCard(tab));
            QVERIFY(m_drawer->feelingCard(tab) != m_drawer->feelingCard((tab + 1) % 3));
        }
        QCOMPARE(m_drawer->tabBar()->count(), 3);
        QCOMPARE(m_drawer->tabBar()->tabText(2), QString("5 days"));

        for (int tab = 0; tab < 3; ++tab) {
            selectTab(tab);
            shot(QStringLiteral("empty_tab%1").arg(tab));
        }
    }

    void todayCard()
    {
        // Worked values: the first today entry gives 280.15 → 7°C. The last entry gives a high of
        // 283.65 → 10.5 → 11°C, so halves round up, and a low of 275.15 → 2°C. The air line and
        // the index also come from the first entry.
        loadForecast(forecast({item("2026-01-15 10:00:00", "04d", 280.15, 276.15, 282.15, "Fair", "2"),
                               item("2026-01-15 10:00:00", "04d", 280.15, 275.15, 283.65, nullptr, nullptr)},
                              {item("2026-01-15 11:00:00", "10d", 281.15, 280, 282, "Good", "1"),
                               item("2026-01-15 12:00:00", "10d", 282.15, 280, 282, nullptr, nullptr),
                               item("2026-01-15 23:00:00", "01n", 276.15, 275, 277, "Good", "1")},
                              {}, {}));
        QCoreApplication::processEvents();
        WeatherDrawerCard *today = m_drawer->todayCard();
        QCOMPARE(texts(today, "airLine"), QStringList{"Fair air quality"});
        QCOMPARE(texts(today, "bigTemp"), QStringList{"7°C"});                  // the first item
        QCOMPARE(texts(today, "dayNight"), QStringList{"Day 11°C | Night 2°C"}); // the last item
        QCOMPARE(texts(today, "aqiBox").first(), QString("AQI 2"));
        QCOMPARE(today->findChild<QLabel *>("aqiBox")->toolTip(), QString("Air Quality Index"));
        // Server times are UTC; the strip shows the local hour (one ahead).
        QCOMPARE(texts(today, "columnHour"), (QStringList{"12:00", "13:00", "00:00"}));
        // Hourly 11:00, 12:00 and 23:00 UTC show as 12:00, 13:00 and 00:00 local, the last on the
        // next day. The temperatures 281.15, 282.15 and 276.15 give 8, 9 and 3°C.
        QCOMPARE(texts(today, "columnTemp"), (QStringList{"8°C", "9°C", "3°C"}));
        // The AQI box of a column only when its item has an index.
        QCOMPARE(today->findChild<QWidget *>("hourlyStrip")->findChildren<QLabel *>("aqiBox").size(), 2);
        selectTab(0);
        shot("today");
    }

    // One item, three items and eight items, so the card is tried with fewer entries, exactly
    // three and more than three.
    void tomorrowListHasThreeColumns_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("one item") << 1;
        QTest::newRow("three items") << 3;
        QTest::newRow("eight items") << 8;
    }

    void tomorrowListHasThreeColumns()
    {
        QFETCH(int, items);
        std::vector<std::string> tomorrow;
        // Entry i is at 3·i o'clock UTC on 16 Jan. Even entries carry "13d" with Moderate and
        // index 3, odd entries carry "02d" with no air data, and the temperature and the high both
        // rise by one degree per entry.
        for (int i = 0; i < items; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "2026-01-16 %02d:00:00", i * 3);
            tomorrow.push_back(item(date, i % 2 ? "02d" : "13d", 274.15 + i, 273.15, 276.15 + i,
                                    i % 2 ? nullptr : "Moderate", i % 2 ? nullptr : "3"));
        }
        loadForecast(forecast({}, {}, tomorrow, {}));
        WeatherDrawerCard *card = m_drawer->tomorrowCard();
        QVERIFY(!card->isHidden());
        QCOMPARE(texts(card, "dateLine"), QStringList{"Friday, 16 Jan 2026"});
        QCOMPARE(texts(card, "airLine"), QStringList{"Moderate air quality"});
        // There are always three columns, even for a single entry. The expected hours are cut to
        // min(items, 3), so the columns past the last entry show no hour.
        QCOMPARE(card->findChildren<QWidget *>("forecastColumn").size(), 3);
        // Local hours (one ahead of the server's UTC), for the first three items.
        const QStringList hours = texts(card, "columnHour");
        // 00:00, 03:00 and 06:00 UTC show as 01:00, 04:00 and 07:00 in Paris.
        const QStringList expected = QStringList{"01:00", "04:00", "07:00"}.mid(0, std::min(items, 3));
        QCOMPARE(hours, expected);
        // From the first entry: 274.15 → 1°C.
        QCOMPARE(texts(card, "bigTemp"), QStringList{"1°C"});
        // The Day value is the last entry's high, 276.15 + (items - 1) → 3 + items - 1, so eight
        // items give "Day 10°C". The Night value is the low 273.15 → 0°C.
        QCOMPARE(texts(card, "dayNight").first(),
                 QStringLiteral("Day %1°C | Night 0°C").arg(3 + items - 1));
        // No tooltip on the Tomorrow card's AQI box.
        QCOMPARE(card->findChild<QLabel *>("aqiBox")->toolTip(), QString());
        selectTab(1);
        shot(QStringLiteral("tomorrow_%1").arg(items));
    }

    // The large temperature and the day and night line end inside the white
    // card with room to spare, and the card fits the drawer's 266.
    void temperaturesKeepClearOfTheCardEdge()
    {
        // Both entries give 282.15 → 9°C, a high of 283.15 → 10°C and a low of 276.15 → 3°C. The
        // same pair feeds Today and Tomorrow, so both cards are measured with the same texts.
        const std::string twoDays[] = {item("2026-01-16 09:00:00", "04d", 282.15, 276.15, 283.15, "Poor", "4"),
                                       item("2026-01-16 12:00:00", "04d", 282.15, 276.15, 283.15, nullptr, nullptr)};
        loadForecast(forecast({twoDays[0], twoDays[1]}, {}, {twoDays[0], twoDays[1]}, {}));
        for (int tab : {0, 1}) {
            selectTab(tab);
            QCoreApplication::processEvents();
            WeatherDrawerCard *card = tab == 0 ? m_drawer->todayCard() : m_drawer->tomorrowCard();
            // Takes the card's grandparent as the visible area, which assumes the card sits in one
            // container inside the scroll view.
            QWidget *viewport = card->parentWidget()->parentWidget();
            QVERIFY2(card->mapTo(viewport, QPoint(card->width(), 0)).x() <= viewport->width(), "card wider than the drawer");
            // The card's right strip of width shadow is shadow, so the white area ends at this x.
            const int whiteRight = card->width() - WeatherDrawerCard::shadow;
            for (const char *name : {"bigTemp", "dayNight"}) {
                auto *label = card->findChild<QLabel *>(name);
                QVERIFY(label);
                const QString text = label->text();
                // The text's advance fits the label's contents rectangle, so the text is not
                // clipped.
                QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(), name);
                const int textRight = label->mapTo(card, label->contentsRect().topRight()).x();
                // At least 12 px must lie between the end of the label's contents and the white
                // edge.
                QVERIFY2(whiteRight - textRight >= 12,
                         qPrintable(QStringLiteral("%1 ends %2 px from the card's edge").arg(text).arg(whiteRight - textRight)));
            }
            QCOMPARE(texts(card, "bigTemp"), QStringList{"9°C"});
            QCOMPARE(texts(card, "dayNight"), QStringList{"Day 10°C | Night 3°C"});
        }
        shot("temperatures");
    }

    void fiveDayRows()
    {
        std::vector<std::string> days;
        // The days run from 15 to 19 Jan at noon, giving 278.15 + i → 5 to 9°C. Only the first
        // four carry Good with index 1.
        const char *icons[] = {"01d", "02d", "09d", "11d", "13d"};
        for (int i = 0; i < 5; ++i) {
            const std::string date = "2026-01-" + std::to_string(15 + i) + " 12:00:00";
            days.push_back(item(date, icons[i], 278.15 + i, 274, 283, i < 4 ? "Good" : nullptr, i < 4 ? "1" : nullptr));
        }
        // 23:30 UTC on 31 Jan is 00:30 on 1 Feb in Paris, so the label reads "1 FEB". The
        // temperature 272.15 gives -1°C.
        days.push_back(item("2026-01-31 23:30:00", "50n", 272.15, 270, 274, nullptr, nullptr));
        loadForecast(forecast({}, {}, {}, days));
        WeatherDrawerCard *card = m_drawer->fiveDayCard();
        QVERIFY(!card->isHidden());
        // Six rows for six entries, so the list is not cut to five days despite the tab's name.
        QCOMPARE(texts(card, "dayLabel"), (QStringList{"15 JAN", "16 JAN", "17 JAN", "18 JAN", "19 JAN", "1 FEB"}));
        QCOMPARE(texts(card, "dayTemp"), (QStringList{"5°C", "6°C", "7°C", "8°C", "9°C", "-1°C"}));
        QCOMPARE(card->findChildren<QLabel *>("aqiBox").size(), 4);
        QCOMPARE(card->findChildren<QWidget *>("fiveDayRow").size(), 6);
        selectTab(2);
        shot("five_days");
    }

    // The chosen tab is underlined in the pages' indigo, as on every page's
    // tabs, over the same background as the others; the others have no line.
    void chosenTabIsUnderlined()
    {
        auto *tabs = m_drawer->findChild<QTabBar *>(QStringLiteral("drawerTabs"));
        QVERIFY(tabs);
        const QColor indigo(0x44, 0x4C, 0x85);
        // Treats colours as close when their summed RGB distance is under 60, which allows for
        // antialiased edge pixels.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60;
        };
        for (int chosen = 0; chosen < 3; ++chosen) {
            selectTab(chosen);
            QCoreApplication::processEvents();
            // This QImage named shot exists only inside the loop. The call after the loop
            // therefore reaches the member function shot().
            const QImage shot = tabs->grab().toImage();
            // The grab may be larger than the widget at a device pixel ratio above 1, so widget
            // coordinates are multiplied by this factor.
            const qreal scale = qreal(shot.width()) / tabs->width();
            // The bar's background is sampled one pixel inside tab 0, on the second row.
            const QColor background = shot.pixelColor(int(tabs->tabRect(0).left() * scale) + 1, 1);
            for (int tab = 0; tab < 3; ++tab) {
                const QRect rect = tabs->tabRect(tab);
                int lined = 0;
                // Scans each tab's bottom four rows, leaving 2 px at each side, and counts the
                // columns that hold at least one indigo pixel.
                for (int x = rect.left() + 2; x < rect.right() - 2; ++x) {
                    bool found = false;
                    for (int y = rect.bottom() - 3; y <= rect.bottom(); ++y)
                        found = found || near(shot.pixelColor(int(x * scale), int(y * scale)), indigo);
                    lined += found ? 1 : 0;
                }
                const int across = rect.width() - 4;
                // The chosen tab needs at least 90% of its columns lined; with 100 columns that is
                // 90. Every other tab must have none.
                if (tab == chosen)
                    QVERIFY2(lined >= across * 9 / 10, qPrintable(QStringLiteral("tab %1: %2 of %3").arg(tab).arg(lined).arg(across)));
                else
                    QVERIFY2(lined == 0, qPrintable(QStringLiteral("tab %1 of %2: %3").arg(tab).arg(chosen).arg(lined)));
                // No fill of its own: the top corner is the bar's background.
                QCOMPARE(shot.pixelColor(int((rect.left() + 1) * scale), int((rect.top() + 1) * scale)), background);
            }
        }
        shot("tabs");
    }

    // The "5 days" rows fit the white card with the tab's scroll bar beside
    // it: every air-quality box whole, corners and all, inside the card,
    // with the longest day and temperature texts.
    void fiveDayRowsFitTheCard()
    {
        std::vector<std::string> days;
        // Six days from 24 to 29 Jan with Very Poor and index 5. The temperatures 263.15 - i give
        // -10 to -15°C, so the card gets long texts in every row.
        for (int i = 0; i < 6; ++i) {
            const std::string date = "2026-01-" + std::to_string(24 + i) + " 12:00:00";
            days.push_back(item(date, "13d", 263.15 - i, 260, 265, "Very Poor", "5"));
        }
        loadForecast(forecast({}, {}, {}, days));
        selectTab(2);
        WeatherDrawerCard *card = m_drawer->fiveDayCard();
        auto *area = m_drawer->findChild<QScrollArea *>(QStringLiteral("drawerTab2"));
        QVERIFY(area);
        // Waits, because the card may become visible only after the tab switch has been processed.
        QTRY_VERIFY(card->isVisible());
        QCoreApplication::processEvents();
        // Without a visible scroll bar the card would have the full width, and the check would not
        // cover the narrower case it is meant for.
        QVERIFY2(area->verticalScrollBar()->isVisible(), "the tab does not scroll: the case is not shown");
        QWidget *viewport = area->viewport();
        const int cardRight = card->mapTo(viewport, QPoint(card->width() - WeatherDrawerCard::shadow, 0)).x();
        QVERIFY2(cardRight <= viewport->width(),
                 qPrintable(QStringLiteral("the card ends at %1 in a view of %2").arg(cardRight).arg(viewport->width())));
        const QList<QLabel *> boxes = card->findChildren<QLabel *>("aqiBox");
        QCOMPARE(boxes.size(), 6);
        for (QLabel *box : boxes) {
            const QRect inCard(box->mapTo(card, QPoint(0, 0)), box->size());
            // Each box must end at least 8 px before the white edge, and must keep its fixed size
            // rather than being squeezed.
            QVERIFY2(inCard.right() < card->width() - WeatherDrawerCard::shadow - 8,
                     qPrintable(QStringLiteral("a box ends at %1 of a card of %2").arg(inCard.right()).arg(card->width())));
            QCOMPARE(box->size(), WeatherDrawerAqiBox::boxSize);
        }
        shot("five_days_fit");
    }

    void realForecastOnEveryTab()
    {
        // The fake back end's own forecast, as the demo shows it.
        LocalStorageService::setLocationName("Central London");
        // No override is set, so the fake back end's own forecast answers. The coordinates are
        // those of central London.
        auto load = m_state->weather().getForcastData(51.515419, -0.141099);
        awaitTask(load);
        // Reading the stored place after the forecast is what fills the location line checked
        // below.
        auto readPlace = m_state->weather().handlePermission(); // reads the stored place
        awaitTask(readPlace);
        m_state->weather().setOverlayWithoutAnchor(true);
        QCOMPARE(texts(m_drawer->todayCard(), "locationName"), QStringList{"Central London"});
        for (int tab = 0; tab < 3; ++tab) {
            selectTab(tab);
            shot(QStringLiteral("data_tab%1").arg(tab));
        }
    }

    // A forecast that could not be loaded: every card says so with Retry,
    // never a place, a sun and an empty air-quality box that read as
    // weather; Retry loads it again and leaves the keyboard on the tab.
    void failedForecastSaysSoWithRetry_data()
    {
        // The failure strings also serve as row names. The last row is a 200 answer whose meta
        // code is 0, with no message.
        QTest::addColumn<QString>("failure"); // a way of LoadFailures, or "refused without a message"
        using namespace LoadFailures;
        for (const QString &failure : {refused, serverError, unreadable, closed})
            QTest::newRow(qPrintable(failure)) << failure;
        QTest::newRow("refused without a message") << QStringLiteral("refused without a message");
    }

    void failedForecastSaysSoWithRetry()
    {
        QFETCH(QString, failure);
        const std::string path = "/WeatherForecast/weather";
        QString said;
        // That case expects the generic message. Every other case expects the text that
        // loadFailureText gives for its way of failing.
        if (failure == QLatin1String("refused without a message")) {
            m_backend->backend().setOverride("GET", path, {200, R"({"meta":{"code":0}})"});
            said = FailureMessage::somethingWentWrong;
        } else {
            failRoute(m_backend->backend(), "GET", path, failure);
            said = loadFailureText(failure);
        }
        LocalStorageService::setLocationName("Central London");
        awaitTask(m_state->weather().handlePermission()); // reads the stored place
        // The place is read before the forecast fails, so the checks below prove that a failure
        // hides even a place that is known.
        awaitTask(m_state->weather().getForcastData(51.515419, -0.141099));
        QVERIFY(m_state->weather().forecastFailed());

        const QString expected = QStringLiteral("The forecast could not be loaded. ") + said;
        // All three cards must show the Error, including Tomorrow and 5 days, which are hidden
        // when the weather is simply empty.
        for (WeatherDrawerCard *card : {m_drawer->todayCard(), m_drawer->tomorrowCard(), m_drawer->fiveDayCard()}) {
            QVERIFY(!card->isHidden());
            auto *error = card->findChild<Error *>("forecastFailed");
            QVERIFY(error);
            QCOMPARE(error->message(), expected);
            QVERIFY(error->retryButton());
            QVERIFY(!card->findChild<QLabel *>("weatherSun"));
            QVERIFY(!card->findChild<QLabel *>("aqiBox"));
            QVERIFY(texts(card, "locationName").isEmpty());
        }
        // The feeling cards stay visible under the error.
        for (int tab = 0; tab < 3; ++tab)
            QVERIFY(!m_drawer->feelingCard(tab)->isHidden());
        selectTab(0);
        shot("failed_tab0");

        // From here on the route answers normally again, so Retry can succeed.
        answerAgain(m_backend->backend());
        // Keyboard focus only works in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        ElevatedButton *retry = m_drawer->todayCard()->findChild<Error *>("forecastFailed")->retryButton();
        retry->setFocus(Qt::TabFocusReason);
        // Space on the focused button presses it. The load then runs asynchronously, hence the
        // waits that follow.
        QTest::keyClick(retry, Qt::Key_Space);
        QTRY_VERIFY(!m_state->weather().todayWeather().empty());
        QTRY_VERIFY(!m_drawer->todayCard()->findChild<Error *>("forecastFailed"));
        QCOMPARE(texts(m_drawer->todayCard(), "locationName"), QStringList{"Central London"});
        QVERIFY(!texts(m_drawer->todayCard(), "bigTemp").isEmpty());
        // The Retry button goes away with the Error, and focus must land on the tab bar rather
        // than be lost.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_drawer->tabBar()));
        // Exactly two requests: the failed load and the retry.
        QCOMPARE(m_backend->backend().requestsTo(path).size(), size_t(2));
    }

    // A new place whose forecast fails, or comes without any weather, says
    // so for that place: the drawer never shows the earlier place's weather
    // under the new place, nor a sun and an empty air-quality box.
    void newPlaceFailureSaysSo_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");
        // Three ways a new place can fail: a 500 status, a body of "{}" and four empty lists. The
        // last must say the no-weather text instead of the generic message.
        QTest::newRow("500") << LoadFailures::serverError << loadFailureText(LoadFailures::serverError);
        QTest::newRow("{}") << QStringLiteral("{}") << FailureMessage::somethingWentWrong;
        QTest::newRow("empty lists") << QStringLiteral("empty lists") << LiveWeather::noWeatherText;
    }

    void newPlaceFailureSaysSo()
    {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        const std::string path = "/WeatherForecast/weather";
        // Paris loaded.
        loadForecast(forecast({item("2026-01-15 10:00:00", "04d", 272.15, 270, 274, "Fair", "2")}, {}, {}, {}));
        QVERIFY(!m_state->weather().forecastFailed());
        QCOMPARE(texts(m_drawer->todayCard(), "bigTemp"), QStringList{"-1°C"});

        // Manchester chosen while its forecast fails.
        if (failure == QLatin1String("{}"))
            m_backend->backend().setOverride("GET", path, {200, "{}"});
        else if (failure == QLatin1String("empty lists"))
            m_backend->backend().setOverride("GET", path, {200, forecast({}, {}, {}, {})});
        else
            failRoute(m_backend->backend(), "GET", path, failure);
        // Coordinates that differ from Paris mark this as a new place, so the old weather must be
        // cleared rather than kept.
        awaitTask(m_state->weather().getForcastData(53.4808, -2.2426));
        QVERIFY(m_state->weather().forecastFailed());
        QVERIFY(m_state->weather().todayWeather().empty());
        QCoreApplication::processEvents();
        for (WeatherDrawerCard *card : {m_drawer->todayCard(), m_drawer->tomorrowCard(), m_drawer->fiveDayCard()}) {
            auto *error = card->findChild<Error *>("forecastFailed");
            QVERIFY(error);
            QCOMPARE(error->message(), QStringLiteral("The forecast could not be loaded. ") + said);
            QVERIFY(texts(card, "bigTemp").isEmpty());
            QVERIFY(!card->findChild<QLabel *>("weatherSun"));
            QVERIFY(!card->findChild<QLabel *>("aqiBox"));
        }

        // The same place failing again later keeps its own weather.
        answerAgain(m_backend->backend());
        // A failure at the same Paris coordinates as the loaded forecast keeps the one today entry
        // and does not mark the forecast as failed.
        loadForecast(forecast({item("2026-01-15 10:00:00", "04d", 272.15, 270, 274, "Fair", "2")}, {}, {}, {}));
        QVERIFY(!m_state->weather().forecastFailed());
        failRoute(m_backend->backend(), "GET", path, LoadFailures::serverError);
        awaitTask(m_state->weather().getForcastData(48.8566, 2.3522));
        QVERIFY(!m_state->weather().forecastFailed());
        QCOMPARE(m_state->weather().todayWeather().size(), size_t(1));
    }

    void typingSearchesAndShowsThePanel()
    {
        m_drawer->searchField()->setFocus();
        // One key gives one autocomplete request, and the controller's text follows the field.
        QTest::keyClicks(m_drawer->searchField(), "l");
        QCOMPARE(m_state->weather().searchController().text(), QString("l"));
        QTRY_COMPARE(m_backend->backend().requestsTo("/maps/api/place/autocomplete/json").size(), size_t(1));
        QTRY_VERIFY(m_drawer->suggestionOverlayVisible());
        QTRY_VERIFY(m_drawer->suggestionOverlay()->rowCount() > 0);
        SuggestionOverlay *panel = m_drawer->suggestionOverlay();
        // The first row comes from the fake back end's answer to "l".
        QCOMPARE(panel->rowText(0), QString("London, UK"));
        // Under the search field, as wide as it (with the panel's shadow).
        const QRect field(m_drawer->searchField()->parentWidget()->mapTo(m_window.get(), QPoint()),
                          m_drawer->searchField()->parentWidget()->size());
        // The panel's geometry is compared with the field's container mapped into the window, so
        // the panel is expected in window coordinates: at or below the field, with centres within
        // 2 px of each other.
        QVERIFY(panel->geometry().top() >= field.bottom());
        QVERIFY(std::abs(panel->geometry().center().x() - field.center().x()) <= 2);
        shot("suggestions");

        // A choice: the panel goes away, the place and its weather follow.
        QTest::mouseClick(panel->row(0), Qt::LeftButton);
        QTRY_COMPARE(m_state->weather().locationName(), std::optional<QString>("London"));
        QVERIFY(!m_drawer->suggestionOverlayVisible());
        QTRY_VERIFY(!m_state->weather().todayWeather().empty());
        QCOMPARE(texts(m_drawer->todayCard(), "locationName"), QStringList{"London"});
        // The field shows the place chosen instead of the letters typed, and
        // asks for no new suggestions.
        QCOMPARE(m_drawer->searchField()->text(), QString("London, UK"));
        // Putting the chosen description into the field must not count as typing, so the request
        // count stays at 1.
        QCOMPARE(m_backend->backend().requestsTo("/maps/api/place/autocomplete/json").size(), size_t(1));
        QVERIFY(!m_drawer->suggestionOverlayVisible());
        shot("chosen_place");
    }

    // The places by the keyboard: Return in the field goes to the first
    // place found, Return there chooses it, and the keyboard comes back to
    // the field (not wherever Qt would put it as the row goes).
    void placeChosenByKeyboard()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QLineEdit *field = m_drawer->searchField();
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, "l");
        QTRY_VERIFY(m_drawer->suggestionOverlayVisible());
        QTRY_VERIFY(m_drawer->suggestionOverlay()->rowCount() > 0);
        // Return in the field moves focus to the first row without choosing it.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_drawer->suggestionOverlay()->row(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(m_state->weather().locationName(), std::optional<QString>("London"));
        QTRY_VERIFY(!m_drawer->suggestionOverlayVisible());
        // Focus is checked twice, once after the panel closes and again after the weather arrives,
        // because each of them could move it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        QTRY_VERIFY(!m_state->weather().todayWeather().empty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));

        // Return with the places gone looks for them again.
        const auto searches = m_backend->backend().requestsTo("/maps/api/place/autocomplete/json").size();
        // The count is taken before the key, so exactly one new search must follow.
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(m_backend->backend().requestsTo("/maps/api/place/autocomplete/json").size(), searches + 1);
        QTRY_VERIFY(m_drawer->suggestionOverlayVisible());
    }

    // Down in the field enters the places found; Escape there goes back to
    // the field, and the drawer stays open.
    void placesByArrowAndEscape()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QLineEdit *field = m_drawer->searchField();
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, "l");
        QTRY_VERIFY(m_drawer->suggestionOverlayVisible());
        QTRY_VERIFY(m_drawer->suggestionOverlay()->rowCount() > 0);
        // Down does what Return does in placeChosenByKeyboard and enters row 0. Escape must then
        // go back to the field, not close the drawer or clear the text.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_drawer->suggestionOverlay()->row(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        QVERIFY(m_drawer->isVisible());
        QCOMPARE(field->text(), QString("l"));
    }

    void noMatchSaysSo()
    {
        // Two keys give two autocomplete requests. The panel shows with no rows rather than
        // staying hidden.
        QTest::keyClicks(m_drawer->searchField(), "qq");
        QTRY_COMPARE(m_backend->backend().requestsTo("/maps/api/place/autocomplete/json").size(), size_t(2));
        QTRY_VERIFY(m_state->weather().showSuggestions());
        QTRY_VERIFY(m_drawer->suggestionOverlayVisible());
        QCOMPARE(m_drawer->suggestionOverlay()->rowCount(), 0);
        shot("no_match");
    }

    // Texts of the weather and places services are shown as they stand:
    // never read as markup, an "&" never taken for a mnemonic, a tooltip
    // escaped.
    void serverTextsStayPlain()
    {
        // Markup, an ampersand and quotes in the place name.
        const QString place = QStringLiteral("<b>Soho</b> & <img src=x> \"Mayfair\"");
        LocalStorageService::setLocationName(place);
        loadForecast(forecast({item("2026-01-15 10:00:00", "04d", 280.15, 276.15, 282.15, "<i>Fair</i>", "<b>2</b>")},
                              {item("2026-01-15 11:00:00", "10d", 281.15, 280, 282, "Good", "<u>1</u>")},
                              {item("2026-01-16 01:00:00", "10d", 281.15, 280, 282, "<s>Poor</s>", "<u>3</u>")},
                              {item("2026-01-17 12:00:00", "01d", 278.15, 274, 283, "Good", "<i>4</i>")}));
        auto readPlace = m_state->weather().handlePermission(); // reads the stored place
        awaitTask(readPlace);
        m_state->weather().setOverlayWithoutAnchor(true); // a redraw
        // A weather button over the same state must show the same index text. It lives on the
        // stack with the window as parent, and its destruction at the end of the test removes it
        // from the window's children.
        LivePageWeatherButton button(*m_state, m_window.get());
        button.refresh();
        QCoreApplication::processEvents();

        WeatherDrawerCard *today = m_drawer->todayCard();
        QCOMPARE(texts(today, "locationName"), QStringList{place});
        QCOMPARE(texts(today, "airLine"), QStringList{"<i>Fair</i> air quality"});
        QCOMPARE(texts(today, "aqiBox").first(), QString("AQI <b>2</b>"));
        QCOMPARE(texts(m_drawer->tomorrowCard(), "airLine"), QStringList{"<s>Poor</s> air quality"});
        QCOMPARE(button.aqiBox()->text(), QString("AQI <b>2</b>"));
        // Every label in the window either has plain text format or holds text that Qt would not
        // take for rich text, so none of them could render markup.
        for (const QLabel *label : m_window->findChildren<QLabel *>()) {
            QVERIFY2(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()),
                     qPrintable(label->objectName() + ": " + label->text()));
        }

        // A suggestion: its row shows the description, its tooltip all of it.
        const QString suggestion = QStringLiteral("<b>Marks</b> & Spencer");
        // One prediction whose description carries markup and an ampersand.
        const FakeJson answer{{"predictions",
                               FakeJson::array({FakeJson{{"description", suggestion.toStdString()},
                                                         {"matched_substrings", FakeJson::array()},
                                                         {"place_id", "marks"},
                                                         {"reference", "marks"},
                                                         {"terms", FakeJson::array()},
                                                         {"types", FakeJson::array({"establishment"})}}})},
                              {"status", "OK"}};
        m_backend->backend().setOverride("GET", "/maps/api/place/autocomplete/json", {200, answer.dump()});
        QTest::keyClicks(m_drawer->searchField(), "m");
        QTRY_VERIFY(m_drawer->suggestionOverlayVisible());
        SuggestionOverlay *panel = m_drawer->suggestionOverlay();
        QTRY_COMPARE(panel->rowCount(), 1);
        QCOMPARE(panel->rowText(0), suggestion);
        // The row button has no text of its own, so the ampersand cannot become a mnemonic. The
        // description is held in a plain-text label.
        QVERIFY(panel->row(0)->text().isEmpty()); // no text of the button's own, so no mnemonic
        QLabel *row = panel->rowLabel(0);
        QVERIFY(row);
        QCOMPARE(row->textFormat(), Qt::PlainText);
        QCOMPARE(row->text(), suggestion);
        const QString tip = panel->row(0)->toolTip();
        QTextDocument shown;
        // The tooltip may be escaped rich text or plain text. Either way, the text it shows must
        // equal the raw description.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        QCOMPARE(shown.toPlainText(), suggestion);
    }

    void closingTheDrawerRemovesThePanelAndClearsTheText()
    {
        // Closing the drawer must both hide the panel and empty the field.
        QTest::keyClicks(m_drawer->searchField(), "y");
        QTRY_VERIFY(m_drawer->suggestionOverlay()->rowCount() > 0);
        QVERIFY(m_drawer->suggestionOverlayVisible());
        m_state->setEndDrawerOpen(false);
        QVERIFY(!m_drawer->suggestionOverlayVisible());
        QCOMPARE(m_drawer->searchField()->text(), QString());

        // Text is put back into both the field and the controller, so that reopening is shown to
        // clear them even then.
        m_drawer->searchField()->setText("typed");
        m_state->weather().searchController().setText("typed");
        m_state->setEndDrawerOpen(true);
        QCOMPARE(m_drawer->searchField()->text(), QString());
        QVERIFY(!m_drawer->suggestionOverlayVisible()); // until the text changes again
    }
};

// Creates the application object and runs every private slot in order, with init() before and
// cleanup() after each test slot, once per data row for the _data tests.
QTEST_MAIN(WeatherDrawerTest)
#include "tst_weatherdrawer.moc"
