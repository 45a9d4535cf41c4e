// The live page against the local fake back end over real HTTP: what its
// start sends and in which order, how the chart and statistics answers fill
// the page (empty days, failed envelopes, broken answers, statistics without
// a value), the refresh timer (no piling up of points, nothing after the page
// is gone), the feeling and feature-block load, the lifecycle hook and the
// device redraws; and the page widget's layouts and drawer.

#include "AwaitTask.h"
#include "FakeAccounts.h"
#include "FakePositionSource.h"
#include "FakeWindowManager.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "pages/HomePage.h"
#include "pages/SideMenu.h"
#include "pages/UpdateList.h"
#include "pages/readingdesktop/live/FeelingCard.h"
#include "pages/readingdesktop/live/LiveCharts.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "pages/readingdesktop/live/LivePageDetailed.h"
#include "pages/readingdesktop/live/LivePageSimplified.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/LivePageSwitch.h"
#include "pages/readingdesktop/live/LivePageWeatherButton.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/WeatherDrawer.h"
#include "platform/api/WindowManagerPlugin.h"
#include "widgets/AppStyle.h"
#include "widgets/ChartWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

const std::string kApi = "/api/reading/";
const std::string kSedentaryList = kApi + "sedentary_Report";
const std::string kHeartRateList = kApi + "heatrate_ListDatewiseForReporttestnew";
const std::string kSpo2List = kApi + "spo2_ListDatewiseForReporttestnew";
const std::string kHeartRateStatistics = kApi + "heatrate_StatisticsDatewise";
const std::string kSpo2Statistics = kApi + "SPO2_StatisticsDatewise";
const std::string kSedentaryStatistics = kApi + "sedentary_StatisticsDatewiseReport";
const std::string kBloc = "/api/BlockUnblock/blockunblocklist";

FakeJson metaA(int code)
{
    return FakeBackend::envelope(code, code == 1 ? "Success" : "No data found");
}

FakeJson metaB(int code)
{
    return FakeAccounts::envelopeB(code, code == 1 ? "Success" : "No data found");
}

// A sedentary item: minutes, lable, lable1.
FakeJson sedentaryItem(FakeJson minutes, const char *lable, const char *lable1)
{
    return FakeJson{{"sedentary", minutes}, {"lable1", lable1}, {"lable", lable}};
}

FakeJson heartItem(FakeJson reading, FakeJson lable1, FakeJson lable2)
{
    FakeJson item{{"heat_rate_reading", reading}, {"lable", "x"}};
    if (!lable1.is_null())
        item["lable1"] = lable1;
    if (!lable2.is_null())
        item["lable2"] = lable2;
    return item;
}

FakeJson spo2Item(FakeJson reading, FakeJson lable1, FakeJson lable2)
{
    FakeJson item{{"spo2_reading", reading}, {"created_date", nullptr}, {"lable", "x"}};
    if (!lable1.is_null())
        item["lable1"] = lable1;
    if (!lable2.is_null())
        item["lable2"] = lable2;
    return item;
}

std::string sedentaryAnswer(FakeJson items, int code = 1)
{
    return FakeJson{{"reportData", items}, {"meta", metaB(code)}}.dump();
}

std::string heartAnswer(FakeJson items, int code = 1)
{
    return FakeJson{{"heatrate_ListDatewiseList", items}, {"meta", metaA(code)}}.dump();
}

std::string spo2Answer(FakeJson items, int code = 1)
{
    return FakeJson{{"spo2_ListDatewiseList", items}, {"meta", metaA(code)}}.dump();
}

FakeJson threeSedentary()
{
    return FakeJson::array({sedentaryItem(5, "09:00", "9"), sedentaryItem(0, "09:01", "9"),
                            sedentaryItem(12, "09:02", "9")});
}

FakeJson threeHeart()
{
    return FakeJson::array({heartItem(72, "08:00", "8 AM"), heartItem("75", "08:01", "8 AM"),
                            heartItem(0, "08:02", "8 AM")});
}

FakeJson twoSpo2()
{
    return FakeJson::array({spo2Item(97, "08:00", "8 AM"), spo2Item(98, "08:01", "8 AM")});
}

QStringList hours()
{
    QStringList list;
    for (int hour = 0; hour < 24; ++hour)
        list << QString::number(hour);
    return list;
}

template <typename Point>
QStringList categories(const QList<Point> &points)
{
    QStringList list;
    for (const Point &point : points)
        list << point.x;
    return list;
}

template <typename Point>
QList<double> values(const QList<Point> &points)
{
    QList<double> list;
    for (const Point &point : points)
        list << double(point.y);
    return list;
}

// The sizes of the ten chart lists, in a fixed order.
QList<int> sizes(const LivePageState &state)
{
    return {int(state.sedentaryPoints().size()), int(state.sedentaryLine().size()),
            int(state.heartRatePoints().size()), int(state.heartRateLine100().size()),
            int(state.heartRateLine80().size()),  int(state.heartRateLine60().size()),
            int(state.spo2Points().size()),      int(state.spo2Line100().size()),
            int(state.spo2Line90().size()),      int(state.spo2Line80().size())};
}

} // namespace

class LivePageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<MemoryPreferences> m_preferences;
    std::shared_ptr<FakeWindowManager> m_windowManager;
    std::unique_ptr<AppModel> m_model;
    int m_userId = 0;

    FakeBackend &fake() { return m_backend->backend(); }

    void signIn(const std::string &username)
    {
        std::lock_guard lock(fake().dataMutex());
        for (const auto &user : fake().users()) {
            if (user.username == username) {
                m_userId = user.userId;
                awaitTask(LocalStorageService::setUserId(QString::number(user.userId)));
                awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token)));
            }
        }
    }

    void answer(const std::string &path, const std::string &body, int delayMs = 0)
    {
        fake().setOverride("GET", path, {200, body, "application/json", delayMs});
    }

    int count(const std::string &path) { return int(fake().requestsTo(path).size()); }

    // The paths of the requests seen so far, in arrival order, without the
    // "/api/reading/" prefix.
    QStringList paths()
    {
        QStringList list;
        for (const auto &request : fake().requests())
            list << QString::fromStdString(request.path).remove(QStringLiteral("/api/reading/"));
        return list;
    }

    // Waits until the fake has seen no request for a while.
    void settle()
    {
        std::size_t seen = fake().requests().size();
        for (int quiet = 0; quiet < 4;) {
            QTest::qWait(50);
            const std::size_t now = fake().requests().size();
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
        }
    }

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        m_windowManager = std::make_shared<FakeWindowManager>();
        LivePageState::setEnvironment({[wm = m_windowManager] { return wm; }});
        LivePageState::setRefreshIntervalMs(LivePageState::defaultRefreshIntervalMs);
        // No position service: the weather stays out of the request log.
        FakePositionSource::Script script;
        script.serviceEnabled = false;
        LiveWeather::setPositionSourceFactory([script] { return std::make_unique<FakePositionSource>(script); });
        m_model = std::make_unique<AppModel>();
        signIn("demo");
        fake().clearRequests();
    }

    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        m_model.reset();
        LivePageState::setEnvironment({});
        LivePageState::setRefreshIntervalMs(LivePageState::defaultRefreshIntervalMs);
        LiveWeather::setPositionSourceFactory({});
    }

    // The start runs its eleven steps in order; each load sends its requests
    // one after the other, all for today, and the state becomes the receiver
    // of the device link's redraws.
    void startOrder()
    {
        LivePageState state(*m_model);
        state.start();
        QCOMPARE(state.startOrder(),
                 QStringList({"windowEvents", "lifecycle", "heartRateRepository", "getChartData", "getStaticData",
                              "refreshTimer", "getBlocData", "_init", "updateList", "getCurrentPosition",
                              "showSuggestions", "tabController", "deviceConnect"}));
        QCOMPARE(m_windowManager->listeners, QList<WindowListener *>({&state}));
        QCOMPARE(HomePage::updateList().view(), static_cast<UpdateData *>(&state));
        QVERIFY(!state.weather().showSuggestions());
        QVERIFY(state.hasTabController());
        QVERIFY(state.isRefreshTimerActive());

        QTRY_COMPARE(count(kSpo2List) + count(kSedentaryStatistics) + count(kBloc), 4);
        settle();
        const QStringList seen = paths();
        const auto before = [&](const QString &a, const QString &b) {
            return seen.indexOf(a) >= 0 && seen.indexOf(a) < seen.indexOf(b);
        };
        // The chart refresh and the statistics refresh run side by side, each
        // sending its requests one after the other.
        QVERIFY2(before("sedentary_Report", "heatrate_ListDatewiseForReporttestnew"), qPrintable(seen.join(' ')));
        QVERIFY(before("heatrate_ListDatewiseForReporttestnew", "spo2_ListDatewiseForReporttestnew"));
        QVERIFY(before("heatrate_StatisticsDatewise", "SPO2_StatisticsDatewise"));
        QVERIFY(before("SPO2_StatisticsDatewise", "sedentary_StatisticsDatewiseReport"));
        // The feature block twice: getBlocData and deviceConnect.
        QCOMPARE(count(kBloc), 2);
        QCOMPARE(seen.size(), 8);
        for (const auto &request : fake().requests()) {
            if (request.path == kBloc)
                continue;
            QCOMPARE(request.params.find("reportType")->second, std::string("1"));
            QCOMPARE(request.params.find("user_id")->second, std::to_string(m_userId));
        }

        // The demo's history fills today's charts and figures, once its
        // answers are decoded (large ones off the UI thread).
        QTRY_VERIFY(!state.heartRatePoints().isEmpty());
        QCOMPARE(state.heartRateLine100().size(), state.heartRatePoints().size());
        QTRY_VERIFY(!state.spo2Points().isEmpty());
        QTRY_VERIFY(!state.heartRateMaxText().isEmpty());
        QTRY_VERIFY(!state.spo2MinText().isEmpty());
        QCOMPARE(state.showBattery(), std::optional<bool>(true));
    }

    // One chart refresh with fixed answers: which lists fill, and whether the
    // refresh went on to the SpO2 request.
    void chartRefresh_data()
    {
        QTest::addColumn<QString>("sedentary");
        QTest::addColumn<QString>("heart");
        QTest::addColumn<QString>("spo2");
        QTest::addColumn<QList<int>>("expected"); // sizes(): sed points, sed line, hr, 100, 80, 60, spo2, 100, 90, 80
        QTest::addColumn<bool>("spo2Requested");

        const auto s = [](const std::string &text) { return QString::fromStdString(text); };
        const QString sed = s(sedentaryAnswer(threeSedentary()));
        const QString heart = s(heartAnswer(threeHeart()));
        const QString spo2 = s(spo2Answer(twoSpo2()));

        QTest::newRow("all filled") << sed << heart << spo2 << QList<int>{3, 3, 3, 3, 3, 3, 2, 2, 2, 2} << true;
        QTest::newRow("empty day: 24-point reference lines, no sedentary line")
            << s(sedentaryAnswer(FakeJson::array())) << s(heartAnswer(FakeJson::array()))
            << s(spo2Answer(FakeJson::array())) << QList<int>{0, 0, 0, 24, 24, 24, 0, 24, 24, 24} << true;
        QTest::newRow("sedentary code 0: only that chart empty")
            << s(sedentaryAnswer(threeSedentary(), 0)) << heart << spo2 << QList<int>{0, 0, 3, 3, 3, 3, 2, 2, 2, 2}
            << true;
        QTest::newRow("heart-rate code 0") << sed << s(heartAnswer(threeHeart(), 0)) << spo2
                                           << QList<int>{3, 3, 0, 0, 0, 0, 2, 2, 2, 2} << true;
        QTest::newRow("SpO2 code 0") << sed << heart << s(spo2Answer(twoSpo2(), 0))
                                     << QList<int>{3, 3, 3, 3, 3, 3, 0, 0, 0, 0} << true;
        QTest::newRow("a reading that is not a number ends the refresh")
            << sed << s(heartAnswer(FakeJson::array({heartItem(72, "08:00", "8 AM"), heartItem("n/a", "08:01", "8 AM")})))
            << spo2 << QList<int>{3, 3, 1, 0, 0, 0, 0, 0, 0, 0} << false;
        QTest::newRow("a null reading ends the refresh")
            << sed << s(heartAnswer(FakeJson::array({heartItem(nullptr, "08:00", "8 AM")}))) << spo2
            << QList<int>{3, 3, 0, 0, 0, 0, 0, 0, 0, 0} << false;
        QTest::newRow("a heart-rate item without lable1 ends the refresh")
            << sed << s(heartAnswer(FakeJson::array({heartItem(72, nullptr, "8 AM")}))) << spo2
            << QList<int>{3, 3, 0, 0, 0, 0, 0, 0, 0, 0} << false;
        QTest::newRow("an answer without meta ends the refresh")
            << QStringLiteral(R"({"reportData":[]})") << heart << spo2 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
            << false;
        QTest::newRow("code 1 without the list ends the refresh")
            << sed << s(FakeJson{{"meta", metaA(1)}}.dump()) << spo2 << QList<int>{3, 3, 0, 0, 0, 0, 0, 0, 0, 0}
            << false;
        QTest::newRow("a server error ends the refresh")
            << QStringLiteral("<500>") << heart << spo2 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << false;
    }

    void chartRefresh()
    {
        QFETCH(QString, sedentary);
        QFETCH(QString, heart);
        QFETCH(QString, spo2);
        QFETCH(QList<int>, expected);
        QFETCH(bool, spo2Requested);
        if (sedentary == QLatin1String("<500>"))
            fake().setOverride("GET", kSedentaryList, {500, "{}", "application/json", 0});
        else
            answer(kSedentaryList, sedentary.toStdString());
        answer(kHeartRateList, heart.toStdString());
        answer(kSpo2List, spo2.toStdString());

        LivePageState state(*m_model);
        awaitTask(state.getChartData());
        QCOMPARE(sizes(state), expected);
        QCOMPARE(count(kSpo2List), spo2Requested ? 1 : 0);
    }

    // What the points hold: categories, values (0 stays 0), the second label,
    // and the 24 hour categories of an empty day.
    void chartPoints()
    {
        answer(kSedentaryList, sedentaryAnswer(threeSedentary()));
        answer(kHeartRateList, heartAnswer(threeHeart()));
        answer(kSpo2List, spo2Answer(FakeJson::array({spo2Item(97, nullptr, "8 AM"), spo2Item(0, "08:01", nullptr)})));
        LivePageState state(*m_model);
        awaitTask(state.getChartData());

        QCOMPARE(categories(state.sedentaryPoints()), QStringList({"09:00", "09:01", "09:02"}));
        QCOMPARE(values(state.sedentaryPoints()), QList<double>({5, 0, 12}));
        QCOMPARE(state.sedentaryPoints().first().z, QStringLiteral("9"));
        // The line's category travels in z, on the same categories as the data.
        for (int i = 0; i < state.sedentaryLine().size(); ++i) {
            QCOMPARE(state.sedentaryLine()[i].z, state.sedentaryPoints()[i].x);
            QCOMPARE(state.sedentaryLine()[i].x, QStringLiteral("9"));
            QCOMPARE(state.sedentaryLine()[i].y, 240);
        }
        QCOMPARE(categories(state.heartRatePoints()), QStringList({"08:00", "08:01", "08:02"}));
        QCOMPARE(values(state.heartRatePoints()), QList<double>({72, 75, 0}));
        QCOMPARE(state.heartRatePoints().first().z, QStringLiteral("8 AM"));
        QCOMPARE(values(state.heartRateLine80()), QList<double>({80, 80, 80}));
        QCOMPARE(categories(state.heartRateLine60()), categories(state.heartRatePoints()));
        // An SpO2 item without a label gets the category "null".
        QCOMPARE(categories(state.spo2Points()), QStringList({"null", "08:01"}));
        QCOMPARE(state.spo2Points()[1].z, QStringLiteral("null"));
        QCOMPARE(values(state.spo2Points()), QList<double>({97, 0}));
        QCOMPARE(values(state.spo2Line90()), QList<double>({90, 90}));

        answer(kHeartRateList, heartAnswer(FakeJson::array()));
        answer(kSpo2List, spo2Answer(FakeJson::array()));
        awaitTask(state.getChartData());
        QCOMPARE(categories(state.heartRateLine100()), hours());
        QCOMPARE(state.heartRateLine100().last().z, QStringLiteral("23"));
        QCOMPARE(values(state.heartRateLine60()), QList<double>(24, 60));
        QCOMPARE(categories(state.spo2Line80()), hours());
        QCOMPARE(values(state.spo2Line100()), QList<double>(24, 100));
        QVERIFY(state.heartRatePoints().isEmpty());
        QVERIFY(state.spo2Points().isEmpty());
    }

    // The statistics texts: numbers as text, a missing value as "null", a
    // failed envelope leaves the texts, a missing record ends the refresh.
    void statistics_data()
    {
        QTest::addColumn<QString>("heart");
        QTest::addColumn<QString>("spo2");
        QTest::addColumn<QString>("sedentary");
        QTest::addColumn<QStringList>("expected"); // hr min, hr max, spo2 min, spo2 max, total (or "<none>")

        const auto hr = [](FakeJson min, FakeJson max, int code = 1) {
            return QString::fromStdString(
                FakeJson{{"heatrate_StatisticsDatewise",
                          {{"maxhartrate", max}, {"minhartrate", min}, {"avghartrate", 70}, {"duration", "today"},
                           {"remark", "Normal"}}},
                         {"meta", metaA(code)}}
                    .dump());
        };
        const auto sp = [](FakeJson min, FakeJson max, int code = 1) {
            return QString::fromStdString(
                FakeJson{{"spo2_StatisticsDatewise",
                          {{"maxspo2", max}, {"minspo2", min}, {"avgspo2", 97}, {"duration", "today"},
                           {"remark", "Normal"}}},
                         {"meta", metaA(code)}}
                    .dump());
        };
        const auto sed = [](FakeJson total, int code = 1) {
            return QString::fromStdString(
                FakeJson{{"sedentaryStatistic",
                          {{"shortest", "00:10"}, {"longest", "01:00"}, {"total", total}, {"duration", "today"}}},
                         {"meta", metaB(code)}}
                    .dump());
        };

        QTest::newRow("values") << hr(55, 110) << sp(91, 99) << sed("02:15")
                                << QStringList{"55", "110", "91", "99", "02:15"};
        QTest::newRow("missing values read null")
            << hr(nullptr, nullptr) << sp(nullptr, 99) << sed(nullptr)
            << QStringList{"null", "null", "null", "99", "null"};
        QTest::newRow("code 0 leaves the texts") << hr(55, 110, 0) << sp(91, 99, 0) << sed("02:15", 0)
                                                 << QStringList{"", "", "", "", "<none>"};
        QTest::newRow("a missing record ends the refresh")
            << QString::fromStdString(FakeJson{{"meta", metaA(1)}}.dump()) << sp(91, 99) << sed("02:15")
            << QStringList{"", "", "", "", "<none>"};
    }

    void statistics()
    {
        QFETCH(QString, heart);
        QFETCH(QString, spo2);
        QFETCH(QString, sedentary);
        QFETCH(QStringList, expected);
        answer(kHeartRateStatistics, heart.toStdString());
        answer(kSpo2Statistics, spo2.toStdString());
        answer(kSedentaryStatistics, sedentary.toStdString());

        LivePageState state(*m_model);
        awaitTask(state.getStaticData());
        QCOMPARE((QStringList{state.heartRateMinText(), state.heartRateMaxText(), state.spo2MinText(),
                              state.spo2MaxText(), state.sedentaryTotalText().value_or("<none>")}),
                 expected);
    }

    // A statistic stored as "null" never ends the page: the charts fall back
    // to their automatic range, and the Detailed layout draws.
    void nullStatisticsKeepThePage()
    {
        answer(kHeartRateList, heartAnswer(threeHeart()));
        answer(kSpo2List, spo2Answer(twoSpo2()));
        answer(kHeartRateStatistics, FakeJson{{"heatrate_StatisticsDatewise",
                                               {{"maxhartrate", nullptr}, {"minhartrate", 60}}},
                                              {"meta", metaA(1)}}
                                         .dump());
        answer(kSpo2Statistics,
               FakeJson{{"spo2_StatisticsDatewise", {{"maxspo2", nullptr}, {"minspo2", nullptr}}}, {"meta", metaA(1)}}
                   .dump());
        LivePage page(*m_model);
        page.resize(1250, 800);
        LivePageState &state = page.state();
        state.setDetailedSelected(true);
        QTRY_COMPARE(state.spo2MaxText(), QStringLiteral("null"));
        QTRY_COMPARE(state.spo2Points().size(), 2);
        QCOMPARE(state.heartRateMaxText(), QStringLiteral("null"));
        QCOMPARE(LiveCharts::heartRateRange(true, state.heartRateMinText(), state.heartRateMaxText()), std::nullopt);
        QCOMPARE(LiveCharts::spo2Range(true, state.spo2MinText(), state.spo2MaxText()), std::nullopt);
        QTRY_VERIFY(page.detailedView() && page.detailedView()->heartRateChart()->categories().size() == 3);
        QVERIFY(page.detailedView()->isVisibleTo(&page));
    }

    // Every tick refreshes the statistics and the charts, and refreshes that
    // do not overlap never pile up points.
    void refreshesDoNotAccumulate()
    {
        answer(kSedentaryList, sedentaryAnswer(threeSedentary()));
        answer(kHeartRateList, heartAnswer(threeHeart()));
        answer(kSpo2List, spo2Answer(twoSpo2()));
        {
            LivePageState::setRefreshIntervalMs(150);
            LivePageState state(*m_model);
            state.start();
            QCOMPARE(state.isRefreshTimerActive(), true);
            // The start's loads and at least three ticks.
            QTRY_VERIFY_WITH_TIMEOUT(count(kSpo2List) >= 4 && count(kSedentaryStatistics) >= 4, 10000);
        }
        settle();

        LivePageState state(*m_model);
        for (int refresh = 0; refresh < 3; ++refresh) {
            awaitTask(state.getStaticData());
            awaitTask(state.getChartData());
            QCOMPARE(sizes(state), (QList<int>{3, 3, 3, 3, 3, 3, 2, 2, 2, 2}));
        }
        answer(kHeartRateList, heartAnswer(FakeJson::array()));
        for (int refresh = 0; refresh < 2; ++refresh) {
            awaitTask(state.getChartData());
            QCOMPARE(sizes(state), (QList<int>{3, 3, 0, 24, 24, 24, 2, 2, 2, 2}));
        }
    }

    // Once the page is gone no tick sends anything, and answers still on
    // their way change nothing (and do not crash).
    void nothingAfterThePageIsGone_data()
    {
        QTest::addColumn<bool>("destroy"); // delete the state, or only dispose of it
        QTest::newRow("disposed") << false;
        QTest::newRow("destroyed") << true;
    }

    void nothingAfterThePageIsGone()
    {
        QFETCH(bool, destroy);
        LivePageState::setRefreshIntervalMs(100);
        const auto leave = [&](std::unique_ptr<LivePageState> &state) {
            if (destroy)
                state.reset();
            else
                state->dispose();
        };

        // Gone right after its start: whatever the start had already sent
        // completes, and no refresh follows, however long we wait.
        auto state = std::make_unique<LivePageState>(*m_model);
        QSignalSpy changes(state.get(), &LivePageState::changed);
        state->start();
        leave(state);
        const int changesAtDisposal = int(changes.size());
        QTest::qWait(500); // five refresh intervals
        settle();
        QVERIFY(count(kSedentaryList) <= 1);
        QVERIFY(count(kHeartRateStatistics) <= 1);
        QCOMPARE(count(kHeartRateList) + count(kSpo2List) + count(kSpo2Statistics) + count(kSedentaryStatistics), 0);
        if (!destroy) {
            QVERIFY(!state->isRefreshTimerActive());
            QCOMPARE(int(changes.size()), changesAtDisposal);
            QVERIFY(m_windowManager->listeners.isEmpty());
            // A device frame for the page that is gone changes nothing.
            HomePage::updateList().notify(QStringLiteral("72"));
            QCOMPARE(int(changes.size()), changesAtDisposal);
        } else {
            QVERIFY(m_windowManager->listeners.isEmpty());
            QCOMPARE(HomePage::updateList().view(), nullptr);
        }

        // Answers still on their way when the page goes change nothing, and
        // the loads stop there.
        fake().clearRequests();
        answer(kSedentaryList, sedentaryAnswer(threeSedentary()), 300);
        answer(kHeartRateStatistics,
               FakeJson{{"heatrate_StatisticsDatewise", {{"maxhartrate", 99}, {"minhartrate", 60}}}, {"meta", metaA(1)}}
                   .dump(),
               300);
        state = std::make_unique<LivePageState>(*m_model);
        state->getChartData();
        state->getStaticData();
        QTRY_COMPARE(count(kSedentaryList), 1);
        QTRY_COMPARE(count(kHeartRateStatistics), 1);
        QSignalSpy lateChanges(state.get(), &LivePageState::changed);
        leave(state);
        QTest::qWait(400);
        settle();
        QCOMPARE(count(kHeartRateList) + count(kSpo2Statistics), 0);
        if (!destroy) {
            QCOMPARE(lateChanges.size(), 0);
            QVERIFY(state->sedentaryPoints().isEmpty());
            QCOMPARE(state->heartRateMaxText(), QString());
        }
    }

    // The feeling values and the feature block's battery flag.
    void blocData_data()
    {
        QTest::addColumn<QVariant>("storedText");
        QTest::addColumn<QVariant>("storedSlider");
        QTest::addColumn<QString>("expectedText");     // "<none>" for none
        QTest::addColumn<double>("expectedSlider");    // -1 for none
        QTest::addColumn<QString>("storedTextAfter");
        QTest::addColumn<double>("storedSliderAfter");

        QTest::newRow("nothing stored: defaults stored, fields none")
            << QVariant() << QVariant() << "<none>" << -1.0 << "Alright" << 3.0;
        QTest::newRow("both stored") << QVariant("Well") << QVariant(4.0) << "Well" << 4.0 << "Well" << 4.0;
        QTest::newRow("only the text stored") << QVariant("Sick") << QVariant() << "Sick" << -1.0 << "Sick" << 3.0;
        QTest::newRow("only the position stored")
            << QVariant() << QVariant(5.0) << "<none>" << 5.0 << "Alright" << 5.0;
    }

    void blocData()
    {
        QFETCH(QVariant, storedText);
        QFETCH(QVariant, storedSlider);
        QFETCH(QString, expectedText);
        QFETCH(double, expectedSlider);
        QFETCH(QString, storedTextAfter);
        QFETCH(double, storedSliderAfter);
        if (storedText.isValid())
            awaitTask(LocalStorageService::setFeelingType(storedText.toString()));
        if (storedSlider.isValid())
            awaitTask(LocalStorageService::setcurrentSliderType(storedSlider.toDouble()));

        LivePageState state(*m_model);
        QCOMPARE(state.feelingSliderValue(), std::optional<double>(1.0));
        QCOMPARE(state.feelingText(), std::optional<QString>("Alright"));
        QCOMPARE(state.showBattery(), std::nullopt);
        awaitTask(state.getBlocData());
        QCOMPARE(state.feelingText().value_or("<none>"), expectedText);
        QCOMPARE(state.feelingSliderValue().value_or(-1.0), expectedSlider);
        QCOMPARE(awaitTask(LocalStorageService::getFeelingType()), std::optional<QString>(storedTextAfter));
        QCOMPARE(awaitTask(LocalStorageService::getcurrentSliderType()), std::optional<double>(storedSliderAfter));
        QCOMPARE(state.showBattery(), std::optional<bool>(true));
        QCOMPARE(state.batteryLevel(), 0);
        // The card shows 3 and "Alright" for none.
        QCOMPARE(state.sliderPosition(), expectedSlider < 0 ? 3 : int(expectedSlider));
        QCOMPARE(state.shownFeelingText(), expectedText == "<none>" ? QStringLiteral("Alright") : expectedText);
    }

    // A feature block that cannot be had leaves the battery flag as it was.
    void blocFailureKeepsBatteryFlag()
    {
        LivePageState state(*m_model);
        awaitTask(state.deviceConnect());
        QCOMPARE(state.showBattery(), std::optional<bool>(true));
        fake().setOverride("GET", kBloc, {500, "{}", "application/json", 0});
        awaitTask(state.deviceConnect());
        QCOMPARE(state.showBattery(), std::optional<bool>(true));
        fake().setOverride("GET", kBloc, {200, FakeJson{{"data", {{"battery", false}}}, {"meta", metaB(0)}}.dump()});
        awaitTask(state.deviceConnect());
        QCOMPARE(state.showBattery(), std::optional<bool>(true));
        fake().setOverride("GET", kBloc, {200, FakeJson{{"data", {{"battery", false}}}, {"meta", metaB(1)}}.dump()});
        awaitTask(state.deviceConnect());
        QCOMPARE(state.showBattery(), std::optional<bool>(false));
    }

    // Back in the foreground the feature block is fetched again; the other
    // lifecycle changes only write their lines.
    void lifecycle()
    {
        LivePageState state(*m_model);
        for (Qt::ApplicationState change : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended})
            state.onLifecycleChanged(change);
        settle();
        QCOMPARE(count(kBloc), 0);
        state.onLifecycleChanged(Qt::ApplicationActive);
        QTRY_COMPARE(count(kBloc), 1);
    }

    // A valid frame redraws the registered page; the layout switch.
    void redrawsAndSwitch()
    {
        LivePageState state(*m_model);
        HomePage::updateList().initListenerUpdateChat(&state);
        QSignalSpy changes(&state, &LivePageState::changed);
        HomePage::updateList().notify(QStringLiteral("72"));
        QCOMPARE(changes.size(), 1);

        QVERIFY(state.showSimplified() && !state.showDetailed() && !state.detailedSelected());
        state.setDetailedSelected(true);
        QVERIFY(!state.showSimplified() && state.showDetailed() && state.detailedSelected());
        state.setDetailedSelected(false);
        QVERIFY(state.showSimplified() && !state.showDetailed() && !state.detailedSelected());
    }

    // A health figure never shows a value that nobody measured: nothing yet,
    // or the zeros of a top reading about no readings, show "-".
    void unmeasuredFiguresShowDash_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownWithUnit");
        QTest::newRow("nothing yet") << "" << "-" << "-";
        QTest::newRow("zero") << "0" << "-" << "-";
        QTest::newRow("null") << "null" << "-" << "-";
        QTest::newRow("measured") << "72" << "72" << "72 bpm";
    }

    void unmeasuredFiguresShowDash()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, shownWithUnit);
        m_model->liveHeartRate = m_model->heartRateLowest = m_model->heartRateHighest = m_model->heartRateAverage =
            value;
        m_model->liveSpo2 = m_model->spo2Lowest = value;
        LivePage page(*m_model);
        page.resize(1250, 800);
        const auto text = [&page](const char *name) {
            auto *label = page.findChild<QLabel *>(QString::fromLatin1(name));
            return label ? label->text() : QStringLiteral("(no label %1)").arg(QString::fromLatin1(name));
        };
        QCOMPARE(text("Heart RateValue"), shown);
        QCOMPARE(text("Heart RateLowest"), shownWithUnit);
        QCOMPARE(text("Heart RateHighest"), shownWithUnit);
        QCOMPARE(text("Heart RateAverage"), shownWithUnit);
        QCOMPARE(text("SPO2Value"), shown);
        QCOMPARE(text("SPO2Lowest"), value == "72" ? QStringLiteral("72 %") : shown);
        page.state().setDetailedSelected(true);
        QTRY_COMPARE(text("detailedHeartRate"), shown);
        QCOMPARE(text("detailedHeartRateAverage"), shown);
        QCOMPARE(text("detailedSpo2"), shown);
    }

    // The Detailed layout's three charts share their time axis: their plot
    // areas start and end at the same x, whatever their value labels, with
    // the demo user's day and with a day without readings.
    void detailedChartsLineUp_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("a day of readings") << "demo";
        QTest::newRow("no readings") << "twostep";
    }

    void detailedChartsLineUp()
    {
        QFETCH(QString, user);
        signIn(user.toStdString());
        LivePage page(*m_model);
        page.resize(1220, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.layoutSwitch()->click();
        QTRY_VERIFY(page.detailedView() && page.detailedView()->isVisible());
        settle();
        LivePageDetailed *detailed = page.detailedView();
        const QList<ChartWidget *> charts = {detailed->sedentaryChart(), detailed->heartRateChart(),
                                             detailed->spo2Chart()};
        QTRY_VERIFY(!charts.at(1)->categories().isEmpty());
        const auto plotIn = [&page](ChartWidget *chart) {
            const QRectF plot = chart->plotArea();
            return QRectF(QPointF(chart->mapTo(&page, QPoint(0, 0))) + plot.topLeft(), plot.size());
        };
        const QRectF first = plotIn(charts.first());
        for (ChartWidget *chart : charts) {
            const QRectF plot = plotIn(chart);
            QVERIFY2(qAbs(plot.left() - first.left()) < 0.5 && qAbs(plot.right() - first.right()) < 0.5,
                     qPrintable(chart->objectName()));
        }
        // Each still leaves room for its own labels.
        QVERIFY(first.width() > 500);
    }

    // What a fresh page does not show is built when it is first shown: the
    // Detailed layout with its three charts at the first turn of the switch,
    // the drawer's content at its first opening. The start's loads do not
    // wait for them, what the state loaded meanwhile shows at once, and
    // building sends nothing.
    void hiddenPartsAreBuiltWhenFirstShown()
    {
        answer(kHeartRateList, heartAnswer(threeHeart()));
        answer(kSpo2List, spo2Answer(twoSpo2()));
        answer(kSedentaryList, sedentaryAnswer(threeSedentary()));
        LivePage page(*m_model);
        page.resize(1250, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!page.detailedView());
        QVERIFY(!page.drawer());
        QVERIFY(page.findChildren<ChartWidget *>().isEmpty());

        QTRY_COMPARE(page.state().spo2Points().size(), 2);
        QTRY_COMPARE(count(kSpo2List) + count(kSedentaryStatistics) + count(kBloc), 4);
        settle();
        QCOMPARE(paths().size(), 8);
        QVERIFY(!page.detailedView());
        const std::size_t requests = fake().requests().size();

        page.layoutSwitch()->click();
        QTRY_VERIFY(page.detailedView() && page.detailedView()->isVisible());
        LivePageDetailed *detailed = page.detailedView();
        QCOMPARE(page.findChildren<ChartWidget *>().size(), 3);
        QCOMPARE(detailed->heartRateChart()->categories(), (QStringList{"08:00", "08:01", "08:02"}));
        QCOMPARE(detailed->spo2Chart()->categories(), (QStringList{"08:00", "08:01"}));
        QCOMPARE(detailed->sedentaryChart()->categories(), (QStringList{"09:00", "09:01", "09:02"}));
        page.layoutSwitch()->click();
        QTRY_VERIFY(page.simplifiedView()->isVisible());
        QVERIFY(!detailed->isVisible());
        page.layoutSwitch()->click();
        QTRY_VERIFY(detailed->isVisible());
        QCOMPARE(page.detailedView(), detailed);
        QCOMPARE(page.findChildren<ChartWidget *>().size(), 3);

        page.openDrawer();
        QVERIFY(page.drawer());
        QTRY_VERIFY(page.drawer()->isVisible());
        QTRY_COMPARE(page.drawerPanel()->geometry().right(), page.width() - 1);
        QVERIFY(page.drawer()->feelingCard(0));
        page.closeDrawer();
        QTRY_VERIFY(!page.drawerPanel()->isVisible());
        WeatherDrawer *drawer = page.drawer();
        page.openDrawer();
        QCOMPARE(page.drawer(), drawer);
        QTRY_VERIFY(drawer->isVisible());

        QTest::qWait(50);
        QCOMPARE(fake().requests().size(), requests);
    }

    // The page widget: one layout at a time, the Simplified pair centred
    // while the drawer is closed and at the left while it is open, the
    // weather button's placeholder, and the drawer-change handler.
    // Placed in a layout narrower than it can be, the page keeps the width
    // its content needs (whoever holds it scrolls) rather than cutting its
    // figures and buttons at its right edge, in either layout.
    void pageKeepsTheWidthItsContentNeeds()
    {
        QWidget holder;
        auto *row = new QHBoxLayout(&holder);
        row->setContentsMargins(0, 0, 0, 0);
        auto *page = new LivePage(*m_model, &holder);
        row->addWidget(page);
        holder.resize(300, 500);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // From its left to its right edge inside the body (which scrolls up
        // and down only).
        const auto whole = [page](const char *name) {
            auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
            const int left = widget ? widget->mapTo(page->body()->viewport(), QPoint(0, 0)).x() : -1;
            return widget && left >= 0 && left + widget->width() <= page->body()->viewport()->width();
        };
        for (const char *name : {"weatherButton", "layoutSwitch", "Heart RateValue", "SPO2Value", "SPO2Average"})
            QTRY_VERIFY2(whole(name), name);
        QVERIFY(page->height() <= 500); // the body scrolls up and down itself

        page->layoutSwitch()->click();
        QTRY_VERIFY(page->detailedView() && page->detailedView()->isVisible());
        QTRY_VERIFY(page->width() >= page->body()->widget()->minimumSizeHint().width());
        QVERIFY(whole("weatherButton"));
    }

    // A forecast that could not be loaded is said on the weather button,
    // never a sun and an empty air-quality box that read as fine weather
    // and good air; a later forecast that comes shows the weather.
    void failedWeatherSaysSo_data() { addLoadFailureRows(); }

    void failedWeatherSaysSo()
    {
        QFETCH(QString, failure);
        const std::string path = "/WeatherForecast/weather";
        failRoute(fake(), "GET", path, failure);
        LivePage page(*m_model);
        page.resize(1250, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        LivePageWeatherButton *button = page.weatherButton();
        LiveWeather &weather = page.state().weather();
        awaitTask(weather.getForcastData(51.5, -0.1));
        QCOMPARE(weather.weatherFailure(), loadFailureText(failure));
        QTRY_VERIFY(button->failedLabel()->isVisible());
        QCOMPARE(button->failedLabel()->text(), LivePageWeatherButton::failedText());
        QVERIFY(!button->sunIcon()->isVisible());
        QVERIFY(!button->aqiBox()->isVisible());

        answerAgain(fake());
        awaitTask(weather.getForcastData(51.5, -0.1));
        QVERIFY(weather.weatherFailure().isEmpty());
        QTRY_VERIFY(!button->failedLabel()->isVisible());
        QVERIFY(!button->sunIcon()->isVisible());
        QVERIFY(button->aqiBox()->isVisible());
        QVERIFY(!button->temperatureLabel()->text().isEmpty());
    }

    void pageLayouts()
    {
        LivePage page(*m_model);
        page.resize(1250, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.simplifiedView()->isVisible());
        QVERIFY(!page.detailedView()); // built when first shown
        QVERIFY(!page.layoutSwitch()->isChecked());

        page.layoutSwitch()->click();
        QTRY_VERIFY(page.detailedView() && page.detailedView()->isVisible());
        QVERIFY(!page.simplifiedView()->isVisible());
        page.layoutSwitch()->click();
        QTRY_VERIFY(page.simplifiedView()->isVisible());
        QVERIFY(!page.detailedView()->isVisible());

        // Before any weather: the sun, no temperature, an empty AQI box.
        QVERIFY(page.weatherButton()->sunIcon()->isVisible());
        QVERIFY(page.weatherButton()->temperatureLabel()->text().isEmpty());
        QVERIFY(page.weatherButton()->aqiBox()->text().isEmpty());

        const auto pairLeft = [&] { return page.simplifiedView()->pair()->geometry().left(); };
        const auto centred = [&] {
            const QRect pair = page.simplifiedView()->pair()->geometry();
            return pair.left() > 100 && std::abs(pair.left() - (page.simplifiedView()->width() - pair.right() - 1)) <= 1;
        };
        QTRY_VERIFY(centred());
        page.weatherButton()->click();
        QVERIFY(page.isDrawerOpen());
        QVERIFY(page.state().endDrawerOpen());
        QTRY_COMPARE(pairLeft(), 0);
        QTRY_COMPARE(page.drawerPanel()->geometry().right(), page.width() - 1);
        // A second tap on the button closes the drawer again.
        page.weatherButton()->click();
        QVERIFY(!page.isDrawerOpen());
        QVERIFY(!page.state().endDrawerOpen());
        QTRY_VERIFY(centred());
        QTRY_VERIFY(!page.drawerPanel()->isVisible());

        // A drag from the right edge opens the drawer; a click beside it closes it.
        QWidget *viewport = page.body()->viewport();
        const QPointF edge(viewport->width() - 4, 300);
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        send(QEvent::MouseMove, edge - QPointF(40, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge - QPointF(40, 0), Qt::NoButton);
        QVERIFY(page.isDrawerOpen());
        QTest::mouseClick(page.findChild<QWidget *>("drawerBarrier"), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!page.isDrawerOpen());

        // The state's toggle (the drawer's connection line, "Done") drives the frame.
        page.state().toggleEndDrawer();
        QVERIFY(page.isDrawerOpen());
        page.state().toggleEndDrawer();
        QVERIFY(!page.isDrawerOpen());
    }

    // The drawer from the keyboard: the weather button opens it with the
    // keyboard in it, Tab and Backtab go round its controls and no further,
    // and Escape closes it and gives the keyboard back to the button.
    void drawerByKeyboard()
    {
        LivePage page(*m_model);
        page.resize(1250, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QWidget *button = page.weatherButton();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(page.isDrawerOpen());
        QWidget *panel = page.drawerPanel();
        QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
        FeelingCard *feeling = page.drawer()->feelingCard(0);
        const QList<QWidget *> controls{page.drawer()->searchField(), page.drawer()->tabBar(), feeling->slider(),
                                        feeling->doneButton()};
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QList<QWidget *> met;
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget *focus = QApplication::focusWidget();
                QVERIFY2(focus && panel->isAncestorOf(focus),
                         focus ? focus->metaObject()->className() : "no focus");
                met << focus;
            }
            for (QWidget *control : controls)
                QVERIFY2(met.contains(control), control->metaObject()->className());
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!page.isDrawerOpen());
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(AppStyle::showsFocusMark(button));
        // While it slides out, Tab round the page never enters it.
        QVERIFY(panel->isVisible());
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus && !panel->isAncestorOf(focus), focus ? focus->metaObject()->className() : "no focus");
            if (focus == button)
                break;
        }
        QVERIFY(panel->isVisible());
        QTRY_VERIFY(!panel->isVisible());
        QTest::keyClick(button, Qt::Key_Escape); // closed: nothing more
        QVERIFY(!page.isDrawerOpen());
    }

    // On a laptop's 1280 x 720 screen, beside the side menu, the open drawer
    // leaves the figures in sight beside it: the pair narrows, and nothing
    // has to be scrolled to see the SpO2 column (the keyboard, in the
    // drawer, could not scroll the body). The drawer is 266 wide there as in
    // the program's 1550 x 800 window.
    void openDrawerLeavesTheFiguresInSight()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *menu = new QWidget;
        menu->setFixedWidth(SideMenu::menuWidth);
        auto *page = new LivePage(*m_model);
        row->addWidget(menu);
        row->addWidget(page, 1);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *pair = page->simplifiedView()->pair();
        QTRY_VERIFY(pair->width() > 0);
        QCOMPARE(pair->width(), 2 * LivePageSimplified::columnWidth + 2 * LivePageSimplified::gutter + 1);

        page->openDrawer();
        QTRY_COMPARE(page->drawerPanel()->geometry().right(), page->width() - 1);
        QTRY_COMPARE(page->drawerPanel()->pos().x(), page->body()->width() - 12);
        QCOMPARE(page->drawer()->width(), LivePage::drawerWidth);
        QCOMPARE(page->body()->horizontalScrollBar()->value(), 0);
        const QRect body(page->body()->viewport()->mapTo(page, QPoint(0, 0)), page->body()->viewport()->size());
        for (const char *name : {"Heart RateValue", "SPO2Value", "SPO2Lowest", "SPO2Highest", "SPO2Average"}) {
            auto *figure = page->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(figure && figure->isVisible(), name);
            const QRect shown(figure->mapTo(page, QPoint(0, 0)), figure->size());
            QVERIFY2(body.contains(shown), name);
        }
        // The figures are not cut: each label has the room its text needs.
        for (QLabel *label : pair->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(label->text()));
        }

        page->closeDrawer();
        QTRY_VERIFY(!page->drawerPanel()->isVisible());
        QCOMPARE(page->body()->width(), page->width());
        QCOMPARE(page->body()->horizontalScrollBar()->maximum(), 0);

        window.resize(1550, 800);
        QTRY_COMPARE(page->width(), 1550 - SideMenu::menuWidth);
        page->openDrawer();
        QTRY_COMPARE(page->drawerPanel()->geometry().right(), page->width() - 1);
        QCOMPARE(page->drawer()->width(), LivePage::drawerWidth);
        QCOMPARE(LivePage::drawerWidth, 266);
    }
};

QTEST_MAIN(LivePageTest)
#include "tst_livepage.moc"
