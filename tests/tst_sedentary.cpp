// Sedentary detection under a controlled clock: the pauses that mouse events
// and window closes produce (as a table of event times), the posted body,
// posts that do not wait for each other, the alert of a refused post, the
// watch after the home screen has gone, and the X listener failing cleanly
// where there is no X display.

#include "AwaitTask.h"
#include "DateCases.h"
#include "FakeMouseActivity.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "device/SedentaryWatch.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "platform/XInputMouseActivity.h"
#include "repository/LiveRedingRepository.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

QDateTime at(const QString &time)
{
    const QTime parsed = QTime::fromString(time, time.contains('.') ? "HH:mm:ss.zzz" : "HH:mm:ss");
    Q_ASSERT(parsed.isValid());
    return QDateTime(QDate(2026, 3, 5), parsed, Qt::LocalTime);
}

QString pauseText(const QList<QVariant> &signal)
{
    return signal.at(0).toDateTime().toString("HH:mm:ss.zzz") + "-" + signal.at(1).toDateTime().toString("HH:mm:ss.zzz");
}

} // namespace

class SedentaryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<LiveRedingRepository> m_repository;
    QDateTime m_now;

    void signIn()
    {
        std::lock_guard lock(m_backend->backend().dataMutex());
        for (const auto &user : m_backend->backend().users()) {
            if (user.username == "demo") {
                // The stores apply operations in order; the writes finish on their own.
                LocalStorageService::setUserId(QString::number(user.userId));
                LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token));
            }
        }
    }

    std::vector<RecordedRequest> posts() { return m_backend->backend().requestsTo("/api/reading/addsedentary"); }

private slots:
    void init()
    {
        m_now = at("10:00:00");
        Clock::setSource([this] { return m_now; });
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_repository = std::make_shared<LiveRedingRepository>();
    }

    void cleanup()
    {
        m_repository.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        Clock::setSource({});
    }

    // The watch starts at "start"; each step is a mouse event at a local time,
    // or "close HH:mm:ss" a window close. Expected: the pauses found, in order.
    void pauses_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("2:59 is no pause") << "10:00:00" << QStringList{"10:02:59"} << QStringList{};
        QTest::newRow("exactly three minutes")
            << "10:00:00" << QStringList{"10:03:00"} << QStringList{"10:00:00.000-10:03:00.000"};
        QTest::newRow("activity keeps whole seconds: 2:59.95 is no pause")
            << "09:59:00" << QStringList{"10:00:00.900", "10:02:59.950"} << QStringList{};
        QTest::newRow("activity keeps whole seconds: 3:00 from the truncated time")
            << "09:59:00" << QStringList{"10:00:00.900", "10:03:00.000"}
            << QStringList{"10:00:00.000-10:03:00.000"};
        QTest::newRow("the end is truncated to whole seconds")
            << "10:00:00" << QStringList{"10:04:30.700"} << QStringList{"10:00:00.000-10:04:30.000"};
        QTest::newRow("every event moves the last activity on")
            << "10:00:00" << QStringList{"10:02:00", "10:04:00", "10:06:00", "10:09:00"}
            << QStringList{"10:06:00.000-10:09:00.000"};
        QTest::newRow("a close posts its pause and the next is measured from it")
            << "10:00:00" << QStringList{"10:01:00", "close 10:06:00", "10:08:00", "10:11:30"}
            << QStringList{"10:01:00.000-10:06:00.000", "10:08:00.000-10:11:30.000"};
        QTest::newRow("a close 2 minutes after activity posts nothing")
            << "10:00:00" << QStringList{"10:04:00", "close 10:06:00"} << QStringList{"10:00:00.000-10:04:00.000"};
        QTest::newRow("a long pause is one interval")
            << "10:00:00" << QStringList{"10:45:00"} << QStringList{"10:00:00.000-10:45:00.000"};
    }

    void pauses()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);

        auto *mouse = new FakeMouseActivity;
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse));
        QSignalSpy found(&watch, &SedentaryWatch::pauseDetected);
        m_now = at(start);
        QVERIFY(watch.start());
        QCOMPARE(watch.lastActivityTime(), "2026-03-05T" + at(start).toString("HH:mm:ss"));
        for (const QString &step : steps) {
            if (step.startsWith("close ")) {
                m_now = at(step.mid(6));
                watch.onWindowClose();
            } else {
                m_now = at(step);
                mouse->move();
            }
        }
        QStringList pauses;
        for (const auto &signal : found)
            pauses << pauseText(signal);
        QCOMPARE(pauses, expected);
    }

    void postedBodyKeepsKeyOrderAndUtcTimes()
    {
        signIn();
        auto *mouse = new FakeMouseActivity;
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse));
        QSignalSpy finished(&watch, &SedentaryWatch::postFinished);
        watch.start();
        m_now = at("10:07:12.640");
        mouse->move();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.front().front().toBool(), true);

        const auto sent = posts();
        QCOMPARE(sent.size(), size_t(1));
        const FakeJson body = sent.front().json();
        QStringList keys;
        for (const auto &item : body.items())
            keys << QString::fromStdString(item.key());
        QCOMPARE(keys, (QStringList{"sedentaryStartDateTime", "sedentaryEndDateTime", "user_id", "created_date",
                                    "created_by"}));
        // Asia/Tokyo is UTC+9.
        QCOMPARE(body["sedentaryStartDateTime"].get<std::string>(), std::string("2026-03-05T01:00:00.000Z"));
        QCOMPARE(body["sedentaryEndDateTime"].get<std::string>(), std::string("2026-03-05T01:07:12.000Z"));
        QCOMPARE(body["created_date"].get<std::string>(), std::string("2026-03-05T01:07:12.000Z"));
        QVERIFY(body["user_id"].is_number_integer());
        QCOMPARE(body["created_by"], body["user_id"]);
    }

    void postsDoNotWaitForEachOther()
    {
        signIn();
        m_backend->backend().setOverride(
            "POST", "/api/reading/addsedentary",
            {200, R"({"meta":{"message":"ok","code":1}})", "application/json", 400});
        auto *mouse = new FakeMouseActivity;
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse));
        QSignalSpy found(&watch, &SedentaryWatch::pauseDetected);
        QSignalSpy finished(&watch, &SedentaryWatch::postFinished);
        watch.start();
        m_now = at("10:03:00");
        mouse->move();
        m_now = at("10:06:00");
        watch.onWindowClose();
        QCOMPARE(found.count(), 2);
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(posts().size(), size_t(2));
        QTRY_COMPARE(finished.count(), 2);
    }

    void refusedOrFailedPost_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("code 0 with a message")
            << 200 << R"({"meta":{"message":"Invalid interval","code":0,"search":null,"filter":null}})"
            << QStringList{"Invalid interval"};
        QTest::newRow("code 0 with an empty message: the general sentence")
            << 200 << R"({"meta":{"message":"","code":0}})" << QStringList{FailureMessage::somethingWentWrong};
        QTest::newRow("search holding a value cannot be read")
            << 200 << R"({"meta":{"message":"Invalid interval","code":0,"search":"x"}})" << QStringList{};
        QTest::newRow("server error") << 500 << R"({"meta":{"message":"boom","code":0}})" << QStringList{};
        QTest::newRow("not JSON") << 200 << "oops" << QStringList{};
    }

    void refusedOrFailedPost()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QStringList, alerts);
        signIn();
        m_backend->backend().setOverride("POST", "/api/reading/addsedentary", {status, body.toStdString()});
        QStringList shown;
        auto *mouse = new FakeMouseActivity;
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse),
                             [&shown](const QString &message) { shown << message; });
        QSignalSpy finished(&watch, &SedentaryWatch::postFinished);
        watch.start();
        m_now = at("10:05:00");
        mouse->move();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(shown, alerts);
        QCOMPARE(watch.lastActivityTime(), QString("2026-03-05T10:05:00"));
    }

    void noUserIdPostsNothing()
    {
        auto *mouse = new FakeMouseActivity;
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse));
        QSignalSpy finished(&watch, &SedentaryWatch::postFinished);
        watch.start();
        m_now = at("10:05:00");
        mouse->move();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(posts().empty());
    }

    void withoutMouseEventsTheCloseMeasuresFromTheStart()
    {
        signIn();
        auto *mouse = new FakeMouseActivity(false);
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse));
        QSignalSpy found(&watch, &SedentaryWatch::pauseDetected);
        QVERIFY(!watch.start());
        QVERIFY(watch.isActive());
        m_now = at("10:40:00");
        watch.onWindowClose();
        QCOMPARE(found.count(), 1);
        QCOMPARE(pauseText(found.front()), QString("10:00:00.000-10:40:00.000"));
        QTRY_COMPARE(posts().size(), size_t(1));
    }

    void eventsAfterStopChangeNothing()
    {
        signIn();
        auto *mouse = new FakeMouseActivity;
        SedentaryWatch watch(m_repository, std::unique_ptr<MouseActivity>(mouse));
        QSignalSpy found(&watch, &SedentaryWatch::pauseDetected);
        watch.start();
        watch.stop();
        QVERIFY(!mouse->isListening());
        QCOMPARE(mouse->stopCount(), 1);
        m_now = at("10:30:00");
        watch.onMouseEvent(); // an event already queued when the home screen went
        watch.onWindowClose();
        QCOMPARE(found.count(), 0);
        QCOMPARE(watch.lastActivityTime(), QString("2026-03-05T10:00:00"));
        QTest::qWait(50);
        QVERIFY(posts().empty());
    }

    void xinputFailsCleanlyWithoutX()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
        XInputMouseActivity activity;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Mouse activity: no global mouse events on the platform \"offscreen\"$"));
        QVERIFY(!activity.start());
        QVERIFY(!activity.isListening());
        QVERIFY(!activity.errorString().isEmpty());
        activity.stop(); // harmless when not listening
    }
};

int main(int argc, char **argv)
{
    DateCases::setZone("Asia/Tokyo");
    QGuiApplication app(argc, argv);
    SedentaryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sedentary.moc"
