// The community feed's page state, driven headless against the fake back end
// over real HTTP: what its parts share. Opening the page (its loads and the
// bloc's request), refused loads of what opening asks for, one request of
// each kind at a time, and answers after the page closed. Each part has its
// own test: tst_communityfeedstate, tst_communitytopicstate,
// tst_communitypoststate, tst_communitynotificationsstate,
// tst_communitycomposerstate and tst_communityeditstate.

#include "AwaitTask.h"
#include "CommunityStateFixture.h"
#include "LoadFailures.h"
#include "FakeFileDialogs.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "MessageCapture.h"
#include "RecordChecks.h"
#include "TestSupport.h"

#include "FakeCommunity.h"
#include "bloc/ExplorCommunityBloc.h"
#include "global/Clock.h"
#include "global/LocalStorageService.h"
#include "global/Settings.h"
#include "networking/Status.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/PostPictureFiles.h"
#include "pages/communitydesktop/PostPictureSizes.h"
#include "platform/api/NativeToastPlugin.h"
#include "platform/api/PluginRegistry.h"

#include <QBuffer>
#include <QCoroTimer>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

class ExplorCommunityPageTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first test, and init and cleanup around every
    // test function and every data row, so each row starts from a fresh fixture and page state.
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    // Opening sends the bloc's request, the topics, the notification count
    // and list, and 100 ms later the feed's first page.
    void opening()
    {
        // start() sends everything at once; QTRY_COMPARE keeps running the event loop until the
        // count matches or the wait times out, which gives the HTTP traffic to the fake time to
        // arrive.
        state().start();
        // Two list requests are expected: the bloc's own and the feed's first page. Both ask for
        // rows 1 to 20 with an empty search and topic, so their queries are identical.
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(2));
        QCOMPARE(queriesTo(backend(), kList), (QStringList{"from=1&to=20&search=&Tagname=", "from=1&to=20&search=&Tagname="}));
        // The other three went out before the feed's page; each may still be
        // on its way to the server.
        QTRY_COMPARE(backend().requestsTo(kRoot + "getAllTag").size(), size_t(1));
        QTRY_COMPARE(backend().requestsTo(kRoot + "getNotificationCountExploreCommunity").size(), size_t(1));
        QTRY_COMPARE(backend().requestsTo(kRoot + "getNotificationExploreCommunityWithCommentGif").size(), size_t(1));
        // The first page comes back full with 20 posts, and the feed still expects more pages
        // after it.
        QTRY_COMPARE(state().feed().postList().size(), size_t(20));
        QVERIFY(state().feed().hasMore());
        // The notification count is kept as text, so the fake's count of three arrives as the
        // string "3".
        QTRY_COMPARE(state().notifications().notificationCount(), QStringLiteral("3"));
        QTRY_VERIFY(state().feed().allTags() && state().feed().allTags()->size() == 5);
        QTRY_VERIFY(state().notifications().notificationList() && state().notifications().notificationList()->size() == 5);
        // m_demo is the user the fixture signed in; the page takes its current user id from that
        // session.
        QTRY_COMPARE(state().currentUserId(), QString::number(m_demo.userId));
        // Before any post is opened, the post part already holds one comment controller and one
        // emoji flag, and that flag is off.
        QCOMPARE(state().post().postCommentControllers.size(), size_t(1));
        QCOMPARE(state().post().postEmojiShown(), QList<bool>{false});
        QCOMPARE(state().feed().listHeading(), CommunityFeedState::trendingHeading);
        QVERIFY(state().isFeedView() && !state().isTagView() && !state().isPostView());
        // Calling start() a second time sends nothing new, so the topic request count stays at
        // one.
        state().start(); // once only
        QCOMPARE(backend().requestsTo(kRoot + "getAllTag").size(), size_t(1));
    }

    // The bloc publishes LOADING, then the answer whatever its code, or a plain
    // sentence for the failure; a late listener still gets both in order.
    void blocPublishes_data()
    {
        // A port of 0 keeps the fake back end. Any other port is handed to the bloc through
        // ULVO_API_PORT, so its request goes there instead.
        QTest::addColumn<int>("port"); // 0: the fake back end
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("last");
        // With the fake's own answer, the bloc publishes the first page of 20 posts.
        QTest::newRow("answer") << 0 << "" << "COMPLETED 20";
        // The bloc does not judge the meta code: a refused answer with code 0 and no list still
        // ends as COMPLETED, with a count of 0.
        QTest::newRow("code 0 is still COMPLETED") << 0 << R"({"meta":{"code":0,"message":"No"}})" << "COMPLETED 0";
        // closedPort() is a port with nothing answering, so the connection fails and the bloc
        // publishes its no-connection sentence.
        QTest::newRow("server down") << closedPort() << ""
                                     << "ERROR Error During Communication: No Internet connection";
        // A 200 answer whose body is not JSON ends in the could-not-be-read sentence rather than
        // COMPLETED.
        QTest::newRow("not JSON") << 0 << "<html>maintenance</html>"
                                  << "ERROR The server sent an answer that could not be read.";
    }

    void blocPublishes()
    {
        QFETCH(int, port);
        QFETCH(QString, override);
        QFETCH(QString, last);
        // The override replaces the fake's answer on the list route with a 200 carrying the given
        // body.
        if (!override.isEmpty())
            backend().setOverride("GET", kList, {200, override.toStdString()});
        // The old value is saved so it can be put back right after the bloc is built; only the
        // construction sees the other port.
        const QByteArray apiPort = qgetenv("ULVO_API_PORT");
        if (port)
            qputenv("ULVO_API_PORT", QByteArray::number(port));
        // Building the bloc sends its request for rows 1 to 20; nothing else in this test triggers
        // it.
        ExplorCommunityBloc bloc(QStringLiteral("1"), QStringLiteral("20"));
        qputenv("ULVO_API_PORT", apiPort);
        // On the fake, wait until the single request has arrived. With another port nothing
        // reaches the fake, so `port ||` makes the condition true at once.
        QTRY_VERIFY(port || backend().requestsTo(kList).size() == 1);
        // Listening only after the answer may have come.
        QStringList seen;
        // context is a local QObject that gives the listener an owner for the length of this test.
        QObject context;
        // Each response becomes one line: its status, followed by the message, or for COMPLETED
        // the number of posts. A missing list counts as 0.
        bloc.explorCommunityListStream().listen(&context, [&seen](const ExplorCommunityBloc::Response &response) {
            if (response.status() == Status::LOADING)
                seen << "LOADING " + response.message();
            else if (response.status() == Status::COMPLETED)
                seen << "COMPLETED " + QString::number(response.data().exploreCommunityList.value_or(
                                           std::vector<ExploreCommunityList>()).size());
            else
                seen << "ERROR " + response.message();
        });
        // Exactly two publications must arrive, even though the listener joined after the answer
        // may already have been published.
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen, (QStringList{"LOADING Fetching Explor Community List", last}));
        // The query is only checked on the fake, because a request to another port is never
        // recorded by it.
        if (!port)
            QCOMPARE(queriesTo(backend(), kList), QStringList{"from=1&to=20&search=&Tagname="});
    }

    // Refused loads of the topics and the notifications show the server's
    // message (a generic text without one) and change nothing.
    void refusedLoadsShowTheMessage()
    {
        // A code of 0 with a message is a refusal whose own text must be shown.
        backend().setOverride("GET", kRoot + "getAllTag", {200, R"({"meta":{"code":0,"message":"Topics are offline"}})"});
        // A code of 0 with no message falls back to ExplorCommunityPageState::refusedText.
        backend().setOverride("GET", kRoot + "getNotificationCountExploreCommunity", {200, R"({"meta":{"code":0}})"});
        // awaitTask drives each coroutine to its end, so both alerts exist before the comparison.
        awaitTask(state().feed().fetchTagList());
        awaitTask(state().notifications().featchNotificationCount());
        // m_alerts records the messages the page showed, in the order it showed them; the topics'
        // alert comes first because that load ran first.
        QCOMPARE(m_alerts, (QStringList{"Topics are offline", ExplorCommunityPageState::refusedText}));
        // Neither refusal stores anything: the topic list stays absent and the count stays an
        // empty string.
        QVERIFY(!state().feed().allTags());
        QCOMPARE(state().notifications().notificationCount(), QString());
    }

    // Every action that sends data lets one request out at a time: a second
    // press while the first request is on its way (its answer held back)
    // sends nothing and is over at once.
    void oneRequestAtATime_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        const QString root = QString::fromStdString(kRoot);
        // Feed posts and topic posts share one route but use different composers and different
        // busy kinds.
        QTest::newRow("feed post") << "feed post" << root + "addexplorecommunity";
        QTest::newRow("topic post") << "topic post" << root + "addexplorecommunity";
        QTest::newRow("edit") << "edit" << root + "editexplorecommunity";
        QTest::newRow("delete") << "delete" << root + "deleteexplorecommunity";
        // Save and unsave use the common-issues routes rather than the community root.
        QTest::newRow("save") << "save" << "/api/commonissues/usermasterSave_addNew";
        QTest::newRow("unsave") << "unsave" << "/api/commonissues/usermasterSave_delete";
        QTest::newRow("comment") << "comment" << root + "add_Comment";
        QTest::newRow("topic card comment") << "topic card comment" << root + "add_Comment";
        QTest::newRow("GIF comment") << "GIF comment" << root + "add_Comment";
        QTest::newRow("hug") << "hug" << root + "add_Hug_helpful_Comment";
        QTest::newRow("helpful") << "helpful" << root + "add_Hug_helpful_Comment";
        QTest::newRow("comment hug") << "comment hug" << root + "add_Hug_helpful_Sub_Comment";
        QTest::newRow("comment helpful") << "comment helpful" << root + "add_Hug_helpful_Sub_Comment";
    }

    void oneRequestAtATime()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        // A moment of its own for every press: the requests of two presses
        // differ even where they carry nothing but the time.
        auto seconds = std::make_shared<int>(0);
        Clock::setSource([seconds] {
            return QDateTime(QDate(2026, 3, 7), QTime(9, 0).addSecs((*seconds)++), Qt::LocalTime);
        });
        using Send = ExplorCommunityPageState::Send;
        // press starts a new task on every call, so the same action can be pressed twice. busy
        // reads the page's sending flag for that action.
        std::function<QCoro::Task<>()> press;
        std::function<bool()> busy; // the button looks busy
        if (action == "feed post" || action == "topic post") {
            const bool topic = action == "topic post";
            if (topic) {
                // A topic post needs an open topic and its own composer, with its own title and
                // content controllers.
                awaitTask(state().topic().openTopic(QStringLiteral("COPD")));
                state().composer().openTagComposer();
            } else {
                // The feed composer is opened only after the topic list has been loaded.
                awaitTask(state().feed().fetchTagList());
                state().composer().openComposer();
            }
            (topic ? state().composer().tagTitleController : state().composer().titleController).setText(QStringLiteral("Once"));
            (topic ? state().composer().tagContentController : state().composer().contentController).setText(QStringLiteral("Only once, please."));
            press = [this, topic] {
                return topic ? state().composer().onClickAddExplorCommunityTag() : state().composer().onClickAddExplorCommunity();
            };
            // Post sends are tracked per kind only, with no id, because there is no post yet.
            busy = [this, topic] { return state().isSending(topic ? Send::TopicPost : Send::Post); };
        } else if (action == "edit") {
            openPost(46);
            // The edit dialog is opened on the single post that openPost loaded into the post
            // part.
            state().edit().openDialogEdit(state().post().tagPostList().front());
            state().edit().editTitleController.setText(QStringLiteral("Edited once"));
            press = [this] { return state().edit().onEditClick(); };
            busy = [this] { return state().isSending(Send::Edit); };
        } else if (action == "delete" || action == "save" || action == "unsave") {
            // Post 46 is deleted, post 10 is saved, and post 41, which the demo user already
            // saved, is unsaved.
            const int postId = action == "delete" ? 46 : action == "save" ? 10 : 41;
            openPost(postId);
            const ExploreCommunityListTag post = state().post().tagPostList().front();
            // This check ensures the press really sends a save (no save id yet) or a removal (a
            // save id of at least 1).
            QCOMPARE(post.commonissuesSaveId.value_or(0) >= 1, action == "unsave");
            press = [this, action, post] {
                return action == "delete" ? state().post().onclickDelete(post)
                    : action == "save"    ? state().post().onClickSave(post)
                                          : state().post().deleteSaveData(post);
            };
            // Delete and save are tracked per post id. Save and unsave share Send::Save, so either
            // one blocks the other on the same post.
            busy = [this, action, postId] { return state().isSending(action == "delete" ? Send::Delete : Send::Save, postId); };
        } else if (action == "comment" || action == "GIF comment") {
            openPost(10);
            state().post().postCommentControllers.front()->setText(QStringLiteral("Once"));
            // A non-empty GIF URL turns the comment into a GIF comment, and busy picks the
            // matching kind from it.
            const QString gif = action == "GIF comment" ? QStringLiteral("http://127.0.0.1:1/once.gif") : QString();
            press = [this, gif] { return state().post().sendPostComment(gif); };
            busy = [this, gif] { return state().isSending(gif.isEmpty() ? Send::Comment : Send::GifComment, 10); };
        } else if (action == "topic card comment") {
            awaitTask(state().topic().openTopic(QStringLiteral("Sleep")));
            state().topic().commentController(0).setText(QStringLiteral("Once"));
            press = [this] { return state().topic().sendTopicComment(0); };
            // Once the topic is open, the post part's first post is the card being commented on,
            // and its id is the busy key.
            const qint64 postId = state().post().tagPostList().front().community_con_id.value_or(0);
            busy = [this, postId] { return state().isSending(Send::Comment, postId); };
        } else if (action == "hug" || action == "helpful") {
            openPost(10);
            const ExploreCommunityListTag post = state().post().tagPostList().front();
            // Neither mark is set, so the press adds a mark instead of taking one back.
            QCOMPARE(post.isHugSelected.value_or(0) + post.isHelpSelected.value_or(0), 0);
            press = [this, action, post] {
                return action == "hug" ? state().post().onClickHugAddRemove(post) : state().post().onClickHelpAddRemove(post);
            };
            busy = [this, action] { return state().isSending(action == "hug" ? Send::Hug : Send::Helpful, 10); };
        } else {
            openPost(9);
            // Loads the comments of post 9; the second argument is passed exactly as the post part
            // expects it.
            awaitTask(state().post().showAllComments(9, 3));
            const ViewCommentOfComment comment = state().post().commentList().front();
            // The first comment is by someone else and carries no marks, so the press adds a hug
            // or a helpful mark.
            QVERIFY(comment.user_id != m_demo.userId && comment.isHugSelected.value_or(0) == 0
                    && comment.isHelpSelected.value_or(0) == 0);
            press = [this, action, comment] {
                return action == "comment hug" ? state().post().onClickSubHugAddRemove(comment)
                                               : state().post().onClickSubHelpAddRemove(comment);
            };
            // Comment marks are tracked per comment id, not per post id.
            const qint64 commentId = comment.conversation_comments_id.value_or(0);
            busy = [this, action, commentId] {
                return state().isSending(action == "comment hug" ? Send::CommentHug : Send::CommentHelpful, commentId);
            };
        }
        // Setup must not have raised an alert or left the button busy; otherwise the checks below
        // would prove nothing.
        QVERIFY(m_alerts.isEmpty());
        QVERIFY(!busy());

        const std::string route = path.toStdString();
        // Requests sent during setup on the same route are counted here and left out of the checks
        // below.
        const std::size_t before = backend().requestsTo(route).size();
        // The fake holds the answer for 1500 ms, which keeps the first request in flight while the
        // second press happens.
        backend().setDelay("POST", route, 1500);
        QCoro::Task<> first = press();
        QTRY_VERIFY(backend().requestsTo(route).size() > before);
        QVERIFY(busy());
        // The second press must finish without waiting: its task is already ready, because it sent
        // nothing.
        QCoro::Task<> second = press();
        QVERIFY2(second.isReady(), "the second press waits for a request of its own");
        awaitTask(first);
        awaitTask(second);
        // Once the delayed answer has come back, the sending flag has to be cleared.
        QVERIFY(!busy());
        // The assistant may answer the commented post on the same route
        // meanwhile: only the member's own requests count.
        std::set<std::string> own;
        const std::vector<RecordedRequest> requests = backend().requestsTo(route);
        const qint64 assistant = Settings::assistantAccountId().toLongLong();
        // Bodies are parsed without exceptions. A body that is not JSON fails is_object and counts
        // as one of the member's own requests.
        for (std::size_t i = before; i < requests.size(); ++i) {
            const Json body = Json::parse(requests[i].body, nullptr, false);
            if (!(body.is_object() && body.value("user_id", qint64(0)) == assistant))
                own.insert(requests[i].body);
        }
        // Because every press gets its own moment, two sends would leave two different bodies in
        // the set. Exactly one therefore means one request.
        QCOMPARE(own.size(), std::size_t(1));
        QVERIFY(m_alerts.isEmpty());
    }

    // After the page is gone, late answers touch nothing.
    void answersAfterThePageClosed()
    {
        // The list route answers with the third page of the feed, as JSON.
        backend().setOverride("GET", kList, {200, feedPage(3), "application/json", 200});
        QCoro::Task<> load = state().feed().fetchData();
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        // The page state is destroyed while its load is still waiting for the answer. The task
        // must then finish without touching the destroyed state.
        m_state.reset();
        awaitTask(load);
        // A new state is put in place so that cleanup finds one, as it does after every other
        // test.
        m_state = std::make_unique<ExplorCommunityPageState>();
    }
};

QTEST_MAIN(ExplorCommunityPageTest)
#include "tst_explorcommunitypage.moc"
