// The explore-community page's edit state, driven headless against the fake
// back end over real HTTP: what an edit sends back.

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

class CommunityEditStateTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the first test, init before each test function (once
    // per data row) and cleanup after each; all three pass on to the shared fixture, so every test
    // starts from the fixture's fresh state.
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    // An edit keeps the post's date (only the update is dated now); a
    // refused edit changes nothing and says nothing.
    void editKeepsTheDate()
    {
        // The clock is pinned so the update stamp can be predicted; the expected stamp below is
        // built from this same moment turned to UTC, so the check holds in any time zone.
        const QDateTime moment(QDate(2026, 3, 6), QTime(8, 0, 0), Qt::LocalTime);
        Clock::setSource([moment] { return moment; });
        openPost(46); // the demo user's own
        // A copy, not a reference: later checks compare the list against the post as it was before
        // any edit.
        const ExploreCommunityListTag post = state().post().tagPostList().front();
        // The spy should end at two signals, one for opening and one for closing after the
        // accepted save; the refused save must emit nothing.
        QSignalSpy dialog(&state().edit(), &CommunityEditState::editDialogChanged);
        state().edit().openDialogEdit(post);
        QCOMPARE(state().edit().editTitleController.text(), *post.community_con_title);
        state().edit().editTitleController.setText(QStringLiteral("Spring at last"));
        state().edit().editContentController.clear();

        // HTTP 200 with a meta code of 0 is a refusal inside a successful answer; its message "No"
        // is what the single alert must show.
        backend().setOverride("POST", kRoot + "editexplorecommunity", {200, R"({"meta":{"code":0,"message":"No"}})"});
        awaitTask(state().edit().onEditClick());
        // After the refusal the dialog stays open, the listed title is unchanged and the typed
        // title survives, so the user can simply try again.
        QVERIFY(state().edit().editDialogOpen());
        QCOMPARE(*state().post().tagPostList().front().community_con_title, *post.community_con_title);
        QCOMPARE(m_alerts, QStringList{QStringLiteral("No")}); // the refusal says so
        QCOMPARE(state().edit().editTitleController.text(), QStringLiteral("Spring at last"));

        // Without overrides the fake back end accepts the edit, so the same click now succeeds.
        backend().clearOverrides();
        awaitTask(state().edit().onEditClick());
        QVERIFY(!state().edit().editDialogOpen());
        QCOMPARE(dialog.count(), 2);
        // back() picks the last request, the accepted save; the refused one was sent first.
        const FakeJson body = backend().requestsTo(kRoot + "editexplorecommunity").back().json();
        QCOMPARE(str(body["community_con_date"]), *post.community_con_date);
        // The stamp is UTC with a fixed ".000Z" tail: a local time one hour ahead of UTC gives a
        // stamp one hour earlier, ending in ".000Z".
        QCOMPARE(str(body["updated_date"]), moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + ".000Z");
        // Cleared content is sent as an empty string rather than left out, and the shown post
        // takes it too.
        QCOMPARE(str(body["community_con_content"]), QString());
        const ExploreCommunityListTag &shown = state().post().tagPostList().front();
        QCOMPARE(*shown.community_con_title, QStringLiteral("Spring at last"));
        QCOMPARE(*shown.community_con_content, QString());
        // The optionals are compared whole, so the kept date must be present on both sides with
        // the same value.
        QCOMPARE(shown.community_con_date, post.community_con_date);
    }

    // Each row gives a title and a content holding Unicode direction controls; the row names say
    // which controls each one uses.
    void editSendsBackWhatWasWritten_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
        QTest::newRow("Hebrew in a first-strong isolate") << "FSI:\u2068" + hebrew + "\u2069 1" << hebrew + " 2";
        QTest::newRow("Arabic in a right-to-left isolate, with a mark")
            << "\u2067" + arabic + "\u2069\u200F 3" << "\u2067" + arabic + "\u2069";
        // An override character with no closing pop: the test expects it back unchanged, not
        // balanced or stripped.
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
            // The lock is held only while the stored post is rewritten; the block closes before
            // openPost so the back end can take it again to answer.
            std::lock_guard lock(backend().dataMutex());
            FakePost *post = backend().community().findPost(46); // the demo user's own
            QVERIFY(post);
            // toStdString encodes as UTF-8, so the control characters reach the stored post as
            // their UTF-8 bytes.
            post->title = title.toStdString();
            post->content = content.toStdString();
        }
        openPost(46);
        state().edit().openDialogEdit(state().post().tagPostList().front());
        QCOMPARE(state().edit().editTitleController.text(), title);
        QCOMPARE(state().edit().editContentController.text(), content);
        // Requests are cleared so the body checked below can only come from this save.
        backend().clearRequests();
        awaitTask(state().edit().onEditClick());
        QVERIFY(!state().edit().editDialogOpen());
        const FakeJson body = backend().requestsTo(kRoot + "editexplorecommunity").back().json();
        QCOMPARE(str(body["community_con_title"]), title);
        QCOMPARE(str(body["community_con_content"]), content);
        // Reading the stored post after the save shows the back end kept the texts character for
        // character, not only that the client sent them.
        QCOMPARE(QString::fromStdString(fakePost(46)->title), title);
        QCOMPARE(QString::fromStdString(fakePost(46)->content), content);
    }
};

QTEST_MAIN(CommunityEditStateTest)
#include "tst_communityeditstate.moc"
