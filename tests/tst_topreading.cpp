// The top reading and the time since the last reading under a controlled
// clock: the elapsed-time label as a table, the texts that a top-reading
// answer writes into AppModel (over real HTTP against the local fake back
// end), the 5-second label refresh, and nothing written after stop().

#include "AwaitTask.h"
#include "DateCases.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "device/TopReading.h"
#include "global/AppModel.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "repository/LiveRedingRepository.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The moment of the stored last reading, in local time; kStoredText is the same moment as stored
// text, and main sets the zone before anything runs.
const QDateTime kStored(QDate(2026, 3, 5), QTime(10, 0, 0), Qt::LocalTime);
const QString kStoredText = QStringLiteral("2026-03-05T10:00:00");

// The display texts in a fixed order, for comparing whole states.
QStringList texts(const AppModel &model)
{
    return {model.liveHeartRate, model.liveSpo2,        model.heartRateHighest,     model.heartRateLowest,
            model.spo2Highest,   model.spo2Lowest,      model.heartRateAverage,     model.spo2Average,
            model.topSedentary,  model.heartRateUpdatedText, model.spo2UpdatedText};
}

// Sets all eleven fields to text, so a test can tell which ones an answer rewrote.
void fill(AppModel &model, const QString &text)
{
    for (QString *field : {&model.liveHeartRate, &model.liveSpo2, &model.heartRateHighest, &model.heartRateLowest,
                           &model.spo2Highest, &model.spo2Lowest, &model.heartRateAverage, &model.spo2Average,
                           &model.topSedentary, &model.heartRateUpdatedText, &model.spo2UpdatedText})
        *field = text;
}

// A successful answer with every value present; the full list in topReadingAnswer_data holds its
// texts in the order of texts().
const char *const kFullAnswer = R"({"maxData":{"maxhartrate":110,"minhartrate":55,"avghartrate":74,"maxspo2":99,
    "minspo2":91,"avgspo2":96,"tophartrate":72,"topspo2":98,"topcreated_date":"2026-03-05T00:59:00",
    "topsedentary":"01:25"},"meta":{"message":"Success","status":"Success","code":1,"total":0,"searchby":0,
    "search":null,"per_page":0,"current_page":0,"filter":null}})";

} // namespace

class TopReadingTest : public QObject
{
    Q_OBJECT

private:
    // The local fake back end the repository talks to over HTTP, created anew for each test in
    // init.
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<LiveRedingRepository> m_repository;
    // The time the controlled clock returns; tests move it to set the elapsed time.
    QDateTime m_now;

    // Finds the fake back end's user by name under its data mutex and stores that user's id and
    // bearer token; an unknown name stores nothing.
    void signIn(const std::string &username)
    {
        std::lock_guard lock(m_backend->backend().dataMutex());
        for (const auto &user : m_backend->backend().users()) {
            if (user.username == username) {
                LocalStorageService::setUserId(QString::number(user.userId));
                LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token));
            }
        }
    }

    // Makes the fake back end answer the top-reading GET with this status and body after delayMs
    // milliseconds; a delay leaves time to stop or destroy TopReading while the request is open.
    void answerTopReading(int status, const QString &body, int delayMs = 0)
    {
        m_backend->backend().setOverride("GET", "/api/reading/GetTop1DataByUserIdWithsedentary",
                                         {status, body.toStdString(), "application/json", delayMs});
    }

private slots:
    void init()
    {
        // The clock starts 90 minutes after kStored and reads m_now on every call; the stores are
        // fresh in-memory ones, so nothing stored carries over between tests.
        m_now = kStored.addSecs(90 * 60);
        Clock::setSource([this] { return m_now; });
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_repository = std::make_shared<LiveRedingRepository>();
    }

    void cleanup()
    {
        m_repository.reset();
        // The repository is dropped and deferred deletes are flushed while the back end still
        // exists; the clock source is cleared last.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        Clock::setSource({});
    }

    void elapsedLabel_data()
    {
        // Under one second or negative gives the fallback; otherwise whole seconds, minutes, hours
        // or days rounded down, singular for one: 119 s is "1 minute ago", 49 h is "2 days ago".
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no time") << 0LL << "<fallback>";
        QTest::newRow("half a second") << 500LL << "<fallback>";
        QTest::newRow("1 second") << 1000LL << "1 second ago";
        QTest::newRow("59 seconds") << 59'999LL << "59 seconds ago";
        QTest::newRow("60 seconds") << 60'000LL << "1 minute ago";
        QTest::newRow("119 seconds") << 119'000LL << "1 minute ago";
        QTest::newRow("2 minutes") << 120'000LL << "2 minutes ago";
        QTest::newRow("3600 seconds") << 3'600'000LL << "1 hour ago";
        QTest::newRow("90 minutes") << 5'400'000LL << "1 hour ago";
        QTest::newRow("86399 seconds") << 86'399'000LL << "23 hours ago";
        QTest::newRow("86400 seconds") << 86'400'000LL << "1 day ago";
        QTest::newRow("49 hours") << 49 * 3'600'000LL << "2 days ago";
        QTest::newRow("a minute in the future") << -60'000LL << "<fallback>";
    }

    void elapsedLabel()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        const QDateTime now = kStored.addMSecs(elapsedMs);
        QCOMPARE(TopReading::elapsedLabel(kStored, now, "<fallback>"), expected);
        // The text overload parses kStoredText and gives the same label wrapped in an optional.
        QCOMPARE(TopReading::elapsedLabel(kStoredText, now, "<fallback>"), std::optional<QString>(expected));
    }

    void unparseableStoredTimeGivesNothing()
    {
        // A null string, words and an impossible calendar date all give an empty optional, not the
        // fallback.
        for (const QString &text : {QString(), QString("yesterday"), QString("2026-02-30T10:00:00")})
            QCOMPARE(TopReading::elapsedLabel(text, m_now, "x"), std::optional<QString>());
    }

    // The state of the display texts after a top-reading answer (all texts
    // "old" before). Stored: PREF_LASTDATETIME, none when null.
    void topReadingAnswer_data()
    {
        // Each row: the fake answer's status and body, the last-reading time stored beforehand
        // (null for none), the eleven texts expected afterwards, and the messages passed to the
        // alert callback.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("alerts");

        const QStringList full{"72", "98", "110", "55", "99", "91", "74", "96", "01:25"};
        // Eleven "old" is the state fill leaves, so it means the answer wrote nothing.
        const QStringList unchanged = QStringList(11, QString("old"));
        QTest::newRow("code 1, nothing stored: Just Now")
            << 200 << kFullAnswer << QString() << (full + QStringList{"Just Now", "Just Now"}) << QStringList{};
        QTest::newRow("code 1, uploaded 90 minutes ago")
            << 200 << kFullAnswer << kStoredText << (full + QStringList{"1 hour ago", "1 hour ago"}) << QStringList{};
        // An unreadable stored time leaves both labels as they were while the values are still
        // written.
        QTest::newRow("code 1, stored time unreadable: labels stay")
            << 200 << kFullAnswer << "garbage" << (full + QStringList{"old", "old"}) << QStringList{};
        // Absent or null fields leave their texts; with only the top heart rate present, it and
        // the two labels change.
        QTest::newRow("code 1, absent values leave their texts")
            << 200
            << R"({"maxData":{"tophartrate":64,"topspo2":null},"meta":{"code":1}})" << QString()
            << QStringList{"64", "old", "old", "old", "old", "old", "old", "old", "old", "Just Now", "Just Now"}
            << QStringList{};
        QTest::newRow("code 1 without maxData changes nothing")
            << 200 << R"({"meta":{"code":1,"message":"Success"}})" << QString() << unchanged << QStringList{};
        QTest::newRow("No data found shows nothing")
            << 200 << R"({"meta":{"code":0,"message":"No data found"}})" << QString() << unchanged << QStringList{};
        QTest::newRow("another message is shown once")
            << 200 << R"({"meta":{"code":0,"message":"Something went wrong"}})" << QString() << unchanged
            << QStringList{"Something went wrong"};
        // A 401 body carrying code and message at the top level is still read, and its message is
        // shown.
        QTest::newRow("401 envelope is judged like any answer")
            << 401 << R"({"code":0,"message":"Token expired"})" << QString() << unchanged
            << QStringList{"Token expired"};
        // An empty message shows FailureMessage::somethingWentWrong, while a missing one, in the
        // next row, shows nothing.
        QTest::newRow("an empty message: the general sentence")
            << 200 << R"({"meta":{"code":0,"message":""}})" << QString() << unchanged
            << QStringList{FailureMessage::somethingWentWrong};
        QTest::newRow("a failure without a message shows nothing")
            << 200 << R"({"meta":{"code":0}})" << QString() << unchanged << QStringList{};
        // The parse is strict: a non-null search, or a number sent as a string, rejects the whole
        // answer without any message.
        QTest::newRow("non-null search fails the parse")
            << 200 << R"({"maxData":{"tophartrate":72},"meta":{"code":1,"search":"x"}})" << QString() << unchanged
            << QStringList{};
        QTest::newRow("a number as text fails the parse")
            << 200 << R"({"maxData":{"tophartrate":"72"},"meta":{"code":1}})" << QString() << unchanged
            << QStringList{};
        // A 500 with a valid body writes nothing and shows nothing.
        QTest::newRow("server error") << 500 << kFullAnswer << QString() << unchanged << QStringList{};
    }

    void topReadingAnswer()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, alerts);

        // Every row signs in as demo, so a user id is stored and the request is made.
        signIn("demo");
        if (!stored.isNull())
            LocalStorageService::setLastReadingData(stored);
        answerTopReading(status, body);
        AppModel model;
        fill(model, "old");
        QStringList shown;
        // The third argument collects each message TopReading passes on for display; other tests
        // build it without one.
        TopReading top(m_repository, model, [&shown](const QString &message) { shown << message; });
        QSignalSpy changed(&top, &TopReading::textsChanged);

        awaitTask(top.getTopReading());
        QCOMPARE(texts(model), expected);
        QCOMPARE(shown, alerts);
        // textsChanged fires once when anything was written and not at all when every text is
        // still "old".
        QCOMPARE(changed.count(), expected == QStringList(11, QString("old")) ? 0 : 1);
        const auto requests = m_backend->backend().requestsTo("/api/reading/GetTop1DataByUserIdWithsedentary");
        // One request per getTopReading, with user_id equal to the first user's id; since
        // signIn("demo") stored that id, demo must be the first seeded user.
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().params.find("user_id")->second, std::to_string([&] {
                     std::lock_guard lock(m_backend->backend().dataMutex());
                     return m_backend->backend().users().front().userId;
                 }()));
    }

    // The fake back end's own answers: the demo user's seeded history, and a
    // user without readings.
    void fakeBackendTopReading()
    {
        AppModel model;
        QStringList shown;
        TopReading top(m_repository, model, [&shown](const QString &message) { shown << message; });

        // The unverified user has no readings: every text stays empty and no message is shown.
        signIn("unverified");
        awaitTask(top.getTopReading());
        QCOMPARE(texts(model), QStringList(11, QString()));
        QVERIFY(shown.isEmpty());

        signIn("demo");
        awaitTask(top.getTopReading());
        // Picks the reading with the greatest reading_date among the first user's readings, which
        // the live values must come from; >= keeps the last of equal dates.
        FakeJson latest;
        {
            std::lock_guard lock(m_backend->backend().dataMutex());
            for (const auto &reading : m_backend->backend().users().front().readings)
                if (latest.is_null() || reading["reading_date"] >= latest["reading_date"])
                    latest = reading;
        }
        QVERIFY(!latest.is_null());
        QCOMPARE(model.liveHeartRate, QString::number(latest["heart_rate"].get<int>()));
        QCOMPARE(model.liveSpo2, QString::number(latest["spo2"].get<int>()));
        // The seeded statistics are checked only for order, lowest up to average up to highest.
        QVERIFY(model.heartRateLowest.toInt() <= model.heartRateAverage.toInt());
        QVERIFY(model.heartRateAverage.toInt() <= model.heartRateHighest.toInt());
        QVERIFY(model.spo2Lowest.toInt() <= model.spo2Highest.toInt());
        QVERIFY(!model.topSedentary.isEmpty());
        // Nothing is stored as the last-reading time, so the label is "Just Now".
        QCOMPARE(model.heartRateUpdatedText, QString("Just Now"));
    }

    // Without signIn no user id is stored: the task ends with no request, no message and all texts
    // untouched.
    void noUserIdEndsSilently()
    {
        AppModel model;
        QStringList shown;
        TopReading top(m_repository, model, [&shown](const QString &message) { shown << message; });
        awaitTask(top.getTopReading());
        QVERIFY(shown.isEmpty());
        QCOMPARE(texts(model), QStringList(11, QString()));
        QVERIFY(m_backend->backend().requests().empty());
    }

    void labelTick_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");
        // For refreshLabels alone, nothing stored, under one second or a future time all empty the
        // labels rather than giving a fallback; "10:00" cannot be parsed, so the labels stay
        // "old".
        QTest::newRow("nothing stored: empty") << QString() << 0LL << "";
        QTest::newRow("half a second: empty") << kStoredText << 500LL << "";
        QTest::newRow("59 seconds") << kStoredText << 59'000LL << "59 seconds ago";
        QTest::newRow("in the future: empty") << kStoredText << -60'000LL << "";
        QTest::newRow("unreadable: labels stay") << "10:00" << 0LL << "old";
    }

    void labelTick()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        if (!stored.isNull())
            LocalStorageService::setLastReadingData(stored);
        // The elapsed time reaches TopReading only through m_now, which the clock reads.
        m_now = kStored.addMSecs(elapsedMs);
        AppModel model;
        fill(model, "old");
        TopReading top(m_repository, model);
        awaitTask(top.refreshLabels());
        QCOMPARE(model.heartRateUpdatedText, expected);
        QCOMPARE(model.spo2UpdatedText, expected);
        // Only the two updated labels are touched; the live values keep "old".
        QCOMPARE(model.liveHeartRate, QString("old"));
    }

    // stop during an open request: the delayed answer and a later refreshLabels write nothing, and
    // startLabelTimer after stop leaves the timer off.
    void nothingIsWrittenAfterStop()
    {
        signIn("demo");
        LocalStorageService::setLastReadingData(kStoredText);
        // The 300 ms delay keeps the request open while stop runs.
        answerTopReading(200, kFullAnswer, 300);
        AppModel model;
        TopReading top(m_repository, model);
        top.startLabelTimer();
        QVERIFY(top.isLabelTimerActive());
        auto pending = top.getTopReading();
        // Waiting until the back end has recorded the request makes stop come after it was sent.
        QTRY_COMPARE(m_backend->backend().requests().size(), size_t(1));
        top.stop();
        QVERIFY(!top.isLabelTimerActive());
        awaitTask(pending);
        awaitTask(top.refreshLabels());
        // The model was never filled, so eleven empty texts means nothing was written.
        QCOMPARE(texts(model), QStringList(11, QString()));
        top.startLabelTimer();
        QVERIFY(!top.isLabelTimerActive());
    }

    // The pending task still finishes after its TopReading is destroyed, and its answer does not
    // reach the model.
    void answerAfterDestructionIsDropped()
    {
        signIn("demo");
        answerTopReading(200, kFullAnswer, 300);
        AppModel model;
        auto top = std::make_unique<TopReading>(m_repository, model);
        auto pending = top->getTopReading();
        QTRY_COMPARE(m_backend->backend().requests().size(), size_t(1));
        top.reset();
        awaitTask(pending);
        QCOMPARE(texts(model), QStringList(11, QString()));
    }
};

// A main of its own instead of QTEST_MAIN, so the time zone is set before the QCoreApplication is
// created.
int main(int argc, char **argv)
{
    DateCases::setZone("Asia/Tokyo");
    QCoreApplication app(argc, argv);
    TopReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_topreading.moc"
