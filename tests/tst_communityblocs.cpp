// The community blocs against the local fake back end: what each publishes
// and in which order, for listeners that come early or late, for refused
// answers, a server that is down, a missing user id and overtaken searches.

#include "AwaitTask.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "StreamRecorder.h"
#include "TestSupport.h"

#include "bloc/CommunityYouFromBloc.h"
#include "bloc/MainCommunityBloc.h"
#include "bloc/SaveProfileBloc.h"
#include "bloc/UserBloc.h"
#include "global/LocalStorageService.h"


#include <set>
#include <QtTest>

namespace {

// The endpoint paths the fake back end records requests under; the tests pass them to requestsTo
// to count and inspect what each bloc sent, so a bloc that changes its path must be matched here.
const std::string kSavedList = "/api/commonissues/usermasterSave_List";
const std::string kYou = "/api/ExploreCommunity/ProfileActivictyByYouwithgif";
const std::string kFrom = "/api/ExploreCommunity/ProfileActivictyInYourConversationwithgif";
const std::string kUser = "/api/UserProfile/getuserdetail_byuserid";
const std::string kCommunityList = "/api/ExploreCommunity/get_explore_community_list";

// Collects each saved item's title, with an empty string for an item without one, and gives an
// empty list when the answer carries no data at all.
QStringList titles(const ResponseProfileSaveList &answer)
{
    QStringList list;
    for (const auto &item : answer.data.value_or(std::vector<response_save_profile::Data>{}))
        list << item.title.value_or(QString());
    return list;
}

} // namespace

// Each test gets a fresh local back end and in-memory preferences and credential store from init,
// so sign-ins and stored tokens never carry over from one test to the next.
class TestCommunityBlocs : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;
    // The fake back end behind the local server, where overrides are set and incoming requests are
    // recorded.
    FakeBackend &backend() { return m_backend->backend(); }

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
    }
    void cleanup()
    {
        // Deferred deletions run first, so objects scheduled for deletion during the test are
        // destroyed before the back end they talked to goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // A single-listener stream keeps what was published before its listener
    // came: LOADING, then the answer, in that order.
    void singleListenerComesLate()
    {
        // The returned user's id is checked below against the user_id parameter the bloc sent.
        const FakeUser demo = m_backend->signIn("demo");
        UserBloc bloc;
        // No fetch is called here: the bloc sends its request on construction.
        QTRY_COMPARE(backend().requestsTo(kUser).size(), size_t(1));
        QTRY_VERIFY(answersHandled()); // the answer is in, with nobody listening
        // The listener subscribes only after the answer was handled, yet still receives both
        // values published before it came.
        StreamRecorder<ResponseGetUser> user(bloc.responsegetuserListStream());
        QTRY_COMPARE(user.forms(), (QStringList{"LOADING:Fetching User Details", "COMPLETED"}));
        QCOMPARE(user.last().data().userprofile->name, QStringLiteral("Alex Morgan"));
        QCOMPARE(backend().requestsTo(kUser).front().params.find("user_id")->second,
                 std::to_string(demo.userId));

        // A second fetch on the same stream appends another LOADING and COMPLETED pair, so the
        // recorder ends with four values.
        bloc.fetchgetUserList();
        QTRY_COMPARE(user.count(), 4);
        QCOMPARE(user.forms().mid(2), (QStringList{"LOADING:Fetching User Details", "COMPLETED"}));
    }

    // A replaying stream gives a late listener the latest value alone; a bloc
    // fills only the stream of its kind until the other fetch is called.
    void replayingStreamsAndKinds()
    {
        m_backend->signIn("demo");
        // Built with a kind other than the you constant, the bloc fetches only the From list, so
        // the You stream has no value and the You endpoint gets no request.
        CommunityYouFromBloc bloc(QStringLiteral("From community"));
        StreamRecorder<ResponseFromActivity> early(bloc.communityFromListStream());
        QTRY_COMPARE(early.forms(), (QStringList{"LOADING:Fetching Common Issue List", "COMPLETED"}));
        QVERIFY(!bloc.communityYouListStream().hasValue());
        QVERIFY(backend().requestsTo(kYou).empty());
        QCOMPARE(backend().requestsTo(kFrom).size(), size_t(1));

        // The late listener receives only COMPLETED, not the LOADING that preceded it.
        StreamRecorder<ResponseFromActivity> late(bloc.communityFromListStream());
        QTRY_COMPARE(late.forms(), QStringList{"COMPLETED"});

        // Calling the You fetch explicitly fills the You stream and sends the search term as the
        // Search parameter.
        bloc.fetchAllCommunityYouList(QStringLiteral("hug"));
        StreamRecorder<ResponseFromActivity> you(bloc.communityYouListStream());
        // Only the last value is checked because the recorder subscribes after the fetch started
        // and may or may not see its LOADING.
        QTRY_COMPARE(you.forms().value(you.count() - 1), QStringLiteral("COMPLETED"));
        QCOMPARE(backend().requestsTo(kYou).front().params.find("Search")->second, std::string("hug"));

        // With the you kind the bloc fetches the You list on construction and leaves the From
        // stream empty.
        CommunityYouFromBloc own(CommunityYouFromBloc::you);
        StreamRecorder<ResponseFromActivity> ownYou(own.communityYouListStream());
        QTRY_COMPARE(ownYou.forms(), (QStringList{"LOADING:Fetching List", "COMPLETED"}));
        QVERIFY(!own.communityFromListStream().hasValue());
    }

    // Only code 1 completes a fetch: a refusal (another code, with 200 or
    // 403, or no envelope) is published as an ERROR with the envelope's
    // message or a plain sentence, so that no list shows it as empty.
    void refusedAnswerIsAnError_data()
    {
        // Each row gives the HTTP status, the body served for the saved list and the form the
        // stream must publish after LOADING.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("published");
        // The fallback text published when a refusal carries no message of its own.
        const QString sentence = QStringLiteral("ERROR:Something went wrong. Please try again.");
        QTest::newRow("code 0") << 200 << R"({"meta":{"message":"Not now","status":"Failed","code":0}})"
                                << "ERROR:Not now";
        // An empty message counts as no message and falls back to the plain sentence.
        QTest::newRow("code 0 without a message") << 200 << R"({"meta":{"message":"","status":"Failed","code":0}})"
                                                  << sentence;
        QTest::newRow("403 with code 0") << 403 << R"({"meta":{"message":"Not now","status":"Failed","code":0}})"
                                         << "ERROR:Not now";
        QTest::newRow("403 with code 0 without a message")
            << 403 << R"({"meta":{"message":"","status":"Failed","code":0}})" << sentence;
        // A body without a meta envelope is refused even with status 200.
        QTest::newRow("no envelope") << 200 << R"({"data":[]})" << sentence;
        QTest::newRow("code 1") << 200 << R"({"data":[{"commonissuesSaveId":1,"title":"kept"}],"meta":{"code":1}})"
                                << "COMPLETED";
    }

    void refusedAnswerIsAnError()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, published);
        m_backend->signIn("demo");
        // Every GET to the saved-list path is answered with this status and body for the rest of
        // the test.
        backend().setOverride("GET", kSavedList, {status, body.toStdString()});
        SaveProfileBloc bloc;
        StreamRecorder<ResponseProfileSaveList> saved(bloc.responseSaveListStream());
        QTRY_COMPARE(saved.forms(), (QStringList{"LOADING:Fetching User Details", published}));
        // Only a completed value carries data worth checking.
        if (published == QLatin1String("COMPLETED"))
            QCOMPARE(titles(saved.last().data()), QStringList{"kept"});
    }

    void serverDown()
    {
        m_backend->signIn("demo");
        // The blocs below are created after the port is pointed at a closed one, so none of their
        // requests can connect and each publishes its LOADING and then the communication error.
        qputenv("ULVO_API_PORT", QByteArray::number(closedPort()));
        UserBloc user;
        SaveProfileBloc saved;
        CommunityYouFromBloc activity(CommunityYouFromBloc::you);
        MainCommunityBloc community;
        StreamRecorder<ResponseGetUser> userValues(user.responsegetuserListStream());
        StreamRecorder<ResponseProfileSaveList> savedValues(saved.responseSaveListStream());
        StreamRecorder<ResponseFromActivity> activityValues(activity.communityYouListStream());
        // The main community bloc is recorded through its sink accessor rather than a stream
        // accessor.
        StreamRecorder<ResponseMainCommunity> communityValues(community.mainCommunityListSink());
        const QString down = QStringLiteral("ERROR:Error During Communication: No Internet connection");
        QTRY_COMPARE(userValues.forms(), (QStringList{"LOADING:Fetching User Details", down}));
        QTRY_COMPARE(savedValues.forms(), (QStringList{"LOADING:Fetching User Details", down}));
        QTRY_COMPARE(activityValues.forms(), (QStringList{"LOADING:Fetching List", down}));
        QTRY_COMPARE(communityValues.forms(), (QStringList{"LOADING:Fetching Main Community List", down}));

        // The stream stays usable: the next fetch publishes as usual.
        qputenv("ULVO_API_PORT", QByteArray::number(m_backend->port()));
        UserBloc again;
        StreamRecorder<ResponseGetUser> againValues(again.responsegetuserListStream());
        QTRY_COMPARE(againValues.forms().value(againValues.count() - 1), QStringLiteral("COMPLETED"));
    }

    void noUserIdSendsNothing()
    {
        // The user is looked up without signing in and only the token is stored, so no user id is
        // available to the blocs.
        const FakeUser demo = m_backend->user("demo");
        awaitTask(LocalStorageService::setToken("Bearer " + QString::fromStdString(demo.token)));
        UserBloc user;
        SaveProfileBloc saved;
        CommunityYouFromBloc you(CommunityYouFromBloc::you);
        CommunityYouFromBloc from(QStringLiteral("From community"));
        StreamRecorder<ResponseGetUser> userValues(user.responsegetuserListStream());
        StreamRecorder<ResponseProfileSaveList> savedValues(saved.responseSaveListStream());
        StreamRecorder<ResponseFromActivity> youValues(you.communityYouListStream());
        StreamRecorder<ResponseFromActivity> fromValues(from.communityFromListStream());
        // The single-listener streams keep both LOADING and ERROR; the replaying streams below
        // give only the ERROR.
        QTRY_COMPARE(userValues.count(), 2);
        QTRY_COMPARE(savedValues.count(), 2);
        // The replaying streams give the latest value alone.
        QTRY_COMPARE(youValues.count(), 1);
        QTRY_COMPARE(fromValues.count(), 1);
        QCOMPARE(userValues.last().status(), Status::ERROR);
        QCOMPARE(savedValues.last().status(), Status::ERROR);
        QCOMPARE(youValues.last().status(), Status::ERROR);
        QCOMPARE(fromValues.last().status(), Status::ERROR);
        QTRY_VERIFY(answersHandled());
        // The back end received nothing: each bloc publishes its error without sending a request
        // when the user id is missing.
        QVERIFY(backend().requests().empty());
    }

    // An answer that comes back after a later search's is dropped: the list
    // shows what was asked last.
    void overtakenSearchIsDropped()
    {
        m_backend->signIn("demo");
        // The override is queued for one request and held, so that request's answer is withheld
        // until releaseHeld.
        FakeOverride slow;
        slow.body = R"({"data":[{"commonissuesSaveId":1,"title":"stale"}],"meta":{"code":1}})";
        slow.held = true;
        backend().queueOverride("GET", kSavedList, slow);
        // The constructor's fetch with an empty search receives the held answer.
        SaveProfileBloc bloc; // the empty search: answered late
        QTRY_COMPARE(backend().requestsTo(kSavedList).size(), size_t(1));
        // The later search is answered at once from the back end's own data, which yields the
        // single title checked below.
        bloc.fetchSaveProfileList(QStringLiteral("rescue"));
        StreamRecorder<ResponseProfileSaveList> saved(bloc.responseSaveListStream());
        // One LOADING per fetch and one COMPLETED, for the later search only.
        QTRY_COMPARE(saved.count(), 3);
        QCOMPARE(saved.forms(), (QStringList{"LOADING:Fetching User Details", "LOADING:Fetching User Details",
                                            "COMPLETED"}));
        QCOMPARE(titles(saved.last().data()), QStringList{"When to use your rescue inhaler"});
        QTRY_COMPARE(backend().requestsTo(kSavedList).size(), size_t(2));
        // The held answer now arrives; the bloc drops it, so the count stays at three and the last
        // value still holds the later search's list.
        backend().releaseHeld();
        QTRY_VERIFY(answersHandled()); // the slow answer has come and gone
        QCOMPARE(saved.count(), 3);
    }

    void communityListRequest()
    {
        m_backend->signIn("demo");
        // The constructor fetches with an empty search and the explicit call with the given one,
        // giving two requests.
        MainCommunityBloc bloc;
        bloc.fetchAllMainCommunityList(QStringLiteral("oxygen & rest"));
        QTRY_COMPARE(backend().requestsTo(kCommunityList).size(), size_t(2));
        // A set is compared because the order of the two requests is not fixed.
        std::set<std::string> targets;
        for (const RecordedRequest &request : backend().requestsTo(kCommunityList))
            targets.insert(request.target);
        // The search is percent-encoded, the space as %20 and the ampersand as %26; from and to
        // are fixed at 1 and 500 and Tagname is empty.
        QCOMPARE(targets, (std::set<std::string>{kCommunityList + "?from=1&to=500&search=&Tagname=",
                                                 kCommunityList + "?from=1&to=500&search=oxygen%20%26%20rest&Tagname="}));
    }
};

// The tests run with a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestCommunityBlocs)
#include "tst_communityblocs.moc"
