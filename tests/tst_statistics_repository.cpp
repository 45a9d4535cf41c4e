// HeartRateRepository and SP02Repository over real HTTP against the local
// fake back end: the request line of every operation as it reaches the server,
// nothing sent without a user id, envelope-only 401 answers, failures, and
// the answer models' strict decoding and ordered toJson as a table.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "networking/FetchDataException.h"
#include "networking/MissingValueError.h"
#include "repository/HeartRateRepository.h"
#include "repository/SP02Repository.h"

#include <QCoreApplication>
#include <QtTest>

#include <functional>

namespace {

// Holds one instance of each repository so that an Operation can reach either through a single
// reference. init builds it after the in-memory stores are installed, and cleanup destroys it
// before the backend.
struct Repositories
{
    HeartRateRepository heartRate;
    SP02Repository spo2;
};

// One operation, giving its answer's JSON.
using Operation = std::function<QCoro::Task<Json>(Repositories &)>;

// Awaits a repository call's typed answer and re-encodes it with the model's toJson. Calls with
// different answer types then share the one Operation signature and can sit in one table.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// Pairs a data-row name with the callable and the request path, without its query. The failures
// test overrides the fake's answer for GET on exactly this path.
struct NamedOperation
{
    const char *name;
    std::string path;
    Operation operation;
};

// Every operation, for the tests that treat them all alike.
std::vector<NamedOperation> allOperations()
{
    // Each path must be the one its operation requests, or the overrides in failures would not
    // catch the request and the normal fake answer would come back instead. The period codes and
    // dates are arbitrary here, because the tests using this list look only at the path and the
    // outcome.
    return {
        {"getHeartRate", "/api/reading/heatrate_ListDatewiseForReporttestnew",
         [](Repositories &r) { return asJson(r.heartRate.getHeartRate("1")); }},
        {"getHeartRateStatistic", "/api/reading/heatrate_StatisticsDatewise",
         [](Repositories &r) { return asJson(r.heartRate.getHeartRateStatistic("2")); }},
        {"getHeartRateStatisticAi", "/api/reading/heatrate_StatisticsDatewise_ai",
         [](Repositories &r) {
             // The "_ai" operations take the caller's from and to texts in addition to the period
             // code.
             return asJson(r.heartRate.getHeartRateStatisticAi("1", "2026-12-13 10:00:00.000",
                                                               "2026-12-13 10:00:00.001"));
         }},
        {"getHeartRateStatisticReport", "/api/reading/heatrate_StatisticsDatewiseReport",
         [](Repositories &r) { return asJson(r.heartRate.getHeartRateStatisticReport("3")); }},
        {"getHrLawReport", "/api/reading/GetLowResult_Datewise_hr",
         [](Repositories &r) { return asJson(r.heartRate.getHrLawReport("4")); }},
        {"getSedentary", "/api/reading/sedentary_Report",
         [](Repositories &r) { return asJson(r.heartRate.getSedentary("1")); }},
        {"getSedentaryStatisticReport", "/api/reading/sedentary_StatisticsDatewiseReport",
         [](Repositories &r) { return asJson(r.heartRate.getSedentaryStatisticReport("2")); }},
        {"getSPO2", "/api/reading/spo2_ListDatewiseForReporttestnew",
         [](Repositories &r) { return asJson(r.spo2.getSPO2("3")); }},
        {"getSPO2Statistic", "/api/reading/SPO2_StatisticsDatewise",
         [](Repositories &r) { return asJson(r.spo2.getSPO2Statistic("4")); }},
        {"getSPO2StatisticAi", "/api/reading/SPO2_StatisticsDatewise_ai",
         [](Repositories &r) {
             return asJson(r.spo2.getSPO2StatisticAi("3", "2026-11-01 00:00:00.000", "2026-11-30 00:00:00.000"));
         }},
        {"getSPO2StatisticReport", "/api/reading/SPO2_StatisticsDatewiseReport",
         [](Repositories &r) { return asJson(r.spo2.getSPO2StatisticReport("1")); }},
        {"getSPO2LawDateReport", "/api/reading/GetLowResult_Datewise_spo2",
         [](Repositories &r) { return asJson(r.spo2.getSPO2LawDateReport("2")); }},
    };
}

// Decodes a JSON text with one answer model and gives its toJson.
using Decoder = std::function<Json(const Json &)>;

// Runs the model's static fromJson and then its toJson. A decoding row can then compare the
// re-encoded text, which checks both the types fromJson accepts and the key order toJson writes.
template <typename Model>
Decoder decoderOf()
{
    return [](const Json &json) { return Model::fromJson(json).toJson(); };
}

// Maps a data row's model name to its decoder. map::at throws std::out_of_range for an unknown
// name, so a mistyped name makes the row fail instead of passing unchecked.
Decoder decoderNamed(const QString &model)
{
    // Static, so the table is built on the first call and shared by every later row.
    static const std::map<QString, Decoder> decoders{
        {"heartrate", decoderOf<heartrate::ResponseHeartRate>()},
        {"heartratestatics", decoderOf<heartratestatics::ResponseHeartRateStatistics>()},
        {"law_datewiseDataHr", decoderOf<law_datewiseDataHr::ResponseLawResultDatewiseHr>()},
        {"reportSedenatry", decoderOf<reportSedenatry::ResponseSedenatryReport>()},
        {"sedentary_statistics", decoderOf<sedentary_statistics::ResponseStatstics>()},
        {"spo2list", decoderOf<spo2list::ResponseSPO2List>()},
        {"spo2Statatics", decoderOf<spo2Statatics::ResponseSPO2Statics>()},
        {"law_datewiseDateSpo2", decoderOf<law_datewiseDateSpo2::ResponseLawResultDatewiseSpo2>()},
    };
    return decoders.at(model);
}

// The meta object toJson writes for key set A when the input meta held only code 1: every other
// key comes out as null, in this order. The heart-rate, SpO2 and low-reading models use it.
const char *const kMetaANulls =
    R"("meta":{"message":null,"status":null,"code":1,"total":null,"search":null,"per_page":null,"current_page":null})";
// Key set B adds searchby before search and filter at the end. The sedentary models use it.
const char *const kMetaBNulls = R"("meta":{"message":null,"status":null,"code":1,"total":null,"searchby":null,)"
                                R"("search":null,"per_page":null,"current_page":null,"filter":null})";

} // namespace

// Registers the std::function type with Qt's meta-type system so QTest::addColumn<Operation> and
// QFETCH can carry callables in data rows.
Q_DECLARE_METATYPE(Operation)

class StatisticsRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Created fresh in init for every test function and every data row. Requests recorded and
    // overrides set in one row therefore never reach the next.
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<Repositories> m_repositories;

    // Valid only between init and cleanup, while m_backend exists.
    FakeBackend &backend() { return m_backend->backend(); }

    // Looks the username up in the fake's user table and stores that user's token, prefixed with
    // "Bearer ", and, unless withUserId is false, the numeric id as text. The requests then carry
    // these values. An unknown username stores nothing.
    void signIn(const std::string &username, bool withUserId = true)
    {
        // The fake's user data is read under its dataMutex, as every other read of backend data in
        // this test is.
        std::lock_guard lock(backend().dataMutex());
        for (const auto &user : backend().users()) {
            if (user.username == username) {
                if (withUserId)
                    LocalStorageService::setUserId(QString::number(user.userId));
                LocalStorageService::setToken("Bearer " + QString::fromStdString(user.token));
            }
        }
    }

private slots:
    // Qt calls init before each test function and each data row. A new backend comes first, then
    // empty memory stores so no user id or token carries over, then the repositories.
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_repositories = std::make_unique<Repositories>();
    }

    // Repositories are destroyed first. Posted DeferredDelete events are then delivered so objects
    // scheduled with deleteLater are gone before the backend itself is torn down.
    void cleanup()
    {
        m_repositories.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // The request line as it reaches the server: the user id, the dates
    // (fixed, or the caller's for the "_ai" requests) and the period code in
    // this order, blanks percent-encoded and nothing else; the token as stored.
    // Every answer of the fake decodes with code 1.
    void requestLine_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("target");

        // List and sedentary-report requests send these fixed dates whatever the period code. The
        // "today" and "year" rows below differ only in reportType.
        const QString listDates = "&fromDate=2022-05-22%2011:56:14.773&toDate=2022-05-22%2019:38:40.033";
        // The statistic dates end without AM or PM, while the SpO2 list dates on the next line end
        // with "%20PM". The two rows for month show the difference.
        const QString statisticDates = "&fromDate=5/24/2022%2012:00:00%20AM&toDate=5/24/2022%202:45:30";
        const QString spo2ListDates = "&fromDate=5/24/2022%2012:00:00%20AM&toDate=5/24/2022%202:45:30%20PM";

        QTest::newRow("heart rate, today")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getHeartRate("1")); })
            << "/api/reading/heatrate_ListDatewiseForReporttestnew?user_id=101" + listDates + "&reportType=1";
        // Period code 4 changes only the last query value; the dates stay the ones used for code
        // 1.
        QTest::newRow("heart rate, year: the same dates")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getHeartRate("4")); })
            << "/api/reading/heatrate_ListDatewiseForReporttestnew?user_id=101" + listDates + "&reportType=4";
        QTest::newRow("heart-rate statistics")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getHeartRateStatistic("2")); })
            << "/api/reading/heatrate_StatisticsDatewise?user_id=101" + statisticDates + "&reportType=2";
        // The caller's texts go out as given, with their six-digit fraction, only the blank
        // becoming %20.
        QTest::newRow("heart-rate statistics of a week of days, the caller's texts")
            << Operation([](Repositories &r) {
                   return asJson(r.heartRate.getHeartRateStatisticAi("2", "2024-03-03 09:41:07.352918",
                                                                     "2024-03-09 09:41:07.352918"));
               })
            << "/api/reading/heatrate_StatisticsDatewise_ai?user_id=101"
               "&fromDate=2024-03-03%2009:41:07.352918&toDate=2024-03-09%2009:41:07.352918&reportType=2";
        QTest::newRow("heart-rate statistics for the report")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getHeartRateStatisticReport("3")); })
            << "/api/reading/heatrate_StatisticsDatewiseReport?user_id=101" + statisticDates + "&reportType=3";
        // The low-reading requests carry the user id and period code with no dates at all. The
        // same holds for low SpO2 below.
        QTest::newRow("low heart rates: no dates")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getHrLawReport("4")); })
            << "/api/reading/GetLowResult_Datewise_hr?user_id=101&reportType=4";
        QTest::newRow("sedentary report")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getSedentary("1")); })
            << "/api/reading/sedentary_Report?user_id=101" + listDates + "&reportType=1";
        QTest::newRow("sedentary statistics")
            << Operation([](Repositories &r) { return asJson(r.heartRate.getSedentaryStatisticReport("2")); })
            << "/api/reading/sedentary_StatisticsDatewiseReport?user_id=101" + statisticDates + "&reportType=2";
        QTest::newRow("SpO2 list, month: end time with PM")
            << Operation([](Repositories &r) { return asJson(r.spo2.getSPO2("3")); })
            << "/api/reading/spo2_ListDatewiseForReporttestnew?user_id=101" + spo2ListDates + "&reportType=3";
        QTest::newRow("SpO2 statistics, month: end time without PM")
            << Operation([](Repositories &r) { return asJson(r.spo2.getSPO2Statistic("3")); })
            << "/api/reading/SPO2_StatisticsDatewise?user_id=101" + statisticDates + "&reportType=3";
        QTest::newRow("SpO2 statistics of a range of days")
            << Operation([](Repositories &r) {
                   return asJson(r.spo2.getSPO2StatisticAi("4", "2025-01-01 00:00:00.000", "2025-12-31 00:00:00.000"));
               })
            << "/api/reading/SPO2_StatisticsDatewise_ai?user_id=101"
               "&fromDate=2025-01-01%2000:00:00.000&toDate=2025-12-31%2000:00:00.000&reportType=4";
        QTest::newRow("SpO2 statistics for the report")
            << Operation([](Repositories &r) { return asJson(r.spo2.getSPO2StatisticReport("1")); })
            << "/api/reading/SPO2_StatisticsDatewiseReport?user_id=101" + statisticDates + "&reportType=1";
        QTest::newRow("low SpO2: no dates")
            << Operation([](Repositories &r) { return asJson(r.spo2.getSPO2LawDateReport("2")); })
            << "/api/reading/GetLowResult_Datewise_spo2?user_id=101&reportType=2";
    }

    // User "demo" is signed in, whose id must be 101 to match the expected targets. Each row must
    // produce exactly one GET with the expected target, an Accept header of application/json and
    // an Authorization header holding the stored token unchanged.
    void requestLine()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, target);
        signIn("demo");
        const Json answer = awaitTask(operation(*m_repositories));
        const auto requests = backend().requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().method, std::string("GET"));
        QCOMPARE(QString::fromStdString(requests.front().target), target);
        QCOMPARE(requests.front().header("Accept"), std::optional<std::string>("application/json"));
        // The expected token is read after the request, under the lock, from user 101. The row
        // relies on that user existing in the fake.
        std::string token;
        {
            std::lock_guard lock(backend().dataMutex());
            token = backend().findUserById(101)->token;
        }
        QCOMPARE(requests.front().header("Authorization"), std::optional<std::string>("Bearer " + token));
        // The fake's normal answer decodes with meta code 1 for every operation, which shows the
        // request reached the matching endpoint.
        QCOMPARE(answer["meta"]["code"].get<int>(), 1);
    }

    // A period code and dates go out as given, unchecked.
    void argumentsAreNotChecked()
    {
        // Period code "7" and the free texts "yesterday" and "x" are sent unchanged; they contain
        // no blanks, so nothing is encoded.
        signIn("demo");
        awaitTask(m_repositories->heartRate.getHeartRateStatisticAi("7", "yesterday", "x"));
        const auto requests = backend().requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests.front().target),
                 QString("/api/reading/heatrate_StatisticsDatewise_ai?user_id=101&fromDate=yesterday&toDate=x"
                         "&reportType=7"));
    }

    // One row per operation from allOperations, named after it.
    void withoutUserIdNothingIsSent_data()
    {
        QTest::addColumn<Operation>("operation");
        for (const NamedOperation &named : allOperations())
            QTest::newRow(named.name) << named.operation;
    }

    // The token is stored but the user id is not. Each operation must throw MissingValueError, and
    // the backend must record no request, so the missing id is detected before anything is sent.
    void withoutUserIdNothingIsSent()
    {
        QFETCH(Operation, operation);
        signIn("demo", false);
        QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(operation(*m_repositories)));
        QVERIFY(backend().requests().empty());
    }

    // 401 with an envelope body: the model has no list or record and its meta
    // is read from the body. 500: FetchDataException with the status. Every
    // operation, so each one decodes its own model.
    void failures_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("path");
        for (const NamedOperation &named : allOperations())
            QTest::newRow(named.name) << named.operation << QString::fromStdString(named.path);
    }

    // Runs for each operation. The 401 case is checked first, then the override is replaced with a
    // 500 on the same path.
    void failures()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, path);
        signIn("demo");
        // The sedentary endpoints answer with the key set B envelope, and every other endpoint
        // answers with key set A.
        const bool keySetB = path.contains("sedentary");
        // The envelope keys are in toJson's order, so the dump can equal the text exactly. In set
        // B, search stays null because the sedentary models refuse a text search, as the decoding
        // rows show, while set A carries "x".
        const std::string envelope = keySetB
            ? R"({"message":"Token expired","status":"Failed","code":0,"total":0,"searchby":0,"search":null,)"
              R"("per_page":0,"current_page":0,"filter":null})"
            : R"({"message":"Token expired","status":"Failed","code":0,"total":0,"search":"x","per_page":0,)"
              R"("current_page":0})";
        // A 401 answer with this body must still decode. The model then holds only the meta read
        // from the body, so its dump is exactly {"meta": envelope} with no list or record key.
        backend().setOverride("GET", path.toStdString(), {401, envelope});
        const Json answer = awaitTask(operation(*m_repositories));
        QCOMPARE(QString::fromStdString(answer.dump()), QString::fromStdString(R"({"meta":)" + envelope + "}"));

        // Setting an override for the same method and path replaces the 401. An empty object with
        // status 500 must surface as a FetchDataException.
        backend().setOverride("GET", path.toStdString(), {500, "{}"});
        try {
            awaitTask(operation(*m_repositories));
            // Reached only if the call returned normally, which fails the test.
            QFAIL("no exception");
        } catch (const FetchDataException &error) {
            QCOMPARE(error.toString(),
                     QString("Error During Communication: Error occured while Communication with Server with "
                             "StatusCode : 500"));
        }
    }

    // A user without data: the lists arrive empty (not absent).
    void emptyListsStayLists()
    {
        // User "unverified" has no readings. Each list must arrive present but empty, unlike an
        // absent or null list, which decodes to no value, as the "null list and no meta" row
        // shows.
        signIn("unverified");
        const auto heartRate = awaitTask(m_repositories->heartRate.getHeartRate("1"));
        QVERIFY(heartRate.heatrate_ListDatewiseList.has_value());
        QVERIFY(heartRate.heatrate_ListDatewiseList->empty());
        const auto spo2 = awaitTask(m_repositories->spo2.getSPO2LawDateReport("4"));
        QVERIFY(spo2.spo2_ListDatewise.has_value());
        QVERIFY(spo2.spo2_ListDatewise->empty());
        const auto sedentary = awaitTask(m_repositories->heartRate.getSedentary("2"));
        QVERIFY(sedentary.reportData.has_value());
        QVERIFY(sedentary.reportData->empty());
    }

    // Strict decoding and ordered toJson of every answer model: the input, and
    // what toJson gives ("type error" when the decoding must fail).
    void decoding_data()
    {
        // A row names the model, gives the input text and gives the expected re-encoded text, or
        // "type error".
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        const QString metaA = kMetaANulls;
        const QString metaB = kMetaBNulls;
        const QString typeError = "type error";

        // Heart-rate list: an untyped reading.
        QTest::newRow("heart rate: reading as text is kept")
            << "heartrate" << R"({"heatrate_ListDatewiseList":[{"heat_rate_reading":"72","lable1":"09:00"}]})"
            << R"({"heatrate_ListDatewiseList":[{"heat_rate_reading":"72","lable":null,"lable1":"09:00","lable2":null}]})";
        // The list reading is untyped: text and a real number both pass through as they came. The
        // output always orders the keys heat_rate_reading, lable, lable1, lable2 and fills missing
        // ones with null.
        QTest::newRow("heart rate: reading as a real number is kept")
            << "heartrate" << R"({"meta":{"code":1},"heatrate_ListDatewiseList":[{"lable2":"b","heat_rate_reading":0.5}]})"
            << R"({"heatrate_ListDatewiseList":[{"heat_rate_reading":0.5,"lable":null,"lable1":null,"lable2":"b"}],)"
                   + metaA + "}";
        // An absent list is left out of the output, while a meta holding only code 1 is written in
        // full with nulls.
        QTest::newRow("heart rate: absent list") << "heartrate" << R"({"meta":{"code":1}})" << "{" + metaA + "}";
        // A null list and a missing meta both vanish, giving an empty object.
        QTest::newRow("heart rate: null list and no meta")
            << "heartrate" << R"({"heatrate_ListDatewiseList":null})" << "{}";
        QTest::newRow("heart rate: empty list")
            << "heartrate" << R"({"heatrate_ListDatewiseList":[]})" << R"({"heatrate_ListDatewiseList":[]})";
        // Key set A accepts a text search and writes it back in its place.
        QTest::newRow("heart rate: search as text")
            << "heartrate" << R"({"meta":{"code":1,"search":"abc"}})"
            << QString(R"({"meta":{"message":null,"status":null,"code":1,"total":null,"search":"abc",)"
                       R"("per_page":null,"current_page":null}})");
        // Each of the following inputs has the right keys but a wrong JSON type, and fromJson must
        // throw JsonTypeError instead of skipping or converting the value.
        QTest::newRow("heart rate: list not an array")
            << "heartrate" << R"({"heatrate_ListDatewiseList":{"heat_rate_reading":72}})" << typeError;
        QTest::newRow("heart rate: item not an object")
            << "heartrate" << R"({"heatrate_ListDatewiseList":[72]})" << typeError;
        QTest::newRow("heart rate: label as a number") << "heartrate"
                                                       << R"({"heatrate_ListDatewiseList":[{"lable1":9}]})" << typeError;
        QTest::newRow("heart rate: code as text") << "heartrate" << R"({"meta":{"code":"1"}})" << typeError;
        QTest::newRow("heart rate: answer not an object") << "heartrate" << R"([{"meta":{"code":1}}])" << typeError;

        // Heart-rate statistics.
        QTest::newRow("heart-rate statistics: all keys in order")
            << "heartratestatics"
            << R"({"meta":{"code":1},"heatrate_StatisticsDatewise":{"remark":"","minhartrate":55,"duration":"14 Dec 2026"}})"
            << R"({"heatrate_StatisticsDatewise":{"maxhartrate":null,"minhartrate":55,"avghartrate":null,)"
                   R"("duration":"14 Dec 2026","remark":""},)"
                   + metaA + "}";
        QTest::newRow("heart-rate statistics: real maximum")
            << "heartratestatics" << R"({"heatrate_StatisticsDatewise":{"maxhartrate":72.5}})" << typeError;
        // A JSON real is refused where an integer is expected, even when it has no fractional
        // part.
        QTest::newRow("heart-rate statistics: 72.0 is no integer")
            << "heartratestatics" << R"({"heatrate_StatisticsDatewise":{"avghartrate":72.0}})" << typeError;
        QTest::newRow("heart-rate statistics: record not an object")
            << "heartratestatics" << R"({"heatrate_StatisticsDatewise":[]})" << typeError;
        QTest::newRow("heart-rate statistics: remark as a number")
            << "heartratestatics" << R"({"heatrate_StatisticsDatewise":{"remark":0}})" << typeError;

        // Low heart rates: an integer reading.
        QTest::newRow("low heart rates: integer reading")
            << "law_datewiseDataHr"
            << R"({"heatrate_ListDatewiseList":[{"lable1":"Low","heat_rate_reading":55,"lable":"2026-12-14T05:36:00"}]})"
            << R"({"heatrate_ListDatewiseList":[{"heat_rate_reading":55,"lable":"2026-12-14T05:36:00","lable1":"Low"}]})";
        // The low-reading value must be an integer, unlike the untyped reading of the heart-rate
        // list.
        QTest::newRow("low heart rates: reading as text")
            << "law_datewiseDataHr" << R"({"heatrate_ListDatewiseList":[{"heat_rate_reading":"55"}]})" << typeError;

        // Sedentary report: key set B.
        QTest::newRow("sedentary report: value first, lable1 before lable")
            << "reportSedenatry" << R"({"meta":{"code":1},"reportData":[{"lable":"09:00","sedentary":3}]})"
            << R"({"reportData":[{"sedentary":3,"lable1":null,"lable":"09:00"}],)" + metaB + "}";
        // In key set B, search, filter and searchby all refuse text.
        QTest::newRow("sedentary report: search as text")
            << "reportSedenatry" << R"({"meta":{"code":1,"search":"abc"}})" << typeError;
        QTest::newRow("sedentary report: filter as text")
            << "reportSedenatry" << R"({"meta":{"code":1,"filter":"abc"}})" << typeError;
        QTest::newRow("sedentary report: searchby as text")
            << "reportSedenatry" << R"({"meta":{"code":1,"searchby":"1"}})" << typeError;
        QTest::newRow("sedentary report: sedentary as text")
            << "reportSedenatry" << R"({"reportData":[{"sedentary":"12"}]})" << typeError;

        // Sedentary statistics: texts only.
        QTest::newRow("sedentary statistics: texts")
            << "sedentary_statistics"
            << R"({"sedentaryStatistic":{"total":"07:16","shortest":"01:19","longest":"02:24"},"meta":{"code":1,"search":null}})"
            << R"({"sedentaryStatistic":{"shortest":"01:19","longest":"02:24","total":"07:16","duration":null},)"
                   + metaB + "}";
        QTest::newRow("sedentary statistics: shortest as a number")
            << "sedentary_statistics" << R"({"sedentaryStatistic":{"shortest":19}})" << typeError;
        QTest::newRow("sedentary statistics: longest as a number")
            << "sedentary_statistics" << R"({"sedentaryStatistic":{"longest":2.5}})" << typeError;
        QTest::newRow("sedentary statistics: total as a number")
            << "sedentary_statistics" << R"({"sedentaryStatistic":{"total":436}})" << typeError;
        QTest::newRow("sedentary statistics: duration as a number")
            << "sedentary_statistics" << R"({"sedentaryStatistic":{"duration":7}})" << typeError;
        // An empty string still counts as text, so the set B search refuses it.
        QTest::newRow("sedentary statistics: search as text")
            << "sedentary_statistics" << R"({"meta":{"search":""}})" << typeError;

        // SpO2 list: integer reading with a created date.
        QTest::newRow("SpO2 list: keys in order")
            << "spo2list"
            << R"({"spo2_ListDatewiseList":[{"lable2":"c","lable1":"b","lable":"a","created_date":"d","spo2_reading":97}]})"
            << R"({"spo2_ListDatewiseList":[{"spo2_reading":97,"created_date":"d","lable":"a","lable1":"b","lable2":"c"}]})";
        QTest::newRow("SpO2 list: reading as text")
            << "spo2list" << R"({"spo2_ListDatewiseList":[{"spo2_reading":"97"}]})" << typeError;

        // SpO2 statistics.
        QTest::newRow("SpO2 statistics: all keys in order")
            << "spo2Statatics" << R"({"spo2_StatisticsDatewise":{"avgspo2":96,"maxspo2":99}})"
            << R"({"spo2_StatisticsDatewise":{"maxspo2":99,"minspo2":null,"avgspo2":96,"duration":null,"remark":null}})";
        // An absent record is left out, as the absent heart-rate list is.
        QTest::newRow("SpO2 statistics: absent record")
            << "spo2Statatics" << R"({"meta":{"code":1}})" << "{" + metaA + "}";
        QTest::newRow("SpO2 statistics: real minimum")
            << "spo2Statatics" << R"({"spo2_StatisticsDatewise":{"minspo2":88.5}})" << typeError;

        // Low SpO2: its own list key.
        QTest::newRow("low SpO2: keys in order")
            << "law_datewiseDateSpo2"
            << R"({"spo2_ListDatewise":[{"lable1":"Low","spo2_reading":88,"created_date":"2026-12-12T02:30:00"}]})"
            << R"({"spo2_ListDatewise":[{"spo2_reading":88,"created_date":"2026-12-12T02:30:00","lable":null,"lable1":"Low"}]})";
        // Low SpO2 reads only spo2_ListDatewise. A list under spo2_ListDatewiseList is ignored
        // without error and dropped from the output.
        QTest::newRow("low SpO2: list under the reading list's key is not read")
            << "law_datewiseDateSpo2" << R"({"spo2_ListDatewiseList":[{"spo2_reading":88}],"meta":{"code":1}})"
            << "{" + metaA + "}";
        QTest::newRow("low SpO2: reading as text")
            << "law_datewiseDateSpo2" << R"({"spo2_ListDatewise":[{"spo2_reading":"88"}]})" << typeError;
    }

    // Every input is valid JSON, so Json::parse succeeds and any failure comes from the model
    // decoding.
    void decoding()
    {
        QFETCH(QString, model);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Decoder decode = decoderNamed(model);
        const Json json = Json::parse(input.toStdString());
        // A type-error row passes only if decoding throws JsonTypeError. Other rows compare the
        // dumped toJson text character by character, so key order counts.
        if (expected == "type error") {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, decode(json));
            return;
        }
        QCOMPARE(QString::fromStdString(decode(json).dump()), expected);
    }
};

// Creates a QCoreApplication without a GUI and runs each test function with its data rows.
QTEST_GUILESS_MAIN(StatisticsRepositoryTest)
#include "tst_statistics_repository.moc"
