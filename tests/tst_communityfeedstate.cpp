// The explore-community page's feed state, driven headless against the fake
// back end over real HTTP: paging, search and stale answers.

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

class CommunityFeedStateTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    // QtTest calls these before the run, before each test (or data row) and after it; they pass on
    // to the shared fixture so each test starts fresh.
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void feedPaging_data()
    {
        // A page count of 20 is a full page; a shorter page tells the feed there is nothing more.
        QTest::addColumn<QList<int>>("pages"); // posts per page; -1: the load fails
        QTest::addColumn<int>("loadMores");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("lastPage");
        // froms holds the "from" value of each list request, in order, so it shows which page
        // every load asked for.
        QTest::addColumn<QStringList>("froms");
        QTest::addColumn<RefreshController::LoadState>("loadState");

        using LS = RefreshController::LoadState;
        // 19 posts is short of the 20-post page, so the first load alone ends the feed.
        QTest::newRow("19: no more") << QList<int>{19} << 0 << 19 << false << 1 << QStringList{"1"} << LS::Idle;
        // A full page of 20 leaves hasMore true even though no second page exists; only a short or
        // empty page can end the feed.
        QTest::newRow("20: more") << QList<int>{20} << 0 << 20 << true << 1 << QStringList{"1"} << LS::Idle;
        // 20 + 20 + 7 = 47 posts over three requests; the short third page clears hasMore, yet the
        // state is Completed because that page still brought posts.
        QTest::newRow("20+20+7") << QList<int>{20, 20, 7} << 2 << 47 << false << 3 << QStringList{"1", "2", "3"}
                                 << LS::Completed;
        // An empty second page brings nothing, so the state becomes NoMoreData and the page number
        // still moves to 2.
        QTest::newRow("empty page") << QList<int>{20, 0} << 1 << 20 << false << 2 << QStringList{"1", "2"}
                                    << LS::NoMoreData;
        // The failed second request leaves the page at 1, so the retry asks "from=2" again; 20 +
        // 20 = 40 posts shown and a full page keeps hasMore.
        QTest::newRow("failed load-more asks the same page again")
            << QList<int>{20, -1, 20} << 2 << 40 << true << 2 << QStringList{"1", "2", "2"} << LS::Completed;
        // After one failed load-more the page stays at 1, hasMore stays true and the state is
        // Failed.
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
        // One override is queued per page, in order; ids run on from page to page so no two posts
        // share one, e.g. {20, -1, 20} gives ids 1 to 20 and then 21 to 40.
        for (int count : pages) {
            // A negative count stands for a failed load: HTTP 500 with an empty JSON object.
            backend().queueOverride("GET", kList, count < 0 ? FakeOverride{500, "{}"} : FakeOverride{200, feedPage(count, id)});
            // max keeps a failed page from moving the ids backwards.
            id += std::max(count, 0);
        }
        awaitTask(state().feed().fetchData());
        for (int i = 0; i < loadMores; ++i)
            awaitTask(state().feed().onLoadMore());

        QCOMPARE(int(state().feed().postList().size()), shown);
        QCOMPARE(state().feed().hasMore(), hasMore);
        QCOMPARE(state().feed().feedPage(), lastPage);
        QCOMPARE(state().feed().refreshController().loadState(), loadState);
        QStringList asked;
        // Every list query must ask 20 posts with an empty search and tag; section(u'&', 0, 0)
        // keeps "from=N" and mid(5) drops "from=", leaving N.
        for (const QString &query : queriesTo(backend(), kList)) {
            QVERIFY(query.contains(u"&to=20&search=&Tagname="));
            asked << query.section(u'&', 0, 0).mid(5);
        }
        QCOMPARE(asked, froms);
        // No post twice.
        QSet<qint64> ids;
        for (const auto &post : state().feed().postList())
            ids.insert(*post.community_con_id);
        QCOMPARE(int(ids.size()), shown);
    }

    // Without overrides the seeded back end serves its 47 posts as pages of 20, 20 and 7.
    void seededFeedHasThreePages()
    {
        awaitTask(state().feed().fetchData());
        awaitTask(state().feed().onLoadMore());
        awaitTask(state().feed().onLoadMore());
        QCOMPARE(state().feed().postList().size(), size_t(47));
        QVERIFY(!state().feed().hasMore());
        // The newest post, id 47, comes first.
        QCOMPARE(*state().feed().postList().front().community_con_id, 47);
        // With hasMore false the fourth load-more sends nothing: the request count stays at three
        // and the state becomes NoMoreData.
        awaitTask(state().feed().onLoadMore()); // nothing more to ask for
        QCOMPARE(backend().requestsTo(kList).size(), size_t(3));
        QCOMPARE(state().feed().refreshController().loadState(), RefreshController::LoadState::NoMoreData);
    }

    // A search, and clearing it, ask for the first page; a refresh keeps
    // the search text.
    void searchStartsFromTheFirstPage()
    {
        // All three pages are loaded first, so the search has to go back from page 3 to page 1.
        awaitTask(state().feed().fetchData());
        awaitTask(state().feed().onLoadMore());
        awaitTask(state().feed().onLoadMore());
        backend().clearRequests();
        // The heading changes at once, but the list request comes later, which is why the next
        // checks poll with QTRY.
        state().feed().textChange(QStringLiteral("breath"));
        QCOMPARE(state().feed().listHeading(), CommunityFeedState::searchHeading);
        QTRY_COMPARE(queriesTo(backend(), kList), QStringList{"from=1&to=20&search=breath&Tagname="});
        // A search for "breath" must return at least one post and fewer than a full page; each
        // shown post must match in title or content, ignoring case.
        QTRY_VERIFY(!state().feed().postList().empty() && state().feed().postList().size() < 20);
        for (const auto &post : state().feed().postList())
            QVERIFY((*post.community_con_title + *post.community_con_content).contains("breath", Qt::CaseInsensitive));
        QCOMPARE(state().feed().feedPage(), 1);

        // A refresh repeats the current search text rather than dropping it.
        awaitTask(state().feed().onRefresh());
        QCOMPARE(queriesTo(backend(), kList).last(), QStringLiteral("from=1&to=20&search=breath&Tagname="));
        QCOMPARE(state().feed().listHeading(), CommunityFeedState::searchHeading);
        QCOMPARE(state().feed().refreshController().refreshState(), RefreshController::RefreshState::Completed);

        // Clearing the search brings back the trending heading and a full first page with an empty
        // search parameter.
        state().feed().textChange(QString());
        QCOMPARE(state().feed().listHeading(), CommunityFeedState::trendingHeading);
        QTRY_COMPARE(state().feed().postList().size(), size_t(20));
        QCOMPARE(queriesTo(backend(), kList).last(), QStringLiteral("from=1&to=20&search=&Tagname="));
    }

    // An answer that a newer load has overtaken never replaces the newer list.
    void olderFeedAnswerIsDropped()
    {
        // The 400 makes the first answer late, and ids start at 100 and at 200 so the two answers
        // can be told apart in the list.
        backend().queueOverride("GET", kList, {200, feedPage(5, 100), "application/json", 400});
        backend().queueOverride("GET", kList, {200, feedPage(2, 200)});
        // The refresh task is kept, not awaited, so its request is still open when the search
        // starts.
        QCoro::Task<> refresh = state().feed().onRefresh();
        // Waiting until the refresh's request has reached the back end makes sure the search's
        // request takes the second queued answer.
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        state().feed().textChange(QStringLiteral("x"));
        // The search's two posts show first; the refresh's late five-post answer must not replace
        // them.
        QTRY_COMPARE(state().feed().postList().size(), size_t(2));
        awaitTask(refresh);
        QCOMPARE(state().feed().postList().size(), size_t(2));
        QCOMPARE(*state().feed().postList().front().community_con_id, 200);
        // The refresh still ends as Completed even though its answer was dropped.
        QCOMPARE(state().feed().refreshController().refreshState(), RefreshController::RefreshState::Completed);
    }
};

QTEST_MAIN(CommunityFeedStateTest)
#include "tst_communityfeedstate.moc"
