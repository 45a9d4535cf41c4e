// The community feed's screens against their view-model on the fake back end
// over real HTTP: the card, comment and notification texts (fixed time
// zone), the bell's badge and menu, switching between the feed, topic and
// post views, a feed, topic or post that could not be loaded (the error view
// and its retry), the composers' limits, "Cancel" and focus, the post menus of
// one's own and others' posts, long comments and "See more", a GIF comment,
// the return to the feed after the shown post is deleted, post pictures
// (placed from their header, fetched once, broken ones shown as such),
// buttons that look busy while their request is on its way, text from
// others shown as text, and texts of any length: the lines of a long text as
// Qt would break the whole paragraph, the cards laying out only the lines
// they show.

#include "FakeCommunity.h"
#include "FakeFileDialogs.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "RecordChecks.h"
#include "TestSupport.h"
#include "ViewChecks.h"

#include "global/DirectionControls.h"
#include "global/LocalStorageService.h"
#include "model/JsonModel.h"
#include "pages/communitydesktop/AuthorProfileDialog.h"
#include "pages/communitydesktop/CommentCard.h"
#include "pages/communitydesktop/CommunityAssistant.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CounterButton.h"
#include "pages/communitydesktop/EditPostDialog.h"
#include "pages/communitydesktop/ExplorCommunityPage.h"
#include "pages/communitydesktop/CommunityComposerState.h"
#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/CommunityFeedState.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/CommunityTopicState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/FeedCard.h"
#include "pages/communitydesktop/NotificationBell.h"
#include "pages/communitydesktop/NotificationEntry.h"
#include "pages/communitydesktop/PostCard.h"
#include "pages/communitydesktop/PostComposer.h"
#include "pages/communitydesktop/PostPicture.h"
#include "pages/communitydesktop/TopicChip.h"
#include "widgets/BusyPresses.h"
#include "widgets/Badge.h"
#include "widgets/ElevatedButton.h"
#include "widgets/EmojiPicker.h"
#include "widgets/Error.h"
#include "widgets/Loading.h"
#include "widgets/GrowingTextField.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/NetworkImage.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PlainLabel.h"
#include "widgets/PopupMenu.h"
#include "widgets/PopupMenuWidget.h"
#include "widgets/RefreshLoadList.h"
#include "widgets/ScrollingText.h"
#include "widgets/WidgetStyle.h"
#include "widgets/TextLines.h"

#include <QBuffer>
#include <algorithm>
#include <QClipboard>
#include <QComboBox>
#include <QImageReader>
#include <QScopeGuard>
#include <QTextLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <ctime>
#include <limits>

namespace {

const std::string kRoot = "/api/ExploreCommunity/";
const std::string kList = kRoot + "get_explore_community_list";

ExploreCommunityListTag post(std::optional<bool> isAdmin, const QString &name, const QString &stage = "Grade II")
{
    ExploreCommunityListTag p;
    p.is_admin = isAdmin;
    p.name = name;
    p.stage_name = stage;
    return p;
}

ViewCommentOfComment comment(qint64 id, const QString &text, const QString &gif = {})
{
    ViewCommentOfComment c;
    c.conversation_comments_id = id;
    c.community_con_id = 1;
    c.user_id = 77;
    c.username = QStringLiteral("maria");
    c.stage_name = QStringLiteral("Grade I");
    c.comment_content = text;
    c.gif_url = gif;
    c.comment_date = QStringLiteral("2024-03-05T14:07:00");
    return c;
}

QByteArray pictureBytes(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A label shows `expected` as plain text at its own size: one line of its
// font where the text fits on one line (markup in it would make it taller).
void showsPlainText(QWidget *shown, const QString &expected)
{
    QVERIFY(shown);
    if (auto *label = qobject_cast<MaxLinesLabel *>(shown)) {
        QCOMPARE(label->text(), expected);
        QCOMPARE(label->heightForWidth(4000), QFontMetrics(label->font()).lineSpacing());
    } else if (auto *label = qobject_cast<QLabel *>(shown)) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), expected);
        QVERIFY(label->sizeHint().height() <= QFontMetrics(label->font()).lineSpacing() + 2);
    } else {
        QFAIL("not a label");
    }
}

QString longText(int characters)
{
    const QString sentence = QStringLiteral("Pursed-lip breathing helped me more than I expected. ");
    QString text;
    while (text.size() < characters)
        text += sentence;
    text.truncate(characters);
    return text;
}

QStringList buttonTexts(QWidget *widget)
{
    QStringList texts;
    for (QPushButton *button : widget->findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

} // namespace

class ExplorCommunityScreensTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<QWidget> m_window;
    ExplorCommunityPage *m_page = nullptr;
    FakeUser m_demo;

    FakeBackend &backend() { return m_backend->backend(); }
    ExplorCommunityPageState &state() { return m_page->state(); }

    // Loads of the feed itself (the topic view asks the same address with a
    // topic name).
    std::size_t feedLoadCount()
    {
        std::size_t count = 0;
        for (const RecordedRequest &request : backend().requestsTo(kList)) {
            const auto tag = request.params.find("Tagname");
            if (tag == request.params.end() || tag->second.empty())
                ++count;
        }
        return count;
    }

    // The page in a window of its own, as it opens.
    void showPage()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1550, 800);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new ExplorCommunityPage;
        layout->addWidget(m_page);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The page with its feed, topics, notifications and user loaded.
    void openPage()
    {
        showPage();
        QTRY_COMPARE(state().feed().postList().size(), size_t(20));
        QTRY_VERIFY(state().feed().allTags().has_value());
        QTRY_VERIFY(state().notifications().notificationList().has_value());
        QTRY_VERIFY(!state().currentUserId().isEmpty());
        QTRY_VERIFY(m_page->feedCard(0));
        // The topics' chips are drawn on the page's redraw after their answer.
        QTRY_VERIFY(!m_page->topicBar()->findChildren<TopicChip *>().isEmpty());
    }

    // openPage() in the active window: for what the keyboard does.
    void openActivePage()
    {
        openPage();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void waitForAssistant()
    {
        QTRY_VERIFY(CommunityAssistant::instance().isIdle());
    }

    // Opens the topic of the chip named and waits for its cards.
    void openTopic(const QString &name)
    {
        // The topics come in their own request, beside the feed's.
        QPushButton *chip = nullptr;
        QTRY_VERIFY([&] {
            for (QPushButton *button : m_page->topicBar()->findChildren<QPushButton *>())
                if (button->text() == name)
                    chip = button;
            return chip != nullptr;
        }());
        chip->click();
        QTRY_VERIFY(state().isTagView());
        QTRY_VERIFY(!state().post().tagPostList().empty());
        QTRY_VERIFY(m_page->topicCard(0));
    }

private slots:
    void initTestCase()
    {
        CommunityTopicState::setTopicLoadPauseMs(20);
    }

    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_demo = m_backend->signIn("demo");
        FakeFileDialogs::install();
    }

    void cleanup()
    {
        m_window.reset();
        m_page = nullptr;
        waitForAssistant();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // ---- Texts ---------------------------------------------------------------

    void roleAndStage_data()
    {
        QTest::addColumn<std::optional<bool>>("isAdmin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("postViewStage");
        QTest::addColumn<QString>("topicStage");
        // The stage, the member's own text, stands in an isolate.
        const QString stage = isolatedText(QStringLiteral("Grade II")) + QStringLiteral(" . ");
        QTest::newRow("patient") << std::optional<bool>(false) << "Tom" << "Patient -" << stage << stage;
        QTest::newRow("assistant") << std::optional<bool>(false) << "UlvoCarer" << "AI assistant" << ". " << "";
        QTest::newRow("doctor") << std::optional<bool>(true) << "Tom" << "Doctor -" << stage << stage;
        QTest::newRow("doctor, whatever the name") << std::optional<bool>(true) << "UlvoCarer" << "Doctor -" << ". " << "";
        // A member whose name only reads as the assistant's once its
        // direction control is gone: the name as the server's record gives
        // it is not the assistant's.
        QTest::newRow("the assistant's name with a control in it")
            << std::optional<bool>(false) << JsonModel::readString(Json{{"name", "Ulvo\u202ACarer"}}, "name").value() << "Patient -"
            << stage << stage;
        // A record without the flag is no doctor's.
        QTest::newRow("flag absent") << std::optional<bool>() << "Tom" << "Patient -" << stage << stage;
    }

    void roleAndStage()
    {
        QFETCH(std::optional<bool>, isAdmin);
        QFETCH(QString, name);
        const ExploreCommunityListTag p = post(isAdmin, name);
        QTEST(CommunityCardTexts::postRole(p), "role");
        QTEST(CommunityCardTexts::postStage(p, false), "postViewStage");
        QTEST(CommunityCardTexts::postStage(p, true), "topicStage");
    }

    void commentRoleAndStage()
    {
        ViewCommentOfComment c = comment(1, QStringLiteral("Hello"));
        QCOMPARE(CommunityCardTexts::commentRole(c), QStringLiteral("Patient -"));
        QCOMPARE(CommunityCardTexts::commentStage(c), isolatedText(QStringLiteral("Grade I")) + QStringLiteral(" . "));
        c.username = QStringLiteral("UlvoCarer");
        QCOMPARE(CommunityCardTexts::commentRole(c), QStringLiteral("AI assistant"));
        QCOMPARE(CommunityCardTexts::commentStage(c), QStringLiteral(". "));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("longDate");
        QTest::addColumn<QString>("shortDate");
        QTest::newRow("afternoon") << "2024-03-05T14:07:00" << "Tuesday, 5 Mar 2024 02:07 PM" << "14:07 5 Mar 2024";
        QTest::newRow("with fraction and zone") << "2024-12-31T00:05:09.000Z" << "Tuesday, 31 Dec 2024 12:05 AM"
                                                << "00:05 31 Dec 2024";
        // Text that is no server time is shown as it came.
        QTest::newRow("unreadable") << "yesterday" << "yesterday" << "yesterday";
        QTest::newRow("empty") << "" << "" << "";
    }

    void dates()
    {
        QFETCH(QString, utc);
        QTEST(CommunityCardTexts::longDate(utc), "longDate");
        QTEST(CommunityCardTexts::shortDate(utc), "shortDate");
    }

    void counts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("firstLink");
        QTest::addColumn<QString>("usedLink");
        QTest::newRow("none") << qint64(0) << "0  comments " << "" << "";
        QTest::newRow("one") << qint64(1) << "1  comments " << " comments (1  of 1)" << " comments (1  of 1)";
        QTest::newRow("two") << qint64(2) << "2  comments " << " comments (2  of 2)" << " comments (2  of 2)";
        QTest::newRow("three") << qint64(3) << "3  comments " << "View previous comments  (2  of 2)"
                               << "comments (0 of 2)";
        QTest::newRow("five") << qint64(5) << "5  comments " << "View previous comments  (2  of 4)"
                              << "comments (0 of 4)";
        QTest::newRow("negative") << qint64(-1) << "-1  comments " << "" << "";
    }

    void counts()
    {
        QFETCH(qint64, count);
        QTEST(CommunityCardTexts::feedCommentCount(count), "feed");
        QTEST(CommunityCardTexts::commentsLink(count, CommunityPostState::initialPreviousCommentsText), "firstLink");
        QTEST(CommunityCardTexts::commentsLink(count, CommunityPostState::usedPreviousCommentsText), "usedLink");
        QCOMPARE(CommunityCardTexts::hugLabel(count), QStringLiteral("Hug(%1)").arg(count));
        QCOMPARE(CommunityCardTexts::helpfulLabel(count), QStringLiteral("Helpful(%1)").arg(count));
        QCOMPARE(CommunityCardTexts::commentLabel(count), QStringLiteral("Comment(%1)").arg(count));
    }

    void notificationTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("gif");
        QTest::addColumn<QString>("shown");
        const QString pair = QStringLiteral("\u201C\u201D");
        QTest::newRow("GIF: the empty quotes go") << "Maria commented " + pair + " on your post" << "http://127.0.0.1:1/1.gif"
                                                  << "Maria commented  on your post";
        QTest::newRow("GIF: every pair") << pair + "a" + pair << "http://127.0.0.1:1/1.gif" << "a";
        QTest::newRow("GIF: quotes around a word stay") << "Maria said \u201Chi\u201D" << "http://127.0.0.1:1/1.gif"
                                                        << "Maria said \u201Chi\u201D";
        QTest::newRow("no GIF: unchanged") << "Maria commented " + pair << "" << "Maria commented " + pair;
    }

    void notificationTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, gif);
        NotificationExploreCommunity notification;
        notification.community_con_title = title;
        notification.gif_url = gif;
        QTEST(CommunityCardTexts::notificationTitle(notification), "shown");
        NotificationEntry entry(nullptr, notification);
        QTEST(entry.titleLabel()->text(), "shown");
        QCOMPARE(entry.gif() != nullptr, !gif.isEmpty());
        if (entry.gif())
            QCOMPARE(entry.gif()->displaySize(), QSize(40, 40));
        QVERIFY(entry.minimumHeight() >= 48);
    }

    // ---- The bell ------------------------------------------------------------

    void badge_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("three") << "3" << true;
        QTest::newRow("any other text") << "12a" << true;
    }

    void badge()
    {
        QFETCH(QString, count);
        QFETCH(bool, shown);
        QCOMPARE(CommunityCardTexts::showsBadge(count), shown);
        Badge badge(new QToolButton);
        badge.setText(count);
        badge.setShowBadge(CommunityCardTexts::showsBadge(count));
        QCOMPARE(badge.showsBadge(), shown);
        QCOMPARE(badge.text(), count);
    }

    // The bell shows the fake's count; its menu lists every notification; a
    // click outside marks them seen and the badge goes.
    void bellMenuDismissed()
    {
        openPage();
        NotificationBell *bell = m_page->feedBell();
        QTRY_COMPARE(bell->badge()->text(), QStringLiteral("3"));
        QVERIFY(bell->badge()->showsBadge());
        QCOMPARE(bell->button()->toolTip(), QStringLiteral("Notifications"));
        bell->button()->click();
        QVERIFY(bell->menu());
        const auto entries = bell->menu()->findChildren<NotificationEntry *>();
        QCOMPARE(entries.size(), int(state().notifications().notificationList()->size()));
        const auto seen = backend().requestsTo(kRoot + "setNotificationCountviewExploreCommunity").size();
        QTest::mouseClick(bell->menu(), Qt::LeftButton, {}, QPoint(5, bell->menu()->height() - 5));
        QTRY_VERIFY(!bell->menu());
        QTRY_COMPARE(backend().requestsTo(kRoot + "setNotificationCountviewExploreCommunity").size(), seen + 1);
        QTRY_COMPARE(state().notifications().notificationCount(), QString());
        QTRY_VERIFY(!bell->badge()->showsBadge());
    }

    // A comment notification opens its post; a hug's text does nothing.
    void notificationOpensPost()
    {
        openPage();
        m_page->feedBell()->button()->click();
        PopupMenu *menu = m_page->feedBell()->menu();
        QVERIFY(menu);
        NotificationEntry *comment = nullptr;
        NotificationEntry *other = nullptr;
        for (NotificationEntry *entry : menu->findChildren<NotificationEntry *>()) {
            if (entry->notification().is_activity_commented == true && !comment)
                comment = entry;
            if (entry->notification().is_activity_commented != true && !other)
                other = entry;
        }
        QVERIFY(comment && other);
        other->tapText();
        QVERIFY(state().isFeedView());
        QVERIFY(m_page->feedBell()->menu());
        const qint64 postId = comment->notification().community_con_id.value_or(0);
        comment->tapText();
        QTRY_VERIFY(!m_page->feedBell()->menu());
        QVERIFY(state().isPostView());
        QTRY_VERIFY(m_page->postCard());
        QCOMPARE(m_page->postCard()->post()->community_con_id.value_or(0), postId);
        QVERIFY(m_page->postView()->isVisible());
        QVERIFY(!m_page->feedView()->isVisible());
    }

    // ---- Views -----------------------------------------------------------------

    void viewSwitches()
    {
        const auto before = feedLoadCount();
        openPage();
        QVERIFY(m_page->feedView()->isVisible());
        // The topic view is built when a topic is first opened.
        QVERIFY(!m_page->topicView() && !m_page->postView()->isVisible());
        QCOMPARE(m_page->heading()->text(), QStringLiteral("Trending conversations:"));
        // The page's first load and the bloc's own request.
        const auto feedLoads = before + 2;
        QTRY_COMPARE(feedLoadCount(), feedLoads);

        // A chip: the topic view of that topic, its first posts as cards.
        openTopic(QStringLiteral("COPD"));
        QVERIFY(m_page->topicView()->isVisible() && !m_page->feedView()->isVisible());
        QCOMPARE(m_page->topicTitle()->text(), QStringLiteral("COPD"));
        QCOMPARE(m_page->topicList()->count(), int(state().post().tagPostList().size()));
        QCOMPARE(m_page->topicComposer()->prompt()->placeholderText(),
                 "Start a conversation about " + isolatedText(QStringLiteral("COPD")) + "...");
        // Back: the feed as it was, not loaded again.
        m_page->topicBack()->click();
        QTRY_VERIFY(m_page->feedView()->isVisible());
        QVERIFY(!m_page->topicView()->isVisible());
        QCOMPARE(m_page->feedList()->count(), 20);
        QCOMPARE(feedLoadCount(), feedLoads);

        // A feed card: the post view with that post.
        const qint64 postId = state().feed().postList()[1].community_con_id.value_or(0);
        QTRY_VERIFY(m_page->feedCard(1));
        m_page->feedCard(1)->open();
        QTRY_VERIFY(m_page->postCard());
        QCOMPARE(m_page->postCard()->post()->community_con_id.value_or(0), postId);
        QVERIFY(m_page->postView()->isVisible() && m_page->postBack()->isVisible());
        m_page->postBack()->click();
        QTRY_VERIFY(m_page->feedView()->isVisible());
        QVERIFY(!m_page->postCard());
        QCOMPARE(feedLoadCount(), feedLoads);
    }

    // The feed, a topic or a post that could not be loaded (a refusal, a
    // 500, an unreadable answer, no answer in time): the view shows the
    // error view with the failure's text in place of its list or post,
    // never an empty list, and keeps its way back; its retry brings them.
    void failedLoadShowsTheErrorAndRetryBringsIt_data()
    {
        addLoadFailureRows({"feed", "topic", "post"});
    }

    void failedLoadShowsTheErrorAndRetryBringsIt()
    {
        QFETCH(QString, load);
        QFETCH(QString, failure);
        Error *error = nullptr;
        if (load == QLatin1String("feed")) {
            failRoute(backend(), "GET", kList, failure);
            showPage();
            error = m_page->feedError();
        } else if (load == QLatin1String("topic")) {
            openPage();
            failRoute(backend(), "GET", kList, failure);
            for (QPushButton *chip : m_page->topicBar()->findChildren<QPushButton *>())
                if (chip->text() == QLatin1String("COPD"))
                    chip->click();
            QTRY_VERIFY(state().isTagView());
            QTRY_VERIFY(m_page->topicError()); // the topic view is built when first drawn
            error = m_page->topicError();
        } else {
            openPage();
            failRoute(backend(), "GET", kRoot + "explore_community_filter_poup_User_id", failure);
            QTRY_VERIFY(m_page->feedCard(1));
            m_page->feedCard(1)->open();
            QTRY_VERIFY(state().isPostView());
            error = m_page->postError();
        }
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->message(), loadFailureText(failure));
        if (load == QLatin1String("feed")) {
            QCOMPARE(m_page->feedList()->count(), 0);
            QVERIFY(!m_page->feedList()->pullUpEnabled());
        } else if (load == QLatin1String("topic")) {
            QCOMPARE(m_page->topicList()->count(), 0);
            QVERIFY(m_page->topicBack()->isVisible());
        } else {
            QVERIFY(!m_page->postCard());
            QVERIFY(m_page->postBack()->isVisible());
        }

        answerAgain(backend());
        error->retryButton()->click();
        QTRY_VERIFY(!error->isVisible());
        if (load == QLatin1String("feed")) {
            QTRY_COMPARE(m_page->feedList()->count(), 20);
            QTRY_VERIFY(m_page->feedCard(0));
        } else if (load == QLatin1String("topic")) {
            QTRY_VERIFY(m_page->topicCard(0));
            QCOMPARE(m_page->topicList()->count(), int(state().post().tagPostList().size()));
        } else {
            QTRY_VERIFY(m_page->postCard());
            QCOMPARE(m_page->postCard()->post()->community_con_id, state().feed().postList()[1].community_con_id);
        }
    }

    // When the feed, the topics and the bell's count all fail as the page
    // opens, the feed's retry brings all of them back, not the posts alone.
    void retryBringsWhatFailedBesideTheFeed_data() { addLoadFailureRows(); }

    void retryBringsWhatFailedBesideTheFeed()
    {
        QFETCH(QString, failure);
        const std::vector<std::string> paths = {kList, kRoot + "getAllTag",
                                                kRoot + "getNotificationCountExploreCommunity",
                                                kRoot + "getNotificationExploreCommunityWithCommentGif"};
        for (const std::string &path : paths)
            failRoute(backend(), "GET", path, failure);
        showPage();
        QTRY_VERIFY(m_page->feedError()->isVisible());
        QTRY_COMPARE(backend().requestsTo(kRoot + "getAllTag").size(), size_t(1));
        QTRY_COMPARE(backend().requestsTo(kRoot + "getNotificationCountExploreCommunity").size(), size_t(1));
        QTRY_VERIFY(!requestsInFlight());
        QVERIFY(!m_page->topicBar()->isVisible());
        QVERIFY(!state().feed().allTags().has_value());
        QCOMPARE(state().notifications().notificationCount(), QString());

        answerAgain(backend());
        m_page->feedError()->retryButton()->click();
        QTRY_VERIFY(!m_page->feedError()->isVisible());
        QTRY_COMPARE(m_page->feedList()->count(), 20);
        QTRY_VERIFY(m_page->topicBar()->isVisible());
        QVERIFY(!m_page->topicBar()->findChildren<QPushButton *>().isEmpty());
        QTRY_COMPARE(state().notifications().notificationCount(), QStringLiteral("3"));
        QTRY_VERIFY(state().notifications().notificationList().has_value());
        for (const std::string &path : paths)
            QCOMPARE(backend().requestsTo(path).size(), path == kList ? size_t(3) : size_t(2));
    }

    // While the feed's own load waits, the list's place shows the loading
    // indicator, never a blank; it goes once the posts come.
    void feedLoadShowsTheSpinner()
    {
        backend().setDelay("GET", kList, 800);
        showPage();
        QTRY_VERIFY(m_page->feedLoading()->isVisible());
        QCOMPARE(m_page->feedLoading()->message(), QStringLiteral("Fetching Explor Community List"));
        QVERIFY(!m_page->feedError()->isVisible());
        // Its text shows whole: on one line, as wide and as high as it needs.
        // (The page may be laid out in more than one pass on a slow machine:
        // what counts is the size it comes to.)
        QLabel *message = m_page->feedLoading()->messageLabel();
        const QFontMetrics metrics(message->font());
        const int needed = metrics.horizontalAdvance(message->text());
        QTRY_VERIFY2(message->contentsRect().width() >= needed && message->contentsRect().height() >= metrics.height(),
                     qPrintable(QStringLiteral("%1 x %2 for %3 x %4")
                                    .arg(message->contentsRect().width())
                                    .arg(message->contentsRect().height())
                                    .arg(needed)
                                    .arg(metrics.height())));
        QTRY_COMPARE(m_page->feedList()->count(), 20);
        QVERIFY(!m_page->feedLoading()->isVisible());
    }

    // Hiding the search after a search brings back the trending list from
    // its first page under its heading.
    void hidingSearchReloadsTrending()
    {
        openPage();
        m_page->searchButton()->click();
        QVERIFY(m_page->searchField()->isVisible());
        QTest::keyClicks(m_page->searchField(), QStringLiteral("walk"));
        QTRY_COMPARE(m_page->heading()->text(), QStringLiteral("Search:"));
        QTRY_VERIFY(state().feed().postList().size() < 20);
        m_page->searchButton()->click();
        QVERIFY(!m_page->searchField()->isVisible());
        QCOMPARE(m_page->heading()->text(), QStringLiteral("Trending conversations:"));
        QTRY_COMPARE(state().feed().postList().size(), size_t(20));
        QTRY_COMPARE(m_page->feedList()->count(), 20);
        QCOMPARE(state().feed().searchText(), QString());
    }

    // The same in a topic: hiding its search after a search shows the whole
    // topic again.
    void hidingTopicSearchReloadsTopic()
    {
        openPage();
        openTopic(QStringLiteral("COPD"));
        const std::size_t whole = state().post().tagPostList().size();
        m_page->topicSearchButton()->click();
        QVERIFY(m_page->topicSearchField()->isVisible());
        QTest::keyClicks(m_page->topicSearchField(), QStringLiteral("zqx"));
        QTRY_VERIFY(state().post().tagPostList().empty());
        m_page->topicSearchButton()->click();
        QVERIFY(!m_page->topicSearchField()->isVisible());
        QTRY_COMPARE(state().post().tagPostList().size(), whole);
        QCOMPARE(state().topic().tagSearchText(), QString());
    }

    // ---- Composers ---------------------------------------------------------------

    void composerLimitsAndCancel_data()
    {
        QTest::addColumn<bool>("topic");
        QTest::newRow("feed") << false;
        QTest::newRow("topic") << true;
    }

    void composerLimitsAndCancel()
    {
        QFETCH(bool, topic);
        openPage();
        if (topic)
            openTopic(QStringLiteral("COPD"));
        PostComposer *composer = topic ? m_page->topicComposer() : m_page->feedComposer();
        QVERIFY(composer->prompt()->isVisible());
        QVERIFY(!composer->isOpen());
        QTest::mouseClick(composer->prompt(), Qt::LeftButton);
        QTRY_VERIFY(composer->isOpen());
        QVERIFY(!composer->prompt()->isVisible());
        if (!topic) {
            // The first topic shows while none is chosen.
            QVERIFY(composer->topicChoice()->isVisible());
            QCOMPARE(composer->topicChoice()->currentText(), state().feed().allTags()->front().tag_name.value_or(QString()));
            QVERIFY(!state().composer().selectedTag());
        }

        const QString sixty(60, QLatin1Char('t'));
        composer->titleField()->setFocus();
        QTest::keyClicks(composer->titleField(), sixty);
        QCOMPARE(composer->titleField()->text(), sixty.left(50));
        const TextEditingController &title = topic ? state().composer().tagTitleController : state().composer().titleController;
        QCOMPARE(title.text(), sixty.left(50));
        composer->contentField()->setPlainText(QString(4100, QLatin1Char('c')));
        QCOMPARE(composer->contentField()->toPlainText().size(), 4000);
        const TextEditingController &content = topic ? state().composer().tagContentController : state().composer().contentController;
        QCOMPARE(content.text().size(), 4000);

        composer->cancelButton()->click();
        QTRY_VERIFY(!composer->isOpen());
        QVERIFY(composer->prompt()->isVisible());
        QCOMPARE(title.text(), QString());
        QCOMPARE(content.text(), QString());
        QCOMPARE(composer->titleField()->text(), QString());
    }

    // Scrolling near the end of the topic list loads the topic's next page;
    // at the topic's end the list says so.
    void topicLoadsMoreNearItsEnd()
    {
        openPage();
        openTopic(QStringLiteral("COPD"));
        QTRY_COMPARE(state().post().tagPostList().size(), size_t(CommunityTopicState::topicPageSize));
        RefreshLoadList *list = m_page->topicList();
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        list->setOffset(list->verticalScrollBar()->maximum() - ExplorCommunityPage::topicLoadDistance + 10);
        QTRY_VERIFY(state().post().tagPostList().size() > size_t(CommunityTopicState::topicPageSize));
        QTRY_VERIFY(!state().topic().tagHasMore());
        QTRY_COMPARE(m_page->topicList()->count(), int(state().post().tagPostList().size()));
        list->setOffset(list->verticalScrollBar()->maximum());
        QTRY_COMPARE(list->footerText(), QStringLiteral("No more conversations"));
    }

    // ---- Cards -------------------------------------------------------------------

    // One's own post offers save, "Share", "Edit" and "Delete"; another's
    // only save.
    void postMenus()
    {
        openPage();
        openTopic(QStringLiteral("COPD"));
        int own = -1;
        int other = -1;
        for (int i = 0; i < int(state().post().tagPostList().size()); ++i) {
            const bool mine = state().post().tagPostList()[std::size_t(i)].user_id == m_demo.userId;
            (mine ? own : other) = (mine ? own : other) < 0 ? i : (mine ? own : other);
        }
        QVERIFY(own >= 0 && other >= 0);
        for (int index : {own, other}) {
            m_page->topicList()->scrollToItem(index);
            QTRY_VERIFY(m_page->topicCard(index));
            PostCard *card = m_page->topicCard(index);
            const QStringList expected = index == own
                ? QStringList{"Save", "Share", "Edit", "Delete"}
                : QStringList{"Save"};
            QCOMPARE(card->menuTexts(), expected);
            card->menuButton()->click();
            QTRY_VERIFY(card->openMenu());
            QCOMPARE(buttonTexts(card->openMenu()), expected);
            card->openMenu()->dismiss();
            QTRY_VERIFY(!card->openMenu());
        }
    }

    void longComments_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("seeMore");
        QTest::newRow("29 characters") << 29 << false;
        QTest::newRow("30 characters") << 30 << true;
    }

    void longComments()
    {
        QFETCH(int, length);
        QFETCH(bool, seeMore);
        ExplorCommunityPageState state;
        CommentCard card(&state, comment(1, QString(length, QLatin1Char('a'))), false);
        QCOMPARE(card.moreLink() != nullptr, seeMore);
        QCOMPARE(card.bodyText(), QString(length, QLatin1Char('a')));
        QVERIFY(!card.gif());
        if (seeMore) {
            QCOMPARE(card.moreLink()->text(), QStringLiteral("See more"));
            card.moreLink()->click();
            QVERIFY(state.post().showFullComments());
            // Every long comment drawn afterwards is whole.
            CommentCard next(&state, comment(2, QString(40, QLatin1Char('b'))), false);
            QCOMPARE(next.moreLink()->text(), QStringLiteral("See less"));
        }
    }

    void gifCommentAndBackgrounds()
    {
        ExplorCommunityPageState state;
        ViewCommentOfComment gif = comment(1, QString(), QStringLiteral("http://127.0.0.1:1/a.gif"));
        CommentCard card(&state, gif, true);
        QVERIFY(card.gif());
        QCOMPARE(card.gif()->displaySize(), QSize(80, 80));
        QCOMPARE(card.gif()->fit(), NetworkImage::Fit::Cover);
        QCOMPARE(card.bodyText(), QString());
        QVERIFY(!card.moreLink());
        QVERIFY(!card.isAssistant());
        QCOMPARE(card.roleText(), "Patient - " + isolatedText(QStringLiteral("Grade I")) + " . Tuesday, 5 Mar 2024 02:07 PM");
        ViewCommentOfComment reply = comment(2, QStringLiteral("A reply"));
        reply.user_id = 30220;
        reply.username = QStringLiteral("UlvoCarer");
        CommentCard assistant(&state, reply, false);
        QVERIFY(assistant.isAssistant());
        QCOMPARE(assistant.roleText(), QStringLiteral("AI assistant . Tuesday, 5 Mar 2024 02:07 PM"));
    }

    // A topic card shows its post's counters and comments link, and the
    // comment cards of its own post only.
    void topicCards()
    {
        openPage();
        openTopic(QStringLiteral("COPD"));
        QTRY_VERIFY(!state().post().commentList().empty());
        for (int index : m_page->topicList()->builtIndexes()) {
            PostCard *card = m_page->topicCard(index);
            const ExploreCommunityListTag p = *card->post();
            QTRY_COMPARE(card->hugButton()->text(), CommunityCardTexts::hugLabel(p.hug));
            QCOMPARE(card->commentCounter()->text(), CommunityCardTexts::commentLabel(p.countComment));
            QCOMPARE(card->commentsLink()->text(),
                     CommunityCardTexts::commentsLink(p.countComment, state().post().previousCommentsText(p.community_con_id.value_or(0))));
            QTRY_COMPARE(card->commentCards().size(), int(state().post().commentsOf(p.community_con_id.value_or(0)).size()));
            for (CommentCard *shown : card->commentCards())
                QCOMPARE(shown->comment().community_con_id, p.community_con_id);
            QCOMPARE(card->roleLabel()->text().startsWith(CommunityCardTexts::postRole(p)), true);
        }
    }

    // The post view's emoji panel appends to the end of its comment field.
    void emojiIntoCommentField()
    {
        openPage();
        m_page->feedCard(0)->open();
        QTRY_VERIFY(m_page->postCard());
        PostCard *card = m_page->postCard();
        state().post().postCommentControllers.front()->setText(QStringLiteral("Nice"));
        card->emojiButton()->click();
        QTRY_VERIFY(card->emojiPanel() && card->emojiPanel()->isVisible());
        state().post().onEmojiSelected(QStringLiteral("\U0001F600"), *state().post().postCommentControllers.front());
        state().post().onEmojiSelected(QStringLiteral("\U0001F44D"), *state().post().postCommentControllers.front());
        auto *field = qobject_cast<GrowingTextField *>(card->commentField());
        QVERIFY(field);
        QTRY_COMPARE(field->toPlainText(), QStringLiteral("Nice\U0001F600\U0001F44D"));
        card->emojiButton()->click();
        QTRY_VERIFY(!card->emojiPanel()->isVisible());
    }

    // Space on the post view's Emoji: the panel opens and takes the
    // keyboard, in view; Tab goes on from it as drawn, to the comment field
    // below it.
    void emojiPanelTakesTheKeyboard()
    {
        openActivePage();
        m_page->feedCard(0)->open();
        QTRY_VERIFY(m_page->postCard());
        PostCard *card = m_page->postCard();
        card->emojiButton()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card->emojiButton()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(card->emojiPanel() && card->emojiPanel()->isVisible());
        QTRY_VERIFY2(card->emojiPanel()->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        // In view: inside every scrolling view around it, and the window.
        QWidget *focus = QApplication::focusWidget();
        for (QWidget *w = focus->parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(focus)) {
                const QRect inView(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
                QVERIFY2(area->viewport()->rect().contains(inView), qPrintable(area->objectName()));
            }
        }
        QVERIFY(m_window->rect().contains(QRect(focus->mapTo(m_window.get(), QPoint(0, 0)), focus->size())));
        for (int i = 0; i < 4 && card->emojiPanel()->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card->commentField());
    }

    // A GIF chosen in the post view is sent as a comment and shows as one.
    void gifComment()
    {
        openPage();
        m_page->feedCard(0)->open();
        QTRY_VERIFY(m_page->postCard());
        waitForAssistant();
        PostCard *card = m_page->postCard();
        const qint64 before = card->post()->countComment.value_or(0);
        const QString gif = QString::fromStdString(backend().baseUrl()) + QStringLiteral("/giphy-media/media.gif?kind=gif&n=1");
        card->sendGif(gif);
        // The thread loaded again after the send counts the assistant's reply
        // as well as the GIF.
        QTRY_COMPARE(m_page->postCard()->post()->countComment.value_or(0), before + 2);
        QTRY_VERIFY([&] {
            for (CommentCard *shown : m_page->postCard()->commentCards())
                if (shown->gif() && shown->gif()->url() == gif)
                    return true;
            return false;
        }());
    }

    // A comment's own hug or helpful pressed with the keyboard: the thread
    // loads again with the new count, and the comment's new card's counter
    // has the keyboard (not the comments link below, nor nothing).
    void commentsOwnCounterKeepsTheKeyboard_data()
    {
        QTest::addColumn<bool>("helpful");
        QTest::newRow("hug") << false;
        QTest::newRow("helpful") << true;
    }

    void commentsOwnCounterKeepsTheKeyboard()
    {
        QFETCH(bool, helpful);
        openActivePage();
        // A post with comments.
        int index = -1;
        for (int i = 0; i < int(state().feed().postList().size()) && index < 0; ++i)
            if (state().feed().postList()[std::size_t(i)].countComment.value_or(0) > 0)
                index = i;
        QVERIFY(index >= 0);
        m_page->feedList()->scrollToItem(index);
        QTRY_VERIFY(m_page->feedCard(index));
        m_page->feedCard(index)->open();
        QTRY_VERIFY(m_page->postCard());
        waitForAssistant();
        QTRY_VERIFY(!m_page->postCard()->commentCards().isEmpty());
        const CommentCard *first = m_page->postCard()->commentCards().constFirst();
        const std::optional<qint64> id = first->comment().conversation_comments_id;
        const auto counter = [&]() -> QWidget * {
            for (CommentCard *shown : m_page->postCard()->commentCards()) {
                if (shown->comment().conversation_comments_id == id)
                    return helpful ? shown->helpfulButton() : shown->hugButton();
            }
            return nullptr;
        };
        QPointer<QWidget> pressed = counter();
        const QString before = static_cast<CounterButton *>(pressed.data())->text();
        pressed->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), pressed.data());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(counter() && static_cast<CounterButton *>(counter())->text() != before);
        QTRY_COMPARE(QApplication::focusWidget(), counter());
        // And it stays there once the moment's events are done.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), counter());
    }

    // ---- Post pictures -----------------------------------------------------------

    // A post's picture takes its display size from the picture's own size
    // (read from its header) and is fetched once, also when its card is built
    // again. A picture too large for the decoder to take whole (its limit is
    // lowered here so that a small fixture shows it) is shown at its display
    // size; one that cannot be decoded shows the broken picture in its place.
    // None stays on "Loading..." for good.
    void postPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<bool>("decoded");
        QByteArray damaged = pictureBytes(QSize(300, 200));
        damaged.truncate(damaged.indexOf("IDAT") + 12);
        QTest::newRow("picture") << pictureBytes(QSize(900, 600)) << QSize(600, 400) << true;
        QTest::newRow("larger than the decoder takes whole") << pictureBytes(QSize(2400, 1800)) << QSize(600, 450)
                                                             << true;
        QTest::newRow("damaged") << damaged << QSize(300, 200) << false;
        QTest::newRow("no picture") << QByteArray("<html>not a picture</html>") << PostPicture::unknownSize
                                    << false;
    }

    void postPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, display);
        QFETCH(bool, decoded);
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(4);
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        const std::string name = std::string("shown_") + QTest::currentDataTag() + ".png";
        {
            std::lock_guard lock(backend().dataMutex());
            backend().community().pictures[name] = bytes.toStdString();
        }
        for (int build = 0; build < 2; ++build) {
            PostPicture picture(nullptr, true);
            picture.show();
            picture.setPicture(QString::fromStdString(name));
            QLabel *loading = nullptr;
            for (QLabel *label : picture.findChildren<QLabel *>())
                if (label->text() == PostPicture::loadingText)
                    loading = label;
            QVERIFY(loading);
            QTRY_VERIFY(picture.isSized());
            QVERIFY(!loading->isVisible());
            QCOMPARE(picture.image()->displaySize(), display);
            QTRY_VERIFY(picture.image()->status() != NetworkImage::Status::Loading);
            QCOMPARE(picture.image()->status(),
                     decoded ? NetworkImage::Status::Loaded : NetworkImage::Status::Failed);
        }
        QCOMPARE(backend().requestsTo("/ProfilePic/" + name).size(), std::size_t(1));
    }

    // After the post shown is deleted, the page goes back to the feed,
    // without that post.
    void deletingTheShownPost()
    {
        openPage();
        int own = -1;
        for (int i = 0; i < int(state().feed().postList().size()) && own < 0; ++i)
            if (state().feed().postList()[std::size_t(i)].user_id == m_demo.userId)
                own = i;
        QVERIFY(own >= 0);
        m_page->feedList()->scrollToItem(own);
        QTRY_VERIFY(m_page->feedCard(own));
        const qint64 ownId = state().feed().postList()[std::size_t(own)].community_con_id.value_or(0);
        const int shown = m_page->feedList()->count();
        m_page->feedCard(own)->open();
        QTRY_VERIFY(m_page->postCard());
        PostCard *card = m_page->postCard();
        card->menuButton()->click();
        QTRY_VERIFY(card->openMenu());
        auto *remove = card->openMenu()->findChild<QPushButton *>(QStringLiteral("delete"));
        QVERIFY(remove);
        remove->click();
        QTRY_VERIFY(state().isFeedView());
        QTRY_VERIFY(m_page->feedView()->isVisible());
        QVERIFY(!m_page->postCard());
        // The feed no longer offers the deleted post; more can follow: first
        // the post that moved up onto the first page, then the next page.
        QTRY_COMPARE(m_page->feedList()->count(), shown - 1);
        for (const ExploreCommunityList &left : state().feed().postList())
            QVERIFY(left.community_con_id != ownId);
        QVERIFY(state().feed().hasMore());
        state().feed().onLoadMore();
        QTRY_COMPARE(state().feed().postList().size(), size_t(CommunityFeedState::feedPageSize));
        QTRY_COMPARE(m_page->feedList()->count(), CommunityFeedState::feedPageSize);
        QTRY_COMPARE(state().feed().refreshController().loadState(), RefreshController::LoadState::Completed);
        state().feed().onLoadMore();
        QTRY_COMPARE(state().feed().postList().size(), size_t(2 * CommunityFeedState::feedPageSize));
        QSet<qint64> ids;
        for (const ExploreCommunityList &left : state().feed().postList())
            ids.insert(left.community_con_id.value_or(0));
        QCOMPARE(ids.size(), 2 * CommunityFeedState::feedPageSize);
    }

    // ---- Focus ---------------------------------------------------------------------

    // Opening a composer or the edit dialog puts the focus into its title.
    void focusGoesIntoTheOpenedField_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("feed composer") << "feed composer";
        QTest::newRow("topic composer") << "topic composer";
        QTest::newRow("edit dialog") << "edit dialog";
    }

    void focusGoesIntoTheOpenedField()
    {
        QFETCH(QString, opened);
        openActivePage();
        if (opened == "edit dialog") {
            m_page->feedCard(0)->open();
            QTRY_VERIFY(m_page->postCard());
            ExploreCommunityListTag own = *m_page->postCard()->post();
            state().edit().openDialogEdit(own);
            QTRY_VERIFY(m_page->editDialog());
            auto *title = m_page->editDialog()->findChild<QLineEdit *>(QStringLiteral("editTitle"));
            QVERIFY(title);
            QTRY_VERIFY(title->hasFocus());
            return;
        }
        if (opened == "topic composer")
            openTopic(QStringLiteral("COPD"));
        PostComposer *composer = opened == "topic composer" ? m_page->topicComposer() : m_page->feedComposer();
        QTest::mouseClick(composer->prompt(), Qt::LeftButton);
        QTRY_VERIFY(composer->isOpen());
        QTRY_VERIFY(composer->titleField()->hasFocus());
        QVERIFY(!qobject_cast<TopicChip *>(QApplication::focusWidget()));
    }

    // Typing on the prompt (Tab brought the keyboard there): the first
    // character opens the composer, and every one lands in its title.
    void typingOnThePromptLandsInTheTitle_data()
    {
        QTest::addColumn<bool>("topic");
        QTest::newRow("feed composer") << false;
        QTest::newRow("topic composer") << true;
    }

    void typingOnThePromptLandsInTheTitle()
    {
        QFETCH(bool, topic);
        openActivePage();
        if (topic)
            openTopic(QStringLiteral("COPD"));
        PostComposer *composer = topic ? m_page->topicComposer() : m_page->feedComposer();
        QTRY_VERIFY(composer->prompt()->isVisible());
        composer->prompt()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(composer->prompt()));
        const QString typed = QStringLiteral("Hello world again");
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTRY_VERIFY(composer->isOpen());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(composer->titleField()));
        QCOMPARE(composer->titleField()->text(), typed);
    }

    // The feed's cards are built inside the page: none shows for a moment as
    // a window of its own, which would take the activation (and with it the
    // keyboard) from the program's window.
    void cardsLeaveTheWindowActive()
    {
        showPage();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QSignalSpy activation(qApp, &QGuiApplication::focusWindowChanged);
        QTRY_COMPARE(state().feed().postList().size(), size_t(20));
        QTRY_COMPARE(m_page->feedList()->count(), 20);
        QTRY_VERIFY(m_page->feedCard(2));
        QCOMPARE(activation.count(), 0);
        QVERIFY(m_window->isActiveWindow());
    }

    // Opening a post by keyboard puts the keyboard on the post view's first
    // control once the post is drawn (not on the view's panel); Back gives
    // it to the card of the same post, also when the feed has been re-sorted
    // meanwhile, or to the bell for a notification's post.
    void keyboardFollowsThePost_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("resorted");
        QTest::newRow("feed card") << "card" << false;
        QTest::newRow("feed card, feed re-sorted") << "card" << true;
        QTest::newRow("notification") << "notification" << false;
    }

    void keyboardFollowsThePost()
    {
        QFETCH(QString, opener);
        QFETCH(bool, resorted);
        openActivePage();
        qint64 postId = 0;
        // Every stop of the keyboard on the way into the post: a screen
        // reader announces each.
        QStringList strayStops;
        QPointer<QWidget> stopsOpener;
        const auto watchStops = [&] {
            return connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
                if (now && now != stopsOpener && !m_page->postView()->isAncestorOf(now))
                    strayStops << QString::fromLatin1(now->metaObject()->className()) + QLatin1Char(' ') + now->objectName();
            });
        };
        QMetaObject::Connection stops;
        if (opener == "card") {
            QTRY_VERIFY(m_page->feedCard(2));
            FeedCard *card = m_page->feedCard(2);
            postId = card->post().community_con_id.value_or(0);
            card->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(card->hasFocus());
            stopsOpener = card;
            stops = watchStops();
            card->open();
        } else {
            QToolButton *bell = m_page->feedBell()->button();
            bell->setFocus(Qt::TabFocusReason);
            bell->click();
            QTRY_VERIFY(m_page->feedBell()->menu());
            NotificationEntry *comment = nullptr;
            for (NotificationEntry *entry : m_page->feedBell()->menu()->findChildren<NotificationEntry *>())
                if (entry->notification().is_activity_commented == true && !comment)
                    comment = entry;
            QVERIFY(comment);
            postId = comment->notification().community_con_id.value_or(0);
            comment->tapText();
        }
        QTRY_VERIFY(m_page->postCard());
        QCOMPARE(m_page->postCard()->post()->community_con_id.value_or(0), postId);
        QTRY_COMPARE(m_window->focusWidget(), static_cast<QWidget *>(m_page->postBack()));
        disconnect(stops);
        QVERIFY2(strayStops.isEmpty(), qPrintable(strayStops.join(QStringLiteral(", "))));

        if (resorted) {
            // The opened post comes first in the feed's next load.
            {
                std::lock_guard lock(backend().dataMutex());
                auto &posts = backend().community().posts;
                auto it = std::find_if(posts.begin(), posts.end(), [&](const FakePost &p) { return p.id == postId; });
                QVERIFY(it != posts.end());
                std::rotate(it, it + 1, posts.end());
            }
            state().feed().onRefresh();
            QTRY_COMPARE(state().feed().postList().front().community_con_id.value_or(0), postId);
        }

        m_page->postBack()->click();
        QTRY_VERIFY(m_page->feedView()->isVisible());
        if (opener == "notification") {
            QTRY_COMPARE(m_window->focusWidget(), static_cast<QWidget *>(m_page->feedBell()->button()));
        } else {
            QTRY_VERIFY(qobject_cast<FeedCard *>(m_window->focusWidget()));
            auto *card = qobject_cast<FeedCard *>(m_window->focusWidget());
            QCOMPARE(card->post().community_con_id.value_or(0), postId);
        }
        // And it stays there once the moment's events are done.
        QCoreApplication::processEvents();
        QVERIFY(m_window->focusWidget());
    }

    // ---- Busy buttons ------------------------------------------------------------------

    // A button that sends data looks busy and takes no presses until its
    // answer is in; then it is back. It keeps the keyboard meanwhile: a
    // second Space neither sends again nor presses the next control.
    void sendingButtonsLookBusy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        const QString root = QString::fromStdString(kRoot);
        QTest::newRow("feed composer's Done") << "done" << root + "addexplorecommunity";
        QTest::newRow("post view's Send") << "send" << root + "add_Comment";
        QTest::newRow("hug of a post") << "hug" << root + "add_Hug_helpful_Comment";
        QTest::newRow("helpful of a post") << "helpful" << root + "add_Hug_helpful_Comment";
        QTest::newRow("edit dialog's pencil") << "pencil" << root + "editexplorecommunity";
    }

    void sendingButtonsLookBusy()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        openPage();
        QAbstractButton *pressed = nullptr;
        if (button == "done") {
            QTest::mouseClick(m_page->feedComposer()->prompt(), Qt::LeftButton);
            QTRY_VERIFY(m_page->feedComposer()->isOpen());
            state().composer().titleController.setText(QStringLiteral("Once"));
            state().composer().contentController.setText(QStringLiteral("Only once, please."));
            pressed = m_page->feedComposer()->doneButton();
        } else {
            // A post of someone else's that the demo user has not hugged.
            int index = -1;
            for (int i = 0; i < int(state().feed().postList().size()) && index < 0; ++i)
                if (state().feed().postList()[std::size_t(i)].user_id != m_demo.userId)
                    index = i;
            QVERIFY(index >= 0);
            m_page->feedList()->scrollToItem(index);
            QTRY_VERIFY(m_page->feedCard(index));
            m_page->feedCard(index)->open();
            QTRY_VERIFY(m_page->postCard());
            waitForAssistant();
            PostCard *card = m_page->postCard();
            if (button == "send") {
                state().post().postCommentControllers.front()->setText(QStringLiteral("Once"));
                pressed = card->sendButton();
            } else if (button == "hug") {
                QCOMPARE(card->post()->isHugSelected.value_or(0), 0);
                pressed = card->hugButton();
            } else if (button == "helpful") {
                QCOMPARE(card->post()->isHelpSelected.value_or(0), 0);
                pressed = card->helpfulButton();
            } else {
                state().edit().openDialogEdit(*card->post());
                QTRY_VERIFY(m_page->editDialog());
                pressed = m_page->editDialog()->pencil();
            }
        }
        QVERIFY(pressed->isEnabled());
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        pressed->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pressed));

        const std::string route = path.toStdString();
        const std::size_t before = backend().requestsTo(route).size();
        backend().setDelay("POST", route, 1500);
        QTest::keyClick(pressed, Qt::Key_Space);
        QTRY_VERIFY(backend().requestsTo(route).size() > before);
        QTRY_VERIFY(BusyPresses::isBusy(pressed));
        QVERIFY(pressed->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pressed));
        QTest::keyClick(pressed, Qt::Key_Space);
        pressed->click();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pressed));
        QTRY_VERIFY_WITH_TIMEOUT(!BusyPresses::isBusy(pressed) || !pressed->isVisible(), 10000);
        QCOMPARE(distinctBodies(backend(), route, before), std::size_t(1));
    }

    // ---- Text from others ----------------------------------------------------------------

    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        // The text inside a sentence of the server's: an override there
        // becomes a word joiner (U+2060).
        QTest::addColumn<QString>("inSentence");
        const QString markup = QStringLiteral(
            "<span style='font-size:48px;color:red'>STAGE&#x202E;</span><img src=':/assets/images/hug.png' width=200>");
        QTest::newRow("markup and a picture") << markup << markup;
        QTest::newRow("right-to-left override") << QStringLiteral("STAGE\u202Eevil") << QStringLiteral("STAGE\u2060evil");
        QTest::newRow("entity and ampersand") << QStringLiteral("Tom &amp; <b>Jerry</b> & co")
                                              << QStringLiteral("Tom &amp; <b>Jerry</b> & co");
    }

    // Names, stages, titles and messages of others appear as they were
    // written, at the card's own size, on every kind of card; where the
    // program writes its own text around them, a direction mark in them
    // cannot reorder what follows.
    void hostileTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, inSentence);
        const QString date = QStringLiteral("2024-03-05T14:07:00");
        ExplorCommunityPageState state;

        ExploreCommunityList feed;
        feed.tag_name = text;
        feed.community_con_title = text;
        feed.community_con_content = text;
        feed.community_con_date = text; // a date it cannot read shows as it came
        FeedCard feedCard(&state, feed);
        showsPlainText(feedCard.topicLabel(), text);
        showsPlainText(feedCard.titleLabel(), text);
        showsPlainText(feedCard.contentLabel(), text);
        showsPlainText(feedCard.dateLabel(), text);

        ViewCommentOfComment written = comment(1, text);
        written.username = text;
        written.stage_name = text;
        written.comment_date = date;
        CommentCard commentCard(&state, written, false);
        showsPlainText(commentCard.nameLabel(), text);
        showsPlainText(commentCard.roleLabel(),
                       "Patient - " + isolatedText(text) + " . Tuesday, 5 Mar 2024 02:07 PM");
        showsPlainText(commentCard.bodyLabel(), text);

        NotificationExploreCommunity notification;
        notification.community_con_title = text;
        notification.timeago = text;
        NotificationEntry entry(nullptr, notification);
        // The server's sentence around names and titles.
        showsPlainText(entry.titleLabel(), inSentence);
        showsPlainText(entry.ageLabel(), text);

        Userprofile profile;
        profile.name = text;
        profile.username = text;
        profile.stage_name = text;
        profile.summary = text;
        AuthorProfileDialog dialog(profile);
        showsPlainText(dialog.findChild<QWidget *>(QStringLiteral("profileName")), text);
        showsPlainText(dialog.findChild<QWidget *>(QStringLiteral("profileUserName")), "(" + isolatedText(text) + ")");
        showsPlainText(dialog.findChild<QWidget *>(QStringLiteral("profileRole")), "Patient - " + isolatedText(text));
        showsPlainText(dialog.findChild<QWidget *>(QStringLiteral("profileSummary")), text);
    }

    void hostileTextsOnPosts_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::newRow("markup and a picture")
            << "<span style='font-size:48px;color:red'>STAGE&#x202E;</span><img src=':/assets/images/hug.png' width=200>";
        QTest::newRow("right-to-left override") << QStringLiteral("STAGE\u202Eevil");
        QTest::newRow("entity and ampersand") << QStringLiteral("Tom &amp; <b>Jerry</b> & co");
        QTest::newRow("its own isolate end, then an override") << QStringLiteral("x\u2069\u202E");
    }

    // The same through the fake back end: a member's name and stage, a
    // post's title, text and topic, in the topic view and the post view.
    // Each shows as written where it stands alone, and kept to itself where
    // the program writes its own text beside it (isolatedText).
    void hostileTextsOnPosts()
    {
        QFETCH(QString, sent);
        const QString &text = sent;
        const std::string hostile = sent.toStdString();
        int postId = 0;
        {
            // The newest post (Maria's): its author's name and stage, its
            // title, text and topic.
            std::lock_guard lock(backend().dataMutex());
            FakeCommunity &community = backend().community();
            FakePost &post = community.posts.back();
            postId = post.id;
            post.title = hostile;
            post.content = hostile;
            FakeUser *author = backend().findUserById(post.userId);
            QVERIFY(author);
            author->profile["name"] = hostile;
            author->profile["stage_name"] = hostile;
            for (FakeTopic &topic : community.topics)
                if (topic.id == post.tagId)
                    topic.name = hostile;
        }
        QVERIFY(postId > 0);
        openPage();

        // The topic: its chip, its title, its prompt and the post's card.
        TopicChip *chip = nullptr;
        for (TopicChip *shown : m_page->topicBar()->findChildren<TopicChip *>())
            if (shown->tag().tag_name == sent)
                chip = shown;
        QVERIFY(chip);
        QCOMPARE(chip->text(), QString(sent).replace(u'&', QStringLiteral("&&"))); // no shortcut letters
        chip->click();
        QTRY_VERIFY(!state().post().tagPostList().empty());
        showsPlainText(m_page->topicTitle(), sent);
        QCOMPARE(m_page->topicComposer()->prompt()->placeholderText(),
                 "Start a conversation about " + isolatedText(sent) + "...");
        QTRY_VERIFY(m_page->topicCard(0));
        PostCard *topicCard = m_page->topicCard(0);
        QCOMPARE(topicCard->post()->community_con_id, std::optional<qint64>(postId));
        const QString longDate = CommunityCardTexts::longDate(topicCard->post()->community_con_date);
        showsPlainText(topicCard->nameLabel(), text);
        showsPlainText(topicCard->roleLabel(), "Patient - " + isolatedText(text) + " . " + longDate);
        showsPlainText(topicCard->titleLabel(), text);
        showsPlainText(topicCard->contentView()->label(), text);

        // The post view.
        m_page->topicBack()->click();
        QTRY_VERIFY(state().isFeedView());
        ExploreCommunityList opened;
        opened.community_con_id = postId;
        opened.tag_name = sent;
        state().post().openPost(opened);
        QTRY_VERIFY(m_page->postCard());
        PostCard *postCard = m_page->postCard();
        showsPlainText(postCard->nameLabel(), text);
        showsPlainText(postCard->roleLabel(), "Patient - " + isolatedText(text) + " . " + longDate);
        showsPlainText(postCard->titleLabel(), text);
        showsPlainText(postCard->contentView()->label(), text);
    }

    void serverSentencesKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        // The name as the sentence shows it: controls that would reach past
        // it become word joiners (U+2060).
        QTest::addColumn<QString>("shownName");
        QTest::newRow("an override") << QStringLiteral("Lena\u202E") << QStringLiteral("Lena\u2060");
        QTest::newRow("an isolate end, then an override") << QStringLiteral("Lena\u2069\u202E")
                                                          << QStringLiteral("Lena\u2060\u2060");
        QTest::newRow("an embedding") << QStringLiteral("\u202BLena") << QStringLiteral("\u2060Lena");
        QTest::newRow("an isolate left open") << QStringLiteral("Lena \u2067") << QStringLiteral("Lena \u2060");
        QTest::newRow("a Hebrew name in an isolate of its own")
            << QStringLiteral("\u2067\u05E9\u05DC\u05D5\u05DD\u2069 Lena")
            << QStringLiteral("\u2067\u05E9\u05DC\u05D5\u05DD\u2069 Lena");
        QTest::newRow("an Arabic name, then a stray isolate end and an override")
            << QStringLiteral("Lena \u0645\u0631\u062D\u0628\u0627\u2069\u202E")
            << QStringLiteral("Lena \u0645\u0631\u062D\u0628\u0627\u2060\u2060");
    }

    // The server writes a member's name into its own sentences (the bell's
    // "<name> sent you a hug for “<title>”"): the sentence shows with the
    // name's controls that would reach past it neutralised, its own closed
    // isolates kept, and the rest of it reads in its order.
    void serverSentencesKeepTheirOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, shownName);
        int sender = 0;
        {
            std::lock_guard lock(backend().dataMutex());
            for (const FakeNotification &line : backend().community().notifications)
                if (line.hug)
                    sender = line.fromUserId;
            FakeUser *user = backend().findUserById(sender);
            QVERIFY(user);
            user->profile["name"] = name.toStdString();
        }
        openPage();
        NotificationBell *bell = m_page->feedBell();
        bell->button()->click();
        QVERIFY(bell->menu());
        int sentences = 0;
        for (NotificationEntry *entry : bell->menu()->findChildren<NotificationEntry *>()) {
            if (entry->notification().user_id != sender)
                continue;
            const QString sentence = entry->titleLabel()->text();
            QVERIFY2(sentence.startsWith(shownName + QLatin1Char(' ')), qPrintable(sentence));
            QVERIFY2(readsLeftToRight(sentence, int(shownName.size()), entry->titleLabel()->font()),
                     qPrintable(sentence));
            ++sentences;
        }
        QVERIFY(sentences > 0);
    }

    void refusedCommentsShowOneAlert_data()
    {
        QTest::addColumn<bool>("referenced");
        QTest::newRow("one message for every post") << false;
        QTest::newRow("a reference number in each") << true;
    }

    // A topic's posts ask for their comments together: when the server
    // refuses every one of them, one alert says so, whatever each refusal
    // says, and one "OK" closes it.
    void refusedCommentsShowOneAlert()
    {
        QFETCH(bool, referenced);
        for (int i = 0; i < 40; ++i) {
            const std::string message =
                referenced ? "Comments are unavailable (reference " + std::to_string(9100 + i) + ")" : "Comments are unavailable";
            backend().queueOverride("POST", kRoot + "show_commentOfComment",
                                    {200, R"({"meta":{"code":0,"message":")" + message + R"("}})"});
        }
        openPage();
        QSignalSpy refusals(&state(), &ExplorCommunityPageState::alertRequested);
        openTopic(QStringLiteral("COPD"));
        const int posts = int(state().post().tagPostList().size());
        QVERIFY(posts > 1);
        QTRY_COMPARE(refusals.size(), int(state().post().tagPostList().size()));
        const auto openAlerts = [this] {
            QList<OverlayDialog *> open;
            for (OverlayDialog *dialog : m_window->findChildren<OverlayDialog *>())
                if (!dialog->isFinished() && dialog->isVisible())
                    open << dialog;
            return open;
        };
        QCOMPARE(openAlerts().size(), 1);
        QCOMPARE(openAlerts().front()->findChild<QLabel *>(QStringLiteral("alertMessage"))->text(),
                 refusals.front().front().toString());
        auto *ok = openAlerts().front()->findChild<QAbstractButton *>(QStringLiteral("alertOk"));
        QVERIFY(ok);
        ok->click();
        QTRY_VERIFY(openAlerts().isEmpty());
    }

    // ---- Texts of any length -------------------------------------------------------------

    void linesOfLongTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("words over many pieces") << longText(30000) << 700;
        QTest::newRow("narrow") << longText(12000) << 90;
        QTest::newRow("paragraphs") << (longText(5000) + "\n\n" + longText(3000) + "\r\nend\rlast") << 500;
        QTest::newRow("one long word") << QString(20000, u'w') << 400;
        QTest::newRow("right to left") << QString(3000, QChar(0x05D0)).replace(7, 1, u' ').repeated(3) << 300;
        QTest::newRow("mixed directions") << (QStringLiteral("Shalom \u05E9\u05DC\u05D5\u05DD and more ")).repeated(600) << 350;
        QTest::newRow("characters without width") << (u'a' + QString(9000, QChar(0x200B))) << 300;
    }

    // A long text is broken a piece at a time into the lines Qt gives the
    // whole paragraph.
    void linesOfLongTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFont font = WidgetStyle::inter(14);
        TextLines lines(text, font, width);
        lines.breakUntil(std::numeric_limits<int>::max());
        QVERIFY(lines.isComplete());

        // The same lines, paragraph by paragraph, from layouts of whole
        // paragraphs (lines longer than a piece are cut at its end).
        QList<QPair<int, int>> expected;
        QString flat = text;
        flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        int start = 0;
        for (const QString &paragraph : flat.split(u'\n')) {
            if (paragraph.isEmpty()) {
                expected << qMakePair(start, 0);
            } else {
                QTextLayout layout(paragraph, font);
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                option.setTextDirection(paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(width);
                    for (int from = line.textStart(); from < line.textStart() + line.textLength(); from += TextLines::maxPiece)
                        expected << qMakePair(start + from, std::min(TextLines::maxPiece, line.textStart() + line.textLength() - from));
                }
                layout.endLayout();
            }
            start += int(paragraph.size()) + 1;
        }
        QList<QPair<int, int>> found;
        for (int i = 0; i < lines.lineCount(); ++i)
            found << qMakePair(lines.line(i).start, lines.line(i).length);
        QCOMPARE(found.size(), expected.size());
        QCOMPARE(found, expected);
        QCOMPARE(lines.estimatedLineCount(), lines.lineCount());
    }

    // Cards lay out only the lines they show: a post of a megabyte in a
    // feed card, in the post view, and a comment of a megabyte cut and
    // shown whole.
    void longTextsShowWhatFits()
    {
        const QString huge = longText(1024 * 1024);
        ExplorCommunityPageState state;
        ExploreCommunityList post;
        post.community_con_title = huge;
        post.community_con_content = huge;
        FeedCard feedCard(&state, post);
        feedCard.resize(1100, feedCard.heightForWidth(1100));
        feedCard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&feedCard));
        for (MaxLinesLabel *label : {feedCard.titleLabel(), feedCard.contentLabel()}) {
            QCOMPARE(label->text(), huge);
            QVERIFY(label->isCut());
            QVERIFY(!label->isComplete());
            QCOMPARE(label->height(), label->maxLines() * QFontMetrics(label->font()).lineSpacing());
            const QStringList shown = label->linesForWidth(label->width());
            QCOMPARE(shown.size(), label->maxLines());
            QVERIFY(shown.last().endsWith(QChar(0x2026)));
        }

        ScrollingText content(5);
        content.setText(huge);
        content.resize(800, content.heightForWidth(800));
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        const int lineSpacing = QFontMetrics(content.label()->font()).lineSpacing();
        QCOMPARE(content.height(), 5 * lineSpacing);
        // The rest of the lines follow a piece at a time while the program
        // waits for input; the box scrolls through all of them.
        QTRY_VERIFY_WITH_TIMEOUT(content.label()->isComplete(), 60000);
        QTRY_COMPARE(content.label()->height(), content.label()->heightForWidth(content.label()->width()));
        QVERIFY(content.label()->height() > 1000 * lineSpacing);

        CommentCard cut(&state, comment(1, huge), false);
        QVERIFY(cut.moreLink());
        QCOMPARE(cut.bodyLabel()->maxLines(), CommentCard::collapsedLines);
        state.post().toggleShowFullComments();
        CommentCard whole(&state, comment(2, huge), false);
        QCOMPARE(whole.bodyLabel()->maxLines(), int(MaxLinesLabel::allLines));
        QCOMPARE(whole.bodyLabel()->text(), huge);
    }

    // Selectable texts of the cards select, copy and select all.
    void selectingText()
    {
        ExplorCommunityPageState state;
        ExploreCommunityList post;
        post.community_con_title = QStringLiteral("Walking poles");
        post.community_con_content = QStringLiteral("Poles take some weight off\nwhen I walk uphill.");
        FeedCard card(&state, post);
        card.resize(600, card.heightForWidth(600));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        MaxLinesLabel *content = card.contentLabel();
        QVERIFY(content->isSelectable());
        QCOMPARE(content->linesForWidth(content->width()), (QStringList{"Poles take some weight off", "when I walk uphill."}));
        const int lineSpacing = QFontMetrics(content->font()).lineSpacing();
        QTest::mousePress(content, Qt::LeftButton, {}, QPoint(1, lineSpacing / 2));
        QTest::mouseMove(content, QPoint(content->width() - 1, lineSpacing + lineSpacing / 2));
        QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(content->width() - 1, lineSpacing + lineSpacing / 2));
        QCOMPARE(content->selectedText(), QStringLiteral("Poles take some weight off\nwhen I walk uphill."));
        content->setSelection(6, 4);
        QCOMPARE(content->selectedText(), QStringLiteral("take"));
        QTest::keyClick(content, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("take"));
        content->setSelection(0, 0);
        QTest::keyClick(content, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(content->selectedText(), QStringLiteral("Poles take some weight off\nwhen I walk uphill."));
        // A click that selects nothing opens the post.
        content->setSelection(0, 0);
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(state.isPostView());
    }
};

int main(int argc, char **argv)
{
    // Card dates in a fixed zone.
    qputenv("TZ", "UTC");
    tzset();
    QApplication app(argc, argv);
    ExplorCommunityScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_explorcommunityscreens.moc"
