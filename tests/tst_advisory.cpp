// The advisory texts of the heart-rate and SpO2 pages against the local fake
// assistant over real HTTP: path and body (key order) per page and period,
// "Tell me more" with and without a previous period, the no-data thresholds,
// the disclaimer stored once per page, failures that show a message and a
// retry that works, late answers, the assistant client on its own, and the
// dialogs themselves drawn offscreen.

#include "AwaitTask.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"
#include "WidgetChecks.h"

#include "global/LocalStorageService.h"
#include "global/FormatException.h"
#include "networking/AssistantClient.h"
#include "networking/ErrorText.h"
#include "networking/FetchDataException.h"
#include "pages/readingdesktop/advisory/AdvisoryDisclaimer.h"
#include "pages/readingdesktop/advisory/AdvisoryFlow.h"
#include "pages/readingdesktop/advisory/AdvisoryTextPanel.h"
#include "widgets/AppStyle.h"
#include "widgets/ElevatedButton.h"
#include "widgets/OverlayDialog.h"
#include "widgets/WaitingDotsAnimation.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Tests AdvisoryFlow end to end against LocalBackend's fake back end and FakeAssistant over real
// HTTP, with each test getting a fresh backend and in-memory preference and credential stores from
// init. A typical test stores the page's agreement, builds a flow whose statistics come from a
// fixed AdvisoryStatistics, presses a tab and awaits the returned task, then polls until the flow
// has settled. It then compares the recorded requests with bodies built by feedbackBody or
// moreBody, byte for byte through dump(). The dialog tests attach the flow to an offscreen window
// and drive it by mouse and keyboard. The metatype declaration lets AdvisoryPage serve as a QTest
// data column.
Q_DECLARE_METATYPE(AdvisoryPage)

namespace {

// The statistics texts of a page with readings in every period.
AdvisoryStatistics heartRateStatistics()
{
    // Each triple is lowest, highest, average. By the data rows below, the first four triples are
    // Today, Week, Month and Year, and the last four are the previous periods. For example, the
    // first triple {60, 95, 72} becomes "72bpm", "95bpm" and "60bpm", and the fifth triple {62,
    // 101, 75} is what "Tell me more" sends as yesterday for Today.
    return {{"60", "95", "72"},  {"58", "118", "74"}, {"55", "131", "73"},  {"50", "140", "71"},
            {"62", "101", "75"}, {"57", "120", "76"}, {"54", "128", "72"},  {"49", "150", "70"}};
}

AdvisoryStatistics spo2Statistics()
{
    // Same layout as the heart-rate texts. SpO2 values are sent with "%" in place of "bpm", so
    // {94, 99, 97} goes out as "97%", "99%" and "94%".
    return {{"94", "99", "97"},  {"91", "100", "96"}, {"90", "100", "96"}, {"88", "100", "95"},
            {"93", "99", "96"},  {"92", "99", "96"},  {"89", "100", "95"}, {"87", "100", "94"}};
}

// Maps a tab index to the previous period that "Tell me more" compares against: 1 is the previous
// week, 2 the previous month and 3 the previous year. Tab 0, and any other value, falls back to
// yesterday. It returns a reference so a test can overwrite that triple in place.
AdvisoryPeriodTexts &previousOf(AdvisoryStatistics &s, int tab)
{
    switch (tab) {
    case 1:
        return s.previousWeek;
    case 2:
        return s.previousMonth;
    case 3:
        return s.previousYear;
    default:
        return s.yesterday;
    }
}

// The demo user's health profile as the fake back end seeds it.
const std::string kSymptoms = "Shortness of breath|:Productive cough|:Fatigue";
const std::string kTreatments = "Medications|:Oxygen therapy|:1|:104|:2|:3|:303|:4";
const std::string kGrade = "Grade II";
// The back-end path the flow reads the profile from. Tests count requests to it to prove that the
// profile is read once per press, and not at all while the disclaimer is shown.
const std::string kProfilePath = "/api/UserProfile/getuserdetail_byuserid";

// Builds the exact body expected for the first question to the assistant. Tests compare dump()
// text rather than values, so the keys are inserted in the order the flow must send them. The
// profile arguments default to the seeded profile; profileTexts passes empty strings for a profile
// that was never filled in.
FakeJson feedbackBody(const std::string &kind, const QString &average, const QString &highest, const QString &lowest,
                      const QString &compareAverage, const QString &compareHighest, const std::string &symptoms = kSymptoms,
                      const std::string &treatments = kTreatments, const std::string &grade = kGrade)
{
    FakeJson body = FakeJson::object();
    body["query_type"] = kind;
    body["today_avg_value"] = average.toStdString();
    body["today_highest_value"] = highest.toStdString();
    body["today_lowest_value"] = lowest.toStdString();
    // Only these two comparison values go without a unit. For the Today row this is "74" (the
    // week's average) and "131" (the month's highest). For Year the period's own "71" and "140"
    // are used.
    body["past_week_avg_value"] = compareAverage.toStdString();
    body["month_highest_value"] = compareHighest.toStdString();
    body["simptoms"] = symptoms;
    body["medication"] = treatments;
    body["grade_type"] = grade;
    return body;
}

// Expected "Tell me more" body. Both lists are ordered average, highest, lowest, with the unit
// already included. The previous period goes under the yes_* keys whatever the tab, and the
// profile is always the seeded one.
FakeJson moreBody(const std::string &kind, const QStringList &period, const QStringList &previous)
{
    FakeJson body = FakeJson::object();
    body["query_type"] = kind;
    body["today_avg_value"] = period[0].toStdString();
    body["today_highest_value"] = period[1].toStdString();
    body["today_lowest_value"] = period[2].toStdString();
    body["yes_avg_value"] = previous[0].toStdString();
    body["yes_highest_value"] = previous[1].toStdString();
    body["yes_lowest_value"] = previous[2].toStdString();
    body["simptoms"] = kSymptoms;
    body["medication"] = kTreatments;
    body["grade_type"] = kGrade;
    return body;
}

// The query_type text for each page. Any page other than HeartRate is sent as "SpO2".
std::string kindOf(AdvisoryPage page)
{
    return page == AdvisoryPage::HeartRate ? "heart rate" : "SpO2";
}

QString text(const FakeJson &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QStringLiteral("<none>");
}

// A tap where a person would tap: on the control under the point.
void tapAt(QWidget &window, QPoint point)
{
    // childAt returns the deepest visible child under the point. A point on no child goes to the
    // window itself, and the point is mapped into the target's own coordinates before the click.
    QWidget *target = window.childAt(point);
    if (!target)
        target = &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, point));
}

// A flow counts as settled once no request runs and either an answer or an error is shown. The
// no-data message also sets feedback text, so that case settles without any request at all.
bool settled(const AdvisoryFlow &flow)
{
    return !flow.requestRunning() && (!flow.feedbackText().isEmpty() || !flow.errorText().isEmpty());
}

} // namespace

class AdvisoryTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test function and data row by init, so recorded requests and overrides
    // never carry over between tests.
    std::unique_ptr<LocalBackend> m_backend;
    // Shared with LocalStorageService, so stored() reads exactly what the flow and the logout
    // wrote.
    std::shared_ptr<MemoryPreferences> m_preferences;
    // Owned here rather than on the stack, so cleanup can destroy it before the backend and
    // flowGoneBeforeTheAnswer can destroy it while a request is open.
    std::unique_ptr<AdvisoryFlow> m_flow;

    FakeAssistant &assistant() { return m_backend->assistant(); }

    void signIn(const std::string &username)
    {
        // Holds the backend's data mutex while walking its user list. Each matching user's id and
        // token ("Bearer " plus the token) are stored and awaited; if no username matches, nothing
        // is stored.
        std::lock_guard lock(m_backend->backend().dataMutex());
        for (const auto &user : m_backend->backend().users()) {
            if (user.username == username) {
                auto id = LocalStorageService::setUserId(QString::number(user.userId));
                auto token = LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token));
                awaitTask(id);
                awaitTask(token);
            }
        }
    }

    void accept(AdvisoryPage page)
    {
        // Stores the agreement for one page only, so the next press on that page opens Feedback
        // rather than Disclaimer.
        auto task = page == AdvisoryPage::HeartRate ? LocalStorageService::setHeartateAgreeDialog()
                                                    : LocalStorageService::setSpo2AgreeDialog();
        QVERIFY(awaitTask(task));
    }

    AdvisoryFlow &makeFlow(AdvisoryPage page, AdvisoryStatistics statistics)
    {
        // Replaces any earlier flow. The lambda captures the statistics by value, so later edits
        // to the test's own copy do not reach the flow.
        m_flow = std::make_unique<AdvisoryFlow>(page);
        m_flow->setStatisticsSource([statistics] { return statistics; });
        return *m_flow;
    }

    void press(AdvisoryFlow &flow, int tab)
    {
        // Awaiting the task does not mean the assistant has answered. Tests still poll settled(),
        // and lateAnswerOfAClosedDialogIsDropped relies on the request still running afterwards.
        auto task = flow.onAdvisoryPressed(tab);
        awaitTask(task);
    }

    void proceed(AdvisoryFlow &flow)
    {
        auto task = flow.onProceed();
        awaitTask(task);
    }

    std::optional<QString> stored(const QString &key) const
    {
        const QVariant value = m_preferences->values().value(key);
        // Returns nullopt for a key never stored, so tests can tell "not accepted" apart from any
        // stored text.
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }

    // Screenshots are taken only when this environment variable names a directory; otherwise shoot
    // does nothing.
    static QString shotDir() { return qEnvironmentVariable("ULVO_ADVISORY_SHOTS"); }

    void shoot(QWidget &window, const QString &name)
    {
        if (shotDir().isEmpty())
            return;
        QDir().mkpath(shotDir());
        // Processes pending events so layout and painting queued by the last step are applied
        // before the grab.
        QCoreApplication::processEvents();
        window.grab().save(shotDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        // The stores are swapped in before signing in, so the user id and token land in the
        // in-memory stores and not in persistent ones.
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        signIn("demo");
    }

    void cleanup()
    {
        // The flow goes first, then the deferred deletions it posted are delivered here. This way
        // its widgets are deleted within this test rather than during the next one, and the
        // backend goes last.
        m_flow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // ---- the first request, per page and period

    void feedbackRequest_data()
    {
        QTest::addColumn<AdvisoryPage>("page");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        // Values taken from the first four statistics triples. The first three carry the page's
        // unit, and the two comparison values go out bare.
        QTest::addColumn<QStringList>("values"); // average, highest, lowest, comparison average and highest

        const auto hr = AdvisoryPage::HeartRate;
        const auto spo2 = AdvisoryPage::Spo2;
        // Today: the first triple {60, 95, 72} gives "72bpm", "95bpm" and "60bpm" in average,
        // highest, lowest order. The comparison values are the week's average 74 and the month's
        // highest 131.
        QTest::newRow("heart rate, Today") << hr << 0 << "/whatabout" << QStringList{"72bpm", "95bpm", "60bpm", "74", "131"};
        // Week compares with the month's average 73 and the year's highest 140. Month compares
        // with the year's average 71 and highest 140.
        QTest::newRow("heart rate, Week") << hr << 1 << "/whataboutweek" << QStringList{"74bpm", "118bpm", "58bpm", "73", "140"};
        QTest::newRow("heart rate, Month") << hr << 2 << "/whataboutmonth" << QStringList{"73bpm", "131bpm", "55bpm", "71", "140"};
        // The year has no longer period to compare with, so its own average and highest are sent.
        QTest::newRow("heart rate, Year") << hr << 3 << "/whataboutyear" << QStringList{"71bpm", "140bpm", "50bpm", "71", "140"};
        QTest::newRow("SpO2, Today") << spo2 << 0 << "/whatabout" << QStringList{"97%", "99%", "94%", "96", "100"};
        QTest::newRow("SpO2, Week") << spo2 << 1 << "/whataboutweek" << QStringList{"96%", "100%", "91%", "96", "100"};
        QTest::newRow("SpO2, Month") << spo2 << 2 << "/whataboutmonth" << QStringList{"96%", "100%", "90%", "95", "100"};
        QTest::newRow("SpO2, Year") << spo2 << 3 << "/whataboutyear" << QStringList{"95%", "100%", "88%", "95", "100"};
    }

    void feedbackRequest()
    {
        QFETCH(AdvisoryPage, page);
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QStringList, values);

        accept(page);
        AdvisoryFlow &flow = makeFlow(page, page == AdvisoryPage::HeartRate ? heartRateStatistics() : spo2Statistics());
        press(flow, tab);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);
        // period() is the tab shifted by one, so Today is 1 and Year is 4.
        QCOMPARE(flow.period(), tab + 1);
        QTRY_VERIFY(settled(flow));

        // The profile was read for this press, then one POST with the texts in order.
        QCOMPARE(m_backend->backend().requestsTo(kProfilePath).size(), size_t(1));
        const auto requests = assistant().requests();
        QCOMPARE(requests.size(), size_t(1));
        const RecordedRequest &request = requests.front();
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(QString::fromStdString(request.path), path);
        const FakeJson expected = feedbackBody(kindOf(page), values[0], values[1], values[2], values[3], values[4]);
        // Comparing the raw body text checks the key order and the exact strings, not just equal
        // JSON values.
        QCOMPARE(QString::fromStdString(request.body), QString::fromStdString(expected.dump()));
        QCOMPARE(request.header("Content-Type"), std::optional<std::string>("application/json"));
        // The signed-in user's token is not sent to the assistant.
        QVERIFY(!request.header("Authorization"));

        // The answer names what was sent, and offers "Tell me more".
        QCOMPARE(flow.errorText(), QString());
        // answerFor computes the fake's reply from path and body, so a match also proves the flow
        // shows the reply unchanged.
        QCOMPARE(flow.feedbackText(), QString::fromStdString(FakeAssistant::answerFor(path.toStdString(), expected)));
        QVERIFY(flow.feedbackText().contains(values[0]));
        QVERIFY(!flow.feedbackLoading());
        QVERIFY(flow.tellMeMoreVisible());
        // Only checked for heart rate; for SpO2 the offer depends on the answer's length, which
        // spo2TellMeMoreNeedsALongAnswer covers.
        if (page == AdvisoryPage::HeartRate)
            QVERIFY(flow.showTellMeMore());
    }

    // ---- "Tell me more"

    void tellMeMore_data()
    {
        QTest::addColumn<AdvisoryPage>("page");
        QTest::addColumn<int>("tab");
        // Given in average, highest, lowest order and reversed when stored. An empty list leaves
        // the seeded previous period in place.
        QTest::addColumn<QStringList>("previous"); // stored texts: average, highest, lowest; empty = as seeded
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("period");   // sent with the unit
        QTest::addColumn<QStringList>("sent");     // the yes_* values sent

        const auto hr = AdvisoryPage::HeartRate;
        const auto spo2 = AdvisoryPage::Spo2;
        QTest::newRow("heart rate, Today, yesterday complete")
            << hr << 0 << QStringList{} << "/whataboutmore" << QStringList{"72bpm", "95bpm", "60bpm"}
            << QStringList{"75bpm", "101bpm", "62bpm"};
        // A previous average of "0" makes the flow send the period itself as the previous one, so
        // both lists read "74bpm", "118bpm", "58bpm".
        QTest::newRow("heart rate, Week, previous average 0: the week itself")
            << hr << 1 << QStringList{"0", "80", "75"} << "/whataboutweekmore"
            << QStringList{"74bpm", "118bpm", "58bpm"} << QStringList{"74bpm", "118bpm", "58bpm"};
        // The literal text "null" counts as missing too, as does the empty text of a period never
        // loaded in the next row.
        QTest::newRow("heart rate, Month, previous month null: the month itself")
            << hr << 2 << QStringList{"null", "null", "null"} << "/whataboutmonthmore"
            << QStringList{"73bpm", "131bpm", "55bpm"} << QStringList{"73bpm", "131bpm", "55bpm"};
        QTest::newRow("heart rate, Year, previous year never loaded")
            << hr << 3 << QStringList{"", "", ""} << "/whataboutyearmore"
            << QStringList{"71bpm", "140bpm", "50bpm"} << QStringList{"71bpm", "140bpm", "50bpm"};
        // Yesterday is set equal to today here, so the yes_* values repeat today's.
        QTest::newRow("SpO2, Today, 97 99 94")
            << spo2 << 0 << QStringList{"97", "99", "94"} << "/whataboutmore" << QStringList{"97%", "99%", "94%"}
            << QStringList{"97%", "99%", "94%"};
        // A zero in the lowest value alone is enough to fall back to the period itself, even with
        // a real average and highest.
        QTest::newRow("SpO2, Week, previous lowest 0: the week itself")
            << spo2 << 1 << QStringList{"96", "99", "0"} << "/whataboutweekmore" << QStringList{"96%", "100%", "91%"}
            << QStringList{"96%", "100%", "91%"};
        // Seeded last year {87, 100, 94} is sent as "94%", "100%" and "87%".
        QTest::newRow("SpO2, Year, last year complete")
            << spo2 << 3 << QStringList{} << "/whataboutyearmore" << QStringList{"95%", "100%", "88%"}
            << QStringList{"94%", "100%", "87%"};
    }

    void tellMeMore()
    {
        QFETCH(AdvisoryPage, page);
        QFETCH(int, tab);
        QFETCH(QStringList, previous);
        QFETCH(QString, path);
        QFETCH(QStringList, period);
        QFETCH(QStringList, sent);

        AdvisoryStatistics statistics = page == AdvisoryPage::HeartRate ? heartRateStatistics() : spo2Statistics();
        if (!previous.isEmpty())
            previousOf(statistics, tab) = {previous[2], previous[1], previous[0]};
        accept(page);
        AdvisoryFlow &flow = makeFlow(page, statistics);
        press(flow, tab);
        QTRY_VERIFY(settled(flow));
        QVERIFY(flow.tellMeMoreVisible());
        // Clears the first answer's request so the single-request check below counts only the
        // "Tell me more" one.
        assistant().clearRequests();

        flow.onTellMeMore();
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::TellMeMore);
        // Immediately after the call the dialog is in its waiting state, with the previous answer
        // cleared and no reply yet.
        QVERIFY(flow.feedbackLoading());
        QCOMPARE(flow.feedbackText(), QString());
        QTRY_VERIFY(settled(flow));

        const auto requests = assistant().requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests.front().path), path);
        const FakeJson expected = moreBody(kindOf(page), period, sent);
        QCOMPARE(QString::fromStdString(requests.front().body), QString::fromStdString(expected.dump()));
        QCOMPARE(flow.feedbackText(), QString::fromStdString(FakeAssistant::answerFor(path.toStdString(), expected)));
        QVERIFY(!flow.feedbackLoading());
        // Rebuilding the dialog sends nothing more.
        flow.alertDialogCallbackAI();
        // The short wait gives any request set off by rebuilding the dialog time to reach the fake
        // before the count is checked.
        QTest::qWait(50);
        QCOMPARE(assistant().requests().size(), size_t(1));
    }

    void spo2TellMeMoreNeedsALongAnswer_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("offered");
        // Boundary of the SpO2 offer: an answer of exactly 100 characters is not enough, and 101
        // are.
        QTest::newRow("100 characters") << 100 << false;
        QTest::newRow("101 characters") << 101 << true;
    }

    void spo2TellMeMoreNeedsALongAnswer()
    {
        QFETCH(int, length);
        QFETCH(bool, offered);
        // Replaces the Today answer with `length` copies of 'a', so only the answer's size differs
        // between rows.
        assistant().setOverride("/whatabout", {200, std::string(length, 'a'), "text/plain", 0});
        accept(AdvisoryPage::Spo2);
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::Spo2, spo2Statistics());
        press(flow, 0);
        QTRY_VERIFY(settled(flow));
        QCOMPARE(flow.feedbackText().size(), length);
        QCOMPARE(flow.tellMeMoreVisible(), offered);
        flow.onTellMeMore();
        // When not offered, onTellMeMore leaves the Feedback dialog open instead of switching.
        QCOMPARE(flow.openDialog(), offered ? AdvisoryFlow::Dialog::TellMeMore : AdvisoryFlow::Dialog::Feedback);
    }

    // ---- no data

    void noData_data()
    {
        QTest::addColumn<AdvisoryPage>("page");
        QTest::addColumn<QStringList>("today");    // lowest, highest, average as stored
        // In average, highest, lowest order as sent with the unit. An empty list means the flow
        // must show the no-data message and send nothing.
        QTest::addColumn<QStringList>("sent");     // average, highest, lowest sent; empty = nothing sent

        const auto hr = AdvisoryPage::HeartRate;
        const auto spo2 = AdvisoryPage::Spo2;
        QTest::newRow("heart rate, all 0") << hr << QStringList{"0", "0", "0"} << QStringList{};
        QTest::newRow("heart rate, never loaded") << hr << QStringList{"", "", ""} << QStringList{};
        QTest::newRow("heart rate, all null") << hr << QStringList{"null", "null", "null"} << QStringList{};
        // Three single-digit values count as no data, like zeros, empty texts and "null".
        QTest::newRow("heart rate, single digits") << hr << QStringList{"9", "9", "9"} << QStringList{};
        QTest::newRow("heart rate, 0 and null") << hr << QStringList{"0", "null", "0"} << QStringList{};
        // Stored lowest "null", highest "null", average "72". Only the average is sent, as
        // "72bpm", while the missing ones go out as empty strings rather than "null".
        QTest::newRow("heart rate, only an average")
            << hr << QStringList{"null", "null", "72"} << QStringList{"72bpm", "", ""};
        // One two-digit value among zeros is enough for a request, and then the zeros are sent
        // too, as "0bpm".
        QTest::newRow("heart rate, 10 is a reading") << hr << QStringList{"0", "10", "0"}
                                                     << QStringList{"0bpm", "10bpm", "0bpm"};
        QTest::newRow("SpO2, all 0") << spo2 << QStringList{"0", "0", "0"} << QStringList{};
        QTest::newRow("SpO2, all null") << spo2 << QStringList{"null", "null", "null"} << QStringList{};
        QTest::newRow("SpO2, 0 0 95") << spo2 << QStringList{"0", "95", "0"} << QStringList{"0%", "95%", "0%"};
    }

    void noData()
    {
        QFETCH(AdvisoryPage, page);
        QFETCH(QStringList, today);
        QFETCH(QStringList, sent);

        AdvisoryStatistics statistics = page == AdvisoryPage::HeartRate ? heartRateStatistics() : spo2Statistics();
        // Only today's triple is replaced; the order is lowest, highest, average, as in the
        // statistics functions.
        statistics.today = {today[0], today[1], today[2]};
        accept(page);
        AdvisoryFlow &flow = makeFlow(page, statistics);
        press(flow, 0);
        QTRY_VERIFY(settled(flow));

        const auto requests = assistant().requests();
        if (sent.isEmpty()) {
            QCOMPARE(flow.feedbackText(), QStringLiteral("You currently have no recorded data."));
            // No request reached the assistant; the flow answered on its own.
            QVERIFY(requests.empty());
            QVERIFY(!flow.showTellMeMore());
            QVERIFY(!flow.tellMeMoreVisible());
            QVERIFY(!flow.feedbackLoading());
            return;
        }
        QCOMPARE(requests.size(), size_t(1));
        const FakeJson body = requests.front().json();
        QCOMPARE(text(body, "today_avg_value"), sent[0]);
        QCOMPARE(text(body, "today_highest_value"), sent[1]);
        QCOMPARE(text(body, "today_lowest_value"), sent[2]);
        // Whatever was missing, the literal text "null" never appears in the body.
        QVERIFY(!QString::fromStdString(requests.front().body).contains(QStringLiteral("null")));
    }

    // ---- the disclaimer

    void disclaimerIsAcceptedOncePerPage()
    {
        // Built on the stack and never accepted, so the first press must stop at the disclaimer.
        // The statistics functions serve directly as sources.
        AdvisoryFlow heartRate(AdvisoryPage::HeartRate);
        heartRate.setStatisticsSource(heartRateStatistics);
        AdvisoryFlow spo2(AdvisoryPage::Spo2);
        spo2.setStatisticsSource(spo2Statistics);

        // Not accepted: the disclaimer, and nothing asked.
        press(heartRate, 0);
        QCOMPARE(heartRate.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
        heartRate.onReject();
        QCOMPARE(heartRate.openDialog(), AdvisoryFlow::Dialog::None);
        // Rejecting stores nothing, so the next press asks again.
        QCOMPARE(stored("HEARTRATE_AGREE"), std::optional<QString>());
        press(heartRate, 0);
        QCOMPARE(heartRate.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
        QVERIFY(assistant().requests().empty());
        // While the disclaimer is up, neither the assistant nor the profile has been asked.
        QVERIFY(m_backend->backend().requestsTo(kProfilePath).empty());

        // Accepted on this page: stored once, and the next press goes straight on.
        proceed(heartRate);
        QTRY_VERIFY(settled(heartRate));
        // Proceed stores "Agreed" under this page's key only; the SpO2 key stays absent.
        QCOMPARE(stored("HEARTRATE_AGREE"), std::optional<QString>("Agreed"));
        QCOMPARE(stored("SPO2_AGREE"), std::optional<QString>());
        // The open dialog is closed before pressing again, and the next press goes straight to
        // Feedback.
        heartRate.closeFeedbackDialog();
        press(heartRate, 1);
        QCOMPARE(heartRate.openDialog(), AdvisoryFlow::Dialog::Feedback);
        QTRY_VERIFY(settled(heartRate));

        // The other page asks for its own acceptance.
        press(spo2, 0);
        QCOMPARE(spo2.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
        proceed(spo2);
        QCOMPARE(stored("SPO2_AGREE"), std::optional<QString>("Agreed"));
        QTRY_VERIFY(settled(spo2));

        // Logging out forgets both.
        auto logout = LocalStorageService::onLogout();
        awaitTask(logout);
        signIn("demo");
        heartRate.closeFeedbackDialog();
        press(heartRate, 0);
        QCOMPARE(heartRate.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
    }

    // "Proceed" goes on with the tab whose button was pressed, profile included.
    void proceedContinuesWithThePressedTab_data()
    {
        // No accept() here, so every press first shows the disclaimer and Proceed must continue
        // with the remembered tab.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("average");
        QTest::newRow("Today") << 0 << "/whatabout" << "72bpm";
        QTest::newRow("Week") << 1 << "/whataboutweek" << "74bpm";
        QTest::newRow("Month") << 2 << "/whataboutmonth" << "73bpm";
        QTest::newRow("Year") << 3 << "/whataboutyear" << "71bpm";
    }

    void proceedContinuesWithThePressedTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QString, average);

        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        press(flow, tab);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
        // The pressed tab is kept while the disclaimer is shown, so Proceed knows which period to
        // ask about.
        QCOMPARE(flow.pendingTab(), tab);
        proceed(flow);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);
        QCOMPARE(flow.period(), tab + 1);
        QTRY_VERIFY(settled(flow));

        // The profile is read once, after Proceed, and the body still carries it.
        QCOMPARE(m_backend->backend().requestsTo(kProfilePath).size(), size_t(1));
        const auto requests = assistant().requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests.front().path), path);
        const FakeJson body = requests.front().json();
        QCOMPARE(text(body, "today_avg_value"), average);
        QCOMPARE(text(body, "simptoms"), QString::fromStdString(kSymptoms));
        QCOMPARE(text(body, "grade_type"), QString::fromStdString(kGrade));
    }

    // ---- failures

    void failedRequestShowsAMessageAndANewPressTriesAgain_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("status 500") << "500";
        QTest::newRow("service down") << "down";
        QTest::newRow("service hangs") << "hang";
        QTest::newRow("empty answer") << "empty";
        QTest::newRow("JSON object instead of text") << "json";
    }

    void failedRequestShowsAMessageAndANewPressTriesAgain()
    {
        QFETCH(QString, failure);
        // The assistant port variable is saved so the "down" row can point it elsewhere and
        // restore it afterwards.
        const QByteArray port = qgetenv("ULVO_ASSISTANT_PORT");
        if (failure == u"500")
            assistant().setOverride("*", {500, "Internal Server Error", "text/plain", 0});
        else if (failure == u"down")
            qputenv("ULVO_ASSISTANT_PORT", QByteArray::number(closedPort()));
        else if (failure == u"hang") {
            // The hang row answers only after a hold, so the client gives up first; releaseHeld
            // below lets the held answer go.
            assistant().setOverride("*", hungAnswer(assistant().port(), {200, "late", "text/plain"}));
        } else if (failure == u"empty")
            assistant().setOverride("*", {200, "", "text/plain", 0});
        else
            assistant().setOverride("*", {200, R"({"text":"hello"})", "application/json", 0});

        accept(AdvisoryPage::HeartRate);
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        press(flow, 2);
        // The longer timeout leaves room for the hung request, which settles only when the client
        // stops waiting.
        QTRY_VERIFY_WITH_TIMEOUT(settled(flow), 10000);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);
        // Every kind of failure shows the same assistant message, with no text and no "Tell me
        // more".
        QCOMPARE(flow.errorText(), AdvisoryFlow::assistantErrorText());
        QCOMPARE(flow.feedbackText(), QString());
        QVERIFY(!flow.feedbackLoading());
        QVERIFY(!flow.tellMeMoreVisible());
        // Redrawing the dialog does not ask again.
        flow.alertDialogCallback();
        QVERIFY(!flow.requestRunning());

        // The service is back: a new press asks again and shows the text.
        assistant().clearOverrides();
        // Held answers from the hang row are released and the original port is restored before
        // retrying.
        assistant().releaseHeld();
        qputenv("ULVO_ASSISTANT_PORT", port);
        flow.closeFeedbackDialog();
        press(flow, 2);
        // The error is cleared as soon as the new press starts, before any answer arrives.
        QCOMPARE(flow.errorText(), QString());
        QTRY_VERIFY(settled(flow));
        QCOMPARE(flow.errorText(), QString());
        QVERIFY(flow.feedbackText().startsWith(QStringLiteral("Your heart rate this month")));
        // At least one, because the released answer of the hang row also counts as a request to
        // this path.
        QVERIFY(assistant().requestsTo("/whataboutmonth").size() >= 1);
    }

    void failedTellMeMoreShowsAMessage()
    {
        accept(AdvisoryPage::Spo2);
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::Spo2, spo2Statistics());
        press(flow, 1);
        QTRY_VERIFY(settled(flow));
        // Only the weekly "Tell me more" path fails; the first answer was already shown.
        assistant().setOverride("/whataboutweekmore", {503, "busy", "text/plain", 0});
        flow.onTellMeMore();
        QTRY_VERIFY(settled(flow));
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::TellMeMore);
        QCOMPARE(flow.errorText(), AdvisoryFlow::assistantErrorText());
        QVERIFY(!flow.feedbackLoading());

        // Closed and asked again through the button and "Tell me more".
        assistant().clearOverrides();
        // Retrying takes a close, a new press and "Tell me more" again, since the failed dialog
        // does not retry by itself.
        flow.closeTellMeMoreDialog();
        press(flow, 1);
        QTRY_VERIFY(settled(flow));
        flow.onTellMeMore();
        QTRY_VERIFY(settled(flow));
        QCOMPARE(flow.errorText(), QString());
        QVERIFY(flow.feedbackText().contains(QStringLiteral("Compared with last week")));
    }

    // A profile never filled in: empty texts, and the button still works.
    // Another envelope code keeps the texts from before; a failed read says so.
    void profileTexts()
    {
        accept(AdvisoryPage::HeartRate);
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        auto &backend = m_backend->backend();

        // A code 1 envelope whose profile has only an id and a name, with no profile texts, so the
        // first body below carries three empty strings.
        backend.setOverride("GET", kProfilePath,
                            {200, R"({"userprofile":{"user_id":101,"name":"Alex Morgan"},"meta":{"code":1}})",
                             "application/json", 0});
        press(flow, 0);
        QTRY_VERIFY(settled(flow));
        QCOMPARE(flow.errorText(), QString());
        QCOMPARE(QString::fromStdString(assistant().requests().back().body),
                 QString::fromStdString(feedbackBody("heart rate", "72bpm", "95bpm", "60bpm", "74", "131", "", "", "").dump()));

        // Code 1 with the whole profile fills the texts ...
        backend.clearOverrides();
        flow.closeFeedbackDialog();
        press(flow, 0);
        QTRY_VERIFY(settled(flow));
        QCOMPARE(flow.symptoms(), QString::fromStdString(kSymptoms));
        QCOMPARE(flow.treatments(), QString::fromStdString(kTreatments));
        QCOMPARE(flow.stageName(), QString::fromStdString(kGrade));

        // ... another code keeps them.
        backend.setOverride("GET", kProfilePath, {200, R"({"meta":{"code":0,"message":"busy"}})", "application/json", 0});
        flow.closeFeedbackDialog();
        press(flow, 0);
        QTRY_VERIFY(settled(flow));
        QCOMPARE(text(assistant().requests().back().json(), "grade_type"), QString::fromStdString(kGrade));

        // A failed read: a message and no question to the assistant.
        backend.setOverride("GET", kProfilePath, {500, "{}", "application/json", 0});
        flow.closeFeedbackDialog();
        assistant().clearRequests();
        press(flow, 0);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);
        // The message is there once the awaited press returns, because the profile read fails
        // within that task.
        QCOMPARE(flow.errorText(), AdvisoryFlow::profileErrorText());
        QVERIFY(!flow.feedbackLoading());
        // The short wait lets any stray assistant request arrive before checking that none was
        // made.
        QTest::qWait(50);
        QVERIFY(assistant().requests().empty());
    }

    // An answer for a dialog closed meanwhile is not shown; the new press's is.
    void lateAnswerOfAClosedDialogIsDropped()
    {
        accept(AdvisoryPage::HeartRate);
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        // The first answer comes only after the second press's answer.
        FakeOverride first{200, "first answer", "text/plain"};
        // A held answer waits until releaseHeld, so this first answer is only released after the
        // second press has its own.
        first.held = true;
        assistant().setOverride("/whatabout", first);
        press(flow, 0);
        QTRY_VERIFY(flow.requestRunning());
        // Waits until the fake has received the request, so the close below happens while that
        // request is still open.
        QTRY_COMPARE(assistant().requestsTo("/whatabout").size(), size_t(1));
        // Closing clears the requested state, so the held answer, when it comes, no longer belongs
        // to an open dialog.
        flow.closeFeedbackDialog();
        QVERIFY(!flow.feedbackRequested());
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::None);

        assistant().setOverride("/whatabout", {200, "second answer", "text/plain", 0});
        press(flow, 0);
        QTRY_COMPARE(flow.feedbackText(), QStringLiteral("second answer"));
        assistant().releaseHeld();
        // Waits for answersHandled so the first answer has had its chance to land before the text
        // is checked again.
        QTRY_VERIFY(answersHandled());
        QVERIFY(!flow.requestRunning());
        QCOMPARE(flow.feedbackText(), QStringLiteral("second answer"));
        // Two requests: the dropped one and the new press's one, with no retry of either.
        QCOMPARE(assistant().requestsTo("/whatabout").size(), size_t(2));
    }

    void flowGoneBeforeTheAnswer()
    {
        accept(AdvisoryPage::HeartRate);
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        FakeOverride late{200, "too late", "text/plain"};
        late.held = true;
        assistant().setOverride("/whatabout", late);
        press(flow, 0);
        QTRY_COMPARE(assistant().requestsTo("/whatabout").size(), size_t(1));
        QVERIFY(flow.requestRunning());
        // Destroys the flow while its request is still open at the fake, before the answer is
        // released.
        m_flow.reset();
        // The answer reaches the program after the flow has gone.
        assistant().releaseHeld();
        QTRY_VERIFY(answersHandled());
        QCOMPARE(assistant().requestsTo("/whatabout").size(), size_t(1));
    }

    // ---- the client on its own

    void assistantClient_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("expected"); // the text, or the error's text

        // A charset in the content type is accepted, and non-ASCII text comes back unchanged.
        QTest::newRow("200 text") << 200 << "Hello \u2013 there" << "text/plain; charset=utf-8" << "Hello \u2013 there";
        QTest::newRow("201 text") << 201 << "created" << "text/plain" << "created";
        // A JSON string body is returned as its raw text, quotes included, not decoded.
        QTest::newRow("JSON string is text") << 200 << "\"quoted\"" << "application/json" << "\"quoted\"";
        // Non-success statuses come back as FetchDataException, whose toString names the status
        // code.
        QTest::newRow("404") << 404 << "no" << "text/plain"
                             << "Error During Communication: Error occured while Communication with Server with StatusCode : 404";
        QTest::newRow("500") << 500 << "boom" << "text/plain"
                             << "Error During Communication: Error occured while Communication with Server with StatusCode : 500";
        // A JSON array is rejected as FormatException, whose message is compared.
        QTest::newRow("JSON array") << 200 << "[1,2]" << "application/json" << "The assistant's answer is not text";
    }

    void assistantClient()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        QFETCH(QString, expected);

        // A stored token is never sent to the assistant.
        assistant().setOverride("/createchat", {status, body.toStdString(), contentType.toStdString(), 0});
        // Keys are inserted out of alphabetical order, and the recorded body shows they are sent
        // in insertion order.
        Json request = Json::object();
        request["inputData"] = "How is my breathing?";
        request["a_second_key"] = "kept second";
        QString outcome;
        try {
            auto task = AssistantClient().post(QStringLiteral("createchat"), request);
            outcome = awaitTask(task);
        } catch (const FetchDataException &error) {
            outcome = error.toString();
        } catch (const FormatException &error) {
            outcome = error.message();
        }
        QCOMPARE(outcome, expected);
        const auto requests = assistant().requestsTo("/createchat");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().body, std::string(R"({"inputData":"How is my breathing?","a_second_key":"kept second"})"));
        QVERIFY(!requests.front().header("Authorization"));
    }

    void assistantClientConnectionFailures_data()
    {
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("said"); // what the user reads
        QTest::newRow("nothing listens") << false << "Error During Communication: No Internet connection";
        QTest::newRow("no answer within the time-out") << true << "The server did not answer. Please try again.";
    }

    void assistantClientConnectionFailures()
    {
        QFETCH(bool, hang);
        QFETCH(QString, said);
        // The root starts on a port nothing listens on. The hang row swaps it for the fake's port
        // with a held answer, so the client waits until its time-out.
        QString root = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
        if (hang) {
            assistant().setOverride("*", hungAnswer(assistant().port(), {200, "late", "text/plain"}));
            root = QStringLiteral("http://127.0.0.1:%1/").arg(assistant().port());
        }
        QString outcome;
        try {
            auto task = AssistantClient(root).post(QStringLiteral("whatabout"), Json::object());
            outcome = awaitTask(task);
        } catch (const FetchDataException &) {
            // errorText turns the caught exception into the text the user reads, which differs
            // from toString in the earlier test.
            outcome = errorText(std::current_exception());
        }
        QCOMPARE(outcome, said);
    }

    // ---- the dialogs, drawn offscreen over a window of the main window's size

    void dialogs()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("#window { background: #F4F5FB; }"));
        // Sized like the main window, so the card sizes and positions below match what a user
        // sees.
        window.resize(1550, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        // Gives the flow a window to draw its dialogs over; without it no dialog widget exists to
        // inspect.
        flow.setContext(&window);

        // The disclaimer: its texts, its size, and only its buttons close it.
        press(flow, 3);
        auto *disclaimer = flow.dialogWidget();
        QVERIFY(disclaimer);
        QCOMPARE(disclaimer->cardGeometry().size(), QSize(624, 722));
        // The barrier behind the card is black at alpha 51.
        QCOMPARE(disclaimer->barrierColor(), QColor(0, 0, 0, 51));
        auto *panel = disclaimer->findChild<AdvisoryDisclaimer *>();
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("disclaimerTitle"))->text(),
                 QStringLiteral("Important Notice Regarding Usage of the Personalised Feedback tools."));
        QVERIFY(AdvisoryDisclaimer::bodyText().contains(
            QStringLiteral("\n\nBy clicking \"Proceed\" you are agreeing that you have read and understood the above disclaimer.")));
        QVERIFY(AdvisoryDisclaimer::bodyText().startsWith(
            QStringLiteral("While we have safeguards in place, the personalised feedback tools (\u201CWhat does my Heart Rate mean?\u201D")));
        QCOMPARE(panel->rejectButton()->size(), QSize(130, 35));
        // From the top down: the mark under the top margin, the buttons at the bottom.
        QLabel *title = panel->findChild<QLabel *>(QStringLiteral("disclaimerTitle"));
        // The title's top sits within 160 pixels of the panel's top; the message prints its y when
        // it fails.
        QVERIFY2(title->mapTo(panel, QPoint(0, 0)).y() <= 160, qPrintable(QString::number(title->y())));
        // The reject button's top lies no higher than the panel height less 44, less its own
        // 35-pixel height, less 2 pixels of slack.
        QVERIFY(panel->rejectButton()->mapTo(panel, QPoint(0, 0)).y() >= panel->height() - 44 - 35 - 2);
        QCOMPARE(panel->proceedButton()->labelText(), QStringLiteral("Proceed"));
        shoot(window, QStringLiteral("1-disclaimer"));
        // One tap on the barrier and one inside the card: neither closes the disclaimer, and the
        // same widget stays.
        tapAt(window, QPoint(20, 20));
        tapAt(window, disclaimer->cardGeometry().topLeft() + QPoint(20, 20));
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
        QCOMPARE(flow.dialogWidget(), disclaimer);
        // The keyboard is in it; Escape is "Reject": closed, nothing stored.
        QVERIFY(disclaimer->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::None);
        // The dialog widget goes away after the event loop runs, so this polls rather than checks
        // at once.
        QTRY_VERIFY(!flow.dialogWidget());
        press(flow, 3);
        disclaimer = flow.dialogWidget();
        QVERIFY(disclaimer);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Disclaimer);
        panel = disclaimer->findChild<AdvisoryDisclaimer *>();

        // "Proceed": the feedback dialog of the pressed tab, waiting dots first.
        assistant().setOverride("/whataboutyear", {200, "", "text/plain", 800});
        QTest::mouseClick(panel->proceedButton(), Qt::LeftButton);
        QTRY_COMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);
        QTRY_VERIFY(flow.requestRunning());
        auto *feedback = flow.dialogWidget();
        QVERIFY(feedback);
        QCOMPARE(feedback->cardGeometry().size(), QSize(1024, 712));
        auto *textPanel = feedback->findChild<AdvisoryTextPanel *>();
        QCOMPARE(textPanel->content(), AdvisoryTextPanel::Content::Waiting);
        QVERIFY(textPanel->waitingDots()->isVisible());
        // Fixes the animation at one frame so the screenshot does not depend on timing.
        textPanel->waitingDots()->setProgress(0.3);
        shoot(window, QStringLiteral("2-waiting"));

        // The empty answer is a failure: the message.
        QTRY_COMPARE(textPanel->content(), AdvisoryTextPanel::Content::Error);
        QCOMPARE(textPanel->errorLabel()->text(), AdvisoryFlow::assistantErrorText());
        shoot(window, QStringLiteral("5-error"));
        // A tap on the panel closes it.
        tapAt(window, feedback->cardGeometry().topLeft() + QPoint(30, 30));
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::None);
        QVERIFY(!flow.feedbackRequested());
        QTRY_VERIFY(!flow.dialogWidget());

        // Again, with the text: selectable, and "Tell me more" under it.
        assistant().clearOverrides();
        press(flow, 3);
        QTRY_VERIFY(settled(flow));
        feedback = flow.dialogWidget();
        textPanel = feedback->findChild<AdvisoryTextPanel *>();
        QCOMPARE(textPanel->content(), AdvisoryTextPanel::Content::Text);
        QCOMPARE(textPanel->textView()->toPlainText(), flow.feedbackText());
        QVERIFY(textPanel->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(textPanel->tellMeMoreButton()->isVisible());
        QCOMPARE(textPanel->tellMeMoreButton()->size(), QSize(180, 45));
        // The text starts at the panel's top, not in its middle.
        QVERIFY2(textPanel->textView()->mapTo(textPanel, QPoint(0, 0)).y() <= 40,
                 qPrintable(QString::number(textPanel->textView()->mapTo(textPanel, QPoint(0, 0)).y())));
        shoot(window, QStringLiteral("3-advice"));
        // A tap on the text does not close it; a tap outside the panel does.
        QTest::mouseClick(textPanel->textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);

        QTest::mouseClick(textPanel->tellMeMoreButton(), Qt::LeftButton);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::TellMeMore);
        QTRY_VERIFY(settled(flow));
        auto *more = flow.dialogWidget();
        // "Tell me more" opens a new dialog widget rather than reusing the feedback one.
        QVERIFY(more && more != feedback);
        auto *morePanel = more->findChild<AdvisoryTextPanel *>();
        QTRY_COMPARE(morePanel->content(), AdvisoryTextPanel::Content::Text);
        // The second dialog does not offer "Tell me more" again.
        QVERIFY(!morePanel->tellMeMoreButton()->isVisible());
        shoot(window, QStringLiteral("4-tell-me-more"));
        tapAt(window, QPoint(10, 10));
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::None);
        QVERIFY(!flow.moreFeedbackRequested());

        // A long answer scrolls within 19 lines.
        assistant().setOverride("/whataboutyear", {200, QString(QStringLiteral("A line of advice.\n")).repeated(40).toStdString(),
                                                   "text/plain", 0});
        press(flow, 3);
        QTRY_VERIFY(settled(flow));
        textPanel = flow.dialogWidget()->findChild<AdvisoryTextPanel *>();
        QCoreApplication::processEvents();
        // One line's height is the font's line spacing scaled by lineHeightPercent. For example, a
        // 20-pixel spacing at 150 percent gives 30 pixels, and 19 lines allow ceil(570) + 4 = 574
        // pixels.
        const qreal line =
            QFontMetricsF(textPanel->textView()->font()).lineSpacing() * AdvisoryTextPanel::lineHeightPercent / 100;
        QVERIFY(textPanel->textView()->height() <= qCeil(line * AdvisoryTextPanel::maxTextLines) + 4);
        QVERIFY(textPanel->textView()->verticalScrollBar()->maximum() > 0);
        // The scrolling text ends above the "Tell me more" button rather than overlapping it.
        QVERIFY(textPanel->textView()->geometry().bottom() < textPanel->tellMeMoreButton()->geometry().top());
        shoot(window, QStringLiteral("6-long"));
        // Escape where the keyboard is (the text, which takes it by a click).
        QTest::mouseClick(textPanel->textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(flow.dialogWidget()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::None);
    }

    // Every stop of Tab in the three dialogs shows the keyboard's mark, and
    // the keyboard alone goes through them.
    void dialogsByKeyboard()
    {
        QWidget window;
        window.resize(1550, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        AdvisoryFlow &flow = makeFlow(AdvisoryPage::HeartRate, heartRateStatistics());
        flow.setContext(&window);
        // Tab round the dialog once: the controls met, each with its mark.
        const auto walk = [&flow]() {
            // Stops after at most 10 stops, when focus leaves the dialog, or when a control comes
            // round again.
            QList<QWidget *> met;
            for (int i = 0; i < 10; ++i) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus || !flow.dialogWidget() || !flow.dialogWidget()->isAncestorOf(focus))
                    break;
                QTest::keyClick(focus, Qt::Key_Tab);
                focus = QApplication::focusWidget();
                if (met.contains(focus))
                    break;
                met.append(focus);
                const QString name = QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName();
                // The warning names the control without a mark. Any failing control then empties
                // the result, so the contains checks below fail.
                if (!drawsKeyboardFocusMark(focus))
                    qWarning("no keyboard focus mark on %s", qPrintable(name));
                if (!AppStyle::showsFocusMark(focus) || !drawsKeyboardFocusMark(focus))
                    return QList<QWidget *>{};
            }
            return met;
        };

        const auto tabTo = [](QWidget *target) {
            // Tabs at most 10 times towards the target and reports whether focus got there.
            for (int i = 0; i < 10 && QApplication::focusWidget() != target; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == target;
        };

        press(flow, 1);
        QVERIFY(flow.dialogWidget());
        auto *panel = flow.dialogWidget()->findChild<AdvisoryDisclaimer *>();
        const QList<QWidget *> disclaimerStops = walk();
        // Both disclaimer buttons are reachable by Tab alone.
        QVERIFY(disclaimerStops.contains(panel->rejectButton()));
        QVERIFY(disclaimerStops.contains(panel->proceedButton()));
        QVERIFY(tabTo(panel->proceedButton()));
        // Return on the focused Proceed button acts like a click and opens the feedback dialog.
        QTest::keyClick(panel->proceedButton(), Qt::Key_Return);
        QTRY_COMPARE(flow.openDialog(), AdvisoryFlow::Dialog::Feedback);
        QTRY_VERIFY(settled(flow));
        auto *textPanel = flow.dialogWidget()->findChild<AdvisoryTextPanel *>();
        QTRY_COMPARE(textPanel->content(), AdvisoryTextPanel::Content::Text);
        const QList<QWidget *> feedbackStops = walk();
        QVERIFY(feedbackStops.contains(textPanel->tellMeMoreButton()));
        QVERIFY(tabTo(textPanel->tellMeMoreButton()));
        QTest::keyClick(textPanel->tellMeMoreButton(), Qt::Key_Return);
        QTRY_COMPARE(flow.openDialog(), AdvisoryFlow::Dialog::TellMeMore);
        QTRY_VERIFY(settled(flow));
        QTRY_COMPARE(flow.dialogWidget()->findChild<AdvisoryTextPanel *>()->content(),
                     AdvisoryTextPanel::Content::Text);
        // The "Tell me more" dialog has at least one Tab stop, each with its mark.
        QVERIFY(!walk().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(flow.openDialog(), AdvisoryFlow::Dialog::None);
    }

    // The wave: every dot rises and falls within its range, one after another.
    void waitingDots()
    {
        // dotCount dots are checked below. The sizes and the colour are compared as exact values.
        std::unique_ptr<WaitingDotsAnimation> dots(waitingDotsAnimation());
        QCOMPARE(dots->size(), QSize(70, 70));
        QCOMPARE(dots->color(), QColor::fromRgba(0xFF444C85));
        QCOMPARE(WaitingDotsAnimation::dotCount, 5);
        // Starts below any t, so the first dot's peak always passes the order check.
        qreal previousPeak = -1;
        for (int dot = 0; dot < WaitingDotsAnimation::dotCount; ++dot) {
            qreal peak = 0;
            qreal peakAt = 0;
            qreal lowest = 1;
            // Samples 1000 evenly spaced points of t from 0 up to just under 1.
            for (int step = 0; step < 1000; ++step) {
                const qreal t = step / 1000.0;
                const qreal lift = WaitingDotsAnimation::lift(dot, t);
                QVERIFY(lift >= 0 && lift <= 1);
                lowest = qMin(lowest, lift);
                if (lift > peak) {
                    peak = lift;
                    peakAt = t;
                }
            }
            // Each dot nearly reaches full lift, drops exactly to 0 at some sample, and peaks
            // later than the dot before it, which makes the wave.
            QVERIFY(peak > 0.99);
            QCOMPARE(lowest, 0.0);
            QVERIFY(peakAt > previousPeak);
            previousPeak = peakAt;
        }
    }
};

// Creates the application object and runs each private slot as a test, calling init before and
// cleanup after each one, and once per data row for the data-driven tests.
QTEST_MAIN(AdvisoryTest)
#include "tst_advisory.moc"
