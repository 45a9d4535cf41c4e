// The explore-community page's post state, driven headless against the fake
// back end over real HTTP: the post view and its comments, deleting and
// "Save Image as", comments with the assistant's replies, hug and helpful
// marks, saving and the author's profile.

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

class CommunityPostStateTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    // QtTest calls these before the run, before each test (or data row) and after it; they pass on
    // to the shared fixture so each test starts fresh.
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    // The post view: the post and its first two comments; the comments link
    // loads the whole thread.
    void postViewAndItsComments()
    {
        openPost(41);
        QCOMPARE(*state().post().tagPostList().front().community_con_id, 41);
        QVERIFY(state().isPostView());
        // Comments arrive after the post itself, hence the poll; the view first shows two.
        QTRY_COMPARE(state().post().commentList().size(), size_t(2));
        // The assistant answered post 41 already: no request to the service.
        QVERIFY(assistant().requestsTo("/createchatcomment").empty());

        // Loading the whole thread grows the list to five and switches the link text to its used
        // form.
        awaitTask(state().post().showAllComments(41, 5));
        QCOMPARE(state().post().commentList().size(), size_t(5));
        QCOMPARE(state().post().previousCommentsText(41), CommunityPostState::usedPreviousCommentsText);
        // Going back returns to the feed, drops the post's comments and clears the current topic.
        state().post().backFromPost();
        QVERIFY(state().isFeedView());
        QVERIFY(state().post().commentList().empty());
        QCOMPARE(state().topic().currentTag(), QString());
    }

    void deleteOwnPost()
    {
        // Post 46 belongs to the demo user, so deleting it empties the post view, closes the menu
        // once and removes it from the back end.
        openPost(46);
        QSignalSpy menu(&state().post(), &CommunityPostState::menuCloseRequested);
        awaitTask(state().post().onclickDelete(state().post().tagPostList().front()));
        QVERIFY(state().post().tagPostList().empty());
        QCOMPARE(menu.count(), 1);
        QVERIFY(!fakePost(46));
    }

    // A deleted post moves the server's later posts up by one: load-more
    // goes on from the page where the first post not shown yet now stands,
    // and in the end every post of the list shows once, in its order.
    void loadMoreAfterDelete_data()
    {
        // An empty topic runs the test on the feed; a name runs it on that topic's pages.
        QTest::addColumn<QString>("topic"); // empty: the feed
        QTest::addColumn<QList<int>>("deleted");
        QTest::newRow("feed, one post of page 1") << "" << QList<int>{41};
        // Two deletions from page 1 move the later posts up by two.
        QTest::newRow("feed, two posts of page 1") << "" << QList<int>{46, 35};
        QTest::newRow("topic, one post of page 1") << "COPD" << QList<int>{46};
    }

    void loadMoreAfterDelete()
    {
        QFETCH(QString, topic);
        QFETCH(QList<int>, deleted);
        if (topic.isEmpty())
            awaitTask(state().feed().fetchData());
        else
            awaitTask(state().topic().openTopic(topic));
        for (int id : deleted) {
            // A post carrying only its id is enough for the delete call.
            ExploreCommunityListTag post;
            post.community_con_id = id;
            awaitTask(state().post().onclickDelete(post));
            QVERIFY(!fakePost(id));
        }
        // The cap of ten load-mores stops the test if hasMore never turns false.
        for (int more = 0; more < 10 && (topic.isEmpty() ? state().feed().hasMore() : state().topic().tagHasMore()); ++more)
            awaitTask(topic.isEmpty() ? state().feed().onLoadMore() : state().topic().loadMoreTagPosts());

        // value_or(0) turns a missing id into 0, which can never match a stored id, so it fails
        // the final check.
        QList<qint64> shown;
        if (topic.isEmpty()) {
            for (const ExploreCommunityList &post : state().feed().postList())
                shown << post.community_con_id.value_or(0);
        } else {
            for (const ExploreCommunityListTag &post : state().post().tagPostList())
                shown << post.community_con_id.value_or(0);
        }
        // The back end stores posts oldest first, so walking them backwards gives the server's
        // newest-first order.
        QList<qint64> onServer; // newest first, as the server lists them
        {
            std::lock_guard lock(backend().dataMutex());
            const FakeCommunity &community = backend().community();
            // For a topic, only posts with that topic's tag id count; for the feed, every stored
            // post counts.
            const FakeTopic *only = topic.isEmpty() ? nullptr : community.findTopicByName(topic.toStdString());
            for (auto it = community.posts.rbegin(); it != community.posts.rend(); ++it)
                if (!only || it->tagId == only->id)
                    onServer << it->id;
        }
        // Equal lists mean no post skipped, none twice and the same order. With 47 posts in pages
        // of 20, deleting one from page 1 makes the former first post of page 2 the last of page
        // 1; asking page 2 as before would skip it.
        QCOMPARE(shown, onServer);
    }

    void saveImageAs_data()
    {
        QTest::addColumn<int>("status");
        // The format is the one the served bytes are encoded in, whatever the address's extension
        // says.
        QTest::addColumn<QByteArray>("format"); // empty: not a picture
        QTest::addColumn<bool>("cancel");
        // The extension is the one the saved file must get; empty means no file is written.
        QTest::addColumn<QString>("extension"); // empty: nothing written
        QTest::addColumn<QString>("alert");
        QTest::newRow("png") << 200 << QByteArray("PNG") << false << "png" << "";
        // JPEG bytes are served at a .png address with an image/png type, yet the file gets "jpg":
        // the extension follows the bytes.
        QTest::newRow("jpeg at a png address") << 200 << QByteArray("JPEG") << false << "jpg" << "";
        QTest::newRow("webp") << 200 << QByteArray("WEBP") << false << "webp" << "";
        QTest::newRow("not found") << 404 << QByteArray("PNG") << false << "" << "The picture could not be downloaded.";
        // With no format the served bytes are plain text, so the download fails with the alert.
        QTest::newRow("no picture") << 200 << QByteArray() << false << "" << "The picture could not be downloaded.";
        // The dialog answers with no path; nothing is saved and nothing is said.
        QTest::newRow("cancelled") << 200 << QByteArray("PNG") << true << "" << "";
    }

    void saveImageAs()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, format);
        QFETCH(bool, cancel);
        QFETCH(QString, extension);
        QFETCH(QString, alert);
        // The clock is pinned because the file name the save dialog proposes is built from it.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30), Qt::LocalTime); });
        // Rows without a format keep this text; the others replace it with a 40 by 30 picture
        // encoded in their format.
        QByteArray bytes = "plain text, no picture";
        if (!format.isEmpty()) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QBuffer buffer(&bytes);
            // The buffer writes into bytes, so the text is cleared first and only the picture ends
            // up in it; save returns false if Qt cannot write that format.
            bytes.clear();
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, format.constData()));
        }
        // Every row serves its bytes with the same image/png type, so the extension can only come
        // from the bytes.
        backend().setOverride("GET", "/ProfilePic/post_x.png", {status, bytes.toStdString(), "image/png"});
        // The target has no extension; the saving code adds one. Spaces in the row name become
        // dashes.
        const QString target = m_files.filePath("saved-" + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        // The next save dialog will answer with this path, or with nothing when the row cancels.
        m_dialogs->answer(cancel ? std::nullopt : std::optional<QString>(target));

        const std::optional<QString> saved = awaitTask(state().post().getFileFromNetworkImage(
            QStringLiteral("http://127.0.0.1:%1/ProfilePic/post_x.png").arg(m_backend->port())));
        // Only the failing rows raise one alert; the others raise none.
        QCOMPARE(m_alerts, alert.isEmpty() ? QStringList{} : QStringList{alert});
        if (extension.isEmpty()) {
            QVERIFY(!saved);
            // Nothing may be written, neither at the bare target nor with a .png added.
            QVERIFY(!QFileInfo::exists(target) && !QFileInfo::exists(target + ".png"));
            return;
        }
        // The returned path is the target plus a dot and the extension taken from the bytes.
        QCOMPARE(*saved, target + u'.' + extension);
        QFile file(*saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds exactly the downloaded bytes, with no re-encoding.
        QCOMPARE(file.readAll(), bytes);
        // The last dialog question must be a save dialog proposing a clock-based name with the
        // extension, and a filter for that extension only.
        const auto &question = m_dialogs->questions().last();
        QVERIFY(question.save);
        QCOMPARE(QFileInfo(question.path).fileName(), "131226." + extension);
        QCOMPARE(question.filter, "*." + extension);
    }

    // A post's picture name from the server stays one name in the picture
    // folder: a "/" or ".." in it reaches no other path of the server.
    void pictureNameStaysInTheFolder()
    {
        // A name holding "/" and "..": used as a raw path it would reach the tag list route.
        const QString name = QStringLiteral("../api/ExploreCommunity/getAllTag");
        // No picture comes back under that name, so the list of sizes is empty.
        QCOMPARE(awaitTask(CommunityPostState::getImageWithSize(name)), QList<double>());
        // The tag list route is never asked; the one request goes to the picture folder under the
        // whole name.
        QVERIFY(backend().requestsTo(kRoot + "getAllTag").empty());
        QCOMPARE(backend().requestsTo("/ProfilePic/" + name.toStdString()).size(), size_t(1));
        // pictureAddress encodes each "/" as %2F, so the name stays one path segment.
        QVERIFY(PostPictureFiles::pictureAddress(name).endsWith(
            QStringLiteral("/ProfilePic/..%2Fapi%2FExploreCommunity%2FgetAllTag")));
    }

    void emptyCommentIsRefused()
    {
        // Sending with an empty field raises the empty-comment alert, sends nothing and leaves the
        // count at 3.
        openPost(9);
        awaitTask(state().post().sendPostComment());
        QCOMPARE(m_alerts, QStringList{CommunityPostState::emptyCommentText});
        QVERIFY(backend().requestsTo(kAddComment).empty());
        QCOMPARE(state().post().tagPostList().front().countComment, std::optional<qint64>(3));
    }

    // A text comment: sent, the field emptied, the count raised once
    // accepted and the whole thread loaded. (Post 9 has the assistant's
    // reply already.)
    void textComment()
    {
        openPost(9);
        // The emoji panel is opened first so the test can check that a sent text comment closes
        // it.
        state().post().togglePostEmoji();
        state().post().postCommentControllers.front()->setText(QStringLiteral("Slow and steady works for me too"));
        // The capture records log messages; at the end the comment's text must not appear in any
        // of them.
        MessageCapture capture;
        awaitTask(state().post().sendPostComment());
        QCOMPARE(state().post().postEmojiShown(), QList<bool>{false});
        // The body carries the text, an empty GIF address, the commented flag, the demo user's id
        // and the post's uid.
        const FakeJson body = backend().requestsTo(kAddComment).front().json();
        QCOMPARE(str(body["comment_content"]), QStringLiteral("Slow and steady works for me too"));
        QCOMPARE(str(body["gif_url"]), QString());
        QCOMPARE(body["is_activity_commented"].get<bool>(), true);
        QCOMPARE(body["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(str(body["community_con_uid"]), uidOf(9));
        // Once accepted, the field is emptied, the count goes from 3 to 4 and the reloaded thread
        // ends with the new comment.
        QVERIFY(state().post().postCommentControllers.front()->text().isEmpty());
        QCOMPARE(state().post().tagPostList().front().countComment, std::optional<qint64>(4));
        QCOMPARE(state().post().commentList().size(), size_t(4));
        QCOMPARE(state().post().commentList().back().comment_content, std::optional<QString>("Slow and steady works for me too"));
        waitForAssistant(9);
        // Post 9 has the assistant's reply already, so sending a comment asks the assistant
        // nothing.
        QVERIFY(assistant().requestsTo("/createchatcomment").empty());
        QVERIFY(!capture.contains(QStringLiteral("Slow and steady")));
    }

    // The assistant's reply, which opening the post asked for, is in the
    // count once the thread has loaded again: the count reads what the
    // thread shows.
    void countFollowsTheLoadedThread()
    {
        // The assistant's answer is long enough to be posted.
        assistant().setOverride("/createchatcomment", {200, "Thanks for sharing!", "text/plain"});
        // commentAuthors gives one author id per stored comment of post 21, taken before the post
        // is opened.
        const int before = commentAuthors(21).size();
        openPost(21);
        // The assistant's reply reaches the back end, yet the shown count still reads what was
        // loaded when the post opened.
        QTRY_COMPARE(commentAuthors(21).size(), before + 1); // the assistant has replied
        QCOMPARE(state().post().tagPostList().front().countComment, std::optional<qint64>(before));
        state().post().postCommentControllers.front()->setText(QStringLiteral("Same here"));
        awaitTask(state().post().sendPostComment());
        // After the send the thread is reloaded: earlier comments, the assistant's reply and the
        // new comment give before + 2, and the count matches it.
        const auto shown = std::count_if(state().post().commentList().begin(), state().post().commentList().end(),
                                         [](const ViewCommentOfComment &c) { return c.community_con_id == 21; });
        QCOMPARE(shown, qsizetype(before + 2));
        QCOMPARE(state().post().tagPostList().front().countComment, std::optional<qint64>(before + 2));
        waitForAssistant(21);
    }

    // A GIF chosen while text is typed sends only the GIF and keeps the
    // text; the emoji panel stays as it was.
    void gifKeepsTheTypedText()
    {
        openPost(9);
        state().post().togglePostEmoji();
        state().post().postCommentControllers.front()->setText(QStringLiteral("draft"));
        // A GIF address sends an empty text and the GIF only; the draft stays in the field and the
        // open emoji panel stays open.
        awaitTask(state().post().sendPostComment(QStringLiteral("https://media.giphy.com/media/abc/200.gif")));
        const FakeJson body = backend().requestsTo(kAddComment).front().json();
        QCOMPARE(str(body["comment_content"]), QString());
        QCOMPARE(str(body["gif_url"]), QStringLiteral("https://media.giphy.com/media/abc/200.gif"));
        QCOMPARE(state().post().postCommentControllers.front()->text(), QStringLiteral("draft"));
        QCOMPARE(state().post().postEmojiShown(), QList<bool>{true});
        QCOMPARE(state().post().tagPostList().front().countComment, std::optional<qint64>(4));
        waitForAssistant(9);
    }

    // A refused comment keeps the text and the count; the assistant's check
    // runs all the same.
    void refusedComment()
    {
        openPost(9);
        // The number of post reads so far, so a later read can be told apart.
        const size_t reads = backend().requestsTo(kView).size();
        // A refusal inside an HTTP 200 answer: the alert shows its message.
        backend().setOverride("POST", kAddComment, {200, R"({"meta":{"code":0,"message":"Comments are closed"}})"});
        state().post().postCommentControllers.front()->setText(QStringLiteral("hello"));
        awaitTask(state().post().sendPostComment());
        QCOMPARE(m_alerts, QStringList{"Comments are closed"});
        QCOMPARE(state().post().postCommentControllers.front()->text(), QStringLiteral("hello"));
        QCOMPARE(state().post().tagPostList().front().countComment, std::optional<qint64>(3));
        // One more read of the post arrives even after the refusal: the assistant's check still
        // ran.
        QTRY_COMPARE(backend().requestsTo(kView).size(), reads + 1);
        waitForAssistant(9);
    }

    void emojiGoToTheEnd()
    {
        // Each chosen emoji is added at the end of the field in order, a character outside the
        // Basic Multilingual Plane included.
        TextEditingController field(QStringLiteral("Hi"));
        state().post().onEmojiSelected(QStringLiteral("\U0001F600"), field);
        state().post().onEmojiSelected(QStringLiteral("\u2764"), field);
        QCOMPARE(field.text(), QStringLiteral("Hi\U0001F600\u2764"));
    }

    void assistantReplies_data()
    {
        QTest::addColumn<int>("post");
        // "500" makes the assistant fail; any other text is its reply.
        QTest::addColumn<QString>("reply"); // "down": the service does not answer
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("posted");
        // The reply length decides: five characters are not posted, six are.
        QTest::newRow("5 characters: nothing posted") << 21 << "12345" << 1 << false;
        QTest::newRow("6 characters: posted") << 21 << "123456" << 1 << true;
        // Post 41 has the assistant's reply already, so the service is not asked at all.
        QTest::newRow("answered already: not asked") << 41 << "123456" << 0 << false;
        // The port points where nothing answers, so no request reaches the fake assistant and
        // nothing is posted.
        QTest::newRow("service down: nothing visible") << 21 << "down" << 0 << false;
        QTest::newRow("service failing: nothing visible") << 21 << "500" << 1 << false;
    }

    void assistantReplies()
    {
        QFETCH(int, post);
        QFETCH(QString, reply);
        QFETCH(int, asked);
        QFETCH(bool, posted);
        // The port setting is saved so it can be restored straight after the call, before any
        // check can return early.
        const QByteArray assistantPort = qgetenv("ULVO_ASSISTANT_PORT");
        if (reply == u"down")
            qputenv("ULVO_ASSISTANT_PORT", QByteArray::number(closedPort()));
        else if (reply == u"500")
            assistant().setOverride("/createchatcomment", {500, "oops", "text/plain"});
        else
            assistant().setOverride("/createchatcomment", {200, reply.toStdString(), "text/plain"});
        const QList<int> before = commentAuthors(post);
        // The assistant is called directly, with the post's uid and id, without opening the post.
        awaitTask(CommunityAssistant::instance().addZelquinComment(uidOf(post), post));
        qputenv("ULVO_ASSISTANT_PORT", assistantPort);
        QCOMPARE(int(assistant().requestsTo("/createchatcomment").size()), asked);
        const QList<int> after = commentAuthors(post);
        // Exactly one more comment when the reply is posted, none otherwise.
        QCOMPARE(after.size(), before.size() + (posted ? 1 : 0));
        if (posted) {
            // A posted reply is sent as the assistant's account, as both user and creator, with
            // the reply's text unchanged.
            const FakeJson body = backend().requestsTo(kAddComment).front().json();
            QCOMPARE(body["user_id"].get<int>(), FakeCommunity::assistantAccountId);
            QCOMPARE(body["created_by"].get<int>(), FakeCommunity::assistantAccountId);
            QCOMPARE(QString::fromStdString(body["comment_content"]), reply);
        }
        // No row raises an alert: the assistant's failures stay silent.
        QVERIFY(m_alerts.isEmpty());
    }

    // Two comments in quick succession (a text and a GIF) start one
    // assistant check.
    void twoQuickCommentsMakeOneCheck()
    {
        // The 300 delays the assistant's answer so the second comment comes while the first check
        // is still open.
        assistant().setOverride("/createchatcomment", {200, "Thanks for sharing!", "text/plain", 300});
        TextEditingController first(QStringLiteral("first"));
        TextEditingController second(QStringLiteral("second"));
        // Both comments start before either is awaited, the second with a GIF address.
        QCoro::Task<> one = state().post().onclickaddComment(uidOf(21), &first, 21, QString());
        QCoro::Task<> two = state().post().onclickaddComment(uidOf(21), &second, 21, QStringLiteral("http://127.0.0.1:1/two.gif"));
        awaitTask(one);
        awaitTask(two);
        QCOMPARE(backend().requestsTo(kAddComment).size(), size_t(2));
        waitForAssistant(21);
        // Two comments were sent, but the assistant was asked once and posted one reply.
        QCOMPARE(assistant().requestsTo("/createchatcomment").size(), size_t(1));
        QCOMPARE(commentAuthors(21).count(FakeCommunity::assistantAccountId), 1);
    }

    void ownItems()
    {
        openPost(41); // the demo user's own post with others' comments
        awaitTask(state().post().showAllComments(41, 5));
        const ExploreCommunityListTag post = state().post().tagPostList().front();
        // Hugging one's own post sends nothing and shows neither toast nor alert.
        awaitTask(state().post().onClickHugAddRemove(post));
        QVERIFY(backend().requestsTo(kRoot + "add_Hug_helpful_Comment").empty());
        QVERIFY(m_toasts->shown.isEmpty() && m_alerts.isEmpty());
        // Marking one's own post helpful is allowed: one request, and the shown count rises by
        // one.
        awaitTask(state().post().onClickHelpAddRemove(post));
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Comment").size(), size_t(1));
        QCOMPARE(state().post().tagPostList().front().helpful, std::optional<qint64>(post.helpful.value_or(0) + 1));

        // One's own comment: the toast, nothing sent.
        ViewCommentOfComment own = state().post().commentList().front();
        own.user_id = m_demo.userId;
        // Hugging one's own comment shows the toast and sends nothing; marking it helpful still
        // sends.
        awaitTask(state().post().onClickSubHugAddRemove(own));
        QCOMPARE(m_toasts->shown, QStringList{"You cannot hug your own comment."});
        QVERIFY(backend().requestsTo(kRoot + "add_Hug_helpful_Sub_Comment").empty());
        awaitTask(state().post().onClickSubHelpAddRemove(own));
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Sub_Comment").size(), size_t(1));
    }

    // A mark given and taken back moves flag and counter; any flag other
    // than 0 counts as given; a refused mark says why and changes nothing;
    // the composers' drafts stay.
    void postMarks()
    {
        // Post 1 starts hugged by the demo user, with flag 1.
        openPost(1); // the demo user hugged post 1
        const ExploreCommunityListTag post = state().post().tagPostList().front();
        QCOMPARE(post.isHugSelected, std::optional<qint64>(1));
        const qint64 hugs = post.hug.value_or(0);
        // Drafts are typed into the composer to check that marks leave them alone.
        state().composer().tagTitleController.setText(QStringLiteral("draft title"));
        state().composer().tagConversationController.setText(QStringLiteral("draft prompt"));

        // A given hug is taken back: remove_Hug is called, the flag drops to 0 and the count by
        // one.
        awaitTask(state().post().onClickHugAddRemove(state().post().tagPostList().front()));
        QCOMPARE(backend().requestsTo(kRoot + "remove_Hug").size(), size_t(1));
        QCOMPARE(state().post().tagPostList().front().isHugSelected, std::optional<qint64>(0));
        QCOMPARE(state().post().tagPostList().front().hug, std::optional<qint64>(hugs - 1));
        QCOMPARE(state().composer().tagTitleController.text(), QStringLiteral("draft title"));
        QCOMPARE(state().composer().tagConversationController.text(), QStringLiteral("draft prompt"));

        // A second tap gives the hug again and brings the count back.
        awaitTask(state().post().onClickHugAddRemove(state().post().tagPostList().front()));
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Comment").size(), size_t(1));
        QCOMPARE(state().post().tagPostList().front().hug, std::optional<qint64>(hugs));

        ExploreCommunityListTag flagged = state().post().tagPostList().front();
        // A flag of 2 also counts as given, so this tap calls remove_Hug a second time.
        flagged.isHugSelected = 2;
        awaitTask(state().post().onClickHugAddRemove(flagged));
        QCOMPARE(backend().requestsTo(kRoot + "remove_Hug").size(), size_t(2));

        // The refused hug shows the server's message, and the flag and count keep the values the
        // last removal left.
        backend().setOverride("POST", kRoot + "add_Hug_helpful_Comment",
                              {200, R"({"meta":{"code":0,"message":"No more hugs today"}})"});
        awaitTask(state().post().onClickHugAddRemove(state().post().tagPostList().front()));
        QCOMPARE(m_alerts, QStringList{"No more hugs today"});
        QCOMPARE(state().post().tagPostList().front().isHugSelected, std::optional<qint64>(0));
        QCOMPARE(state().post().tagPostList().front().hug, std::optional<qint64>(hugs - 1));
    }

    // An action that the server does not take (refused, failed, no answer)
    // says so in one alert with the failure's text, and what was shown
    // stays as it was: the post stays, "Save" stays, a mark and its count
    // stay.
    void failedActionSaysSoOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failure");
        // One row for each action and each kind of load failure, tagged "action, failure".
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
        // Unsaving needs a save first; this one goes through because the failure is set up only
        // afterwards.
        if (action == "unsave")
            awaitTask(state().post().onClickSave(state().post().tagPostList().front()));
        const ExploreCommunityListTag before = state().post().tagPostList().front();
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
        // The chosen route now fails in the row's way; requests are cleared so the count below
        // covers only the action.
        failRoute(backend(), "POST", path, failure);
        backend().clearRequests();
        QSignalSpy menu(&state().post(), &CommunityPostState::menuCloseRequested);
        if (action == "delete")
            awaitTask(state().post().onclickDelete(before));
        else if (action == "save")
            awaitTask(state().post().onClickSave(before));
        else if (action == "unsave")
            awaitTask(state().post().deleteSaveData(before));
        else if (action == "hug")
            awaitTask(state().post().onClickHugAddRemove(before));
        else
            awaitTask(state().post().onClickHelpAddRemove(before));
        // The short wait leaves room for a second alert or a late change, which would then fail
        // the checks.
        QTest::qWait(50);
        QCOMPARE(m_alerts, QStringList{sendFailureText(failure)});
        // Exactly one request: a failed action is not retried.
        QCOMPARE(backend().requestsTo(path).size(), size_t(1));
        // The menu stays open after a failure.
        QCOMPARE(menu.count(), 0);
        QCOMPARE(state().post().tagPostList().size(), size_t(1));
        const ExploreCommunityListTag &after = state().post().tagPostList().front();
        QCOMPARE(after.community_con_id, before.community_con_id);
        QCOMPARE(after.commonissuesSaveId, before.commonissuesSaveId);
        QCOMPARE(after.isHugSelected, before.isHugSelected);
        QCOMPARE(after.hug, before.hug);
        QCOMPARE(after.isHelpSelected, before.isHelpSelected);
        QCOMPARE(after.helpful, before.helpful);
        // Once the back end answers again, post 46 is still stored: the failed delete removed
        // nothing.
        answerAgain(backend());
        if (action == "delete")
            QVERIFY(fakePost(46));
    }

    // Taps on an item whose mark is still on its way are ignored.
    void doubleTapsCountOnce()
    {
        openPost(9);
        awaitTask(state().post().showAllComments(9, 3));
        const ViewCommentOfComment comment = state().post().commentList().front();
        // The comment must be another user's and not hugged yet, so the first tap gives a hug.
        QVERIFY(comment.user_id != m_demo.userId && comment.isHugSelected.value_or(0) == 0);
        const qint64 hugs = comment.hugCount.value_or(0);
        QCoro::Task<> first = state().post().onClickSubHugAddRemove(comment);
        // The item is pending as soon as the first tap starts, before its answer arrives; the
        // second tap comes while it is pending.
        QVERIFY(state().post().isReactionPending(comment));
        QCoro::Task<> second = state().post().onClickSubHugAddRemove(comment);
        awaitTask(first);
        awaitTask(second);
        // Only one request went out, the count rose by one, the flag is 1 and nothing is pending
        // any more.
        QCOMPARE(backend().requestsTo(kRoot + "add_Hug_helpful_Sub_Comment").size(), size_t(1));
        QCOMPARE(state().post().commentList().front().hugCount, std::optional<qint64>(hugs + 1));
        QCOMPARE(state().post().commentList().front().isHugSelected, std::optional<qint64>(1));
        QVERIFY(!state().post().isReactionPending(comment));
        // A tap after the answer takes the hug back and restores the count.
        awaitTask(state().post().onClickSubHugAddRemove(state().post().commentList().front()));
        QCOMPARE(backend().requestsTo(kRoot + "remove_hug_Sub_Comment").size(), size_t(1));
        QCOMPARE(state().post().commentList().front().hugCount, std::optional<qint64>(hugs));
    }

    // Saving from the post view stays on that post; unsaving too.
    void saveFromThePostView()
    {
        openPost(9);
        // Post 9 starts unsaved, with a save id below 1.
        QVERIFY(state().post().tagPostList().front().commonissuesSaveId.value_or(0) < 1);
        QSignalSpy menu(&state().post(), &CommunityPostState::menuCloseRequested);
        // Saving closes the menu once and keeps the single post on view, now with a save id of at
        // least 1.
        awaitTask(state().post().onClickSave(state().post().tagPostList().front()));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(state().post().tagPostList().size(), size_t(1));
        QCOMPARE(*state().post().tagPostList().front().community_con_id, 9);
        QVERIFY(state().post().tagPostList().front().commonissuesSaveId.value_or(0) >= 1);
        const FakeJson body = backend().requestsTo("/api/commonissues/usermasterSave_addNew").front().json();
        // The exact body is checked, key order included, with a commonissues_id of 0.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"commonissues_id":0,"user_id":%1,"community_con_id":9})").arg(m_demo.userId));

        // Unsaving closes the menu again and brings the save id back below 1.
        awaitTask(state().post().deleteSaveData(state().post().tagPostList().front()));
        QCOMPARE(menu.count(), 2);
        QCOMPARE(*state().post().tagPostList().front().community_con_id, 9);
        QVERIFY(state().post().tagPostList().front().commonissuesSaveId.value_or(0) < 1);
    }

    // A refused save says why and keeps the menu open; in the topic view a
    // save reloads the topic's pages.
    void saveRefusedAndInTheTopicView()
    {
        awaitTask(state().topic().openTopic(QStringLiteral("Sleep")));
        QSignalSpy menu(&state().post(), &CommunityPostState::menuCloseRequested);
        // A refused save shows its message and leaves the menu open.
        backend().setOverride("POST", "/api/commonissues/usermasterSave_addNew",
                              {200, R"({"meta":{"code":0,"message":"Saved list is full"}})"});
        awaitTask(state().post().onClickSave(state().post().tagPostList().front()));
        QCOMPARE(m_alerts, QStringList{"Saved list is full"});
        QCOMPARE(menu.count(), 0);

        backend().clearOverrides();
        backend().clearRequests();
        // In the topic view a save reloads the topic's first page with 10 posts per page and the
        // user's id; the saved post keeps its place and gets its save id.
        const qint64 id = *state().post().tagPostList()[2].community_con_id;
        awaitTask(state().post().onClickSave(state().post().tagPostList()[2]));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(queriesTo(backend(), kList),
                 QStringList{"from=1&to=10&search=&Tagname=Sleep&user_id=" + QString::number(m_demo.userId)});
        QVERIFY(state().post().tagPostList()[2].community_con_id == id && state().post().tagPostList()[2].commonissuesSaveId >= 1);
    }

    void authorProfile()
    {
        QSignalSpy profile(&state().post(), &CommunityPostState::profileDialogRequested);
        // One signal carries the profile of the assistant account.
        awaitTask(state().post().showAuthorProfile(FakeCommunity::assistantAccountId));
        QCOMPARE(profile.count(), 1);
        QCOMPARE(profile.front().front().value<Userprofile>().name, std::optional<QString>("UlvoCarer"));
        // An unknown user id emits no signal: the count stays at one.
        awaitTask(state().post().showAuthorProfile(999999));
        QCOMPARE(profile.count(), 1);
    }
};

QTEST_MAIN(CommunityPostStateTest)
#include "tst_communitypoststate.moc"
