// ReportRepository over real HTTP against the local fake back end: the
// request lines as they reach the server, nothing sent without a user id,
// envelope-only 401 answers; the answer models' strict decoding and ordered
// toJson as a table; and the fake's highlight and journal answers for the
// demo user's seeded history.

#include "tst_periodstatistics_support.h"

#include "AwaitTask.h"

#include "networking/FetchDataException.h"
#include "networking/MissingValueError.h"
#include "repository/ReportRepository.h"

#include <QCoreApplication>
#include <QDate>
#include <QtTest>

#include <functional>

namespace {

using Operation = std::function<QCoro::Task<Json>(ReportRepository &)>;
using Decoder = std::function<Json(const Json &)>;

// Wraps any repository call whose answer model has toJson into a task that yields Json, so rows
// with different answer types can share the single Operation column type.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    // The task is taken by value and awaited through std::move, so this wrapper owns and consumes
    // it.
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// The model column's text picks the decoder. Only "highlight" selects ResponseHighLightDate; any
// other name, "journal" included, falls to ResponseJournal. Each decoder goes through fromJson and
// then toJson, so the test compares re-encoded text.
Decoder decoderNamed(const QString &name)
{
    if (name == QLatin1String("highlight"))
        return [](const Json &json) { return ResponseHighLightDate::fromJson(json).toJson(); };
    return [](const Json &json) { return ResponseJournal::fromJson(json).toJson(); };
}

// The envelope as toJson is expected to emit it for an input meta holding only code 1. Every other
// meta key appears as null, in this fixed order, and rows splice this text into their expected
// strings.
const char *const kMetaNulls =
    R"("meta":{"message":null,"status":null,"code":1,"total":null,"search":null,"per_page":null,"current_page":null})";

} // namespace

// Registering Operation lets QTest::addColumn and QFETCH carry the callable in data rows.
Q_DECLARE_METATYPE(Operation)

class ReportRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Built anew in init and dropped in cleanup, so each test function runs against a fresh
    // session and its fake back end.
    std::unique_ptr<PeriodTest::Session> m_session;
    // Destroyed before the session in cleanup, the reverse of the order in which init builds them.
    std::unique_ptr<ReportRepository> m_repository;

    FakeBackend &backend() { return m_session->backend(); }

    // The demo user's id and token, as a sign-in stores them.
    int signIn()
    {
        // The id is read back from LocalStorageService rather than assumed, so requestLine builds
        // its expected target from whatever id the sign-in stored.
        PeriodTest::signIn(backend(), "demo");
        return awaitTask(LocalStorageService::getUserId())->toInt();
    }

private slots:
    void init()
    {
        m_session = std::make_unique<PeriodTest::Session>();
        m_repository = std::make_unique<ReportRepository>();
    }

    void cleanup()
    {
        m_repository.reset();
        m_session.reset();
    }

    // The request line: the user id first, then the texts as given; the
    // blanks of a date travel percent-encoded, nothing else is encoded.
    void requestLine_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("tail");
        QTest::newRow("March 2024: a single digit, then the year")
            << Operation([](ReportRepository &r) { return asJson(r.getHighlightDate("3", "2024")); })
            << "&month=3&year=2024";
        QTest::newRow("December 2023")
            << Operation([](ReportRepository &r) { return asJson(r.getHighlightDate("12", "2023")); })
            << "&month=12&year=2023";
        QTest::newRow("a day")
            << Operation([](ReportRepository &r) { return asJson(r.getPoupData("03/14/2023 12:00 AM")); })
            << "&date=03/14/2023%2012:00%20AM";
    }

    // The path prefix is chosen from the tail. A tail starting "&date" means GetPopupdata; the
    // month tails mean the highlight endpoint. The row "a day" thus expects
    // "/api/reading/GetPopupdata?user_id=<id>&date=03/14/2023%2012:00%20AM".
    void requestLine()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, tail);
        const int userId = signIn();
        const Json answer = awaitTask(operation(*m_repository));
        QCOMPARE(answer["meta"]["code"].get<int>(), 1);
        const auto requests = backend().requests();
        // Exactly one request must reach the fake for one repository call.
        QCOMPARE(requests.size(), std::size_t(1));
        const QString head = tail.startsWith("&date") ? "/api/reading/GetPopupdata?user_id="
                                                      : "/api/reading/getmonthwhise_HighlightData_feeling?user_id=";
        QCOMPARE(QString::fromStdString(requests.front().target), head + QString::number(userId) + tail);
        // The header must be "Bearer " plus the token the fake holds for that user. The
        // immediately invoked lambda reads that token while holding the fake's data mutex.
        QCOMPARE(requests.front().header("Authorization").value_or(""), "Bearer " + [&] {
            std::lock_guard lock(backend().dataMutex());
            return backend().findUserById(userId)->token;
        }());
    }

    void withoutUserIdNothingIsSent()
    {
        // A token, but no user id.
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        LocalStorageService::setToken(QStringLiteral("Bearer x"));
        // Clearing the log here means the emptiness check below sees only what the two repository
        // calls send.
        backend().clearRequests();
        // Both endpoints must throw MissingValueError without any traffic, as the empty request
        // log afterwards confirms.
        QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(m_repository->getHighlightDate("3", "2024")));
        QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(m_repository->getPoupData("03/14/2023 12:00 AM")));
        QVERIFY(backend().requests().empty());
    }

    // 401: the envelope alone; 500 and a closed port: FetchDataException.
    void failures()
    {
        // The fake does not know this token, yet its 401 still decodes into a model instead of
        // throwing: the list is absent and the meta code is 0.
        LocalStorageService::setToken("Bearer wrong");
        const ResponseHighLightDate denied = awaitTask(m_repository->getHighlightDate("3", "2024"));
        QVERIFY(!denied.dateHighlight);
        QVERIFY(denied.meta);
        QCOMPARE(denied.meta->code, 0);

        // A real sign-in here means the next two failures come from the overrides, not from
        // authorization.
        signIn();
        backend().setOverride("GET", "/api/reading/GetPopupdata", FakeOverride{500, "{}"});
        QVERIFY_THROWS_EXCEPTION(FetchDataException, awaitTask(m_repository->getPoupData("03/14/2023 12:00 AM")));
        // A body that is not JSON is no answer either.
        backend().setOverride("GET", "/api/reading/GetPopupdata", FakeOverride{200, "<html>", "text/html"});
        // Only std::exception is required, so any exception type raised for the HTML body
        // satisfies this check.
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(m_repository->getPoupData("03/14/2023 12:00 AM")));
    }

    // Strict decoding and ordered toJson: the input and what toJson gives
    // ("type error" when the decoding must fail).
    void decoding_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The expected column holds either the exact dump text or this marker; decoding() tests
        // for the same literal.
        const QString typeError = "type error";
        const QString meta = kMetaNulls;

        // Input keys type, lable2, lable1, created_date come out as spo2_reading, created_date,
        // lable, lable1, lable2, type. The absent spo2_reading and lable appear as null, and
        // dateHighlight precedes meta.
        QTest::newRow("highlights: keys in order, absent ones as null")
            << "highlight"
            << R"({"meta":{"code":1},"dateHighlight":[{"type":1,"lable2":"","lable1":"Well","created_date":"2024-03-05T09:00:00"}]})"
            << R"({"dateHighlight":[{"spo2_reading":null,"created_date":"2024-03-05T09:00:00","lable":null,"lable1":"Well","lable2":"","type":1}],)"
                   + meta + "}";
        // An absent list and a null list are both omitted from the output, while an empty list is
        // kept as [].
        QTest::newRow("highlights: absent list stays absent") << "highlight" << R"({"meta":{"code":1}})"
                                                               << "{" + meta + "}";
        QTest::newRow("highlights: null list stays absent")
            << "highlight" << R"({"dateHighlight":null,"meta":{"code":1}})" << "{" + meta + "}";
        QTest::newRow("highlights: empty list is an empty list")
            << "highlight" << R"({"dateHighlight":[],"meta":{"code":1}})" << R"({"dateHighlight":[],)" + meta + "}";
        // Strictness: the text "1" as type, 88.5 as reading, a text list element and a numeric
        // search all throw JsonTypeError.
        QTest::newRow("highlights: type as text") << "highlight" << R"({"dateHighlight":[{"type":"1"}]})" << typeError;
        QTest::newRow("highlights: reading as a real number")
            << "highlight" << R"({"dateHighlight":[{"spo2_reading":88.5}]})" << typeError;
        QTest::newRow("highlights: list of texts") << "highlight" << R"({"dateHighlight":["a"]})" << typeError;
        QTest::newRow("highlights: search as a number")
            << "highlight" << R"({"meta":{"code":1,"search":3}})" << typeError;
        QTest::newRow("highlights: search text kept")
            << "highlight" << R"({"meta":{"code":1,"search":"x"}})"
            << R"({"meta":{"message":null,"status":null,"code":1,"total":null,"search":"x","per_page":null,"current_page":null}})";

        // Journal output is ordered heart rate, SpO2, feelingData, then meta, whatever the input
        // order. Each statistics object gets all five keys, with missing ones as null.
        QTest::newRow("journal: whole answer, keys in order, duration and remark null")
            << "journal"
            << R"({"meta":{"code":1},"feelingData":{"spo2":"N/A","feeling":"Well"},"spo2_StatisticsDatewise":{"minspo2":91,"remark":null},"heatrate_StatisticsDatewise":{"avghartrate":70}})"
            << R"({"heatrate_StatisticsDatewise":{"maxhartrate":null,"minhartrate":null,"avghartrate":70,"duration":null,"remark":null},)"
               R"("spo2_StatisticsDatewise":{"maxspo2":null,"minspo2":91,"avgspo2":null,"duration":null,"remark":null},)"
               R"("feelingData":{"feeling":"Well","hartrate":null,"hartrateRemark":null,"spo2":"N/A","spo2Remark":null},)"
                   + meta + "}";
        QTest::newRow("journal: without feelingData the statistics still decode")
            << "journal" << R"({"heatrate_StatisticsDatewise":{"minhartrate":55},"meta":{"code":1}})"
            << R"({"heatrate_StatisticsDatewise":{"maxhartrate":null,"minhartrate":55,"avghartrate":null,"duration":null,"remark":null},)"
                   + meta + "}";
        // Per these rows, the journal accepts only null for duration, the SpO2 remark and the
        // envelope's search, even an empty text fails. The highlight model, by contrast, keeps a
        // search text.
        QTest::newRow("journal: a duration text fails")
            << "journal" << R"({"heatrate_StatisticsDatewise":{"duration":"14 Mar 2023"}})" << typeError;
        QTest::newRow("journal: a SpO2 remark fails")
            << "journal" << R"({"spo2_StatisticsDatewise":{"remark":""}})" << typeError;
        QTest::newRow("journal: a search text in the envelope fails")
            << "journal" << R"({"meta":{"code":1,"search":""}})" << typeError;
        QTest::newRow("journal: feeling as a number fails") << "journal" << R"({"feelingData":{"feeling":4}})"
                                                            << typeError;
        QTest::newRow("journal: statistics as a list fails")
            << "journal" << R"({"heatrate_StatisticsDatewise":[]})" << typeError;
        // Top-level nulls, meta included, drop their sections entirely, leaving "{}".
        QTest::newRow("journal: nulls everywhere") << "journal"
                                                   << R"({"heatrate_StatisticsDatewise":null,"feelingData":null,"meta":null})"
                                                   << "{}";
    }

    void decoding()
    {
        QFETCH(QString, model);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Decoder decode = decoderNamed(model);
        const Json json = Json::parse(input.toStdString());
        if (expected == "type error") {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, decode(json));
            return;
        }
        // The comparison is on dumped text, so key order and null placement are checked character
        // for character.
        QCOMPARE(QString::fromStdString(decode(json).dump()), expected);
    }

    // The fake answers from the demo user's year of history: this month has
    // highlighted days (the seeded feelings), and a day of the last week has
    // its statistics and feeling.
    void seededHistoryAnswers()
    {
        const QDate today = QDate::currentDate();
        // QString::number sends the month unpadded, March as "3", matching the request-line rows.
        const ResponseHighLightDate month = awaitTask(
            m_repository->getHighlightDate(QString::number(today.month()), QString::number(today.year())));
        QVERIFY(month.dateHighlight);
        QVERIFY(!month.dateHighlight->empty());
        for (const auto &item : *month.dateHighlight) {
            QVERIFY(item.created_date);
            // The first seven characters of created_date, "2024-03" from "2024-03-05T09:00:00",
            // must equal today's yyyy-MM.
            QCOMPARE(item.created_date->left(7), today.toString("yyyy-MM"));
            QVERIFY(item.lable1 && item.lable2);
            // Both labels must be present, and at least one must be non-empty.
            QVERIFY(!item.lable1->isEmpty() || !item.lable2->isEmpty());
        }

        // The date is formatted as MM/dd/yyyy followed by " 12:00 AM", the same shape as the
        // request-line row "03/14/2023 12:00 AM".
        const QDate day = today.addDays(-2);
        const ResponseJournal journal = awaitTask(
            m_repository->getPoupData(day.toString("MM/dd/yyyy") + " 12:00 AM"));
        QVERIFY(journal.heatrate_StatisticsDatewise && journal.spo2_StatisticsDatewise);
        // With value_or(0), a missing reading fails the > 0 check just as a zero would.
        QVERIFY(journal.heatrate_StatisticsDatewise->minhartrate.value_or(0) > 0);
        QVERIFY(journal.spo2_StatisticsDatewise->avgspo2.value_or(0) > 0);
        QVERIFY(journal.feelingData);
        QVERIFY(journal.feelingData->spo2);

        // A day long before the history: no readings, no feeling.
        const ResponseJournal empty = awaitTask(m_repository->getPoupData("01/01/2001 12:00 AM"));
        QVERIFY(!empty.feelingData);
        // For a day without data, the heart-rate statistics still exist with minhartrate equal to
        // 0. The code dereferences them without checking first.
        QCOMPARE(empty.heatrate_StatisticsDatewise->minhartrate, 0);
    }
};

// QTEST_GUILESS_MAIN runs the test object on a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ReportRepositoryTest)
#include "tst_reportrepository.moc"
