// The common-issues page against the local fake back end: the list requests
// of its tabs and its search, opening an issue (the view recorded in the
// viewer's name, refused views), saving and unsaving from the detail dialog
// with the shown tab fetched again, and what an entry shows; text from the
// server shown as text, one request per tap, and the look the page shares
// with the others (search header, scroll bars and steps, error view, the
// dialog's dimmed area beside the side menu).

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "ParagraphChecks.h"
#include "NavigatorShell.h"
#include "TestSupport.h"
#include "ViewChecks.h"

#include "bloc/CommonIssueBloc.h"
#include "global/AdjustableScrollController.h"
#include "global/DateConversions.h"
#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "pages/communitydesktop/commonissues/CommonIssueDetailDialog.h"
#include "pages/communitydesktop/commonissues/CommonIssuePage.h"
#include "pages/communitydesktop/commonissues/CommonIssuePageState.h"
#include "widgets/Error.h"
#include "widgets/IconButton.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PageStyle.h"
#include "widgets/RefreshList.h"
#include "widgets/ScrollingText.h"
#include "widgets/SearchHeader.h"
#include "widgets/StreamStateView.h"
#include "widgets/WidgetStyle.h"
#include "StreamRecorder.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Paths as the fake records them; kUnsave is checked only in saveAndUnsave.
const std::string kList = "/api/commonissues/getChatDetailFromChatId";
const std::string kView = "/api/commonissues/addview";
const std::string kSave = "/api/commonissues/usermasterSave_addNew";
const std::string kUnsave = "/api/commonissues/usermasterSave_deleteFromCommonissue";

std::string param(const RecordedRequest &request, const std::string &key)
{
    const auto it = request.params.find(key);
    return it == request.params.end() ? "<none>" : it->second;
}

void click(QWidget *widget)
{
    // Clicks 4 pixels in from the top-left corner, which falls inside even small widgets such as
    // the "See more" link.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

QString labelText(QWidget *root, const char *name)
{
    // Gives an empty string when the root is null or has no QLabel with that object name, so
    // comparisons fail instead of crashing.
    auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

// One list answer with a single issue.
FakeOverride oneIssue(const QString &title, const QString &description, bool saved = false)
{
    // Id, author and date are fixed; only title, description and the saved flag vary, and
    // isSelected set from saved decides which mark the dialog shows.
    FakeJson issue{{"commonissues_id", 5},           {"commonissuestitle", title.toStdString()},
                   {"commonissuesdescription", description.toStdString()},
                   {"created_date", "2023-03-03T14:05:00"}, {"created_by", 42},
                   {"viewCount", 0},                  {"isSelected", saved}};
    // The envelope with code 1 makes the list an accepted answer.
    const FakeJson body{{"listcommonissues", FakeJson::array({issue})}, {"meta", {{"code", 1}}}};
    return {200, body.dump()};
}

// A wheel notch towards the end of a list.
void wheelDown(QAbstractScrollArea *list)
{
    // One notch is an angle delta of -120 on the vertical axis, the negative sign meaning towards
    // the end; it is sent straight to the viewport, so the scroll has happened by the time
    // sendEvent returns.
    const QPointF at = QPointF(list->viewport()->rect().center());
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &wheel);
}

} // namespace

// Each test opens the page in a NavigatorShell against the fake back end; the demo user is signed
// in before the page exists.
class TestCommonIssuesPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;
    // The shell owns the window and so the page; destroying it in cleanup destroys the page, its
    // blocs and any dialog.
    std::unique_ptr<NavigatorShell> m_shell;
    // A QPointer, so it becomes null by itself when the shell deletes the page.
    QPointer<CommonIssuePage> m_page;
    FakeUser m_demo;

    FakeBackend &backend() { return m_backend->backend(); }
    CommonIssuePageState *state() { return m_page->state(); }

    // The page alone, or beside a side menu `menuWidth` wide.
    void open(int menuWidth = 0)
    {
        // With a menu width, the page sits in a row behind a blank fixed-width widget and takes
        // the remaining width through stretch 1; the window size of 1300 by 800 fixes where pixels
        // land in detailDimsThePageOnly.
        m_page = new CommonIssuePage;
        QWidget *shown = m_page;
        if (menuWidth > 0) {
            shown = new QWidget;
            auto *row = new QHBoxLayout(shown);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto *menu = new QWidget;
            menu->setFixedWidth(menuWidth);
            row->addWidget(menu);
            row->addWidget(m_page, 1);
        }
        m_shell = std::make_unique<NavigatorShell>(shown, QSize(1300, 800));
        // A failing QVERIFY here returns only from open, so the calling test carries on.
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window));
    }
    // "sortby|searchby" of every list request, in arrival order.
    QStringList listRequests()
    {
        QStringList requests;
        // One entry per list request, in the order the fake recorded them.
        for (const RecordedRequest &request : backend().requestsTo(kList))
            requests << QString::fromStdString(param(request, "sortby") + "|" + param(request, "searchby"));
        return requests;
    }
    QString alertText() const { return topAlertText(*m_shell); }

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        // Signing in before any page is opened makes the page's first requests carry the demo
        // session.
        m_demo = m_backend->signIn("demo");
    }
    void cleanup()
    {
        // Shell first, so the page and its blocs are gone before deferred deletes are flushed and
        // before the back end they send requests to is destroyed.
        m_shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // The bloc of one kind fills only its own stream; dispose closes both.
    void blocKinds()
    {
        // A "Top" bloc fetches as soon as it is built.
        CommonIssueBloc top(QStringLiteral("Top"));
        StreamRecorder<CommonIssueResponse> values(top.commonIssueTopListStream());
        // The top stream records LOADING with its text and then COMPLETED, while the other stream
        // never gets a value.
        QTRY_COMPARE(values.forms(), (QStringList{"LOADING:Fetching Common Issue List", "COMPLETED"}));
        QVERIFY(!top.commonIssueListStream().hasValue());
        QCOMPARE(listRequests(), QStringList{"Top|"});
        // The user id sent is the signed-in demo user's.
        QCOMPARE(param(backend().requestsTo(kList).front(), "UserId"), std::to_string(m_demo.userId));
        // The search is started and the bloc disposed before the answer arrives; the request still
        // reaches the fake, so the count becomes 2.
        top.fetchAllCommonIssueList(QStringLiteral("a b&c"));
        top.dispose();
        QVERIFY(top.commonIssueListStream().isClosed() && top.commonIssueTopListStream().isClosed());
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(2));
        // Gives the late answer time to come back; it must not complete the closed list stream,
        // which may at most hold a LOADING value.
        QTest::qWait(100);
        QVERIFY(!top.commonIssueListStream().hasValue() || top.commonIssueListStream().value()->status() == Status::LOADING);
    }

    void listsAndSearch()
    {
        open();
        // "Latest" loads on opening with the fake's 24 seeded issues, and its entries carry a "See
        // more" link.
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Content);
        QCOMPARE(listRequests(), QStringList{"Latest|"});
        QCOMPARE(m_page->entries(0).size(), 24);
        QVERIFY(m_page->entries(0).first()->findChild<QWidget *>("seeMore"));
        QCOMPARE(m_page->notice()->text(), CommonIssuePage::noticeText());
        checkParagraphKeepsItsHints(m_page->notice());
        // Later steps depend on a correct first list, so the test stops here once a check has
        // failed.
        if (QTest::currentTestFailed())
            return;

        // Typing on "Latest" searches "Latest" with every prefix.
        m_page->header()->searchButton()->click();
        QVERIFY(m_page->searchField()->isVisible());
        QTest::keyClicks(m_page->searchField(), QStringLiteral("oxy"));
        // Each keystroke sends its own request: the first list plus one for each of three prefixes
        // makes four.
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(4));
        QStringList searches = listRequests().mid(1);
        // Sorted before comparing because the order in which the prefix requests arrive is not
        // fixed.
        searches.sort();
        QCOMPARE(searches, (QStringList{"Latest|o", "Latest|ox", "Latest|oxy"}));
        // The filtered answer replaces the full list of 24.
        QTRY_VERIFY(m_page->entries(0).size() < 24);

        // "Top": a new bloc with the whole list, while the field keeps its text.
        m_page->tabs()->setCurrentIndex(1);
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(5));
        QCOMPARE(listRequests().last(), QStringLiteral("Top|"));
        QTRY_COMPARE(m_page->content(1)->shown(), StreamStateView::Shown::Content);
        QCOMPARE(m_page->entries(1).size(), 24);
        QVERIFY(!m_page->entries(1).first()->findChild<QWidget *>("seeMore"));
        QCOMPARE(m_page->searchField()->text(), QStringLiteral("oxy"));

        // Typing on "Top" searches "Top".
        m_page->searchField()->clear();
        QTest::keyClicks(m_page->searchField(), QStringLiteral("abc"));
        // Eight is five plus one per keystroke of "abc", so clearing the field sent no request of
        // its own.
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(8));
        searches = listRequests().mid(5);
        searches.sort();
        QCOMPARE(searches, (QStringList{"Top|a", "Top|ab", "Top|abc"}));

        // Hiding the field empties it without a new fetch.
        m_page->header()->searchButton()->click();
        QVERIFY(m_page->searchField()->text().isEmpty());
        // The wait gives any stray fetch time to arrive before the count is read.
        QTest::qWait(100);
        QCOMPARE(backend().requestsTo(kList).size(), size_t(8));

        // Pulling "Top" down fetches it whole.
        m_page->list(1)->refresh();
        QTRY_VERIFY(!m_page->list(1)->isRefreshing());
        QCOMPARE(listRequests().last(), QStringLiteral("Top|"));
    }

    void entryTexts()
    {
        // One issue with every field set, so each label of the entry can be checked against a
        // known value.
        backend().setOverride("GET", kList,
                              {200, R"({"listcommonissues":[{"commonissues_id":5,"commonissuestitle":"Pacing",)"
                                    R"("commonissuesdescription":"Plan the day.","created_date":"2023-03-03T14:05:00",)"
                                    R"("created_by":42,"viewCount":0,"isSelected":false}],"meta":{"code":1}})"});
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 1);
        QWidget *entry = m_page->entries(0).first();
        // The count is shown even when it is zero.
        QCOMPARE(labelText(entry, "issueViews"), QStringLiteral("0 Views"));
        QCOMPARE(labelText(entry, "issueTitle"), QStringLiteral("Pacing"));
        // The stored time is read as UTC and shown in local time with the given format; the day
        // shown may move one either way depending on the local zone, so all three days are
        // accepted.
        QCOMPARE(labelText(entry, "issueCreated"),
                 setDateTimeUtcToLocal(QStringLiteral("2023-03-03T14:05:00"), QStringLiteral("HH:mm d MMM yyyy")));
        QVERIFY(labelText(entry, "issueCreated").endsWith(QStringLiteral(" 3 Mar 2023"))
                || labelText(entry, "issueCreated").endsWith(QStringLiteral(" 4 Mar 2023"))
                || labelText(entry, "issueCreated").endsWith(QStringLiteral(" 2 Mar 2023")));
    }

    // The alert of a refusal: the server's message, or the general sentence
    // when it sent none; and of a failure: a server error, an answer without
    // its envelope.
    static void addRefusalRows(const char *message)
    {
        // The message is pasted into the JSON without escaping, so callers pass plain text. A
        // refusal is HTTP 200 with code 0; a 200 answer without any envelope gives the same
        // general sentence as a refusal without a message, while a 500 gives the communication
        // error text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<QString>("alert");
        QTest::newRow("with a message") << 200
                                        << QByteArray(R"({"meta":{"message":")" + QByteArray(message)
                                                      + R"(","code":0}})")
                                        << QString::fromLatin1(message);
        QTest::newRow("without a message") << 200 << QByteArray(R"({"meta":{"code":0}})")
                                           << FailureMessage::somethingWentWrong;
        QTest::newRow("a server error") << 500 << QByteArray("{}")
                                        << QStringLiteral("Error During Communication: Error occured while "
                                                          "Communication with Server with StatusCode : 500");
        QTest::newRow("no envelope") << 200 << QByteArray("{}") << FailureMessage::somethingWentWrong;
    }

    // The view goes out in the viewer's name; only a recorded view opens
    // the dialog.
    void openingRecordsAView_data() { addRefusalRows("Not available"); }

    void openingRecordsAView()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, refusal);
        QFETCH(QString, alert);
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        QSignalSpy alerts(state(), &CommonIssuePageState::alertRequested);
        // The queued answer serves the first view request; the second click below gets the fake's
        // normal answer and opens the dialog.
        backend().queueOverride("POST", kView, {status, refusal.toStdString()});
        click(m_page->entries(0).first());
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first().toString(), alert);
        QTRY_COMPARE(alertText(), alert);
        // A refused or failed view opens no dialog.
        QVERIFY(!m_page->detailDialog());
        // Closes the alert so the next click reaches the page.
        Navigator::popRoot(QStringLiteral("dialog"));

        // Opening through "See more" also records a view, making two view requests in all.
        click(m_page->entries(0).first()->findChild<QWidget *>("seeMore"));
        QTRY_VERIFY(m_page->detailDialog());
        const auto views = backend().requestsTo(kView);
        QCOMPARE(views.size(), size_t(2));
        const FakeJson body = views.back().json();
        // created_by is the viewer, the demo user, and not the issue's author; created_date must
        // parse as an ISO date and time.
        QCOMPARE(body["created_by"].get<int>(), m_demo.userId);
        QVERIFY(body["commonissues_id"].is_number_integer());
        QVERIFY(QDateTime::fromString(QString::fromStdString(body["created_date"].get<std::string>()), Qt::ISODate)
                    .isValid());
        QCOMPARE(m_page->detailDialog()->title()->text(), labelText(m_page->entries(0).first(), "issueTitle"));
    }

    // Saving on "Top" closes the dialog and fetches "Top" again; unsaving an
    // issue in the saved list does the same from "Latest".
    void saveAndUnsave()
    {
        // Uses the seeded data only; the saved state comes from the demo user's seeded saved list.
        open();
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Content);
        m_page->tabs()->setCurrentIndex(1);
        QTRY_COMPARE(m_page->entries(1).size(), 24);
        // The least viewed issue, not saved yet.
        click(m_page->entries(1).last());
        QTRY_VERIFY(m_page->detailDialog());
        QVERIFY(!m_page->detailDialog()->showsSaved());
        const size_t before = backend().requestsTo(kList).size();
        m_page->detailDialog()->saveMark()->click();
        // A successful save closes the dialog.
        QTRY_VERIFY(!m_page->detailDialog());
        const FakeJson saved = backend().requestsTo(kSave).back().json();
        // The first 19 characters hold the opening brace and the commonissues_id key, so this
        // checks that the id is the first key whatever its value.
        QCOMPARE(saved.dump().substr(0, 19), std::string(R"({"commonissues_id":)"));
        QCOMPARE(saved["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(saved["community_con_id"].get<int>(), 0);
        // Exactly one new list request follows the save, for "Top" with no search, the tab that
        // was shown.
        QTRY_COMPARE(backend().requestsTo(kList).size(), before + 1);
        QCOMPARE(listRequests().last(), QStringLiteral("Top|"));

        // "Latest": the seeded saved issue opens with the filled mark.
        m_page->tabs()->setCurrentIndex(0);
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        // Found by title because the seeded saved issue can sit anywhere in the "Latest" order.
        QWidget *savedEntry = nullptr;
        for (QWidget *entry : m_page->entries(0))
            if (labelText(entry, "issueTitle") == QLatin1String("Managing breathlessness at night"))
                savedEntry = entry;
        QVERIFY(savedEntry);
        click(savedEntry);
        QTRY_VERIFY(m_page->detailDialog());
        QVERIFY(m_page->detailDialog()->showsSaved());
        const size_t listed = backend().requestsTo(kList).size();
        m_page->detailDialog()->saveMark()->click();
        QTRY_VERIFY(!m_page->detailDialog());
        const FakeJson removed = backend().requestsTo(kUnsave).back().json();
        // The unsave request names the seeded save entry by its commonissuesSaveId, together with
        // the user.
        QCOMPARE(removed["commonissuesSaveId"].get<int>(), 3);
        QCOMPARE(removed["user_id"].get<int>(), m_demo.userId);
        QTRY_COMPARE(backend().requestsTo(kList).size(), listed + 1);
        // The refetch after unsaving is for "Latest", the tab shown at that moment.
        QCOMPARE(listRequests().last(), QStringLiteral("Latest|"));
    }

    void refusedSaveKeepsTheDialog_data() { addRefusalRows("Already saved"); }

    void refusedSaveKeepsTheDialog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, refusal);
        QFETCH(QString, alert);
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        click(m_page->entries(0).last());
        QTRY_VERIFY(m_page->detailDialog());
        QSignalSpy alerts(state(), &CommonIssuePageState::alertRequested);
        // Queued after the dialog opens, so only the save request gets the refusal.
        backend().queueOverride("POST", kSave, {status, refusal.toStdString()});
        m_page->detailDialog()->saveMark()->click();
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first().toString(), alert);
        QTRY_COMPARE(alertText(), alert);
        // After the alert is closed the dialog must still be open, for a refusal and for a failure
        // alike.
        Navigator::popRoot(QStringLiteral("dialog"));
        QVERIFY(m_page->detailDialog());
    }

    // Opening the search puts the focus into the field: the first keystrokes
    // search.
    void searchTakesTheFirstKeystrokes()
    {
        open();
        // Focus only moves into the field of an active window, hence the activation and wait.
        m_shell->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Content);
        m_page->header()->searchButton()->click();
        QTRY_VERIFY(m_page->searchField()->hasFocus());
        // With no widget given, the keys go to whichever widget has focus, so the text lands in
        // the field only if opening the search focused it.
        QTest::keyClicks(nullptr, QStringLiteral("ox"));
        QCOMPARE(m_page->searchField()->text(), QStringLiteral("ox"));
        // Three requests: the first list plus one each for "o" and "ox".
        QTRY_COMPARE(listRequests().size(), 3);
        QVERIFY(listRequests().contains(QStringLiteral("Latest|ox")));
    }

    // "Top" shows its descriptions as selectable text of three lines at most;
    // "Latest" cuts them the same way with "See more" under them.
    void topDescriptionsAreSelectable()
    {
        // Twenty repeats make the text far longer than three lines at the page's width, so the cut
        // is tested.
        const QString description = QStringLiteral("Pacing means planning the day around rest. ").repeated(20);
        backend().setOverride("GET", kList, oneIssue(QStringLiteral("Pacing"), description));
        open();
        // Each tab shows the list of its own bloc: first "Latest", then "Top".
        for (int tab = 0; tab < 2; ++tab) {
            m_page->tabs()->setCurrentIndex(tab);
            QTRY_COMPARE(m_page->entries(tab).size(), 1);
            auto *text = m_page->entries(tab).first()->findChild<MaxLinesLabel *>("issueDescription");
            QVERIFY(text);
            QCOMPARE(text->text(), description);
            QCOMPARE(text->maxLines(), 3);
            // At the label's current width the shown text is cut to exactly three lines on both
            // tabs, while text() still holds the whole description.
            QCOMPARE(text->linesForWidth(text->width()).size(), 3);
            QCOMPARE(text->isSelectable(), tab == 1);
        }
        auto *top = m_page->entries(1).first()->findChild<MaxLinesLabel *>("issueDescription");
        QVERIFY(!top->hasSelectedText());
        // Selecting all selects the whole description, not only the three lines shown.
        top->selectAll();
        QCOMPARE(top->selectedText(), description);
        QCOMPARE(labelsReadingMarkup(top), QStringList());
    }

    // A wheel notch moves "Top" 80 further than "Latest".
    void topListScrollsFurther()
    {
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        // The adjustable scroll controller is attached to the "Top" list only.
        QCOMPARE(m_page->topScroll()->area(), static_cast<QAbstractScrollArea *>(m_page->list(1)));
        RefreshList *latest = m_page->list(0);
        // A maximum above 400 leaves room for a full notch, so the step is not clipped at the end.
        QTRY_VERIFY(latest->verticalScrollBar()->maximum() > 400);
        wheelDown(latest);
        const int latestStep = latest->offset();
        QVERIFY(latestStep > 0);

        m_page->tabs()->setCurrentIndex(1);
        QTRY_COMPARE(m_page->entries(1).size(), 24);
        RefreshList *top = m_page->list(1);
        QTRY_VERIFY(top->verticalScrollBar()->maximum() > 400);
        // Scrolling "Latest" did not move "Top".
        QCOMPARE(top->offset(), 0);
        wheelDown(top);
        // One notch on "Top" moves the plain step plus the controller's added step.
        QCOMPARE(top->offset(), latestStep + AdjustableScrollController::step);
    }

    // Titles and descriptions from the server are shown as the characters
    // they hold: in both lists and in the detail dialog.
    void serverTextIsShownAsText_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("Latest entry") << 0 << false;
        QTest::newRow("Top entry") << 1 << false;
        QTest::newRow("detail dialog") << 0 << true;
    }
    void serverTextIsShownAsText()
    {
        QFETCH(int, tab);
        QFETCH(bool, dialog);
        // Both texts come from hostileText and go into a single-issue answer for either tab.
        backend().setOverride("GET", kList, oneIssue(hostileText("title"), hostileText("description")));
        open();
        m_page->tabs()->setCurrentIndex(tab);
        QTRY_COMPARE(m_page->entries(tab).size(), 1);
        QWidget *entry = m_page->entries(tab).first();
        QCOMPARE(labelText(entry, "issueTitle"), hostileText("title"));
        QCOMPARE(entry->findChild<MaxLinesLabel *>("issueDescription")->text(), hostileText("description"));
        // labelsReadingMarkup finds no label that would read the text as markup, so the characters
        // are shown as they are.
        QCOMPARE(labelsReadingMarkup(entry), QStringList());
        // The dialog row goes on to open the issue and repeats the same checks there.
        if (!dialog)
            return;
        click(entry);
        QTRY_VERIFY(m_page->detailDialog());
        QCOMPARE(m_page->detailDialog()->title()->text(), hostileText("title"));
        QCOMPARE(m_page->detailDialog()->description()->text(), hostileText("description"));
        QCOMPARE(labelsReadingMarkup(m_page->detailDialog()), QStringList());
    }

    // A tap that sends data sends once however often it comes while its
    // answer is on its way: opening an issue records one view and opens one
    // dialog; the save mark saves once and looks busy meanwhile.
    void onePressOneRequest_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::newRow("opening an issue") << false;
        QTest::newRow("save mark") << true;
    }
    void onePressOneRequest()
    {
        QFETCH(bool, mark);
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        QWidget *entry = m_page->entries(0).last();
        if (!mark) {
            // The 600 ms delay keeps the view answer pending while the extra taps come in.
            backend().setDelay("POST", kView, 600);
            click(entry);
            // The page state reports the view request as busy once the first tap has sent it.
            QTRY_VERIFY(state()->isBusy(CommonIssuePageState::viewRequest));
            click(entry);
            // Another tap on the entry and one on "See more" while busy are both ignored.
            click(entry->findChild<QWidget *>("seeMore"));
            QTRY_VERIFY(m_page->detailDialog());
            // Waits so that a late second request or second dialog would show up before the counts
            // are read.
            QTest::qWait(100);
            QCOMPARE(backend().requestsTo(kView).size(), size_t(1));
            QCOMPARE(m_shell->dialogs().size(), 1);
            return;
        }
        click(entry);
        QTRY_VERIFY(m_page->detailDialog());
        // The delay keeps the save pending while the mark looks busy.
        backend().setDelay("POST", kSave, 600);
        IconButton *saveMark = m_page->detailDialog()->saveMark();
        saveMark->click();
        QTRY_VERIFY(saveMark->isBusy());
        saveMark->click();
        // Both a programmatic click and a real mouse click on the busy mark are ignored; one save
        // request is made and the dialog then closes.
        QTest::mouseClick(saveMark, Qt::LeftButton);
        QTRY_VERIFY(!m_page->detailDialog());
        QCOMPARE(backend().requestsTo(kSave).size(), size_t(1));
    }

    // The detail dialog dims the page, not the side menu beside it.
    void detailDimsThePageOnly()
    {
        // A 240-wide menu sits to the left of the page.
        open(240);
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        click(m_page->entries(0).first());
        QTRY_VERIFY(m_page->detailDialog());
        CommonIssueDetailDialog *dialog = m_page->detailDialog();
        QTRY_VERIFY(dialog->isVisible());
        // The dialog begins exactly where the page begins, beside the menu, not over it.
        QCOMPARE(dialog->mapTo(&m_shell->window, QPoint(0, 0)).x(), 240);
        const QImage shown = m_shell->window.grab().toImage();
        // One pixel is in the middle of the menu and the other near the bottom of the dimmed page,
        // away from the card; the menu must be lighter, and the failure message prints both
        // colours.
        const QColor menu = shown.pixelColor(120, 400);
        const QColor page = shown.pixelColor(260, 780);
        QVERIFY2(menu.lightness() > page.lightness(), qPrintable(menu.name() + " " + page.name()));
        // The card also lies wholly to the right of the menu's edge.
        QVERIFY(dialog->card()->mapTo(&m_shell->window, QPoint(0, 0)).x() > 240);
    }

    void scrollBarsHaveThePageLook()
    {
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        // Both lists and the dialog's description share the page's scroll bar style sheet.
        for (int tab = 0; tab < 2; ++tab)
            QCOMPARE(m_page->list(tab)->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
        click(m_page->entries(0).first());
        QTRY_VERIFY(m_page->detailDialog());
        QCOMPARE(m_page->detailDialog()->description()->verticalScrollBar()->styleSheet(),
                 PageStyle::scrollBarStyle());
    }

    void failedListShowsTheError()
    {
        backend().setOverride("GET", kList, {500, "{}"});
        open();
        // A 500 answer puts the error view in place of the "Latest" list.
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Error);
        // The whole message, in the error colour.
        auto *error = qobject_cast<Error *>(m_page->content(0)->current());
        QVERIFY(error);
        QTRY_VERIFY(error->messageLabel()->isVisible());
        // The message shows all its lines, and more than 20 of its pixels are painted in the error
        // red.
        QVERIFY(showsAllLines(error->messageLabel()));
        QVERIFY(paintedPixels(error->messageLabel(), WidgetStyle::errorRed()) > 20);
        // With the overrides cleared, the error view's button fetches again, and this time the
        // fake's own list is shown.
        backend().clearOverrides();
        m_page->content(0)->current()->findChild<QAbstractButton *>()->click();
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Content);
    }
};

// A full application is needed because the test shows widgets, grabs the window and moves focus.
QTEST_MAIN(TestCommonIssuesPage)
#include "tst_commonissuespage.moc"
