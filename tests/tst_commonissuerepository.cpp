// CommonIssueRepository over real HTTP against the local fake back end: the
// list request's query (order and encoding), the save and view bodies, how
// the answers decode (absent versus empty list, wrong kinds, the two
// envelopes), the failures that reach the caller, and the fake's common
// issues: sorting, searching, saved state, views and saving posts and issues.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "FakeCommunity.h"
#include "global/LocalStorageService.h"
#include "networking/FetchDataException.h"
#include "networking/MissingValueError.h"
#include "networking/RefusedAnswer.h"
#include "repository/CommonIssueRepository.h"
#include "repository/LoginRepository.h"

#include <QCoreApplication>
#include <QtTest>

#include <set>

#include <functional>

namespace {

using Operation = std::function<QCoro::Task<Json>(CommonIssueRepository &)>;

// Awaits a typed answer and turns it into Json with toJson, so tests whose answers differ in type
// (list, save, view) can share one Operation column; any exception the repository throws while
// decoding or fetching comes out of the co_await and reaches awaitTask unchanged.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// Paths as the fake back end records them; each is used both to override the answer for a method
// and path and to pick the recorded requests out with requestsTo.
const char *const kListPath = "/api/commonissues/getChatDetailFromChatId";
const char *const kSavePath = "/api/commonissues/usermasterSave_addNew";
const char *const kViewPath = "/api/commonissues/addview";

} // namespace

// Registering Operation lets QTest keep the std::function in a data column and hand it back
// through QFETCH.
Q_DECLARE_METATYPE(Operation)

class CommonIssueRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Created before the repository in init and reset after it in cleanup, so the repository never
    // outlives the local server it sends requests to.
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<CommonIssueRepository> m_repository;

    // The fake inside the local back end; answers are overridden and sent requests are read
    // through it.
    FakeBackend &backend() { return m_backend->backend(); }

    // Signs in the fake's seeded demo user; the fake* tests use this instead of overrides so the
    // fake's own common-issue data answers.
    FakeUser signInAsDemo() { return m_backend->signIn("demo"); }

private slots:
    // Every test function gets a new back end and new in-memory stores, so a session stored or an
    // item saved in one test is not seen by the next; the repository is created last, after the
    // stores are in place.
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_repository = std::make_unique<CommonIssueRepository>();
    }

    void cleanup()
    {
        // Order matters: the repository goes first, then posted deferred deletes are flushed while
        // the back end still exists, and only then is the back end destroyed.
        m_repository.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // Each target is the exact path and query the fake recorded: searchby, sortby and UserId in
    // that order, with blanks, ampersand and equals sign percent-encoded so the search stays one
    // value; UserId 12 comes from the session stored in listQuery.
    void listQuery_data()
    {
        QTest::addColumn<QString>("sortby");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("target");

        QTest::newRow("latest, everything")
            << "Latest" << "" << "/api/commonissues/getChatDetailFromChatId?searchby=&sortby=Latest&UserId=12";
        QTest::newRow("top") << "Top" << "inhaler"
                             << "/api/commonissues/getChatDetailFromChatId?searchby=inhaler&sortby=Top&UserId=12";
        QTest::newRow("blank, ampersand and equals sign stay one value")
            << "Latest" << "chest & back=pain"
            << "/api/commonissues/getChatDetailFromChatId?searchby=chest%20%26%20back%3Dpain&sortby=Latest&UserId=12";
        QTest::newRow("sort word sent unchanged, encoded")
            << "Most viewed" << "" << "/api/commonissues/getChatDetailFromChatId?searchby=&sortby=Most%20viewed&UserId=12";
    }

    void listQuery()
    {
        QFETCH(QString, sortby);
        QFETCH(QString, search);
        QFETCH(QString, target);
        // The stored user id becomes UserId in the query and the token becomes the bearer token in
        // the Authorization header.
        storeSession("12", "issue-token");
        // A minimal accepted envelope lets the call finish; only the request it produced is
        // checked here.
        backend().setOverride("GET", kListPath, {200, R"({"meta":{"code":1}})"});

        awaitTask(m_repository->getCommonIssue(sortby, search));
        const auto sent = backend().requestsTo(kListPath);
        // Exactly one request to the path: the repository neither retries nor sends twice.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent.front().target), target);
        QCOMPARE(sent.front().header("Authorization").value_or(""), std::string("Bearer issue-token"));
    }

    void noStoredUserIdSendsNothing()
    {
        // With an empty stored user id the repository throws MissingValueError; requests() being
        // empty shows that nothing went out to any path, not just to the list path.
        storeSession(QString(), "issue-token");
        QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(m_repository->getCommonIssue("Latest", "")));
        QVERIFY(backend().requests().empty());
    }

    // Bodies are compared as exact strings, so key order and null for unset ids both count.
    // forPost sends commonissues_id 0 and fills community_con_id; forIssue does the reverse.
    // keepAlive says whether the request must carry Connection: keep-alive, which the save rows
    // expect and the view row does not.
    void requestBodies_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("keepAlive");

        QTest::newRow("save a post") << Operation([](CommonIssueRepository &r) {
            return asJson(r.saveCommonIssue(RequestCommonIssue::forPost(41, 101)));
        }) << kSavePath << R"({"commonissues_id":0,"user_id":101,"community_con_id":41})" << true;
        QTest::newRow("save an issue") << Operation([](CommonIssueRepository &r) {
            return asJson(r.saveCommonIssue(RequestCommonIssue::forIssue(7, 101)));
        }) << kSavePath << R"({"commonissues_id":7,"user_id":101,"community_con_id":0})" << true;
        // A default RequestCommonIssue leaves both ids unset; they go out as JSON null, neither as
        // 0 nor left out.
        QTest::newRow("unset ids are null") << Operation([](CommonIssueRepository &r) {
            RequestCommonIssue request;
            request.user_id = 5;
            return asJson(r.saveCommonIssue(request));
        }) << kSavePath << R"({"commonissues_id":null,"user_id":5,"community_con_id":null})" << true;
        QTest::newRow("view names the issue's author") << Operation([](CommonIssueRepository &r) {
            RequestAddView request;
            request.commonissues_id = 3;
            request.created_date = QStringLiteral("2026-03-05T09:41:07.000Z");
            request.created_by = 42;
            return asJson(r.addView(request));
        }) << kViewPath << R"({"commonissues_id":3,"created_date":"2026-03-05T09:41:07.000Z","created_by":42})"
                                       << false;
    }

    void requestBodies()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(bool, keepAlive);
        // User id 101 matches the user_id in the save rows' expected bodies.
        storeSession("101", "issue-token");
        backend().setOverride("POST", path.toStdString(), {200, R"({"meta":{"code":1}})"});

        awaitTask(operation(*m_repository));
        const auto sent = backend().requestsTo(path.toStdString());
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent.front().body), body);
        QCOMPARE(sent.front().header("Authorization").value_or(""), std::string("Bearer issue-token"));
        // Compares a bool, so a row with keepAlive false passes when the header is absent or holds
        // anything other than keep-alive.
        QCOMPARE(sent.front().header("Connection").value_or("") == "keep-alive", keepAlive);
    }

    // Each answer decoded and written back, or "error" when decoding fails.
    void answers_data()
    {
        // decoded is the compact dump of the decoded answer written back with toJson, or the word
        // error when decoding must throw JsonTypeError.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("decoded");

        const Operation list([](CommonIssueRepository &r) { return asJson(r.getCommonIssue("Latest", "")); });
        const Operation save([](CommonIssueRepository &r) {
            return asJson(r.saveCommonIssue(RequestCommonIssue::forIssue(1, 12)));
        });
        // A default RequestAddView is enough because the answer is overridden and only its
        // decoding is checked.
        const Operation view([](CommonIssueRepository &r) { return asJson(r.addView(RequestAddView{})); });
        // A full list envelope with every key; decoding and writing it back must give the same
        // text, which shows that no key is lost or reordered.
        const QString meta0 = R"({"message":"No data","status":"Failed","code":0,"total":0,"search":null,"per_page":0,"current_page":0})";

        // With only the envelope present the list is absent, and toJson leaves the key out instead
        // of writing null.
        QTest::newRow("list: envelope only, list absent")
            << list << "GET" << kListPath << 200 << R"({"meta":)" + meta0 + "}" << R"({"meta":)" + meta0 + "}";
        // An empty array stays an empty list, while the next row's null list comes back as absent,
        // giving an empty object.
        QTest::newRow("list: empty array is an empty list")
            << list << "GET" << kListPath << 200 << R"({"listcommonissues":[]})" << R"({"listcommonissues":[]})";
        QTest::newRow("list: null list is absent") << list << "GET" << kListPath << 200
                                                   << R"({"listcommonissues":null})" << "{}";
        // Keys missing from an element come back as explicit nulls, in the element's fixed field
        // order, not in the order received.
        QTest::newRow("list: missing keys are null")
            << list << "GET" << kListPath << 200 << R"({"listcommonissues":[{"commonissues_id":4,"isSelected":true}]})"
            << R"({"listcommonissues":[{"commonissues_id":4,"commonissuestitle":null,"commonissuesdescription":null,)"
               R"("created_date":null,"created_by":null,"viewCount":null,"isSelected":true}]})";
        // One badly typed element fails the whole decode, even after a good element: a text "12"
        // is not accepted where viewCount expects a number.
        QTest::newRow("list: viewCount as text fails")
            << list << "GET" << kListPath << 200 << R"({"listcommonissues":[{"commonissues_id":4},{"viewCount":"12"}]})"
            << "error";
        QTest::newRow("list: isSelected as a number fails")
            << list << "GET" << kListPath << 200 << R"({"listcommonissues":[{"isSelected":1}]})" << "error";
        QTest::newRow("list: element not an object fails")
            << list << "GET" << kListPath << 200 << R"({"listcommonissues":[3]})" << "error";
        // In the list envelope status and search are kept as sent, of any kind: here a number and
        // an array are written back unchanged.
        QTest::newRow("list: untyped search and status kept")
            << list << "GET" << kListPath << 200 << R"({"meta":{"status":1,"code":1,"search":["a"]}})"
            << R"({"meta":{"message":null,"status":1,"code":1,"total":null,"search":["a"],"per_page":null,"current_page":null}})";
        // A 401 answer is decoded rather than thrown; its flat code and message are placed into
        // meta, with the other envelope fields null.
        QTest::newRow("list: 401 gives the envelope")
            << list << "GET" << kListPath << 401 << R"({"code":0,"message":"Unauthorized"})"
            << R"({"meta":{"message":"Unauthorized","status":null,"code":0,"total":null,"search":null,"per_page":null,"current_page":null}})";
        // The view record keeps title and description as any JSON value, a number or an object
        // here, while created_by must be a number, as the next row shows.
        QTest::newRow("view: title and description of any kind")
            << view << "POST" << kViewPath << 200
            << R"({"commonissues":{"commonissues_id":3,"commonissuestitle":7,"commonissuesdescription":{"t":1},"viewCount":9}})"
            << R"({"commonissues":{"commonissues_id":3,"commonissuestitle":7,"commonissuesdescription":{"t":1},)"
               R"("created_date":null,"created_by":null,"viewCount":9}})";
        QTest::newRow("view: created_by as text fails")
            << view << "POST" << kViewPath << 200 << R"({"commonissues":{"created_by":"42"}})" << "error";
        QTest::newRow("view: record not an object fails")
            << view << "POST" << kViewPath << 200 << R"({"commonissues":[1]})" << "error";
        QTest::newRow("save: entry decoded")
            << save << "POST" << kSavePath << 200
            << R"({"commonissuesSave":{"commonissuesSaveId":9,"commonissues_id":1,"community_con_id":0,"user_id":12,"title":"T","description":"D"}})"
            << R"({"commonissuesSave":{"commonissuesSaveId":9,"commonissues_id":1,"community_con_id":0,"user_id":12,"title":"T","description":"D"}})";
        // The save answer uses another envelope in which search must be text, so the number 5 that
        // the list envelope would keep fails here.
        QTest::newRow("save: its envelope wants a text search")
            << save << "POST" << kSavePath << 200 << R"({"meta":{"code":1,"search":5}})" << "error";
        QTest::newRow("save: text search kept")
            << save << "POST" << kSavePath << 200 << R"({"meta":{"code":1,"search":"x"}})"
            << R"({"meta":{"message":null,"status":null,"code":1,"total":null,"search":"x","per_page":null,"current_page":null}})";
    }

    void answers()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, decoded);
        storeSession("12", "issue-token");
        backend().setOverride(method.toStdString(), path.toStdString(), {status, body.toStdString()});

        // Rows marked error must throw JsonTypeError; the function returns early because no
        // decoded answer exists to compare.
        if (decoded == u"error") {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(operation(*m_repository)));
            return;
        }
        // dump() writes compact JSON without spaces, the form the expected strings are written in.
        QCOMPARE(QString::fromStdString(awaitTask(operation(*m_repository)).dump()), decoded);
    }

    void failuresReachTheCaller()
    {
        storeSession("12", "issue-token");
        // A 500 answer is not decoded at all: it becomes FetchDataException, whose text carries
        // the status code and is compared character for character.
        backend().setOverride("GET", kListPath, {500, "{}"});
        try {
            awaitTask(m_repository->getCommonIssue("Top", ""));
            QFAIL("no failure");
        } catch (const FetchDataException &error) {
            QCOMPARE(error.toString(), QStringLiteral("Error During Communication: Error occured while Communication "
                                                      "with Server with StatusCode : 500"));
        }

        // A second repository gets its own ApiBaseHelper pointed at a closed local port, so the
        // connection is refused and the exception text becomes the no-connection one.
        CommonIssueRepository offline(
            std::make_unique<ApiBaseHelper>(QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort())));
        try {
            awaitTask(offline.saveCommonIssue(RequestCommonIssue::forPost(1, 12)));
            QFAIL("no failure");
        } catch (const FetchDataException &error) {
            QCOMPARE(error.toString(), QStringLiteral("Error During Communication: No Internet connection"));
        }
    }

    // The fake's seeded issues: "Latest" newest first, "Top" most viewed
    // first, a search in titles and descriptions, and the saved state.
    void fakeListsSortsAndSearches()
    {
        const FakeUser demo = signInAsDemo();
        // No override is set: both answers come from the fake's seeded issues for the signed-in
        // demo user.
        const CommonIssueResponse latest = awaitTask(m_repository->getCommonIssue("Latest", ""));
        const CommonIssueResponse top = awaitTask(m_repository->getCommonIssue("Top", ""));
        QVERIFY(isAnswered(latest));
        QVERIFY(latest.listcommonissues && top.listcommonissues);
        // At least 20 issues make the order checks meaningful; both sorts must return the same
        // number of issues, which also lets one loop walk both lists.
        QVERIFY(latest.listcommonissues->size() >= 20);
        QCOMPARE(latest.listcommonissues->size(), top.listcommonissues->size());
        // Neighbours are compared from index 1: created_date must never increase along "Latest"
        // and viewCount must never increase along "Top".
        for (size_t i = 1; i < latest.listcommonissues->size(); ++i) {
            QVERIFY(*(*latest.listcommonissues)[i - 1].created_date >= *(*latest.listcommonissues)[i].created_date);
            QVERIFY(*(*top.listcommonissues)[i - 1].viewCount >= *(*top.listcommonissues)[i].viewCount);
        }
        // The issues in the demo user's seeded saved list are marked.
        std::set<qint64> saved;
        // The seeded saved list holds both posts and issues; entries with commonissues_id 0 are
        // saved posts and are skipped, so only issue ids are collected.
        for (const FakeJson &item : demo.savedItems)
            if (item["commonissues_id"].get<int>() != 0)
                saved.insert(item["commonissues_id"].get<int>());
        // The seed must contain issues 3 and 7, or the isSelected check below would pass on an
        // empty set.
        QVERIFY(saved.count(3) && saved.count(7));
        for (const Listcommonissues &issue : *latest.listcommonissues)
            QCOMPARE(*issue.isSelected, saved.count(*issue.commonissues_id) > 0);

        // The uppercase search still matches lowercase text, in either the title or the
        // description, and the envelope echoes the search text exactly as sent.
        const CommonIssueResponse found = awaitTask(m_repository->getCommonIssue("Top", "INHALER"));
        QVERIFY(!found.listcommonissues->empty());
        for (const Listcommonissues &issue : *found.listcommonissues)
            QVERIFY((*issue.commonissuestitle + *issue.commonissuesdescription).contains("inhaler", Qt::CaseInsensitive));
        QCOMPARE(found.meta->searchText(), std::optional<QString>("INHALER"));
    }

    void fakeRecordsViews()
    {
        signInAsDemo();
        RequestAddView request;
        request.commonissues_id = 2;
        request.created_date = QStringLiteral("2026-03-05T09:41:07.000Z");
        request.created_by = 42;
        // The same request is sent twice, so the second answer's viewCount must be one more than
        // the first: every addView counts as a view.
        const ResponseView first = awaitTask(m_repository->addView(request));
        const ResponseView second = awaitTask(m_repository->addView(request));
        QVERIFY(isAnswered(first));
        QCOMPARE(*second.commonissues->viewCount, *first.commonissues->viewCount + 1);
        // The title is compared as Json because the view record keeps title and description
        // untyped.
        QCOMPARE(first.commonissues->commonissuestitle, std::optional<Json>("What a pulse oximeter tells you"));

        // An unknown issue id is refused with code 0 and no record, rather than thrown as an
        // exception.
        request.commonissues_id = 999;
        const ResponseView missing = awaitTask(m_repository->addView(request));
        QCOMPARE(missing.meta->code, std::optional<qint64>(0));
        QVERIFY(!missing.commonissues);
    }

    // Saving a post and an issue puts them into the one saved list, which the
    // profile's saved-item request then lists; a second save is refused.
    void fakeSavesPostsAndIssues()
    {
        const FakeUser demo = signInAsDemo();
        // A saved post answers with commonissues_id 0, its own community_con_id and the post's
        // title.
        const ResponseSave post = awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forPost(9, demo.userId)));
        QVERIFY(isAnswered(post));
        QCOMPARE(post.commonissuesSave->community_con_id, std::optional<qint64>(9));
        QCOMPARE(post.commonissuesSave->commonissues_id, std::optional<qint64>(0));
        QCOMPARE(post.commonissuesSave->title, std::optional<QString>("Pacing myself on walks"));

        const ResponseSave issue = awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forIssue(12, demo.userId)));
        QVERIFY(isAnswered(issue));
        // The search for the saved issue's title finds exactly one issue, and it now comes back
        // marked as selected.
        const CommonIssueResponse list = awaitTask(m_repository->getCommonIssue("Latest", "Sleeping better"));
        QCOMPARE(list.listcommonissues->size(), size_t(1));
        QCOMPARE(list.listcommonissues->front().isSelected, std::optional<bool>(true));

        // LoginRepository reads the same saved list for the profile; both new save ids must appear
        // in it.
        LoginRepository login;
        const ResponseProfileSaveList saved = awaitTask(login.saveProfileList(QString::number(demo.userId), ""));
        QList<qint64> saveIds;
        for (const auto &item : *saved.data)
            saveIds << *item.commonissuesSaveId;
        QVERIFY(saveIds.contains(*post.commonissuesSave->commonissuesSaveId));
        QVERIFY(saveIds.contains(*issue.commonissuesSave->commonissuesSaveId));

        // Saving the same post again is refused with code 0 and the server's message, not thrown.
        const ResponseSave again = awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forPost(9, demo.userId)));
        QCOMPARE(again.meta->code, std::optional<qint64>(0));
        QCOMPARE(again.meta->message, std::optional<QString>("Already saved"));

        // Another user's list cannot be written.
        const ResponseSave foreign = awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forPost(9, demo.userId + 1)));
        QCOMPARE(foreign.meta->code, std::optional<qint64>(0));
    }

    // The save answer echoes the saved item's title and description; the
    // debug console shows the answer only with the personal-data category
    // turned on, and its texts only with the content category on too.
    void savedTextsStayOutOfTheDebugConsole()
    {
        const FakeUser demo = signInAsDemo();
        // MessageCapture collects debug output from here on; with the default filter rules neither
        // the save id key nor the post's title may appear.
        MessageCapture capture;
        const ResponseSave saved = awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forPost(9, demo.userId)));
        QVERIFY(isAnswered(saved));
        QVERIFY(!capture.contains(QStringLiteral("\"commonissuesSaveId\"")));
        QVERIFY(!capture.contains(QStringLiteral("Pacing myself")));

        // With the personal-data category on, the answer is logged but its title is masked as
        // three stars and the post's real title is absent; post 11 is used because saving post 9
        // again would be refused without an echoed title.
        QLoggingCategory::setFilterRules(QStringLiteral("ulvo.profile.data.debug=true"));
        capture.clear();
        awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forPost(11, demo.userId)));
        QVERIFY(capture.contains(QStringLiteral("\"commonissuesSaveId\"")));
        QVERIFY(capture.contains(QStringLiteral("\"title\":\"***\"")));
        QVERIFY(!capture.contains(QStringLiteral("Hospital bag ready")));

        // With the content category also on, the texts themselves appear; the rules are reset
        // before the check so that a failure does not leave logging on for later tests.
        QLoggingCategory::setFilterRules(QStringLiteral("ulvo.profile.data.debug=true\nulvo.content.debug=true"));
        capture.clear();
        awaitTask(m_repository->saveCommonIssue(RequestCommonIssue::forPost(10, demo.userId)));
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(capture.contains(QStringLiteral("Heart rate after the stairs")));
    }
};

// A GUI-less application is enough because this test only talks to the repository and shows no
// widgets.
QTEST_GUILESS_MAIN(CommonIssueRepositoryTest)
#include "tst_commonissuerepository.moc"
