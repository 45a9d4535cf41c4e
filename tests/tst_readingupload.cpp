// The one-minute reading upload: the upload clock as a table of frame times
// under a controlled clock, the request body (key order, hexadecimal blocks,
// UTC dates), and whole uploads over real HTTP against the local fake back
// end with in-memory stores: the stored last-reading time after success, the
// alert of a refused upload and the silence of failures.

#include "AwaitTask.h"
#include "DateCases.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "device/ReadingUpload.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "repository/LiveRedingRepository.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Local times of one day (the test runs in Asia/Tokyo, UTC+9).
QDateTime at(const QString &time)
{
    // The format is chosen by whether the text has a dot, so "10:00:17.250" keeps its milliseconds
    // and "10:00:00" parses without them; Q_ASSERT only checks this in debug builds.
    const QTime parsed = QTime::fromString(time, time.contains('.') ? "HH:mm:ss.zzz" : "HH:mm:ss");
    Q_ASSERT(parsed.isValid());
    // Every step falls on one fixed local day, so the tables and comparisons can give times of day
    // alone.
    return QDateTime(QDate(2026, 3, 5), parsed, Qt::LocalTime);
}

// waveform1 counts up from 0 and waveform2 counts down from 255, wrapping every 256 bytes, so the
// hex text has a known start: raw_2 begins "FFFE", and raw_1 begins "0A0102" once byte 0 is
// overwritten with mnum 10.
ReadingUpload::Values sampleValues()
{
    ReadingUpload::Values values;
    values.heartRate = 72;
    values.spo2 = 98;
    values.cnum = 3;
    values.fnum = 17;
    values.mnum = 10;
    for (int i = 0; i < ReadingUpload::kBlockSize; ++i) {
        values.waveform1[i] = char(i % 256);
        values.waveform2[i] = char(255 - i % 256);
    }
    values.waveform1[0] = char(values.mnum); // the first raw byte is mnum
    return values;
}

} // namespace

// Each test runs against a fresh local back end, in-memory preferences and credentials, and a
// clock that returns m_now. Moving m_now is the only way a test advances time, and the upload
// decisions read that clock.
class ReadingUploadTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<LiveRedingRepository> m_repository;
    std::shared_ptr<MemoryPreferences> m_preferences;
    QDateTime m_now;

    // Holds the back end's data mutex while scanning its users; qFatal stops the whole run if no
    // user is named "demo".
    FakeUser demoUser()
    {
        std::lock_guard lock(m_backend->backend().dataMutex());
        for (const auto &user : m_backend->backend().users())
            if (user.username == "demo")
                return user;
        qFatal("no demo user");
    }

    // Waits for both writes so that a request built right afterwards finds the user id and the
    // "Bearer "-prefixed token.
    void signIn()
    {
        const FakeUser user = demoUser();
        awaitTask(LocalStorageService::setUserId(QString::number(user.userId)));
        awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token)));
    }

    std::vector<RecordedRequest> uploads() { return m_backend->backend().requestsTo("/api/reading/addreading"); }

private slots:
    // The clock source is set before anything is built because ReadingUpload takes its
    // lastUploadTime from the clock when it is constructed. The stores are swapped to in-memory
    // ones before the repository is created.
    void init()
    {
        m_now = at("10:00:00");
        Clock::setSource([this] { return m_now; });
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        m_repository = std::make_shared<LiveRedingRepository>();
    }

    // The repository goes first, and deferred deletions are flushed before the back end is
    // destroyed. The clock source is then cleared so that no later code calls a lambda that
    // captures this test.
    void cleanup()
    {
        m_repository.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
        Clock::setSource({});
    }

    // Steps: a local time is a valid frame at that time, "open" a port
    // opening. Expected: one letter per frame, U uploaded, - not.
    void uploadClock_data()
    {
        // created is the clock at construction, and finalClock is lastUploadTime after every step
        // has run.
        QTest::addColumn<QString>("created");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("finalClock");

        QTest::newRow("first frame after a port opening goes at once")
            << "09:00:00" << QStringList{"open", "10:00:17.250"} << "U" << "10:00:17.250";
        // The upload at 10:00:00.300 sets the clock to that time, and 10:01:00.299 is only 59.999
        // s later. Only the 10:01:00.300 frame reaches a full minute.
        QTest::newRow("59.999 seconds is no whole minute")
            << "09:00:00" << QStringList{"open", "10:00:00.300", "10:01:00.299", "10:01:00.300"} << "U-U"
            << "10:01:00.300";
        QTest::newRow("frames each second upload once a minute")
            << "09:00:00" << QStringList{"open", "10:00:00", "10:00:30", "10:00:59", "10:01:00", "10:01:01", "10:01:59",
                                        "10:02:00"}
            << "U--U--U" << "10:02:00";
        // After a pause the clock advances one minute per upload instead of jumping to the frame
        // time. The frames from 10:05:30 to :34 move it from 10:00 to 10:05, so the frame at
        // 10:05:35, only 35 s later, waits.
        QTest::newRow("clock behind after a pause catches up one frame at a time")
            << "09:00:00"
            << QStringList{"open", "10:00:00", "10:05:30", "10:05:31", "10:05:32", "10:05:33", "10:05:34", "10:05:35"}
            << "UUUUUU-" << "10:05:00";
        // After the second port opening, 10:00:21 uploads at once and becomes the new clock.
        // 10:00:50 waits, and 10:01:21 is exactly a minute later.
        QTest::newRow("a reopened port uploads the next frame at once")
            << "09:00:00" << QStringList{"open", "10:00:00", "10:00:20", "open", "10:00:21", "10:00:50", "10:01:21"}
            << "U-U-U" << "10:01:21";
        // There is no port opening here, but the first frame still goes at once and sets the clock
        // to 10:00:59. Later frames add a minute from there, so 10:01:58.999 waits, and 10:02:00
        // uploads and leaves the clock at 10:01:59.
        QTest::newRow("the first frame of a new home screen goes at once")
            << "10:00:00" << QStringList{"10:00:59", "10:01:00", "10:01:58.999", "10:02:00"} << "U--U"
            << "10:01:59";
        // Frames earlier than the clock never upload, and they leave the clock unchanged.
        QTest::newRow("a clock ahead of the present waits")
            << "09:00:00" << QStringList{"open", "10:00:00", "09:58:00", "09:59:59.999"} << "U--" << "10:00:00";
    }

    // The upload is built with a null repository, so only the decisions are exercised.
    // uploadStarted is false after each port opening and true after any decision.
    void uploadClock()
    {
        QFETCH(QString, created);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(QString, finalClock);

        // m_now must be set before construction, because the constructor copies it into
        // lastUploadTime.
        m_now = at(created);
        ReadingUpload upload(nullptr);
        QCOMPARE(upload.lastUploadTime(), at(created));
        QString decisions;
        for (const QString &step : steps) {
            if (step == "open") {
                upload.portOpened();
                QVERIFY(!upload.uploadStarted());
                continue;
            }
            decisions += upload.shouldUpload(at(step)) ? 'U' : '-';
            QVERIFY(upload.uploadStarted());
        }
        QCOMPARE(decisions, expected);
        QCOMPARE(upload.lastUploadTime(), at(finalClock));
    }

    void hexOfWaveformBytes_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("hex");
        QTest::newRow("zero") << 0 << "00";
        QTest::newRow("ten") << 10 << "0A";
        QTest::newRow("frame-start byte") << 0xEF << "EF";
        QTest::newRow("255") << 255 << "FF";
    }

    // Each byte becomes two uppercase hex digits. The length check of 1600 therefore pins the
    // block size to 800 bytes.
    void hexOfWaveformBytes()
    {
        QFETCH(int, byte);
        QFETCH(QString, hex);
        const QByteArray block(ReadingUpload::kBlockSize, char(byte));
        const QString text = ReadingUpload::hexBlock(block);
        QCOMPARE(text.size(), 1600);
        QCOMPARE(text, hex.repeated(ReadingUpload::kBlockSize));
    }

    void requestBodyKeepsKeyOrderAndUtcDates()
    {
        const ReadingUpload::Values values = sampleValues();
        // 18:41:07.999 in Tokyo is 09:41:07 UTC; the milliseconds are dropped.
        const Json body = ReadingUpload::buildRequest(57, at("18:41:07.999"), values).toJson();
        QStringList keys;
        // The keys are collected in iteration order so that the comparison checks the order in
        // which they were written, not just that they exist.
        for (const auto &item : body.items())
            keys << QString::fromStdString(item.key());
        QCOMPARE(keys, (QStringList{"user_id", "reading_date", "heart_rate", "spo2", "raw_1", "raw_2", "cnum", "fnum",
                                    "mnum", "created_date", "created_by"}));
        QCOMPARE(body["reading_date"].get<std::string>(), std::string("2026-03-05T09:41:07.000Z"));
        QCOMPARE(body["created_date"], body["reading_date"]);
        QCOMPARE(body["user_id"].get<int>(), 57);
        QCOMPARE(body["created_by"].get<int>(), 57);
        QCOMPARE(body["heart_rate"].get<int>(), 72);
        QCOMPARE(body["spo2"].get<int>(), 98);
        QCOMPARE(body["cnum"].get<int>(), 3);
        QCOMPARE(body["fnum"].get<int>(), 17);
        QCOMPARE(body["mnum"].get<int>(), 10);
        const std::string raw1 = body["raw_1"].get<std::string>();
        const std::string raw2 = body["raw_2"].get<std::string>();
        QCOMPARE(raw1.size(), size_t(1600));
        QCOMPARE(raw2.size(), size_t(1600));
        QCOMPARE(raw1.substr(0, 6), std::string("0A0102")); // mnum first, then bytes 1 and 2
        QCOMPARE(raw2.substr(0, 4), std::string("FFFE"));
    }

    // The request carries the UTC time, but the stored last reading is the local time, without
    // milliseconds or zone. uploadStartedChanged fires once, on the first frame.
    void successfulUploadStoresItsLocalTime()
    {
        signIn();
        QStringList alerts;
        ReadingUpload upload(m_repository, [&alerts](const QString &message) { alerts << message; });
        QSignalSpy started(&upload, &ReadingUpload::uploadStartedChanged);
        upload.portOpened();
        m_now = at("18:41:07.450");

        QVERIFY(awaitTask(upload.onValidFrame(sampleValues())));
        QCOMPARE(started.count(), 1);
        QVERIFY(alerts.isEmpty());
        QCOMPARE(awaitTask(LocalStorageService::getLastReadingData()), std::optional<QString>("2026-03-05T18:41:07"));

        const auto sent = uploads();
        QCOMPARE(sent.size(), size_t(1));
        const FakeJson body = sent.front().json();
        QCOMPARE(body["reading_date"].get<std::string>(), std::string("2026-03-05T09:41:07.000Z"));
        QCOMPARE(body["user_id"].get<int>(), demoUser().userId);
        // rfind with position 0 is a prefix test for "Bearer ".
        QVERIFY(sent.front().header("Authorization").value_or("").rfind("Bearer ", 0) == 0);

        // The same frame 30 seconds later is not uploaded; a minute later it is.
        m_now = at("18:41:37");
        QVERIFY(!awaitTask(upload.onValidFrame(sampleValues())));
        m_now = at("18:42:07.450");
        QVERIFY(awaitTask(upload.onValidFrame(sampleValues())));
        QCOMPARE(uploads().size(), size_t(2));
        QCOMPARE(awaitTask(LocalStorageService::getLastReadingData()), std::optional<QString>("2026-03-05T18:42:07"));
    }

    // The values are replaced after the decision but before the upload is sent. Heart rate 81
    // arriving instead of 72 shows that the request uses the newest values.
    void uploadSendsTheNewestValues()
    {
        signIn();
        ReadingUpload upload(m_repository);
        upload.portOpened();
        QVERIFY(upload.shouldUpload(m_now));
        ReadingUpload::Values newer = sampleValues();
        newer.heartRate = 81;
        upload.setLatest(newer);
        awaitTask(upload.upload());
        QCOMPARE(uploads().front().json()["heart_rate"].get<int>(), 81);
    }

    // Answers that are not a success: what the alert shows, and that the
    // stored last-reading time stays.
    void refusedOrFailedUpload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("alerts");

        // A code 2 answer shows its own message. A code 0 answer with a blank message shows the
        // general sentence, while other rows (no message, no envelope, server error, not JSON, a
        // string code) show nothing.
        QTest::newRow("code 2 with a message")
            << 200 << R"({"meta":{"message":"Device not registered","status":"Failed","code":2}})"
            << QStringList{"Device not registered"};
        QTest::newRow("code 0 without a message") << 200 << R"({"meta":{"code":0}})" << QStringList{};
        QTest::newRow("code 0 with a blank message: the general sentence")
            << 200 << R"({"meta":{"code":0,"message":" "}})" << QStringList{FailureMessage::somethingWentWrong};
        QTest::newRow("no envelope") << 200 << R"({})" << QStringList{};
        // This 401 body has no meta object, yet its top-level message still becomes the alert.
        QTest::newRow("401 envelope is judged like any answer")
            << 401 << R"({"message":"Token expired","code":0})" << QStringList{"Token expired"};
        QTest::newRow("server error") << 500 << R"({"meta":{"code":0,"message":"boom"}})" << QStringList{};
        QTest::newRow("not JSON") << 200 << "<html>" << QStringList{};
        QTest::newRow("envelope of the wrong kind") << 200 << R"({"meta":{"code":"1"}})" << QStringList{};
    }

    // The last-reading time is preset so the test can see that a failed or refused answer leaves
    // it untouched. The override makes the fake back end answer with the row's status and body.
    void refusedOrFailedUpload()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QStringList, alerts);

        signIn();
        awaitTask(LocalStorageService::setLastReadingData("2026-03-05T09:00:00"));
        m_backend->backend().setOverride("POST", "/api/reading/addreading", {status, body.toStdString()});
        QStringList shown;
        ReadingUpload upload(m_repository, [&shown](const QString &message) { shown << message; });
        QSignalSpy finished(&upload, &ReadingUpload::uploadFinished);
        upload.portOpened();

        QVERIFY(awaitTask(upload.onValidFrame(sampleValues())));
        QCOMPARE(shown, alerts);
        QCOMPARE(finished.count(), 1);
        // uploadFinished carries false for every row of the table.
        QCOMPARE(finished.front().front().toBool(), false);
        QCOMPARE(uploads().size(), size_t(1));
        QCOMPARE(awaitTask(LocalStorageService::getLastReadingData()), std::optional<QString>("2026-03-05T09:00:00"));
        // The failed upload is not repeated: the next one follows the clock.
        m_now = m_now.addSecs(30);
        // A failure still moves the clock, so a frame 30 s later is not uploaded.
        QVERIFY(!awaitTask(upload.onValidFrame(sampleValues())));
    }

    // onValidFrame still returns true because the upload was decided. A network failure, however,
    // raises no alert and stores no last-reading time, which is why the empty stores still read as
    // nullopt.
    void unreachableServerIsSilent()
    {
        signIn();
        m_backend.reset(); // nothing listens on the port any more
        QStringList shown;
        ReadingUpload upload(m_repository, [&shown](const QString &message) { shown << message; });
        upload.portOpened();
        QVERIFY(awaitTask(upload.onValidFrame(sampleValues())));
        QVERIFY(shown.isEmpty());
        QCOMPARE(awaitTask(LocalStorageService::getLastReadingData()), std::optional<QString>());
        m_backend = std::make_unique<LocalBackend>();
    }

    void noUserIdSendsNothing_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::newRow("none stored") << QString();
        QTest::newRow("not a whole number") << "12a";
    }

    // The token is always stored, and the user id is either absent or "12a". The frame is still
    // accepted, but no request reaches the back end.
    void noUserIdSendsNothing()
    {
        QFETCH(QString, userId);
        const FakeUser user = demoUser();
        awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token)));
        if (!userId.isNull())
            awaitTask(LocalStorageService::setUserId(userId));
        ReadingUpload upload(m_repository);
        upload.portOpened();
        QVERIFY(awaitTask(upload.onValidFrame(sampleValues())));
        QVERIFY(uploads().empty());
    }

    // The ReadingUpload is destroyed after its request is recorded but before its task completes.
    // The late code 2 answer must then not reach the alert callback, which captures a local list.
    void answerAfterDestructionIsDropped()
    {
        signIn();
        m_backend->backend().setOverride(
            "POST", "/api/reading/addreading",
            {200, R"({"meta":{"message":"late","code":2}})", "application/json", 300});
        QStringList shown;
        auto upload = std::make_unique<ReadingUpload>(m_repository, [&shown](const QString &m) { shown << m; });
        upload->portOpened();
        // The result is ignored; the call only marks the upload as started, as a real frame would,
        // before upload() is called.
        upload->shouldUpload(m_now);
        auto task = upload->upload();
        // QTRY_COMPARE keeps the event loop running until the back end has recorded the request.
        QTRY_COMPARE(uploads().size(), size_t(1));
        upload.reset();
        awaitTask(task);
        QVERIFY(shown.isEmpty());
    }
};

// The zone is set before the application and the tests exist, so every local time that at() builds
// is Tokyo time (UTC+9), the offset the UTC expectations depend on.
int main(int argc, char **argv)
{
    DateCases::setZone("Asia/Tokyo");
    QCoreApplication app(argc, argv);
    ReadingUploadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readingupload.moc"
