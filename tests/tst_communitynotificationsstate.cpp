// The explore-community page's notifications state, driven headless against
// the fake back end over real HTTP.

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

class CommunityNotificationsStateTest : public CommunityStateFixture
{
    Q_OBJECT

private slots:
    // QtTest calls these before the run, before each test and after it; they pass on to the shared
    // fixture.
    void initTestCase() { initFixtureCase(); }
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void notifications()
    {
        // The count and the list are fetched separately; the seeded back end reports three unread
        // and holds five notifications.
        awaitTask(state().notifications().featchNotificationCount());
        awaitTask(state().notifications().fetchNotification());
        QCOMPARE(state().notifications().notificationCount(), QStringLiteral("3"));
        QCOMPARE(state().notifications().notificationList()->size(), size_t(5));
        // Selecting the menu marks all as read: the shown count becomes empty, not "0", and only a
        // new fetch reads "0" back from the server.
        awaitTask(state().notifications().onclickSelect());
        QCOMPARE(state().notifications().notificationCount(), QString());
        awaitTask(state().notifications().featchNotificationCount());
        QCOMPARE(state().notifications().notificationCount(), QStringLiteral("0"));

        // A hug notification does not open its post; a comment opens it.
        QSignalSpy menuClosed(&state().notifications(), &CommunityNotificationsState::notificationMenuCloseRequested);
        const auto &list = *state().notifications().notificationList();
        // The first hug notification and the first comment notification are picked; both are
        // dereferenced below, so the seeded data must hold one of each.
        const auto hug = std::find_if(list.begin(), list.end(), [](const auto &n) { return n.is_activity_hug == true; });
        const auto comment = std::find_if(list.begin(), list.end(), [](const auto &n) { return n.is_activity_commented == true; });
        // A hug notification returns false and leaves the page on the feed.
        QVERIFY(!state().notifications().openNotification(*hug));
        QVERIFY(state().isFeedView());
        // A comment notification returns true, closes the menu once and switches to the post view
        // at once.
        QVERIFY(state().notifications().openNotification(*comment));
        QCOMPARE(menuClosed.count(), 1);
        QVERIFY(state().isPostView());
        // The post itself loads later, hence the poll; it must be the post the notification points
        // to.
        QTRY_COMPARE(state().post().tagPostList().size(), size_t(1));
        QCOMPARE(state().post().tagPostList().front().community_con_id, comment->community_con_id);
        // Opening the post starts the assistant's check for it; waiting here keeps that work from
        // running on into the next test.
        waitForAssistant(int(*comment->community_con_id));
    }
};

QTEST_MAIN(CommunityNotificationsStateTest)
#include "tst_communitynotificationsstate.moc"
