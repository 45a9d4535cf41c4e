// The explore-community page's topic state, driven headless against the fake
// back end over real HTTP: the topic's windows and search, a card's whole
// thread and comment, and answers after going back.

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

// Checks the explore-community page's topic state by driving it headlessly through
// CommunityStateFixture, which provides state(), backend() and assistant(). Each test awaits the
// coroutine tasks of state().topic() and state().post(). It then checks the resulting post and
// comment lists, together with the requests the fake back end recorded through queriesTo and
// requestsTo. Qt Test runs init before every test function and cleanup after it, so each test uses
// the fixture set up by initFixture.
class CommunityTopicStateTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    // Every topic starts at page 1 of 10; the lazy load asks for the next
    // page only once the one before arrived, and stops at the topic's end.
    void topicWindows()
    {
        // The first window is page 1 with a size of 10, as the first recorded query shows
        // (from=1&to=10).
        awaitTask(state().topic().openTopic(QStringLiteral("COPD")));
        QVERIFY(state().isTagView());
        QCOMPARE(state().topic().currentTag(), QStringLiteral("COPD"));
        QCOMPARE(state().post().tagPostList().size(), size_t(10));
        QVERIFY(state().topic().tagHasMore());
        // The second window asks for page 2 with the same size. Here it brings 6 more posts, so 10
        // + 6 = 16, and tagHasMore turns false.
        awaitTask(state().topic().loadMoreTagPosts());
        QCOMPARE(state().topic().tagFrom(), 2);
        QCOMPARE(state().topic().tagTo(), 10);
        QCOMPARE(state().post().tagPostList().size(), size_t(16));
        QVERIFY(!state().topic().tagHasMore());
        // A third call after the end must send nothing, since the recorded queries below contain
        // exactly two entries.
        awaitTask(state().topic().loadMoreTagPosts());
        QCOMPARE(queriesTo(backend(), kList),
                 (QStringList{"from=1&to=10&search=&Tagname=COPD&user_id=" + QString::number(m_demo.userId),
                              "from=2&to=10&search=&Tagname=COPD&user_id=" + QString::number(m_demo.userId)}));

        // Going back and opening another topic must restart at page 1 with the new Tagname, rather
        // than continuing from page 2.
        state().topic().backFromTopic();
        awaitTask(state().topic().openTopic(QStringLiteral("Sleep")));
        QCOMPARE(queriesTo(backend(), kList).last(),
                 "from=1&to=10&search=&Tagname=Sleep&user_id=" + QString::number(m_demo.userId));
        QCOMPARE(state().topic().tagFrom(), 1);
    }

    // A topic search replaces the posts and their comments: no comment twice.
    void topicSearchReplacesPostsAndComments()
    {
        awaitTask(state().topic().openTopic(QStringLiteral("COPD")));
        // Each post shows up to two comments.
        int expected = 0;
        // Expected comment count is the sum over posts of min(2, countComment). For example, posts
        // with 0, 1 and 5 comments give 0 + 1 + 2 = 3.
        for (const auto &post : state().post().tagPostList())
            expected += std::min<int>(2, int(post.countComment.value_or(0)));
        // QTRY_COMPARE polls until the timeout because comments arrive after the posts.
        QTRY_COMPARE(int(state().post().commentList().size()), expected);

        // The search replaces the topic's posts, so the comment list must be rebuilt from the new
        // posts only.
        awaitTask(state().topic().textChangeTag(QStringLiteral("oxygen")));
        QVERIFY(!state().post().tagPostList().empty());
        QSet<qint64> posts;
        expected = 0;
        for (const auto &post : state().post().tagPostList()) {
            posts.insert(*post.community_con_id);
            expected += std::min<int>(2, int(post.countComment.value_or(0)));
        }
        QTRY_COMPARE(int(state().post().commentList().size()), expected);
        QSet<qint64> comments;
        for (const auto &comment : state().post().commentList()) {
            // Every comment must belong to a post in the current list, and the id set's size
            // matching the expected count proves no comment appears twice.
            QVERIFY(posts.contains(*comment.community_con_id));
            comments.insert(*comment.conversation_comments_id);
        }
        QCOMPARE(int(comments.size()), expected);
    }

    // One card's whole thread replaces that post's comments only; the other
    // cards keep their first two and their own link text.
    void wholeThreadOfOneTopicCard()
    {
        awaitTask(state().topic().openTopic(QStringLiteral("Living well")));
        std::map<qint64, int> shown;
        int expected = 0;
        qint64 opened = 0;
        for (const auto &post : state().post().tagPostList()) {
            const int count = int(post.countComment.value_or(0));
            shown[*post.community_con_id] = std::min(2, count);
            expected += std::min(2, count);
            // The opened post needs at least three comments, so that showing the whole thread adds
            // comments beyond the first two.
            if (!opened && count >= 3)
                opened = *post.community_con_id;
        }
        QVERIFY2(opened && shown.size() >= 2, "the topic needs a post with three comments and another post");
        QTRY_COMPARE(int(state().post().commentList().size()), expected);

        const auto post = std::find_if(state().post().tagPostList().begin(), state().post().tagPostList().end(),
                                       [opened](const auto &p) { return *p.community_con_id == opened; });
        const qint64 whole = post->countComment.value_or(0);
        awaitTask(state().post().showAllComments(opened, whole));
        for (const auto &[id, count] : shown) {
            const auto comments = state().post().commentsOf(id);
            // For example, if the opened post has 5 comments it now shows 5, while a post with 4
            // still shows 2.
            QCOMPARE(int(comments.size()), id == opened ? int(whole) : count);
            QCOMPARE(state().post().previousCommentsText(id), id == opened
                     ? CommunityPostState::usedPreviousCommentsText
                     : CommunityPostState::initialPreviousCommentsText);
        }
    }

    // A topic answer that arrives after the user went back writes nothing.
    void lateTopicAnswerAfterGoingBack()
    {
        backend().setOverride("GET", kList, {200, feedPage(4, 300), "application/json", 300});
        // The task is started but not awaited, so it is still pending when backFromTopic runs
        // below.
        QCoro::Task<> open = state().topic().openTopic(QStringLiteral("Sleep"));
        // Waiting until the back end has seen the request ensures that going back happens while
        // the answer is still outstanding.
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        state().topic().backFromTopic();
        // Awaiting lets the answer arrive; the state must leave the feed view and both lists
        // untouched.
        awaitTask(open);
        QVERIFY(state().isFeedView());
        QVERIFY(state().post().tagPostList().empty());
        QVERIFY(state().post().commentList().empty());
    }

    // A topic card's comment closes its emoji panel and goes to its post.
    void topicCardComment()
    {
        assistant().setOverride("/createchatcomment", {200, "ok", "text/plain"});
        awaitTask(state().topic().openTopic(QStringLiteral("Sleep")));
        // Index 1 is the second card; its emoji panel is shown before sending so the test can
        // check that sending closes it.
        state().topic().toggleTagEmoji(1);
        QCOMPARE(state().topic().tagEmojiShown().value(1), true);
        state().topic().commentController(1).setText(QStringLiteral("Same for me"));
        const qint64 postId = *state().post().tagPostList()[1].community_con_id;
        const qint64 count = state().post().tagPostList()[1].countComment.value_or(0);
        // Sending posts the controller's text, raises that card's countComment by one (for example
        // 3 becomes 4), adds the comment to its post and empties the controller.
        awaitTask(state().topic().sendTopicComment(1));
        QCOMPARE(state().topic().tagEmojiShown().value(1), false);
        QCOMPARE(str(backend().requestsTo(kAddComment).front().json()["comment_content"]), QStringLiteral("Same for me"));
        QCOMPARE(state().post().tagPostList()[1].countComment, std::optional<qint64>(count + 1));
        QCOMPARE(int(state().post().commentsOf(postId).size()), int(count + 1));
        QVERIFY(state().topic().commentController(1).text().isEmpty());
        waitForAssistant(int(postId));
    }
};

// QTEST_MAIN generates main() for this class, and the moc include is needed because a Q_OBJECT
// class is defined inside this .cpp file.
QTEST_MAIN(CommunityTopicStateTest)
#include "tst_communitytopicstate.moc"
