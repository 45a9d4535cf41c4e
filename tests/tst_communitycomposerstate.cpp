// The explore-community page's composer state, driven headless against the
// fake back end over real HTTP: its checks, posting with and without a
// picture, the picture's pick, size and preview, and the topic's composer.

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

// The fixture and helpers supply state(), the fake back end and assistant, the alerts shown, the
// fake file dialogs, the signed-in demo user and a temporary directory for pictures.
class CommunityComposerStateTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    // The fixture is set up once per run and again around each test, so every test starts from a
    // fresh page state.
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void composerChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("alert");
        // Each row gives the title, the content and the one alert expected; an empty alert means
        // the post must go through.
        QTest::newRow("no title") << "" << "text" << CommunityComposerState::titleRequiredText;
        QTest::newRow("no content") << "Title" << "" << CommunityComposerState::contentRequiredText;
        // Whitespace-only fields pass the checks and are sent exactly as typed, without trimming.
        QTest::newRow("blanks are text") << "  " << " " << "";
    }

    void composerChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QString, alert);
        // Topics are loaded first, since the post's tag_name is taken from them.
        awaitTask(state().feed().fetchTagList());
        state().composer().titleController.setText(title);
        state().composer().contentController.setText(content);
        awaitTask(state().composer().onClickAddExplorCommunity());
        // With no alert exactly one post is sent, carrying the title and content unchanged.
        if (alert.isEmpty()) {
            QCOMPARE(m_alerts, QStringList{});
            QCOMPARE(backend().requestsTo(kAddPost).size(), size_t(1));
            const FakeJson body = backend().requestsTo(kAddPost).front().json();
            QCOMPARE(str(body["community_con_title"]), title);
            QCOMPARE(str(body["community_con_content"]), content);
        } else {
            // A failed check shows its single alert and sends no post.
            QCOMPARE(m_alerts, QStringList{alert});
            QVERIFY(backend().requestsTo(kAddPost).empty());
        }
    }

    // A post without a picture: the request, the composer closing, the feed
    // from its first page, and the assistant's reply as a comment of the
    // assistant account.
    void postWithoutPicture()
    {
        // A fixed local moment through Clock lets the post's dates be computed exactly below.
        const QDateTime moment(QDate(2026, 3, 5), QTime(10, 41, 7, 250), Qt::LocalTime);
        Clock::setSource([moment] { return moment; });
        awaitTask(state().feed().fetchTagList());
        awaitTask(state().feed().fetchData());
        // A second page is loaded so that the reload after posting is seen to start again from
        // page one.
        awaitTask(state().feed().onLoadMore());
        state().composer().openComposer();
        state().composer().titleController.setText(QStringLiteral("New inhaler"));
        state().composer().contentController.setText(QStringLiteral("My new inhaler works much faster than the old one."));
        // Earlier requests are cleared so only those made by posting are checked.
        backend().clearRequests();
        // Log output is captured to check below that the post's title and content are never
        // logged.
        MessageCapture capture;
        awaitTask(state().composer().onClickAddExplorCommunity());

        const FakeJson body = backend().requestsTo(kAddPost).front().json();
        QStringList keys;
        for (const auto &item : body.items())
            keys << QString::fromStdString(item.key());
        // The body has exactly these keys, and the comparison fixes their order too.
        QCOMPARE(keys, (QStringList{"user_id", "community_con_date", "community_con_uid", "community_con_title",
                                    "community_con_img_post", "community_con_content", "created_date", "created_by",
                                    "tag_name"}));
        // Both dates are the clock's moment in UTC with the milliseconds written as .000:
        // 10:41:07.250 local time is sent with its seconds as 07.000Z, the 250 milliseconds
        // dropped.
        const QString date = moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral(".000Z");
        QCOMPARE(str(body["community_con_date"]), date);
        QCOMPARE(str(body["created_date"]), date);
        QCOMPARE(body["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(body["created_by"].get<int>(), m_demo.userId);
        QCOMPARE(str(body["community_con_img_post"]), QString());
        QCOMPARE(str(body["tag_name"]), QStringLiteral("COPD")); // the first topic
        // The uid must be a version-1 UUID in lowercase hex, with the version digit 1 and the
        // variant digit one of 8, 9, a or b.
        const QString uid = str(body["community_con_uid"]);
        const QRegularExpression version1(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(version1.match(uid).hasMatch(), qPrintable(uid));

        // After posting the composer closes back to its start field and both fields are cleared.
        QVERIFY(state().composer().showStartField() && !state().composer().showComposer());
        QVERIFY(state().composer().titleController.text().isEmpty() && state().composer().contentController.text().isEmpty());
        // The feed is reloaded with one request for items 1 to 20, resets to page one and shows
        // the new post first.
        QCOMPARE(queriesTo(backend(), kList), QStringList{"from=1&to=20&search=&Tagname="});
        QCOMPARE(state().feed().feedPage(), 1);
        QCOMPARE(*state().feed().postList().front().community_con_title, QStringLiteral("New inhaler"));

        // The assistant's reply to the post's content.
        QTRY_COMPARE(assistant().requestsTo("/createchatcomment").size(), size_t(1));
        QCOMPARE(assistant().requestsTo("/createchatcomment").front().json()["inputData"].get<std::string>(),
                 "My new inhaler works much faster than the old one.");
        const int postId = int(*state().feed().postList().front().community_con_id);
        QTRY_COMPARE(commentAuthors(postId), QList<int>{FakeCommunity::assistantAccountId});
        QVERIFY(!capture.contains(QStringLiteral("much faster")));
        QVERIFY(!capture.contains(QStringLiteral("New inhaler")));
    }

    // A post with a picture uploads it first and sends its stored name; the
    // next post goes without it.
    void postWithPicture()
    {
        awaitTask(state().feed().fetchTagList());
        // A 1200 x 800 picture previews at 600 x 400 with a maximum height of 800, as in the wide,
        // capped row of previewSizes.
        const QString path = writePicture(m_files.filePath("landscape.png"), 1200, 800);
        m_dialogs->answer(path);
        awaitTask(state().composer().pickFiles());
        QCOMPARE(state().composer().pickedImage(), std::optional<QString>(path));
        QCOMPARE(state().composer().widthNew(), 600.0);
        QCOMPARE(state().composer().heightNew(), 400.0);
        QCOMPARE(state().composer().maxheight(), 800.0);

        state().composer().titleController.setText(QStringLiteral("View from the hill"));
        state().composer().contentController.setText(QStringLiteral("Made it to the top today."));
        awaitTask(state().composer().onClickAddExplorCommunity());
        // The picture is uploaded once before the post is sent.
        QCOMPARE(backend().requestsTo(kUpload).size(), size_t(1));
        const std::string picture = backend().requestsTo(kAddPost).front().json()["community_con_img_post"].get<std::string>();
        // The stored name the post sends begins with user_ and the user's id; rfind at position 0
        // is a prefix check.
        QVERIFY(picture.rfind("user_" + std::to_string(m_demo.userId), 0) == 0);
        // After posting the picked picture is cleared and the maximum height returns to its
        // default.
        QVERIFY(!state().composer().pickedImage());
        QCOMPARE(state().composer().maxheight(), PostPictureSizes::defaultMaxHeight);
        // The uploaded picture is served.
        const QList<double> size = awaitTask(CommunityPostState::getImageWithSize(QString::fromStdString(picture)));
        QCOMPARE(size, (QList<double>{400.0, 600.0}));

        state().composer().titleController.setText(QStringLiteral("Second"));
        state().composer().contentController.setText(QStringLiteral("No picture this time."));
        awaitTask(state().composer().onClickAddExplorCommunity());
        // The second post makes no new upload and sends an empty picture name.
        QCOMPARE(backend().requestsTo(kUpload).size(), size_t(1));
        QCOMPARE(str(backend().requestsTo(kAddPost).back().json()["community_con_img_post"]), QString());
    }

    void refusedUploadStopsThePost_data()
    {
        // Each row gives the composer used, the upload's answer and the alert expected.
        QTest::addColumn<bool>("topic");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("alert");
        QTest::newRow("feed composer") << false << R"({"meta":{"code":0,"message":"Upload refused"}})" << "Upload refused";
        QTest::newRow("topic composer") << true << R"({"meta":{"code":0,"message":"Upload refused"}})" << "Upload refused";
        // Without a message the page's own refusal text is shown; the last row shows that code 1
        // without any data is refused as well.
        QTest::newRow("no message") << true << R"({"meta":{"code":0}})" << ExplorCommunityPageState::refusedText;
        QTest::newRow("no profile") << false << R"({"meta":{"code":1}})" << ExplorCommunityPageState::refusedText;
    }

    void refusedUploadStopsThePost()
    {
        QFETCH(bool, topic);
        QFETCH(QString, answer);
        QFETCH(QString, alert);
        if (topic)
            awaitTask(state().topic().openTopic(QStringLiteral("Sleep")));
        else
            awaitTask(state().feed().fetchTagList());
        m_dialogs->answer(writePicture(m_files.filePath("small.png"), 300, 200));
        awaitTask(state().composer().pickFiles());
        // The override is set after the pick, so only the upload is refused.
        backend().setOverride("POST", kUpload, {200, answer.toStdString()});
        (topic ? state().composer().tagTitleController : state().composer().titleController).setText(QStringLiteral("T"));
        (topic ? state().composer().tagContentController : state().composer().contentController).setText(QStringLiteral("C"));
        // In every row no post is sent and the picture stays picked.
        awaitTask(topic ? state().composer().onClickAddExplorCommunityTag() : state().composer().onClickAddExplorCommunity());
        QCOMPARE(m_alerts, QStringList{alert});
        QVERIFY(backend().requestsTo(kAddPost).empty());
        QVERIFY(state().composer().pickedImage());
    }

    void pictureSizeLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("taken");
        // The limit is decimal and strict: 4,000,000 bytes is refused and one byte less is taken.
        QTest::newRow("4,000,000 bytes refused") << qint64(4'000'000) << false;
        QTest::newRow("3,999,999 bytes taken") << qint64(3'999'999) << true;
    }

    void pictureSizeLimit()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, taken);
        // The 700 x 700 picture is written at exactly the given number of bytes.
        const QString path = writePicture(m_files.filePath("big.png"), 700, 700, bytes);
        m_dialogs->answer(path);
        awaitTask(state().composer().pickFiles());
        QCOMPARE(state().composer().pickedImage().has_value(), taken);
        QCOMPARE(m_alerts.isEmpty(), taken);
        if (!taken)
            QCOMPARE(m_alerts.front(), QStringLiteral("Uploaded image size should not be more then 4MB."));
        // A taken picture sets the maximum height to 600 from its preview; a refused one leaves it
        // at 200.
        QCOMPARE(state().composer().maxheight(), taken ? 600.0 : 200.0);
        // The file size is recorded even for a refused picture, scaled as getFileSizeString gives
        // it.
        QCOMPARE(*state().composer().imageSize(), PostPictureSizes::getFileSizeString(bytes));
    }

    // A cancelled pick and a file the program cannot use as a picture keep
    // the picture picked before; the latter says so. A picture too large for
    // the decoder to take whole (its limit lowered here so that a small
    // fixture shows it) is taken: only its size is read.
    void pickKeepsThePictureOnCancelAndNonPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: a picture of 2400 x 1800
        QTest::addColumn<bool>("taken");
        // A real PNG cut twelve bytes after its IDAT tag, so its header is intact but its image
        // data is cut off.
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
        // Empty bytes make the test write a real 2400 x 1800 picture instead.
        QTest::newRow("larger than the decoder takes whole") << QByteArray() << true;
    }

    void pickKeepsThePictureOnCancelAndNonPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        const int limit = QImageReader::allocationLimit();
        // The limit is in megabytes: at 4 a 300 x 200 picture decodes, while 2400 x 1800 at four
        // bytes a pixel needs about 17 MB and only its size can be read; the guard restores the
        // limit on every exit, failed checks included.
        QImageReader::setAllocationLimit(4);
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        const QString path = writePicture(m_files.filePath("first.png"), 300, 200);
        m_dialogs->answer(path);
        awaitTask(state().composer().pickFiles());
        // No answer stands for a cancelled dialog: the earlier picture stays and nothing is
        // alerted.
        m_dialogs->answer(std::nullopt);
        awaitTask(state().composer().pickFiles());
        QCOMPARE(state().composer().pickedImage(), std::optional<QString>(path));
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
        awaitTask(state().composer().pickFiles());
        // The chosen path is recorded even when the file is not taken as the picture.
        QCOMPARE(state().composer().pickedPaths(), std::optional<QStringList>(QStringList{chosen}));
        QCOMPARE(state().composer().pickedImage(), std::optional<QString>(taken ? chosen : path));
        QCOMPARE(m_alerts, taken ? QStringList() : QStringList{PostPictureFiles::unusablePictureText});
        // A picture read only by size still gets a preview width of 600.
        if (taken)
            QCOMPARE(state().composer().widthNew(), 600.0);
    }

    void previewSizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<QList<double>>("display"); // height, width
        // Each row gives the picture's size, the expected preview width, height and maximum
        // height, and the display size, height first.
        QTest::newRow("wide, capped") << QSize(1200, 800) << 600.0 << 400.0 << 800.0 << QList<double>{400.0, 600.0};
        QTest::newRow("wide, small") << QSize(300, 200) << 300.0 << 200.0 << 600.0 << QList<double>{200.0, 300.0};
        // A tall picture is capped at a height of 600 and its width scaled alike: 400 times 600
        // over 900 gives about 266.7.
        QTest::newRow("tall, capped") << QSize(400, 900) << 400.0 / 900.0 * 600.0 << 600.0 << 800.0
                                      << QList<double>{600.0, 400.0 / 900.0 * 600.0};
        QTest::newRow("tall, small") << QSize(200, 300) << 200.0 << 300.0 << 600.0 << QList<double>{300.0, 200.0};
        // A 700 square is capped to 600 on both sides, with a maximum height of 600 rather than
        // the 800 of the wide, capped row.
        QTest::newRow("square, capped") << QSize(700, 700) << 600.0 << 600.0 << 600.0 << QList<double>{600.0, 600.0};
        QTest::newRow("square, small") << QSize(600, 600) << 600.0 << 600.0 << 600.0 << QList<double>{600.0, 600.0};
        // A width of exactly 600 is left unscaled.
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
        // The result is the size in the largest unit it reaches: 1023 stays 1023, 1024 gives 1,
        // 1536 gives 1.5, 5 MiB gives 5, 1 GiB gives 1, and 4,000,000 bytes about 3.81.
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
        // The result is compared as a number, not as text.
        QCOMPARE(PostPictureSizes::getFileSizeString(bytes), scaled);
    }

    // The topic composer posts into the topic and reloads the pages loaded
    // so far as one page.
    void topicComposer()
    {
        // The topic is opened and a second page loaded, so the reload after posting is seen to
        // cover both as one request.
        awaitTask(state().topic().openTopic(QStringLiteral("COPD")));
        awaitTask(state().topic().loadMoreTagPosts());
        state().composer().openTagComposer();
        state().composer().tagTitleController.setText(QStringLiteral("Walking poles"));
        state().composer().tagContentController.setText(QStringLiteral("Poles take some weight off when I walk uphill."));
        backend().clearRequests();
        awaitTask(state().composer().onClickAddExplorCommunityTag());
        QCOMPARE(str(backend().requestsTo(kAddPost).front().json()["tag_name"]), QStringLiteral("COPD"));
        // The reload is a single request for items 1 to 20 with the topic's Tagname and the user's
        // id.
        QCOMPARE(queriesTo(backend(), kList),
                 QStringList{"from=1&to=20&search=&Tagname=COPD&user_id=" + QString::number(m_demo.userId)});
        // The reloaded list holds 17 posts, the new one first, and the topic composer closes back
        // to its start field.
        QCOMPARE(state().post().tagPostList().size(), size_t(17));
        QCOMPARE(*state().post().tagPostList().front().community_con_title, QStringLiteral("Walking poles"));
        QVERIFY(state().composer().showTagStartField() && !state().composer().showTagComposer());
        QVERIFY(state().composer().tagTitleController.text().isEmpty());
        // Waits until the assistant's reply to the new post has arrived.
        waitForAssistant(int(*state().post().tagPostList().front().community_con_id));
    }
};

// QTEST_MAIN creates the application object that fits the Qt modules linked, unlike the GUI-less
// bloc tests.
QTEST_MAIN(CommunityComposerStateTest)
#include "tst_communitycomposerstate.moc"
