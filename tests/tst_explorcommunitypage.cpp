// The community feed's page state, driven headless against the fake back end
// over real HTTP: opening, paging and search, the topic and post views and
// their windows, stale answers, comments and notifications; posting with and
// without a picture, editing, deleting and "Save Image as"; comments with the
// assistant's replies; hug and helpful marks and saving.

#include "AwaitTask.h"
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

namespace {

const std::string kRoot = "/api/ExploreCommunity/";
const std::string kList = kRoot + "get_explore_community_list";
const std::string kView = kRoot + "explore_community_filter_poup_User_id";
const std::string kComments = kRoot + "show_commentOfComment";
const std::string kAddPost = kRoot + "addexplorecommunity";
const std::string kAddComment = kRoot + "add_Comment";
const std::string kUpload = "/api/UserProfile/uploadimage";

class RecordingToasts : public NativeToastPlugin
{
public:
    void showToast(const QString &text) override { shown << text; }
    QStringList shown;
};

// A feed page of `count` posts numbered from `firstId`.
std::string feedPage(int count, int firstId = 1000)
{
    FakeJson list = FakeJson::array();
    for (int i = 0; i < count; ++i)
        list.push_back(FakeJson{{"community_con_id", firstId + i},
                                {"community_con_uid", "uid-" + std::to_string(firstId + i)},
                                {"community_con_title", "Post " + std::to_string(firstId + i)},
                                {"user_id", 5}});
    return FakeJson{{"exploreCommunityList", list}, {"meta", {{"code", 1}, {"message", "Success"}}}}.dump();
}

QString queryOf(const RecordedRequest &request)
{
    const auto mark = request.target.find('?');
    return mark == std::string::npos ? QString() : QString::fromStdString(request.target.substr(mark + 1));
}

QStringList queriesTo(FakeBackend &backend, const std::string &path)
{
    QStringList queries;
    for (const auto &request : backend.requestsTo(path))
        queries << queryOf(request);
    return queries;
}

// A PNG of the size given, padded with trailing bytes to `bytes` when that
// is larger (readers stop at the picture's end).
QString writePicture(const QString &path, int width, int height, qint64 bytes = 0, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    if (bytes > 0) {
        QFile file(path);
        file.open(QIODevice::Append);
        const qint64 missing = bytes - file.size();
        if (missing < 0)
            qFatal("picture larger than %lld bytes", bytes);
        file.write(QByteArray(missing, '\0'));
    }
    return path;
}

QString str(const FakeJson &value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

class ExplorCommunityPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<ExplorCommunityPageState> m_state;
    std::shared_ptr<RecordingToasts> m_toasts = std::make_shared<RecordingToasts>();
    FakeFileDialogs *m_dialogs = nullptr;
    QStringList m_alerts;
    FakeUser m_demo;
    QTemporaryDir m_files;

    FakeBackend &backend() { return m_backend->backend(); }
    FakeAssistant &assistant() { return m_backend->assistant(); }
    ExplorCommunityPageState &state() { return *m_state; }

    // The comments the fake keeps for a post, by author.
    QList<int> commentAuthors(int postId)
    {
        std::lock_guard lock(backend().dataMutex());
        QList<int> authors;
        for (const FakeComment &comment : backend().community().comments)
            if (comment.postId == postId)
                authors << comment.userId;
        return authors;
    }

    const FakePost *fakePost(int postId)
    {
        std::lock_guard lock(backend().dataMutex());
        return backend().community().findPost(postId);
    }

    QString uidOf(int postId)
    {
        std::lock_guard lock(backend().dataMutex());
        return QString::fromStdString(backend().community().findPost(postId)->uid);
    }

    // Opens one post and waits for it and its first comments.
    void openPost(int postId)
    {
        ExploreCommunityList post;
        post.community_con_id = postId;
        post.tag_name = QStringLiteral("COPD");
        state().openPost(post);
        QTRY_COMPARE(state().tagPostList().size(), size_t(1));
        QTRY_VERIFY(!CommunityAssistant::instance().isBusy(uidOf(postId)));
    }

    void waitForAssistant(int postId)
    {
        QTRY_VERIFY(!CommunityAssistant::instance().isBusy(uidOf(postId)));
    }

private slots:
    void initTestCase()
    {
        PluginRegistry::instance().registerPlugin(NativeToastPlugin::pluginName(), m_toasts);
        ExplorCommunityPageState::setTopicLoadPauseMs(20);
        QVERIFY(m_files.isValid());
    }

    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_demo = m_backend->signIn("demo");
        m_dialogs = &FakeFileDialogs::install();
        m_toasts->shown.clear();
        m_alerts.clear();
        m_state = std::make_unique<ExplorCommunityPageState>();
        connect(m_state.get(), &ExplorCommunityPageState::alertRequested, this,
                [this](const QString &message) { m_alerts << message; });
    }

    void cleanup()
    {
        m_state.reset();
        Clock::setSource(nullptr);
        // Assistant tasks of this test end before its servers go.
        QTRY_VERIFY(CommunityAssistant::instance().isIdle());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // ---- Opening, paging, search --------------------------------------------

    // Opening sends the bloc's request, the topics, the notification count
    // and list, and 100 ms later the feed's first page.
    void opening()
    {
        state().start();
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(2));
        QCOMPARE(queriesTo(backend(), kList), (QStringList{"from=1&to=20&search=&Tagname=", "from=1&to=20&search=&Tagname="}));
        // The other three went out before the feed's page; each may still be
        // on its way to the server.
        QTRY_COMPARE(backend().requestsTo(kRoot + "getAllTag").size(), size_t(1));
        QTRY_COMPARE(backend().requestsTo(kRoot + "getNotificationCountExploreCommunity").size(), size_t(1));
        QTRY_COMPARE(backend().requestsTo(kRoot + "getNotificationExploreCommunityWithCommentGif").size(), size_t(1));
        QTRY_COMPARE(state().postList().size(), size_t(20));
        QVERIFY(state().hasMore());
        QTRY_COMPARE(state().notificationCount(), QStringLiteral("3"));
        QTRY_VERIFY(state().allTags() && state().allTags()->size() == 5);
        QTRY_VERIFY(state().notificationList() && state().notificationList()->size() == 5);
        QTRY_COMPARE(state().currentUserId(), QString::number(m_demo.userId));
        QCOMPARE(state().postCommentControllers.size(), size_t(1));
        QCOMPARE(state().postEmojiShown(), QList<bool>{false});
        QCOMPARE(state().listHeading(), ExplorCommunityPageState::trendingHeading);
        QVERIFY(state().isFeedView() && !state().isTagView() && !state().isPostView());
        state().start(); // once only
        QCOMPARE(backend().requestsTo(kRoot + "getAllTag").size(), size_t(1));
    }

    // The bloc publishes LOADING, then the answer whatever its code, or a plain
    // sentence for the failure; a late listener still gets both in order.
    void blocPublishes_data()
    {
        QTest::addColumn<int>("port"); // 0: the fake back end
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("last");
        QTest::newRow("answer") << 0 << "" << "COMPLETED 20";
        QTest::newRow("code 0 is still COMPLETED") << 0 << R"({"meta":{"code":0,"message":"No"}})" << "COMPLETED 0";
        QTest::newRow("server down") << closedPort() << ""
                                     << "ERROR Error During Communication: No Internet connection";
        QTest::newRow("not JSON") << 0 << "<html>maintenance</html>"
                                  << "ERROR The server sent an answer that could not be read.";
    }

    void blocPublishes()
    {
        QFETCH(int, port);
        QFETCH(QString, override);
        QFETCH(QString, last);
        if (!override.isEmpty())
            backend().setOverride("GET", kList, {200, override.toStdString()});
        const QByteArray apiPort = qgetenv("ULVO_API_PORT");
        if (port)
            qputenv("ULVO_API_PORT", QByteArray::number(port));
        ExplorCommunityBloc bloc(QStringLiteral("1"), QStringLiteral("20"));
        qputenv("ULVO_API_PORT", apiPort);
        QTRY_VERIFY(port || backend().requestsTo(kList).size() == 1);
        // Listening only after the answer may have come.
        QStringList seen;
        QObject context;
        bloc.explorCommunityListStream().listen(&context, [&seen](const ExplorCommunityBloc::Response &response) {
            if (response.status() == Status::LOADING)
                seen << "LOADING " + response.message();
            else if (response.status() == Status::COMPLETED)
                seen << "COMPLETED " + QString::number(response.data().exploreCommunityList.value_or(
                                           std::vector<ExploreCommunityList>()).size());
            else
                seen << "ERROR " + response.message();
        });
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen, (QStringList{"LOADING Fetching Explor Community List", last}));
        if (!port)
            QCOMPARE(queriesTo(backend(), kList), QStringList{"from=1&to=20&search=&Tagname="});
    }

    void feedPaging_data()
    {
        QTest::addColumn<QList<int>>("pages"); // posts per page; -1: the load fails
        QTest::addColumn<int>("loadMores");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<QStringList>("froms");
        QTest::addColumn<RefreshController::LoadState>("loadState");

        using LS = RefreshController::LoadState;
        QTest::newRow("19: no more") << QList<int>{19} << 0 << 19 << false << 1 << QStringList{"1"} << LS::Idle;
        QTest::newRow("20: more") << QList<int>{20} << 0 << 20 << true << 1 << QStringList{"1"} << LS::Idle;
        QTest::newRow("20+20+7") << QList<int>{20, 20, 7} << 2 << 47 << false << 3 << QStringList{"1", "2", "3"}
                                 << LS::Completed;
        QTest::newRow("empty page") << QList<int>{20, 0} << 1 << 20 << false << 2 << QStringList{"1", "2"}
                                    << LS::NoMoreData;
        QTest::newRow("failed load-more asks the same page again")
            << QList<int>{20, -1, 20} << 2 << 40 << true << 2 << QStringList{"1", "2", "2"} << LS::Completed;
        QTest::newRow("failed load-more") << QList<int>{20, -1} << 1 << 20 << true << 1 << QStringList{"1", "2"}
                                          << LS::Failed;
    }

    void feedPaging()
    {
        QFETCH(QList<int>, pages);
        QFETCH(int, loadMores);
        QFETCH(int, shown);
        QFETCH(bool, hasMore);
        QFETCH(int, lastPage);
        QFETCH(QStringList, froms);
        QFETCH(RefreshController::LoadState, loadState);
        int id = 1;
        for (int count : pages) {
            backend().queueOverride("GET", kList, count < 0 ? FakeOverride{500, "{}"} : FakeOverride{200, feedPage(count, id)});
            id += std::max(count, 0);
        }
        awaitTask(state().fetchData());
        for (int i = 0; i < loadMores; ++i)
            awaitTask(state().onLoadMore());

        QCOMPARE(int(state().postList().size()), shown);
        QCOMPARE(state().hasMore(), hasMore);
        QCOMPARE(state().feedPage(), lastPage);
        QCOMPARE(state().refreshController().loadState(), loadState);
        QStringList asked;
        for (const QString &query : queriesTo(backend(), kList)) {
            QVERIFY(query.contains(u"&to=20&search=&Tagname="));
            asked << query.section(u'&', 0, 0).mid(5);
        }
        QCOMPARE(asked, froms);
        // No post twice.
        QSet<qint64> ids;
        for (const auto &post : state().postList())
            ids.insert(*post.community_con_id);
        QCOMPARE(int(ids.size()), shown);
    }

    void seededFeedHasThreePages()
    {
        awaitTask(state().fetchData());
        awaitTask(state().onLoadMore());
        awaitTask(state().onLoadMore());
        QCOMPARE(state().postList().size(), size_t(47));
        QVERIFY(!state().hasMore());
        QCOMPARE(*state().postList().front().community_con_id, 47);
        awaitTask(state().onLoadMore()); // nothing more to ask for
        QCOMPARE(backend().requestsTo(kList).size(), size_t(3));
        QCOMPARE(state().refreshController().loadState(), RefreshController::LoadState::NoMoreData);
    }

    // A search, and clearing it, ask for the first page; a refresh keeps
    // the search text.
    void searchStartsFromTheFirstPage()
    {
        awaitTask(state().fetchData());
        awaitTask(state().onLoadMore());
        awaitTask(state().onLoadMore());
        backend().clearRequests();
        state().textChange(QStringLiteral("breath"));
        QCOMPARE(state().listHeading(), ExplorCommunityPageState::searchHeading);
        QTRY_COMPARE(queriesTo(backend(), kList), QStringList{"from=1&to=20&search=breath&Tagname="});
        QTRY_VERIFY(!state().postList().empty() && state().postList().size() < 20);
        for (const auto &post : state().postList())
            QVERIFY((*post.community_con_title + *post.community_con_content).contains("breath", Qt::CaseInsensitive));
        QCOMPARE(state().feedPage(), 1);

        awaitTask(state().onRefresh());
        QCOMPARE(queriesTo(backend(), kList).last(), QStringLiteral("from=1&to=20&search=breath&Tagname="));
        QCOMPARE(state().listHeading(), ExplorCommunityPageState::searchHeading);
        QCOMPARE(state().refreshController().refreshState(), RefreshController::RefreshState::Completed);

        state().textChange(QString());
        QCOMPARE(state().listHeading(), ExplorCommunityPageState::trendingHeading);
        QTRY_COMPARE(state().postList().size(), size_t(20));
        QCOMPARE(queriesTo(backend(), kList).last(), QStringLiteral("from=1&to=20&search=&Tagname="));
    }

    // An answer that a newer load has overtaken never replaces the newer list.
    void olderFeedAnswerIsDropped()
    {
        backend().queueOverride("GET", kList, {200, feedPage(5, 100), "application/json", 400});
        backend().queueOverride("GET", kList, {200, feedPage(2, 200)});
        QCoro::Task<> refresh = state().onRefresh();
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        state().textChange(QStringLiteral("x"));
        QTRY_COMPARE(state().postList().size(), size_t(2));
        awaitTask(refresh);
        QCOMPARE(state().postList().size(), size_t(2));
        QCOMPARE(*state().postList().front().community_con_id, 200);
        QCOMPARE(state().refreshController().refreshState(), RefreshController::RefreshState::Completed);
    }

    // ---- Topic and post views ---------------------------------------------------

    // Every topic starts at page 1 of 10; the lazy load asks for the next
    // page only once the one before arrived, and stops at the topic's end.
    void topicWindows()
    {
        awaitTask(state().openTopic(QStringLiteral("COPD")));
        QVERIFY(state().isTagView());
        QCOMPARE(state().currentTag(), QStringLiteral("COPD"));
        QCOMPARE(state().tagPostList().size(), size_t(10));
        QVERIFY(state().tagHasMore());
        awaitTask(state().loadMoreTagPosts());
        QCOMPARE(state().tagFrom(), 2);
        QCOMPARE(state().tagTo(), 10);
        QCOMPARE(state().tagPostList().size(), size_t(16));
        QVERIFY(!state().tagHasMore());
        awaitTask(state().loadMoreTagPosts());
        QCOMPARE(queriesTo(backend(), kList),
                 (QStringList{"from=1&to=10&search=&Tagname=COPD&user_id=" + QString::number(m_demo.userId),
                              "from=2&to=10&search=&Tagname=COPD&user_id=" + QString::number(m_demo.userId)}));

        state().backFromTopic();
        awaitTask(state().openTopic(QStringLiteral("Sleep")));
        QCOMPARE(queriesTo(backend(), kList).last(),
                 "from=1&to=10&search=&Tagname=Sleep&user_id=" + QString::number(m_demo.userId));
        QCOMPARE(state().tagFrom(), 1);
    }

    // A topic search replaces the posts and their comments: no comment twice.
    void topicSearchReplacesPostsAndComments()
    {
        awaitTask(state().openTopic(QStringLiteral("COPD")));
        // Each post shows up to two comments.
        int expected = 0;
        for (const auto &post : state().tagPostList())
            expected += std::min<int>(2, int(post.countComment.value_or(0)));
        QTRY_COMPARE(int(state().commentList().size()), expected);

        awaitTask(state().textChangeTag(QStringLiteral("oxygen")));
        QVERIFY(!state().tagPostList().empty());
        QSet<qint64> posts;
        expected = 0;
        for (const auto &post : state().tagPostList()) {
            posts.insert(*post.community_con_id);
            expected += std::min<int>(2, int(post.countComment.value_or(0)));
        }
        QTRY_COMPARE(int(state().commentList().size()), expected);
        QSet<qint64> comments;
        for (const auto &comment : state().commentList()) {
            QVERIFY(posts.contains(*comment.community_con_id));
            comments.insert(*comment.conversation_comments_id);
        }
        QCOMPARE(int(comments.size()), expected);
    }

    // One card's whole thread replaces that post's comments only; the other
    // cards keep their first two and their own link text.
    void wholeThreadOfOneTopicCard()
    {
        awaitTask(state().openTopic(QStringLiteral("Living well")));
        std::map<qint64, int> shown;
        int expected = 0;
        qint64 opened = 0;
        for (const auto &post : state().tagPostList()) {
            const int count = int(post.countComment.value_or(0));
            shown[*post.community_con_id] = std::min(2, count);
            expected += std::min(2, count);
            if (!opened && count >= 3)
                opened = *post.community_con_id;
        }
        QVERIFY2(opened && shown.size() >= 2, "the topic needs a post with three comments and another post");
        QTRY_COMPARE(int(state().commentList().size()), expected);

        const auto post = std::find_if(state().tagPostList().begin(), state().tagPostList().end(),
                                       [opened](const auto &p) { return *p.community_con_id == opened; });
        const qint64 whole = post->countComment.value_or(0);
        awaitTask(state().showAllComments(opened, whole));
        for (const auto &[id, count] : shown) {
            const auto comments = state().commentsOf(id);
            QCOMPARE(int(comments.size()), id == opened ? int(whole) : count);
            QCOMPARE(state().previousCommentsText(id), id == opened
                     ? ExplorCommunityPageState::usedPreviousCommentsText
                     : ExplorCommunityPageState::initialPreviousCommentsText);
        }
    }

    // A topic answer that arrives after the user went back writes nothing.
    void lateTopicAnswerAfterGoingBack()
    {
        backend().setOverride("GET", kList, {200, feedPage(4, 300), "application/json", 300});
        QCoro::Task<> open = state().openTopic(QStringLiteral("Sleep"));
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        state().backFromTopic();
        awaitTask(open);
        QVERIFY(state().isFeedView());
        QVERIFY(state().tagPostList().empty());
        QVERIFY(state().commentList().empty());
    }

    // The post view: the post and its first two comments; the comments link
    // loads the whole thread.
    void postViewAndItsComments()
    {
        openPost(41);
        QCOMPARE(*state().tagPostList().front().community_con_id, 41);
        QVERIFY(state().isPostView());
        QTRY_COMPARE(state().commentList().size(), size_t(2));
        // The assistant answered post 41 already: no request to the service.
        QVERIFY(assistant().requestsTo("/createchatcomment").empty());

        awaitTask(state().showAllComments(41, 5));
        QCOMPARE(state().commentList().size(), size_t(5));
        QCOMPARE(state().previousCommentsText(41), ExplorCommunityPageState::usedPreviousCommentsText);
        state().backFromPost();
        QVERIFY(state().isFeedView());
        QVERIFY(state().commentList().empty());
        QCOMPARE(state().currentTag(), QString());
    }

    void notifications()
    {
        awaitTask(state().featchNotificationCount());
        awaitTask(state().fetchNotification());
        QCOMPARE(state().notificationCount(), QStringLiteral("3"));
        QCOMPARE(state().notificationList()->size(), size_t(5));
        awaitTask(state().onclickSelect());
        QCOMPARE(state().notificationCount(), QString());
        awaitTask(state().featchNotificationCount());
        QCOMPARE(state().notificationCount(), QStringLiteral("0"));

        // A hug notification does not open its post; a comment opens it.
        QSignalSpy menuClosed(&state(), &ExplorCommunityPageState::notificationMenuCloseRequested);
        const auto &list = *state().notificationList();
        const auto hug = std::find_if(list.begin(), list.end(), [](const auto &n) { return n.is_activity_hug == true; });
        const auto comment = std::find_if(list.begin(), list.end(), [](const auto &n) { return n.is_activity_commented == true; });
        QVERIFY(!state().openNotification(*hug));
        QVERIFY(state().isFeedView());
        QVERIFY(state().openNotification(*comment));
        QCOMPARE(menuClosed.count(), 1);
        QVERIFY(state().isPostView());
        QTRY_COMPARE(state().tagPostList().size(), size_t(1));
        QCOMPARE(state().tagPostList().front().community_con_id, comment->community_con_id);
        waitForAssistant(int(*comment->community_con_id));
    }

    // Refused loads of the topics and the notifications show the server's
    // message (a generic text without one) and change nothing.
    void refusedLoadsShowTheMessage()
    {
        backend().setOverride("GET", kRoot + "getAllTag", {200, R"({"meta":{"code":0,"message":"Topics are offline"}})"});
        backend().setOverride("GET", kRoot + "getNotificationCountExploreCommunity", {200, R"({"meta":{"code":0}})"});
        awaitTask(state().fetchTagList());
        awaitTask(state().featchNotificationCount());
        QCOMPARE(m_alerts, (QStringList{"Topics are offline", ExplorCommunityPageState::refusedText}));
        QVERIFY(!state().allTags());
        QCOMPARE(state().notificationCount(), QString());
    }

    // ---- Posting, editing, deleting ---------------------------------------------

    void composerChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no title") << "" << "text" << ExplorCommunityPageState::titleRequiredText;
        QTest::newRow("no content") << "Title" << "" << ExplorCommunityPageState::contentRequiredText;
        QTest::newRow("blanks are text") << "  " << " " << "";
    }

    void composerChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QString, alert);
        awaitTask(state().fetchTagList());
        state().titleController.setText(title);
        state().contentController.setText(content);
        awaitTask(state().onClickAddExplorCommunity());
        if (alert.isEmpty()) {
            QCOMPARE(m_alerts, QStringList{});
            QCOMPARE(backend().requestsTo(kAddPost).size(), size_t(1));
            const FakeJson body = backend().requestsTo(kAddPost).front().json();
            QCOMPARE(str(body["community_con_title"]), title);
            QCOMPARE(str(body["community_con_content"]), content);
        } else {
            QCOMPARE(m_alerts, QStringList{alert});
            QVERIFY(backend().requestsTo(kAddPost).empty());
        }
    }

    // A post without a picture: the request, the composer closing, the feed
    // from its first page, and the assistant's reply as a comment of the
    // assistant account.
    void postWithoutPicture()
    {
        const QDateTime moment(QDate(2026, 3, 5), QTime(10, 41, 7, 250), Qt::LocalTime);
        Clock::setSource([moment] { return moment; });
        awaitTask(state().fetchTagList());
        awaitTask(state().fetchData());
        awaitTask(state().onLoadMore());
        state().openComposer();
        state().titleController.setText(QStringLiteral("New inhaler"));
        state().contentController.setText(QStringLiteral("My new inhaler works much faster than the old one."));
        backend().clearRequests();
        MessageCapture capture;
        awaitTask(state().onClickAddExplorCommunity());

        const FakeJson body = backend().requestsTo(kAddPost).front().json();
        QStringList keys;
        for (const auto &item : body.items())
            keys << QString::fromStdString(item.key());
        QCOMPARE(keys, (QStringList{"user_id", "community_con_date", "community_con_uid", "community_con_title",
                                    "community_con_img_post", "community_con_content", "created_date", "created_by",
                                    "tag_name"}));
        const QString date = moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral(".000Z");
        QCOMPARE(str(body["community_con_date"]), date);
        QCOMPARE(str(body["created_date"]), date);
        QCOMPARE(body["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(body["created_by"].get<int>(), m_demo.userId);
        QCOMPARE(str(body["community_con_img_post"]), QString());
        QCOMPARE(str(body["tag_name"]), QStringLiteral("COPD")); // the first topic
        const QString uid = str(body["community_con_uid"]);
        const QRegularExpression version1(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(version1.match(uid).hasMatch(), qPrintable(uid));

        QVERIFY(state().showStartField() && !state().showComposer());
        QVERIFY(state().titleController.text().isEmpty() && state().contentController.text().isEmpty());
        QCOMPARE(queriesTo(backend(), kList), QStringList{"from=1&to=20&search=&Tagname="});
        QCOMPARE(state().feedPage(), 1);
        QCOMPARE(*state().postList().front().community_con_title, QStringLiteral("New inhaler"));

        // The assistant's reply to the post's content.
        QTRY_COMPARE(assistant().requestsTo("/createchatcomment").size(), size_t(1));
        QCOMPARE(assistant().requestsTo("/createchatcomment").front().json()["inputData"].get<std::string>(),
                 "My new inhaler works much faster than the old one.");
        const int postId = int(*state().postList().front().community_con_id);
        QTRY_COMPARE(commentAuthors(postId), QList<int>{FakeCommunity::assistantAccountId});
        QVERIFY(!capture.contains(QStringLiteral("much faster")));
        QVERIFY(!capture.contains(QStringLiteral("New inhaler")));
    }

    // A post with a picture uploads it first and sends its stored name; the
    // next post goes without it.
    void postWithPicture()
    {
        awaitTask(state().fetchTagList());
        const QString path = writePicture(m_files.filePath("landscape.png"), 1200, 800);
        m_dialogs->answer(path);
        awaitTask(state().pickFiles());
        QCOMPARE(state().pickedImage(), std::optional<QString>(path));
        QCOMPARE(state().widthNew(), 600.0);
        QCOMPARE(state().heightNew(), 400.0);
        QCOMPARE(state().maxheight(), 800.0);

        state().titleController.setText(QStringLiteral("View from the hill"));
        state().contentController.setText(QStringLiteral("Made it to the top today."));
        awaitTask(state().onClickAddExplorCommunity());
        QCOMPARE(backend().requestsTo(kUpload).size(), size_t(1));
        const std::string picture = backend().requestsTo(kAddPost).front().json()["community_con_img_post"].get<std::string>();
        QVERIFY(picture.rfind("user_" + std::to_string(m_demo.userId), 0) == 0);
        QVERIFY(!state().pickedImage());
        QCOMPARE(state().maxheight(), PostPictureSizes::defaultMaxHeight);
        // The uploaded picture is served.
        const QList<double> size = awaitTask(ExplorCommunityPageState::getImageWithSize(QString::fromStdString(picture)));
        QCOMPARE(size, (QList<double>{400.0, 600.0}));

        state().titleController.setText(QStringLiteral("Second"));
        state().contentController.setText(QStringLiteral("No picture this time."));
        awaitTask(state().onClickAddExplorCommunity());
        QCOMPARE(backend().requestsTo(kUpload).size(), size_t(1));
        QCOMPARE(str(backend().requestsTo(kAddPost).back().json()["community_con_img_post"]), QString());
    }

    void refusedUploadStopsThePost_data()
    {
        QTest::addColumn<bool>("topic");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("alert");
        QTest::newRow("feed composer") << false << R"({"meta":{"code":0,"message":"Upload refused"}})" << "Upload refused";
        QTest::newRow("topic composer") << true << R"({"meta":{"code":0,"message":"Upload refused"}})" << "Upload refused";
        QTest::newRow("no message") << true << R"({"meta":{"code":0}})" << ExplorCommunityPageState::refusedText;
        QTest::newRow("no profile") << false << R"({"meta":{"code":1}})" << ExplorCommunityPageState::refusedText;
    }

    void refusedUploadStopsThePost()
    {
        QFETCH(bool, topic);
        QFETCH(QString, answer);
        QFETCH(QString, alert);
        if (topic)
            awaitTask(state().openTopic(QStringLiteral("Sleep")));
        else
            awaitTask(state().fetchTagList());
        m_dialogs->answer(writePicture(m_files.filePath("small.png"), 300, 200));
        awaitTask(state().pickFiles());
        backend().setOverride("POST", kUpload, {200, answer.toStdString()});
        (topic ? state().tagTitleController : state().titleController).setText(QStringLiteral("T"));
        (topic ? state().tagContentController : state().contentController).setText(QStringLiteral("C"));
        awaitTask(topic ? state().onClickAddExplorCommunityTag() : state().onClickAddExplorCommunity());
        QCOMPARE(m_alerts, QStringList{alert});
        QVERIFY(backend().requestsTo(kAddPost).empty());
        QVERIFY(state().pickedImage());
    }

    void pictureSizeLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("taken");
        QTest::newRow("4,000,000 bytes refused") << qint64(4'000'000) << false;
        QTest::newRow("3,999,999 bytes taken") << qint64(3'999'999) << true;
    }

    void pictureSizeLimit()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, taken);
        const QString path = writePicture(m_files.filePath("big.png"), 700, 700, bytes);
        m_dialogs->answer(path);
        awaitTask(state().pickFiles());
        QCOMPARE(state().pickedImage().has_value(), taken);
        QCOMPARE(m_alerts.isEmpty(), taken);
        if (!taken)
            QCOMPARE(m_alerts.front(), QStringLiteral("Uploaded image size should not be more then 4MB."));
        QCOMPARE(state().maxheight(), taken ? 600.0 : 200.0);
        QCOMPARE(*state().imageSize(), PostPictureSizes::getFileSizeString(bytes));
    }

    // A cancelled pick and a file the program cannot use as a picture keep
    // the picture picked before; the latter says so. A picture too large for
    // the decoder to take whole (its limit lowered here so that a small
    // fixture shows it) is taken: only its size is read.
    void pickKeepsThePictureOnCancelAndNonPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: a picture of 2400 x 1800
        QTest::addColumn<bool>("taken");
        QByteArray damaged;
        {
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            QBuffer buffer(&damaged);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            damaged.truncate(damaged.indexOf("IDAT") + 12);
        }
        QTest::newRow("no picture") << QByteArray("not a picture") << false;
        QTest::newRow("damaged picture") << damaged << false;
        QTest::newRow("larger than the decoder takes whole") << QByteArray() << true;
    }

    void pickKeepsThePictureOnCancelAndNonPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(4);
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        const QString path = writePicture(m_files.filePath("first.png"), 300, 200);
        m_dialogs->answer(path);
        awaitTask(state().pickFiles());
        m_dialogs->answer(std::nullopt);
        awaitTask(state().pickFiles());
        QCOMPARE(state().pickedImage(), std::optional<QString>(path));
        QVERIFY(m_alerts.isEmpty());

        QString chosen = m_files.filePath("chosen.png");
        if (bytes.isEmpty()) {
            chosen = writePicture(chosen, 2400, 1800);
        } else {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        m_dialogs->answer(chosen);
        awaitTask(state().pickFiles());
        QCOMPARE(state().pickedPaths(), std::optional<QStringList>(QStringList{chosen}));
        QCOMPARE(state().pickedImage(), std::optional<QString>(taken ? chosen : path));
        QCOMPARE(m_alerts, taken ? QStringList() : QStringList{PostPictureFiles::unusablePictureText});
        if (taken)
            QCOMPARE(state().widthNew(), 600.0);
    }

    void previewSizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<QList<double>>("display"); // height, width
        QTest::newRow("wide, capped") << QSize(1200, 800) << 600.0 << 400.0 << 800.0 << QList<double>{400.0, 600.0};
        QTest::newRow("wide, small") << QSize(300, 200) << 300.0 << 200.0 << 600.0 << QList<double>{200.0, 300.0};
        QTest::newRow("tall, capped") << QSize(400, 900) << 400.0 / 900.0 * 600.0 << 600.0 << 800.0
                                      << QList<double>{600.0, 400.0 / 900.0 * 600.0};
        QTest::newRow("tall, small") << QSize(200, 300) << 200.0 << 300.0 << 600.0 << QList<double>{300.0, 200.0};
        QTest::newRow("square, capped") << QSize(700, 700) << 600.0 << 600.0 << 600.0 << QList<double>{600.0, 600.0};
        QTest::newRow("square, small") << QSize(600, 600) << 600.0 << 600.0 << 600.0 << QList<double>{600.0, 600.0};
        QTest::newRow("wide, exactly 600") << QSize(600, 100) << 600.0 << 100.0 << 600.0 << QList<double>{100.0, 600.0};
    }

    void previewSizes()
    {
        QFETCH(QSize, picture);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, maxHeight);
        QFETCH(QList<double>, display);
        const PostPictureSizes::Preview preview = PostPictureSizes::preview(picture.width(), picture.height());
        QCOMPARE(preview.width, width);
        QCOMPARE(preview.height, height);
        QCOMPARE(preview.maxHeight, maxHeight);
        QCOMPARE(PostPictureSizes::displaySize(picture.width(), picture.height()), display);
    }

    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<double>("scaled");
        QTest::newRow("1") << qint64(1) << 1.0;
        QTest::newRow("1023") << qint64(1023) << 1023.0;
        QTest::newRow("1024") << qint64(1024) << 1.0;
        QTest::newRow("1536") << qint64(1536) << 1.5;
        QTest::newRow("5 MiB") << qint64(5'242'880) << 5.0;
        QTest::newRow("4,000,000") << qint64(4'000'000) << 4'000'000.0 / 1'048'576.0;
        QTest::newRow("1 GiB") << qint64(1) * 1024 * 1024 * 1024 << 1.0;
    }

    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(double, scaled);
        QCOMPARE(PostPictureSizes::getFileSizeString(bytes), scaled);
    }

    // The topic composer posts into the topic and reloads the pages loaded
    // so far as one page.
    void topicComposer()
    {
        awaitTask(state().openTopic(QStringLiteral("COPD")));
        awaitTask(state().loadMoreTagPosts());
        state().openTagComposer();
        state().tagTitleController.setText(QStringLiteral("Walking poles"));
        state().tagContentController.setText(QStringLiteral("Poles take some weight off when I walk uphill."));
        backend().clearRequests();
        awaitTask(state().onClickAddExplorCommunityTag());
        QCOMPARE(str(backend().requestsTo(kAddPost).front().json()["tag_name"]), QStringLiteral("COPD"));
        QCOMPARE(queriesTo(backend(), kList),
                 QStringList{"from=1&to=20&search=&Tagname=COPD&user_id=" + QString::number(m_demo.userId)});
        QCOMPARE(state().tagPostList().size(), size_t(17));
        QCOMPARE(*state().tagPostList().front().community_con_title, QStringLiteral("Walking poles"));
        QVERIFY(state().showTagStartField() && !state().showTagComposer());
        QVERIFY(state().tagTitleController.text().isEmpty());
        waitForAssistant(int(*state().tagPostList().front().community_con_id));
    }

    // An edit keeps the post's date (only the update is dated now); a
    // refused edit changes nothing and says nothing.
    void editKeepsTheDate()
    {
        const QDateTime moment(QDate(2026, 3, 6), QTime(8, 0, 0), Qt::LocalTime);
        Clock::setSource([moment] { return moment; });
        openPost(46); // the demo user's own
        const ExploreCommunityListTag post = state().tagPostList().front();
        QSignalSpy dialog(&state(), &ExplorCommunityPageState::editDialogChanged);
        state().openDialogEdit(post);
        QCOMPARE(state().editTitleController.text(), *post.community_con_title);
        state().editTitleController.setText(QStringLiteral("Spring at last"));
        state().editContentController.clear();

        backend().setOverride("POST", kRoot + "editexplorecommunity", {200, R"({"meta":{"code":0,"message":"No"}})"});
        awaitTask(state().onEditClick());
        QVERIFY(state().editDialogOpen());
        QCOMPARE(*state().tagPostList().front().community_con_title, *post.community_con_title);
        QCOMPARE(m_alerts, QStringList{QStringLiteral("No")}); // the refusal says so
        QCOMPARE(state().editTitleController.text(), QStringLiteral("Spring at last"));

        backend().clearOverrides();
        awaitTask(state().onEditClick());
        QVERIFY(!state().editDialogOpen());
        QCOMPARE(dialog.count(), 2);
        const FakeJson body = backend().requestsTo(kRoot + "editexplorecommunity").back().json();
        QCOMPARE(str(body["community_con_date"]), *post.community_con_date);
        QCOMPARE(str(body["updated_date"]), moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + ".000Z");
        QCOMPARE(str(body["community_con_content"]), QString());
        const ExploreCommunityListTag &shown = state().tagPostList().front();
        QCOMPARE(*shown.community_con_title, QStringLiteral("Spring at last"));
        QCOMPARE(*shown.community_con_content, QString());
        QCOMPARE(shown.community_con_date, post.community_con_date);
    }

    void editSendsBackWhatWasWritten_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
        QTest::newRow("Hebrew in a first-strong isolate") << "FSI:\u2068" + hebrew + "\u2069 1" << hebrew + " 2";
        QTest::newRow("Arabic in a right-to-left isolate, with a mark")
            << "\u2067" + arabic + "\u2069\u200F 3" << "\u2067" + arabic + "\u2069";
        QTest::newRow("the override trick") << QStringLiteral("x\u202E. 12 May") << QStringLiteral("STAGE\u202Eevil");
        QTest::newRow("a stray isolate end") << QStringLiteral("x\u2069\u202B") << QStringLiteral("\u2067open");
    }

    // A post whose texts hold direction controls, edited and saved unchanged:
    // the server is sent back what its author wrote, to the character.
    void editSendsBackWhatWasWritten()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        {
            std::lock_guard lock(backend().dataMutex());
            FakePost *post = backend().community().findPost(46); // the demo user's own
            QVERIFY(post);
            post->title = title.toStdString();
            post->content = content.toStdString();
        }
        openPost(46);
        state().openDialogEdit(state().tagPostList().front());
        QCOMPARE(state().editTitleController.text(), title);
        QCOMPARE(state().editContentController.text(), content);
        backend().clearRequests();
        awaitTask(state().onEditClick());
        QVERIFY(!state().editDialogOpen());
        const FakeJson body = backend().requestsTo(kRoot + "editexplorecommunity").back().json();
        QCOMPARE(str(body["community_con_title"]), title);
        QCOMPARE(str(body["community_con_content"]), content);
        QCOMPARE(QString::fromStdString(fakePost(46)->title), title);
        QCOMPARE(QString::fromStdString(fakePost(46)->content), content);
    }

    void deleteOwnPost()
    {
        openPost(46);
        QSignalSpy menu(&state(), &ExplorCommunityPageState::menuCloseRequested);
        awaitTask(state().onclickDelete(state().tagPostList().front()));
        QVERIFY(state().tagPostList().empty());
        QCOMPARE(menu.count(), 1);
        QVERIFY(!fakePost(46));
    }

    // A deleted post moves the server's later posts up by one: load-more
    // goes on from the page where the first post not shown yet now stands,
    // and in the end every post of the list shows once, in its order.
    void loadMoreAfterDelete_data()
    {
        QTest::addColumn<QString>("topic"); // empty: the feed
        QTest::addColumn<QList<int>>("deleted");
        QTest::newRow("feed, one post of page 1") << "" << QList<int>{41};
        QTest::newRow("feed, two posts of page 1") << "" << QList<int>{46, 35};
        QTest::newRow("topic, one post of page 1") << "COPD" << QList<int>{46};
    }

    void loadMoreAfterDelete()
    {
        QFETCH(QString, topic);
        QFETCH(QList<int>, deleted);
        if (topic.isEmpty())
            awaitTask(state().fetchData());
        else
            awaitTask(state().openTopic(topic));
        for (int id : deleted) {
            ExploreCommunityListTag post;
            post.community_con_id = id;
            awaitTask(state().onclickDelete(post));
            QVERIFY(!fakePost(id));
        }
        for (int more = 0; more < 10 && (topic.isEmpty() ? state().hasMore() : state().tagHasMore()); ++more)
            awaitTask(topic.isEmpty() ? state().onLoadMore() : state().loadMoreTagPosts());

        QList<qint64> shown;
        if (topic.isEmpty()) {
            for (const ExploreCommunityList &post : state().postList())
                shown << post.community_con_id.value_or(0);
        } else {
            for (const ExploreCommunityListTag &post : state().tagPostList())
                shown << post.community_con_id.value_or(0);
        }
        QList<qint64> onServer; // newest first, as the server lists them
        {
            std::lock_guard lock(backend().dataMutex());
            const FakeCommunity &community = backend().community();
            const FakeTopic *only = topic.isEmpty() ? nullptr : community.findTopicByName(topic.toStdString());
            for (auto it = community.posts.rbegin(); it != community.posts.rend(); ++it)
                if (!only || it->tagId == only->id)
                    onServer << it->id;
        }
        QCOMPARE(shown, onServer);
    }

    // Every action that sends data lets one request out at a time: a second
    // press while the first request is on its way (its answer held back)
    // sends nothing and is over at once.
    void oneRequestAtATime_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        const QString root = QString::fromStdString(kRoot);
        QTest::newRow("feed post") << "feed post" << root + "addexplorecommunity";
        QTest::newRow("topic post") << "topic post" << root + "addexplorecommunity";
        QTest::newRow("edit") << "edit" << root + "editexplorecommunity";
        QTest::newRow("delete") << "delete" << root + "deleteexplorecommunity";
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
        std::function<QCoro::Task<>()> press;
        std::function<bool()> busy; // the button looks busy
        if (action == "feed post" || action == "topic post") {
            const bool topic = action == "topic post";
            if (topic) {
                awaitTask(state().openTopic(QStringLiteral("COPD")));
                state().openTagComposer();
            } else {
                awaitTask(state().fetchTagList());
                state().openComposer();
            }
            (topic ? state().tagTitleController : state().titleController).setText(QStringLiteral("Once"));
            (topic ? state().tagContentController : state().contentController).setText(QStringLiteral("Only once, please."));
            press = [this, topic] {
                return topic ? state().onClickAddExplorCommunityTag() : state().onClickAddExplorCommunity();
            };
            busy = [this, topic] { return state().isSending(topic ? Send::TopicPost : Send::Post); };
        } else if (action == "edit") {
            openPost(46);
            state().openDialogEdit(state().tagPostList().front());
            state().editTitleController.setText(QStringLiteral("Edited once"));
            press = [this] { return state().onEditClick(); };
            busy = [this] { return state().isSending(Send::Edit); };
        } else if (action == "delete" || action == "save" || action == "unsave") {
            const int postId = action == "delete" ? 46 : action == "save" ? 10 : 41;
            openPost(postId);
            const ExploreCommunityListTag post = state().tagPostList().front();
            QCOMPARE(post.commonissuesSaveId.value_or(0) >= 1, action == "unsave");
            press = [this, action, post] {
                return action == "delete" ? state().onclickDelete(post)
                    : action == "save"    ? state().onClickSave(post)
                                          : state().deleteSaveData(post);
            };
            busy = [this, action, postId] { return state().isSending(action == "delete" ? Send::Delete : Send::Save, postId); };
        } else if (action == "comment" || action == "GIF comment") {
            openPost(10);
            state().postCommentControllers.front()->setText(QStringLiteral("Once"));
            const QString gif = action == "GIF comment" ? QStringLiteral("http://127.0.0.1:1/once.gif") : QString();
            press = [this, gif] { return state().sendPostComment(gif); };
            busy = [this, gif] { return state().isSending(gif.isEmpty() ? Send::Comment : Send::GifComment, 10); };
        } else if (action == "topic card comment") {
            awaitTask(state().openTopic(QStringLiteral("Sleep")));
            state().commentController(0).setText(QStringLiteral("Once"));
            press = [this] { return state().sendTopicComment(0); };
            const qint64 postId = state().tagPostList().front().community_con_id.value_or(0);
            busy = [this, postId] { return state().isSending(Send::Comment, postId); };
        } else if (action == "hug" || action == "helpful") {
            openPost(10);
            const ExploreCommunityListTag post = state().tagPostList().front();
            QCOMPARE(post.isHugSelected.value_or(0) + post.isHelpSelected.value_or(0), 0);
            press = [this, action, post] {
                return action == "hug" ? state().onClickHugAddRemove(post) : state().onClickHelpAddRemove(post);
            };
            busy = [this, action] { return state().isSending(action == "hug" ? Send::Hug : Send::Helpful, 10); };
        } else {
            openPost(9);
            awaitTask(state().showAllComments(9, 3));
            const ViewCommentOfComment comment = state().commentList().front();
            QVERIFY(comment.user_id != m_demo.userId && comment.isHugSelected.value_or(0) == 0
                    && comment.isHelpSelected.value_or(0) == 0);
            press = [this, action, comment] {
                return action == "comment hug" ? state().onClickSubHugAddRemove(comment)
                                               : state().onClickSubHelpAddRemove(comment);
            };
            const qint64 commentId = comment.conversation_comments_id.value_or(0);
            busy = [this, action, commentId] {
                return state().isSending(action == "comment hug" ? Send::CommentHug : Send::CommentHelpful, commentId);
            };
        }
        QVERIFY(m_alerts.isEmpty());
        QVERIFY(!busy());

        const std::string route = path.toStdString();
        const std::size_t before = backend().requestsTo(route).size();
        backend().setDelay("POST", route, 1500);
        QCoro::Task<> first = press();
        QTRY_VERIFY(backend().requestsTo(route).size() > before);
        QVERIFY(busy());
        QCoro::Task<> second = press();
        QVERIFY2(second.isReady(), "the second press waits for a request of its own");
        awaitTask(first);
        awaitTask(second);
        QVERIFY(!busy());
        // The assistant may answer the commented post on the same route
        // meanwhile: only the member's own requests count.
        std::set<std::string> own;
        const std::vector<RecordedRequest> requests = backend().requestsTo(route);
        const qint64 assistant = Settings::assistantAccountId().toLongLong();
        for (std::size_t i = before; i < requests.size(); ++i) {
            const Json body = Json::parse(requests[i].body, nullptr, false);
            if (!(body.is_object() && body.value("user_id", qint64(0)) == assistant))
                own.insert(requests[i].body);
        }
        QCOMPARE(own.size(), std::size_t(1));
        QVERIFY(m_alerts.isEmpty());
    }

    void saveImageAs_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("format"); // empty: not a picture
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("extension"); // empty: nothing written
        QTest::addColumn<QString>("alert");
        QTest::newRow("png") << 200 << QByteArray("PNG") << false << "png" << "";
        QTest::newRow("jpeg at a png address") << 200 << QByteArray("JPEG") << false << "jpg" << "";
        QTest::newRow("webp") << 200 << QByteArray("WEBP") << false << "webp" << "";
        QTest::newRow("not found") << 404 << QByteArray("PNG") << false << "" << "The picture could not be downloaded.";
        QTest::newRow("no picture") << 200 << QByteArray() << false << "" << "The picture could not be downloaded.";
        QTest::newRow("cancelled") << 200 << QByteArray("PNG") << true << "" << "";
    }

    void saveImageAs()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, format);
        QFETCH(bool, cancel);
        QFETCH(QString, extension);
        QFETCH(QString, alert);
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30), Qt::LocalTime); });
        QByteArray bytes = "plain text, no picture";
        if (!format.isEmpty()) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QBuffer buffer(&bytes);
            bytes.clear();
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, format.constData()));
        }
        backend().setOverride("GET", "/ProfilePic/post_x.png", {status, bytes.toStdString(), "image/png"});
        const QString target = m_files.filePath("saved-" + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        m_dialogs->answer(cancel ? std::nullopt : std::optional<QString>(target));

        const std::optional<QString> saved = awaitTask(state().getFileFromNetworkImage(
            QStringLiteral("http://127.0.0.1:%1/ProfilePic/post_x.png").arg(m_backend->port())));
        QCOMPARE(m_alerts, alert.isEmpty() ? QStringList{} : QStringList{alert});
        if (extension.isEmpty()) {
            QVERIFY(!saved);
            QVERIFY(!QFileInfo::exists(target) && !QFileInfo::exists(target + ".png"));
            return;
        }
        QCOMPARE(*saved, target + u'.' + extension);
        QFile file(*saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        const auto &question = m_dialogs->questions().last();
        QVERIFY(question.save);
        QCOMPARE(QFileInfo(question.path).fileName(), "131226." + extension);
        QCOMPARE(question.filter, "*." + extension);
    }

    // A post's picture name from the server stays one name in the picture
    // folder: a "/" or ".." in it reaches no other path of the server.
    void pictureNameStaysInTheFolder()
    {
        const QString name = QStringLiteral("../api/ExploreCommunity/getAllTag");
        QCOMPARE(awaitTask(ExplorCommunityPageState::getImageWithSize(name)), QList<double>());
        QVERIFY(backend().requestsTo(kRoot + "getAllTag").empty());
        QCOMPARE(backend().requestsTo("/ProfilePic/" + name.toStdString()).size(), size_t(1));
        QVERIFY(PostPictureFiles::pictureAddress(name).endsWith(
            QStringLiteral("/ProfilePic/..%2Fapi%2FExploreCommunity%2FgetAllTag")));
    }

    // ---- Comments and the assistant ---------------------------------------------

    void emptyCommentIsRefused()
    {
        openPost(9);
        awaitTask(state().sendPostComment());
        QCOMPARE(m_alerts, QStringList{ExplorCommunityPageState::emptyCommentText});
        QVERIFY(backend().requestsTo(kAddComment).empty());
        QCOMPARE(state().tagPostList().front().countComment, std::optional<qint64>(3));
    }

    // A text comment: sent, the field emptied, the count raised once
    // accepted and the whole thread loaded. (Post 9 has the assistant's
    // reply already.)
    void textComment()
    {
        openPost(9);
        state().togglePostEmoji();
        state().postCommentControllers.front()->setText(QStringLiteral("Slow and steady works for me too"));
        MessageCapture capture;
        awaitTask(state().sendPostComment());
        QCOMPARE(state().postEmojiShown(), QList<bool>{false});
        const FakeJson body = backend().requestsTo(kAddComment).front().json();
        QCOMPARE(str(body["comment_content"]), QStringLiteral("Slow and steady works for me too"));
        QCOMPARE(str(body["gif_url"]), QString());
        QCOMPARE(body["is_activity_commented"].get<bool>(), true);
        QCOMPARE(body["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(str(body["community_con_uid"]), uidOf(9));
        QVERIFY(state().postCommentControllers.front()->text().isEmpty());
        QCOMPARE(state().tagPostList().front().countComment, std::optional<qint64>(4));
        QCOMPARE(state().commentList().size(), size_t(4));
        QCOMPARE(state().commentList().back().comment_content, std::optional<QString>("Slow and steady works for me too"));
        waitForAssistant(9);
        QVERIFY(assistant().requestsTo("/createchatcomment").empty());
        QVERIFY(!capture.contains(QStringLiteral("Slow and steady")));
    }

    // The assistant's reply, which opening the post asked for, is in the
    // count once the thread has loaded again: the count reads what the
    // thread shows.
    void countFollowsTheLoadedThread()
    {
        assistant().setOverride("/createchatcomment", {200, "Thanks for sharing!", "text/plain"});
        const int before = commentAuthors(21).size();
        openPost(21);
        QTRY_COMPARE(commentAuthors(21).size(), before + 1); // the assistant has replied
        QCOMPARE(state().tagPostList().front().countComment, std::optional<qint64>(before));
        state().postCommentControllers.front()->setText(QStringLiteral("Same here"));
        awaitTask(state().sendPostComment());
        const auto shown = std::count_if(state().commentList().begin(), state().commentList().end(),
                                         [](const ViewCommentOfComment &c) { return c.community_con_id == 21; });
        QCOMPARE(shown, qsizetype(before + 2));
        QCOMPARE(state().tagPostList().front().countComment, std::optional<qint64>(before + 2));
        waitForAssistant(21);
    }

    // A GIF chosen while text is typed sends only the GIF and keeps the
    // text; the emoji panel stays as it was.
    void gifKeepsTheTypedText()
    {
        openPost(9);
        state().togglePostEmoji();
        state().postCommentControllers.front()->setText(QStringLiteral("draft"));
        awaitTask(state().sendPostComment(QStringLiteral("https://media.giphy.com/media/abc/200.gif")));
        const FakeJson body = backend().requestsTo(kAddComment).front().json();
        QCOMPARE(str(body["comment_content"]), QString());
        QCOMPARE(str(body["gif_url"]), QStringLiteral("https://media.giphy.com/media/abc/200.gif"));
        QCOMPARE(state().postCommentControllers.front()->text(), QStringLiteral("draft"));
        QCOMPARE(state().postEmojiShown(), QList<bool>{true});
        QCOMPARE(state().tagPostList().front().countComment, std::optional<qint64>(4));
        waitForAssistant(9);
    }

    // A refused comment keeps the text and the count; the assistant's check
    // runs all the same.
    void refusedComment()
    {
        openPost(9);
        const size_t reads = backend().requestsTo(kView).size();
        backend().setOverride("POST", kAddComment, {200, R"({"meta":{"code":0,"message":"Comments are closed"}})"});
        state().postCommentControllers.front()->setText(QStringLiteral("hello"));
        awaitTask(state().sendPostComment());
        QCOMPARE(m_alerts, QStringList{"Comments are closed"});
        QCOMPARE(state().postCommentControllers.front()->text(), QStringLiteral("hello"));
        QCOMPARE(state().tagPostList().front().countComment, std::optional<qint64>(3));
        QTRY_COMPARE(backend().requestsTo(kView).size(), reads + 1);
        waitForAssistant(9);
    }

    // A topic card's comment closes its emoji panel and goes to its post.
    void topicCardComment()
    {
        assistant().setOverride("/createchatcomment", {200, "ok", "text/plain"});
        awaitTask(state().openTopic(QStringLiteral("Sleep")));
        state().toggleTagEmoji(1);
        QCOMPARE(state().tagEmojiShown().value(1), true);
        state().commentController(1).setText(QStringLiteral("Same for me"));
        const qint64 postId = *state().tagPostList()[1].community_con_id;
        const qint64 count = state().tagPostList()[1].countComment.value_or(0);
        awaitTask(state().sendTopicComment(1));
        QCOMPARE(state().tagEmojiShown().value(1), false);
        QCOMPARE(str(backend().requestsTo(kAddComment).front().json()["comment_content"]), QStringLiteral("Same for me"));
        QCOMPARE(state().tagPostList()[1].countComment, std::optional<qint64>(count + 1));
        QCOMPARE(int(state().commentsOf(postId).size()), int(count + 1));
        QVERIFY(state().commentController(1).text().isEmpty());
        waitForAssistant(int(postId));
    }

    void emojiGoToTheEnd()
    {
        TextEditingController field(QStringLiteral("Hi"));
        state().onEmojiSelected(QStringLiteral("\U0001F600"), field);
        state().onEmojiSelected(QStringLiteral("\u2764"), field);
        QCOMPARE(field.text(), QStringLiteral("Hi\U0001F600\u2764"));
    }

    void assistantReplies_data()
    {
        QTest::addColumn<int>("post");
        QTest::addColumn<QString>("reply"); // "down": the service does not answer
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("posted");
        QTest::newRow("5 characters: nothing posted") << 21 << "12345" << 1 << false;
        QTest::newRow("6 characters: posted") << 21 << "123456" << 1 << true;
        QTest::newRow("answered already: not asked") << 41 << "123456" << 0 << false;
        QTest::newRow("service down: nothing visible") << 21 << "down" << 0 << false;
        QTest::newRow("service failing: nothing visible") << 21 << "500" << 1 << false;
    }

    void assistantReplies()
    {
        QFETCH(int, post);
        QFETCH(QString, reply);
        QFETCH(int, asked);
        QFETCH(bool, posted);
        const QByteArray assistantPort = qgetenv("ULVO_ASSISTANT_PORT");
        if (reply == u"down")
            qputenv("ULVO_ASSISTANT_PORT", QByteArray::number(closedPort()));
        else if (reply == u"500")
            assistant().setOverride("/createchatcomment", {500, "oops", "text/plain"});
        else
            assistant().setOverride("/createchatcomment", {200, reply.toStdString(), "text/plain"});
        const QList<int> before = commentAuthors(post);
        awaitTask(CommunityAssistant::instance().addZelquinComment(uidOf(post), post));
        qputenv("ULVO_ASSISTANT_PORT", assistantPort);
        QCOMPARE(int(assistant().requestsTo("/createchatcomment").size()), asked);
        const QList<int> after = commentAuthors(post);
        QCOMPARE(after.size(), before.size() + (posted ? 1 : 0));
        if (posted) {
            const FakeJson body = backend().requestsTo(kAddComment).front().json();
            QCOMPARE(body["user_id"].get<int>(), FakeCommunity::assistantAccountId);
            QCOMPARE(body["created_by"].get<int>(), FakeCommunity::assistantAccountId);
            QCOMPARE(QString::fromStdString(body["comment_content"]), reply);
        }
        QVERIFY(m_alerts.isEmpty());
    }

    // Two comments in quick succession (a text and a GIF) start one
    // assistant check.
    void twoQuickCommentsMakeOneCheck()
    {
        assistant().setOverride("/createchatcomment", {200, "Thanks for sharing!", "text/plain", 300});
        TextEditingController first(QStringLiteral("first"));
        TextEditingController second(QStringLiteral("second"));
        QCoro::Task<> one = state().onclickaddComment(uidOf(21), &first, 21, QString());
        QCoro::Task<> two = state().onclickaddComment(uidOf(21), &second, 21, QStringLiteral("http://127.0.0.1:1/two.gif"));
        awaitTask(one);
        awaitTask(two);
        QCOMPARE(backend().requestsTo(kAddComment).size(), size_t(2));
        waitForAssistant(21);
        QCOMPARE(assistant().requestsTo("/createchatcomment").size(), size_t(1));
        QCOMPARE(commentAuthors(21).count(FakeCommunity::assistantAccountId), 1);
    }

    // ---- Marks and saving -----------------------------------------------------------

    void ownItems()
    {
        openPost(41); // the demo user's own post with others' comments
        awaitTask(state().showAllComments(41, 5));
        const ExploreCommunityListTag post = state().tagPostList().front();
        awaitTask(state().onClickHugAddRemove(post));
        QVERIFY(backend().requestsTo(kRoot + "add_Hug_helpful_Comment").empty());
        QVERIFY(m_toasts->shown.isEmpty() && m_alerts.isEmpty());
        awaitTask(state().onClickHelpAddRemove(post));
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Comment").size(), size_t(1));
        QCOMPARE(state().tagPostList().front().helpful, std::optional<qint64>(post.helpful.value_or(0) + 1));

        // One's own comment: the toast, nothing sent.
        ViewCommentOfComment own = state().commentList().front();
        own.user_id = m_demo.userId;
        awaitTask(state().onClickSubHugAddRemove(own));
        QCOMPARE(m_toasts->shown, QStringList{"You cannot hug your own comment."});
        QVERIFY(backend().requestsTo(kRoot + "add_Hug_helpful_Sub_Comment").empty());
        awaitTask(state().onClickSubHelpAddRemove(own));
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Sub_Comment").size(), size_t(1));
    }

    // A mark given and taken back moves flag and counter; any flag other
    // than 0 counts as given; a refused mark says why and changes nothing;
    // the composers' drafts stay.
    void postMarks()
    {
        openPost(1); // the demo user hugged post 1
        const ExploreCommunityListTag post = state().tagPostList().front();
        QCOMPARE(post.isHugSelected, std::optional<qint64>(1));
        const qint64 hugs = post.hug.value_or(0);
        state().tagTitleController.setText(QStringLiteral("draft title"));
        state().tagConversationController.setText(QStringLiteral("draft prompt"));

        awaitTask(state().onClickHugAddRemove(state().tagPostList().front()));
        QCOMPARE(backend().requestsTo(kRoot + "remove_Hug").size(), size_t(1));
        QCOMPARE(state().tagPostList().front().isHugSelected, std::optional<qint64>(0));
        QCOMPARE(state().tagPostList().front().hug, std::optional<qint64>(hugs - 1));
        QCOMPARE(state().tagTitleController.text(), QStringLiteral("draft title"));
        QCOMPARE(state().tagConversationController.text(), QStringLiteral("draft prompt"));

        awaitTask(state().onClickHugAddRemove(state().tagPostList().front()));
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Comment").size(), size_t(1));
        QCOMPARE(state().tagPostList().front().hug, std::optional<qint64>(hugs));

        ExploreCommunityListTag flagged = state().tagPostList().front();
        flagged.isHugSelected = 2;
        awaitTask(state().onClickHugAddRemove(flagged));
        QCOMPARE(backend().requestsTo(kRoot + "remove_Hug").size(), size_t(2));

        backend().setOverride("POST", kRoot + "add_Hug_helpful_Comment",
                              {200, R"({"meta":{"code":0,"message":"No more hugs today"}})"});
        awaitTask(state().onClickHugAddRemove(state().tagPostList().front()));
        QCOMPARE(m_alerts, QStringList{"No more hugs today"});
        QCOMPARE(state().tagPostList().front().isHugSelected, std::optional<qint64>(0));
        QCOMPARE(state().tagPostList().front().hug, std::optional<qint64>(hugs - 1));
    }

    // An action that the server does not take (refused, failed, no answer)
    // says so in one alert with the failure's text, and what was shown
    // stays as it was: the post stays, "Save" stays, a mark and its count
    // stay.
    void failedActionSaysSoOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failure");
        for (const char *action : {"delete", "save", "unsave", "hug", "helpful"})
            for (const QString &failure : allLoadFailures())
                QTest::addRow("%s, %s", action, qPrintable(failure)) << QString::fromLatin1(action) << failure;
    }

    void failedActionSaysSoOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, failure);
        // Post 46 is the user's own, post 1 another's that they hugged, post 9
        // another's that they have not saved.
        openPost(action == "delete" ? 46 : action == "hug" || action == "helpful" ? 1 : 9);
        if (action == "unsave")
            awaitTask(state().onClickSave(state().tagPostList().front()));
        const ExploreCommunityListTag before = state().tagPostList().front();
        std::string path;
        if (action == "delete")
            path = kRoot + "deleteexplorecommunity";
        else if (action == "save")
            path = "/api/commonissues/usermasterSave_addNew";
        else if (action == "unsave")
            path = "/api/commonissues/usermasterSave_delete";
        else if (action == "hug")
            path = kRoot + (before.isHugSelected.value_or(0) ? "remove_Hug" : "add_Hug_helpful_Comment");
        else
            path = kRoot + (before.isHelpSelected.value_or(0) ? "remove_Help" : "add_Hug_helpful_Comment");
        failRoute(backend(), "POST", path, failure);
        backend().clearRequests();
        QSignalSpy menu(&state(), &ExplorCommunityPageState::menuCloseRequested);
        if (action == "delete")
            awaitTask(state().onclickDelete(before));
        else if (action == "save")
            awaitTask(state().onClickSave(before));
        else if (action == "unsave")
            awaitTask(state().deleteSaveData(before));
        else if (action == "hug")
            awaitTask(state().onClickHugAddRemove(before));
        else
            awaitTask(state().onClickHelpAddRemove(before));
        QTest::qWait(50);
        QCOMPARE(m_alerts, QStringList{sendFailureText(failure)});
        QCOMPARE(backend().requestsTo(path).size(), size_t(1));
        QCOMPARE(menu.count(), 0);
        QCOMPARE(state().tagPostList().size(), size_t(1));
        const ExploreCommunityListTag &after = state().tagPostList().front();
        QCOMPARE(after.community_con_id, before.community_con_id);
        QCOMPARE(after.commonissuesSaveId, before.commonissuesSaveId);
        QCOMPARE(after.isHugSelected, before.isHugSelected);
        QCOMPARE(after.hug, before.hug);
        QCOMPARE(after.isHelpSelected, before.isHelpSelected);
        QCOMPARE(after.helpful, before.helpful);
        answerAgain(backend());
        if (action == "delete")
            QVERIFY(fakePost(46));
    }

    // Taps on an item whose mark is still on its way are ignored.
    void doubleTapsCountOnce()
    {
        openPost(9);
        awaitTask(state().showAllComments(9, 3));
        const ViewCommentOfComment comment = state().commentList().front();
        QVERIFY(comment.user_id != m_demo.userId && comment.isHugSelected.value_or(0) == 0);
        const qint64 hugs = comment.hugCount.value_or(0);
        QCoro::Task<> first = state().onClickSubHugAddRemove(comment);
        QVERIFY(state().isReactionPending(comment));
        QCoro::Task<> second = state().onClickSubHugAddRemove(comment);
        awaitTask(first);
        awaitTask(second);
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Sub_Comment").size(), size_t(1));
        QCOMPARE(state().commentList().front().hugCount, std::optional<qint64>(hugs + 1));
        QCOMPARE(state().commentList().front().isHugSelected, std::optional<qint64>(1));
        QVERIFY(!state().isReactionPending(comment));
        awaitTask(state().onClickSubHugAddRemove(state().commentList().front()));
        QCOMPARE(backend().requestsTo(kRoot + "remove_hug_Sub_Comment").size(), size_t(1));
        QCOMPARE(state().commentList().front().hugCount, std::optional<qint64>(hugs));
    }

    // Saving from the post view stays on that post; unsaving too.
    void saveFromThePostView()
    {
        openPost(9);
        QVERIFY(state().tagPostList().front().commonissuesSaveId.value_or(0) < 1);
        QSignalSpy menu(&state(), &ExplorCommunityPageState::menuCloseRequested);
        awaitTask(state().onClickSave(state().tagPostList().front()));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(state().tagPostList().size(), size_t(1));
        QCOMPARE(*state().tagPostList().front().community_con_id, 9);
        QVERIFY(state().tagPostList().front().commonissuesSaveId.value_or(0) >= 1);
        const FakeJson body = backend().requestsTo("/api/commonissues/usermasterSave_addNew").front().json();
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"commonissues_id":0,"user_id":%1,"community_con_id":9})").arg(m_demo.userId));

        awaitTask(state().deleteSaveData(state().tagPostList().front()));
        QCOMPARE(menu.count(), 2);
        QCOMPARE(*state().tagPostList().front().community_con_id, 9);
        QVERIFY(state().tagPostList().front().commonissuesSaveId.value_or(0) < 1);
    }

    // A refused save says why and keeps the menu open; in the topic view a
    // save reloads the topic's pages.
    void saveRefusedAndInTheTopicView()
    {
        awaitTask(state().openTopic(QStringLiteral("Sleep")));
        QSignalSpy menu(&state(), &ExplorCommunityPageState::menuCloseRequested);
        backend().setOverride("POST", "/api/commonissues/usermasterSave_addNew",
                              {200, R"({"meta":{"code":0,"message":"Saved list is full"}})"});
        awaitTask(state().onClickSave(state().tagPostList().front()));
        QCOMPARE(m_alerts, QStringList{"Saved list is full"});
        QCOMPARE(menu.count(), 0);

        backend().clearOverrides();
        backend().clearRequests();
        const qint64 id = *state().tagPostList()[2].community_con_id;
        awaitTask(state().onClickSave(state().tagPostList()[2]));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(queriesTo(backend(), kList),
                 QStringList{"from=1&to=10&search=&Tagname=Sleep&user_id=" + QString::number(m_demo.userId)});
        QVERIFY(state().tagPostList()[2].community_con_id == id && state().tagPostList()[2].commonissuesSaveId >= 1);
    }

    void authorProfile()
    {
        QSignalSpy profile(&state(), &ExplorCommunityPageState::profileDialogRequested);
        awaitTask(state().showAuthorProfile(FakeCommunity::assistantAccountId));
        QCOMPARE(profile.count(), 1);
        QCOMPARE(profile.front().front().value<Userprofile>().name, std::optional<QString>("UlvoCarer"));
        awaitTask(state().showAuthorProfile(999999));
        QCOMPARE(profile.count(), 1);
    }

    // After the page is gone, late answers touch nothing.
    void answersAfterThePageClosed()
    {
        backend().setOverride("GET", kList, {200, feedPage(3), "application/json", 200});
        QCoro::Task<> load = state().fetchData();
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        m_state.reset();
        awaitTask(load);
        m_state = std::make_unique<ExplorCommunityPageState>();
    }
};

QTEST_MAIN(ExplorCommunityPageTest)
#include "tst_explorcommunitypage.moc"
