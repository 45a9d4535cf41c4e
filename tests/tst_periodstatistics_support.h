#pragma once

// Shared pieces of the statistics page tests: a signed-in session against
// the in-process fake back end, answer bodies of the statistics endpoints,
// and answerInTurn, which gives the requests of one endpoint different
// answers in turn.

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "LoadFailures.h"

#include "global/LocalStorageService.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsState.h"
#include "pages/readingdesktop/heartrate/PeriodStatisticsView.h"
#include "pages/readingdesktop/heartrate/StatisticsTile.h"
#include "widgets/ChartWidget.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/Loading.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PeriodTest {

enum class Page { HeartRate, Spo2 };

inline const std::string kHrStatistics = "/api/reading/heatrate_StatisticsDatewise";
inline const std::string kHrStatisticsAi = "/api/reading/heatrate_StatisticsDatewise_ai";
inline const std::string kHrList = "/api/reading/heatrate_ListDatewiseForReporttestnew";
inline const std::string kSpo2Statistics = "/api/reading/SPO2_StatisticsDatewise";
inline const std::string kSpo2StatisticsAi = "/api/reading/SPO2_StatisticsDatewise_ai";
inline const std::string kSpo2List = "/api/reading/spo2_ListDatewiseForReporttestnew";

inline const std::string &statisticsPath(Page page)
{
    return page == Page::HeartRate ? kHrStatistics : kSpo2Statistics;
}
inline const std::string &statisticsAiPath(Page page)
{
    return page == Page::HeartRate ? kHrStatisticsAi : kSpo2StatisticsAi;
}
inline const std::string &listPath(Page page)
{
    return page == Page::HeartRate ? kHrList : kSpo2List;
}

// Runs the event loop until the condition holds (false after the timeout).
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Until every loader of the state has finished.
inline bool waitIdle(const PeriodPageState &state, int timeoutMs = 15000)
{
    return waitFor([&state] { return !state.isLoading(); }, timeoutMs);
}

// Stores the user's id and token as a sign-in does.
inline void signIn(FakeBackend &backend, const std::string &username)
{
    std::lock_guard lock(backend.dataMutex());
    for (const FakeUser &user : backend.users()) {
        if (user.username == username) {
            LocalStorageService::setUserId(QString::number(user.userId));
            LocalStorageService::setToken(QStringLiteral("Bearer ") + QString::fromStdString(user.token));
        }
    }
}

inline FakeJson meta(int code)
{
    return FakeJson{{"message", code == 1 ? "Success" : "No data found"},
                    {"status", code == 1 ? "Success" : "Failed"},
                    {"code", code},
                    {"total", 0},
                    {"search", nullptr},
                    {"per_page", 0},
                    {"current_page", 0}};
}

inline FakeOverride answer(const FakeJson &body, int status = 200)
{
    return FakeOverride{status, body.dump(), "application/json", 0};
}

// A statistics answer; null values are sent as null.
inline FakeJson statistics(Page page, int code, FakeJson lowest, FakeJson highest, FakeJson average,
                           FakeJson duration = "08 Dec - 14 Dec 2026", FakeJson remark = "")
{
    const bool hr = page == Page::HeartRate;
    FakeJson record = hr ? FakeJson{{"maxhartrate", highest}, {"minhartrate", lowest}, {"avghartrate", average}}
                         : FakeJson{{"maxspo2", highest}, {"minspo2", lowest}, {"avgspo2", average}};
    record["duration"] = duration;
    record["remark"] = remark;
    return FakeJson{{hr ? "heatrate_StatisticsDatewise" : "spo2_StatisticsDatewise", record}, {"meta", meta(code)}};
}

// An envelope alone (no statistics object, no list).
inline FakeJson envelopeOnly(int code)
{
    return FakeJson{{"meta", meta(code)}};
}

// One reading item: the reading, its category (lable1) and second label.
struct Item
{
    FakeJson reading;
    std::string category;
    std::string second;
};

inline FakeJson readings(Page page, int code, const std::vector<Item> &items)
{
    const bool hr = page == Page::HeartRate;
    FakeJson list = FakeJson::array();
    for (const Item &item : items) {
        FakeJson entry = hr ? FakeJson{{"heat_rate_reading", item.reading}}
                            : FakeJson{{"spo2_reading", item.reading}, {"created_date", "2026-12-14T09:00:00"}};
        entry["lable"] = "2026-12-14T09:00:00";
        entry["lable1"] = item.category;
        entry["lable2"] = item.second;
        list.push_back(entry);
    }
    return FakeJson{{hr ? "heatrate_ListDatewiseList" : "spo2_ListDatewiseList", list}, {"meta", meta(code)}};
}

// The reportType of each request, in order.
inline QStringList reportTypes(const std::vector<RecordedRequest> &requests)
{
    QStringList types;
    for (const RecordedRequest &request : requests) {
        const auto it = request.params.find("reportType");
        types.append(it == request.params.end() ? QStringLiteral("?") : QString::fromStdString(it->second));
    }
    return types;
}

inline QString param(const RecordedRequest &request, const char *key)
{
    const auto it = request.params.find(key);
    return it == request.params.end() ? QString() : QString::fromStdString(it->second);
}

// The answer held back until the test lets it go (releaseDelayed), longer
// than any test waits.
inline FakeOverride held(FakeOverride answer)
{
    answer.delayMs = 60'000;
    return answer;
}

// Gives the next requests to one GET endpoint the answers in turn: request i
// gets answer i, later requests keep getting the last one. Call it before the
// requests start.
inline void answerInTurn(FakeBackend &backend, const std::string &path, const QList<FakeOverride> &answers)
{
    if (answers.isEmpty())
        return;
    for (qsizetype i = 0; i + 1 < answers.size(); ++i)
        backend.queueOverride("GET", path, answers.at(i));
    backend.setOverride("GET", path, answers.last());
}

// A test table of one of a period page's two loads failing while the other
// answers: the columns "chartFails" (bool: the chart's list fails, else the
// figures) and "failure" (the server's refusal, a 500, an answer cut
// half-way).
inline void addOneLoadFailsRows()
{
    QTest::addColumn<bool>("chartFails");
    QTest::addColumn<QString>("failure");
    for (const bool chartFails : {true, false})
        for (const QString &failure : {LoadFailures::refused, LoadFailures::serverError, LoadFailures::closed})
            QTest::addRow("%s, %s", chartFails ? "chart" : "figures", qPrintable(failure)) << chartFails << failure;
}

// A period page of type Page, made and shown (page() and state() give its
// view and state).
template <typename Page>
std::unique_ptr<Page> shownPage()
{
    auto page = std::make_unique<Page>();
    page->resize(1250, 760);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// A period page of type Page whose figures (statisticsPath) answer and
// whose chart's list (listPath, answered with `list`) fails `failure`, or
// the other way round, once its loads have ended: on Today a chart that
// could not be loaded has the error view with "Retry" in its place, never
// an empty chart frame, beside the figures that came; figures that could
// not be loaded stay blank beside the chart, and the line above says so.
// The server back, the chart's "Retry" brings the chart.
template <typename Page>
void checkOneLoadFailed(FakeBackend &backend, bool chartFails, const QString &failure,
                        const std::string &statisticsPath, const FakeOverride &figures,
                        const std::string &listPath, const FakeOverride &list)
{
    backend.setOverride("GET", statisticsPath, figures);
    backend.setOverride("GET", listPath, list);
    failRoute(backend, "GET", chartFails ? listPath : statisticsPath, failure);
    const std::unique_ptr<Page> page = shownPage<Page>();
    QVERIFY(page);
    PeriodStatisticsView *view = page->view();
    const PeriodPageState &state = *page->state();
    const QString text = loadFailureText(failure);
    QVERIFY(waitIdle(state));
    QVERIFY(view->scrollArea(0)->isVisible());
    QVERIFY(!view->errorView(0)->isVisible());
    if (!chartFails) {
        QTRY_VERIFY(view->staleNote(0)->isVisible());
        QCOMPARE(view->staleNote(0)->text(), PeriodStatisticsView::figuresMissingText(text));
        for (int tile = 0; tile < 3; ++tile)
            QCOMPARE(view->tile(0, tile)->valueText(), QString());
        QVERIFY(view->chart(0)->isVisible());
        QVERIFY(view->chart(0)->readingCount() > 0);
        QVERIFY(!view->chartErrorView(0)->isVisible());
        answerAgain(backend);
        return;
    }
    QTRY_VERIFY(view->chartErrorView(0)->isVisible());
    QCOMPARE(view->chartErrorView(0)->message(), PeriodStatisticsView::chartMissingText(text));
    QVERIFY(!view->chart(0)->isVisible());
    QVERIFY(!view->chartLoading(0)->isVisible());
    QVERIFY(!view->staleNote(0)->isVisible());
    for (int tile = 0; tile < 3; ++tile)
        QVERIFY(!view->tile(0, tile)->valueText().isEmpty());

    answerAgain(backend);
    backend.setOverride("GET", listPath, list);
    backend.clearRequests();
    view->chartErrorView(0)->retryButton()->click();
    QVERIFY(waitFor([&] { return !backend.requestsTo(listPath).empty(); }));
    QVERIFY(waitIdle(state));
    QTRY_VERIFY(view->chart(0)->isVisible());
    QVERIFY(!view->chartErrorView(0)->isVisible());
    QVERIFY(view->chart(0)->readingCount() > 0);
}

// A period page of type Page whose first answers (`figures` of
// statisticsPath, `list` of listPath) are held back: Today's chart place
// shows the loading indicator (not an empty chart with its axes) and the
// figures are blank; once they come, the chart and the figures show.
template <typename Page>
void checkFirstLoadWaits(FakeBackend &backend, const std::string &statisticsPath, const FakeOverride &figures,
                         const std::string &listPath, const FakeOverride &list)
{
    answerInTurn(backend, statisticsPath, {held(figures), figures});
    answerInTurn(backend, listPath, {held(list), list});
    const std::unique_ptr<Page> page = shownPage<Page>();
    QVERIFY(page);
    PeriodStatisticsView *view = page->view();
    QTRY_VERIFY(view->chartLoading(0)->isVisible());
    QVERIFY(!view->chart(0)->isVisible());
    QVERIFY(!view->chartErrorView(0)->isVisible());
    QVERIFY(!view->errorView(0)->isVisible());
    for (int tile = 0; tile < 3; ++tile)
        QCOMPARE(view->tile(0, tile)->valueText(), QString());
    backend.releaseDelayed();
    QVERIFY(waitIdle(*page->state()));
    QTRY_VERIFY(view->chart(0)->isVisible());
    QVERIFY(!view->chartLoading(0)->isVisible());
    QVERIFY(view->chart(0)->readingCount() > 0);
    QVERIFY(!view->tile(0, 2)->valueText().isEmpty());
}

// A fresh back end and an in-memory session for one test.
class Session
{
public:
    explicit Session(const std::string &username = "demo")
        : m_backend(std::make_unique<LocalBackend>())
    {
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        signIn(m_backend->backend(), username);
    }

    ~Session()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    FakeBackend &backend() { return m_backend->backend(); }

private:
    std::unique_ptr<LocalBackend> m_backend;
};

} // namespace PeriodTest
