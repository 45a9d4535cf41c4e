// ExplorCommunityRepository over real HTTP against the local fake back end:
// the method, path, query (order and encoding) and body each operation puts
// on the wire, which operations need the stored user id, how envelope-only
// answers come back, and the fake's community as the operations see it.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "FakeCommunity.h"
#include "global/LocalStorageService.h"
#include "networking/FetchDataException.h"
#include "networking/MissingValueError.h"
#include "networking/RefusedAnswer.h"
#include "repository/ExplorCommunityRepository.h"

#include <QCoreApplication>
#include <QtTest>

#include <functional>

namespace {

using Operation = std::function<QCoro::Task<Json>(ExplorCommunityRepository &)>;

// Converts a typed answer back into Json, so every row's Operation has the same result type and
// the test can read meta.code from any of them.
template <typename Answer>
QCoro::Task<Json> asJson(QCoro::Task<Answer> task)
{
    const Answer answer = co_await std::move(task);
    co_return answer.toJson();
}

// The answer holds only the envelope, with code 1 and no payload. It is used on every route in the
// table, so each typed parse succeeds without real data.
const char *const kMetaOnly = R"({"meta":{"message":"Success","status":"Success","code":1,"total":0,"search":null,
    "per_page":0,"current_page":0}})";

// Builds a plain text comment by user 12. The hug row starts from this request and changes its
// flags.
ResquestExplorCommunityHugHelp commentRequest()
{
    ResquestExplorCommunityHugHelp request;
    request.community_con_uid = QStringLiteral("c0ffee00-0000-1000-8000-000000000001");
    request.user_id = 12;
    request.created_by = 12;
    request.is_activity_hug = false;
    request.is_activity_helpful = false;
    request.is_activity_commented = true;
    request.created_date = QStringLiteral("2026-03-05T09:41:07.000Z");
    request.comment_content = QStringLiteral("Same here");
    // An empty gif_url is sent as "", while a reset one is sent as null, as the hug row shows.
    request.gif_url = QString();
    return request;
}

} // namespace

// Registering Operation as a metatype lets a std::function be stored in a QTest column and read
// back with QFETCH.
Q_DECLARE_METATYPE(Operation)

class ExplorCommunityRepositoryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<ExplorCommunityRepository> m_repository;

    FakeBackend &backend() { return m_backend->backend(); }

    // Used only by fakeFeedPages; the other tests store a session directly with storeSession.
    FakeUser signInAsDemo() { return m_backend->signIn("demo"); }

private slots:
    void init()
    {
        // Each test and each data row gets a new fake back end and new in-memory stores, so no
        // session or recorded request carries over.
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_repository = std::make_unique<ExplorCommunityRepository>();
    }

    void cleanup()
    {
        // The repository goes first. Flushing DeferredDelete then deletes every object scheduled
        // with deleteLater before the back end is torn down.
        m_repository.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // path is the route the fake records a request under; target is the full request target with
    // its query; body is the exact text expected on the wire.
    void requests_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("body");

        const QString root = QStringLiteral("/api/ExploreCommunity/");
        // The feed needs no user id, so no user_id is added, but the empty search and Tagname are
        // still sent.
        QTest::newRow("feed: no user id, empty topic")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.getExplorCommunity("", "1", "20")); })
            << "GET" << root + "get_explore_community_list"
            << root + "get_explore_community_list?from=1&to=20&search=&Tagname=" << "";
        // The search is percent-encoded as a single value: space becomes %20, & becomes %26 and =
        // becomes %3D. The query therefore still has exactly four parameters.
        QTest::newRow("feed: the search is one value")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.getExplorCommunity("back pain & a=b", "3", "20")); })
            << "GET" << root + "get_explore_community_list"
            << root + "get_explore_community_list?from=3&to=20&search=back%20pain%20%26%20a%3Db&Tagname=" << "";
        // tagExplorCommunity takes the count before the start, yet the query still puts from
        // first. It also appends the stored user id, 12, and reuses the feed's route.
        QTest::newRow("topic: to before from in the arguments, from first in the query")
            << Operation([](ExplorCommunityRepository &r) {
                   return asJson(r.tagExplorCommunity("Heart health", "", "10", "1"));
               })
            << "GET" << root + "get_explore_community_list"
            << root + "get_explore_community_list?from=1&to=10&search=&Tagname=Heart%20health&user_id=12" << "";
        QTest::newRow("post")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.tagViewExplorCommunity("41")); }) << "GET"
            << root + "explore_community_filter_poup_User_id"
            << root + "explore_community_filter_poup_User_id?community_con_id=41&user_id=12" << "";
        // The comments call is a POST whose body is the JSON string "", not an empty body.
        QTest::newRow("comments: POST with an empty JSON string")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.tagInnerComment("41")); }) << "POST"
            << root + "show_commentOfComment" << root + "show_commentOfComment?community_con_id=41&user_id=12"
            << R"("")";
        QTest::newRow("topics") << Operation([](ExplorCommunityRepository &r) { return asJson(r.getExplorTagCommunity()); })
                                << "GET" << root + "getAllTag" << root + "getAllTag" << "";
        QTest::newRow("notifications")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.getNotificationList()); }) << "GET"
            << root + "getNotificationExploreCommunityWithCommentGif"
            << root + "getNotificationExploreCommunityWithCommentGif?user_id=12" << "";
        QTest::newRow("notification count")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.getNotificationCount()); }) << "GET"
            << root + "getNotificationCountExploreCommunity" << root + "getNotificationCountExploreCommunity?user_id=12"
            << "";
        QTest::newRow("notifications seen")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.setNotificationCount()); }) << "GET"
            << root + "setNotificationCountviewExploreCommunity"
            << root + "setNotificationCountviewExploreCommunity?user_id=12" << "";
        // The body also carries is_activity_date true, is_activity_view false and
        // conversation_comments_id 0, which commentRequest never sets. The field order is fixed,
        // because the body is compared as exact text.
        QTest::newRow("comment")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.addComment(commentRequest())); }) << "POST"
            << root + "add_Comment" << root + "add_Comment"
            << R"({"community_con_uid":"c0ffee00-0000-1000-8000-000000000001","user_id":12,"is_activity_date":true,)"
               R"("is_activity_view":false,"is_activity_hug":false,"is_activity_helpful":false,"is_activity_commented":true,)"
               R"("conversation_comments_id":0,"created_date":"2026-03-05T09:41:07.000Z","created_by":12,)"
               R"("comment_content":"Same here","gif_url":""})";
        // The comment content and GIF URL are reset, and they go out as explicit nulls rather than
        // being left out.
        QTest::newRow("hug a post")
            << Operation([](ExplorCommunityRepository &r) {
                   ResquestExplorCommunityHugHelp request = commentRequest();
                   request.is_activity_hug = true;
                   request.is_activity_commented = false;
                   request.comment_content.reset();
                   request.gif_url.reset();
                   return asJson(r.helpandhugaddremove(request));
               })
            << "POST" << root + "add_Hug_helpful_Comment" << root + "add_Hug_helpful_Comment"
            << R"({"community_con_uid":"c0ffee00-0000-1000-8000-000000000001","user_id":12,"is_activity_date":true,)"
               R"("is_activity_view":false,"is_activity_hug":true,"is_activity_helpful":false,"is_activity_commented":false,)"
               R"("conversation_comments_id":0,"created_date":"2026-03-05T09:41:07.000Z","created_by":12,)"
               R"("comment_content":null,"gif_url":null})";
        // One factory builds both removals: the same body goes to remove_Hug or to remove_Help.
        const auto removal = [](bool hug) {
            return Operation([hug](ExplorCommunityRepository &r) {
                RequestRemoveHelp request;
                request.community_con_uid = QStringLiteral("u1");
                request.user_id = 12;
                return asJson(hug ? r.hugMainRemove(request) : r.helpMainRemove(request));
            });
        };
        QTest::newRow("take back a hug") << removal(true) << "POST" << root + "remove_Hug" << root + "remove_Hug"
                                         << R"({"community_con_uid":"u1","user_id":12})";
        QTest::newRow("take back a helpful mark") << removal(false) << "POST" << root + "remove_Help"
                                                  << root + "remove_Help" << R"({"community_con_uid":"u1","user_id":12})";
        QTest::newRow("mark a comment")
            << Operation([](ExplorCommunityRepository &r) {
                   RequestHugHelpInnerComment request;
                   request.conversation_comments_id = 8;
                   request.user_id = 12;
                   request.created_by = 12;
                   request.is_activity_hug = false;
                   request.is_activity_helpful = true;
                   request.created_date = QStringLiteral("2026-03-05T09:41:07.000Z");
                   return asJson(r.hughelpAddInnerCommet(request));
               })
            << "POST" << root + "add_Hug_helpful_Sub_Comment" << root + "add_Hug_helpful_Sub_Comment"
            << R"({"conversation_comments_id":8,"user_id":12,"is_activity_hug":false,"is_activity_helpful":true,)"
               R"("created_date":"2026-03-05T09:41:07.000Z","created_by":12})";
        // As with the post removals, one factory covers both comment routes with the same
        // two-field body.
        const auto commentRemoval = [](bool hug) {
            return Operation([hug](ExplorCommunityRepository &r) {
                RequestInnerCommentHug request;
                request.conversation_comments_id = 8;
                request.user_id = 12;
                return asJson(hug ? r.hugSubRemove(request) : r.helpSubRemove(request));
            });
        };
        QTest::newRow("take back a comment hug") << commentRemoval(true) << "POST" << root + "remove_hug_Sub_Comment"
                                                 << root + "remove_hug_Sub_Comment"
                                                 << R"({"conversation_comments_id":8,"user_id":12})";
        QTest::newRow("take back a comment helpful mark")
            << commentRemoval(false) << "POST" << root + "remove_helpful_Sub_Comment"
            << root + "remove_helpful_Sub_Comment" << R"({"conversation_comments_id":8,"user_id":12})";
        // Fields that are never set, such as the two dates, are sent as null. The empty image is
        // sent as "".
        QTest::newRow("new post")
            << Operation([](ExplorCommunityRepository &r) {
                   RequestaddExplorCommunity request;
                   request.user_id = 12;
                   request.created_by = 12;
                   request.community_con_uid = QStringLiteral("u2");
                   request.community_con_title = QStringLiteral("T");
                   request.community_con_content = QStringLiteral("C");
                   request.community_con_img_post = QString();
                   request.tag_name = QStringLiteral("Sleep");
                   return asJson(r.addCommentExplorCommunity(request));
               })
            << "POST" << root + "addexplorecommunity" << root + "addexplorecommunity"
            << R"({"user_id":12,"community_con_date":null,"community_con_uid":"u2","community_con_title":"T",)"
               R"("community_con_img_post":"","community_con_content":"C","created_date":null,"created_by":12,"tag_name":"Sleep"})";
        // Only the id, the user id and updated_by are set; every other field of the edit body goes
        // out as null.
        QTest::newRow("edit") << Operation([](ExplorCommunityRepository &r) {
            RequestEditExploreCommunity request;
            request.community_con_id = 4;
            request.user_id = 12;
            request.updated_by = 12;
            return asJson(r.explorcommunityEdit(request));
        }) << "POST" << root + "editexplorecommunity" << root + "editexplorecommunity"
                              << R"({"community_con_id":4,"user_id":12,"community_con_date":null,"community_con_uid":null,)"
                                 R"("community_con_title":null,"community_con_content":null,"updated_date":null,"updated_by":12,)"
                                 R"("tag_name":null,"helpful":null,"hug":null,"stage_name":null,"photo_url":null,"name":null,)"
                                 R"("rowNum":null,"tag_id":null,"countComment":null})";
        // The delete body carries the post id and deleted_by, and its date is sent as null.
        QTest::newRow("delete") << Operation([](ExplorCommunityRepository &r) {
            RequestDeleteExplorCommunity request;
            request.community_con_id = 4;
            request.deleted_by = 12;
            return asJson(r.explorcommunityDelete(request));
        }) << "POST" << root + "deleteexplorecommunity" << root + "deleteexplorecommunity"
                                << R"({"community_con_id":4,"deleted_date":null,"deleted_by":12})";
    }

    // Stores user 12 with a token and makes the operation's route answer with the bare envelope.
    // It then checks the single recorded request: its method, its target with the query, its exact
    // body and its bearer token.
    void requests()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, target);
        QFETCH(QString, body);
        storeSession("12", "feed-token");
        backend().setOverride(method.toStdString(), path.toStdString(), {200, kMetaOnly});

        // Code 1 can only come from kMetaOnly, so this shows the typed answer kept the envelope
        // through the round trip.
        const Json answer = awaitTask(operation(*m_repository));
        QCOMPARE(answer["meta"]["code"].get<int>(), 1);
        const auto sent = backend().requestsTo(path.toStdString());
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent.front().method), method);
        QCOMPARE(QString::fromStdString(sent.front().target), target);
        QCOMPARE(QString::fromStdString(sent.front().body), body);
        QCOMPARE(sent.front().header("Authorization").value_or(""), std::string("Bearer feed-token"));
        // rfind at position 0 is a prefix test: the Content-Type may carry parameters after
        // application/json, such as a charset.
        if (method == u"POST")
            QCOMPARE(sent.front().header("Content-Type").value_or("").rfind("application/json", 0), size_t(0));
    }

    // Without a stored user id only the feed and the topics go out; every
    // operation that names the user fails before sending.
    void storedUserIdNeeded_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("sends");
        QTest::newRow("feed") << Operation([](ExplorCommunityRepository &r) { return asJson(r.getExplorCommunity("", "1", "20")); })
                              << true;
        QTest::newRow("topics") << Operation([](ExplorCommunityRepository &r) { return asJson(r.getExplorTagCommunity()); })
                                << true;
        QTest::newRow("topic") << Operation([](ExplorCommunityRepository &r) {
            return asJson(r.tagExplorCommunity("Sleep", "", "10", "1"));
        }) << false;
        QTest::newRow("post") << Operation([](ExplorCommunityRepository &r) { return asJson(r.tagViewExplorCommunity("1")); })
                              << false;
        QTest::newRow("comments") << Operation([](ExplorCommunityRepository &r) { return asJson(r.tagInnerComment("1")); })
                                  << false;
        QTest::newRow("notifications")
            << Operation([](ExplorCommunityRepository &r) { return asJson(r.getNotificationList()); }) << false;
        QTest::newRow("count") << Operation([](ExplorCommunityRepository &r) { return asJson(r.getNotificationCount()); })
                               << false;
        QTest::newRow("seen") << Operation([](ExplorCommunityRepository &r) { return asJson(r.setNotificationCount()); })
                              << false;
    }

    void storedUserIdNeeded()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, sends);
        // The session has a token but an empty user id.
        storeSession(QString(), "feed-token");
        // The wildcard overrides answer on any route, so a request that did go out would never
        // fail because of the route.
        backend().setOverride("GET", "*", {200, kMetaOnly});
        backend().setOverride("POST", "*", {200, kMetaOnly});
        if (sends) {
            awaitTask(operation(*m_repository));
            // The fake records exactly one request, so the operation sent its request and nothing
            // else.
            QCOMPARE(backend().requests().size(), size_t(1));
        } else {
            // Operations that name the user throw MissingValueError before anything reaches the
            // fake.
            QVERIFY_THROWS_EXCEPTION(MissingValueError, awaitTask(operation(*m_repository)));
            QVERIFY(backend().requests().empty());
        }
    }

    void envelopeOnlyAnswers()
    {
        storeSession("12", "feed-token");
        // This 401 body has a top-level code and message and no meta object. The repository still
        // returns an answer rather than throwing, with no list and its meta filled from those two
        // fields.
        backend().setOverride("GET", "/api/ExploreCommunity/get_explore_community_list",
                              {401, R"({"code":0,"message":"Session expired"})"});
        const ResponseExplorCommunity answer = awaitTask(m_repository->getExplorCommunity("", "1", "20"));
        QVERIFY(!answer.exploreCommunityList);
        QCOMPARE(answer.meta->message, std::optional<QString>("Session expired"));
        QCOMPARE(answer.meta->code, std::optional<qint64>(0));

        // A 502 with a body that is not JSON becomes a FetchDataException, and its text carries
        // the status code.
        backend().setOverride("GET", "/api/ExploreCommunity/getAllTag", {502, "Bad gateway"});
        try {
            awaitTask(m_repository->getExplorTagCommunity());
            QFAIL("no failure");
        } catch (const FetchDataException &error) {
            QCOMPARE(error.toString(), QStringLiteral("Error During Communication: Error occured while Communication "
                                                      "with Server with StatusCode : 502"));
        }
        // A 200 whose JSON is an array instead of an object fails the typed parse with
        // JsonTypeError.
        backend().setOverride("GET", "/api/ExploreCommunity/getAllTag", {200, "[1,2]"});
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(m_repository->getExplorTagCommunity()));
    }

    // The fake's seeded feed: three pages of 20, 20 and 7 posts, newest
    // first; a topic's pages with the viewer's marks; a post and its comments.
    void fakeFeedPages()
    {
        // Signing in stores the demo user's session, so the operations that need a user id can go
        // out.
        signInAsDemo();
        QList<qint64> ids;
        // Here from is given a page number. Page "4" lies past the 47 posts, yet it must still be
        // answered with a list, which the loop then reads as empty.
        for (const QString page : {"1", "2", "3", "4"}) {
            const ResponseExplorCommunity answer = awaitTask(m_repository->getExplorCommunity("", page, "20"));
            QVERIFY(isAnswered(answer));
            for (const ExploreCommunityList &post : *answer.exploreCommunityList)
                ids << *post.community_con_id;
            // The meta keeps the search as an empty string, not as an absent value.
            QCOMPARE(answer.meta->searchText(), std::optional<QString>(""));
        }
        // The ids over pages 1 to 3 add up to 47, running from 47 down to 1, which is newest
        // first.
        QCOMPARE(ids.size(), 47);
        QCOMPARE(ids.front(), 47);
        QCOMPARE(ids.back(), 1);

        // With 10 posts per page, the COPD topic fills its first page and leaves a partial second
        // one.
        const ResponseExplorCommunityTag copd = awaitTask(m_repository->tagExplorCommunity("COPD", "", "10", "1"));
        const ResponseExplorCommunityTag copd2 = awaitTask(m_repository->tagExplorCommunity("COPD", "", "10", "2"));
        QCOMPARE(copd.exploreCommunityList->size(), size_t(10));
        QVERIFY(!copd2.exploreCommunityList->empty() && copd2.exploreCommunityList->size() < 10);
        for (const auto &post : *copd.exploreCommunityList)
            QCOMPARE(post.tag_name, std::optional<QString>("COPD"));

        const ResponseViewTag post = awaitTask(m_repository->tagViewExplorCommunity("41"));
        QCOMPARE(post.exploreCommunityList->size(), size_t(1));
        const ExploreCommunityListTag &opened = post.exploreCommunityList->front();
        QCOMPARE(opened.community_con_title, std::optional<QString>("My first week with a pulse oximeter"));
        // Post 41 comes back with a save id, because the demo user has saved it.
        QVERIFY(*opened.commonissuesSaveId >= 1); // the demo user saved it
        QCOMPARE(opened.countComment, std::optional<qint64>(5));
        const ResponseInnerComment comments = awaitTask(m_repository->tagInnerComment("41"));
        QCOMPARE(comments.view_commentOfComment->size(), size_t(5));
        bool assistantReplied = false;
        // At least one of the five comments must come from the assistant's account, under its
        // expected user name.
        for (const auto &comment : *comments.view_commentOfComment)
            assistantReplied |= comment.user_id == FakeCommunity::assistantAccountId
                && comment.username == QStringLiteral("UlvoCarer");
        QVERIFY(assistantReplied);

        const ResponseNotificationCount count = awaitTask(m_repository->getNotificationCount());
        QCOMPARE(count.notificationCount, std::optional<qint64>(3));
        const ResponseNotification list = awaitTask(m_repository->getNotificationList());
        QCOMPARE(list.notificationExploreCommunity->size(), size_t(5));
        // Marking the notifications as seen resets the count from 3 to 0 on the next read.
        awaitTask(m_repository->setNotificationCount());
        QCOMPARE(awaitTask(m_repository->getNotificationCount()).notificationCount, std::optional<qint64>(0));
    }
};

QTEST_GUILESS_MAIN(ExplorCommunityRepositoryTest)
#include "tst_explorcommunityrepository.moc"
