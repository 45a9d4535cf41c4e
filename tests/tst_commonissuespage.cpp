// The common-issues page against the local fake back end: the list requests
// of its tabs and its search, opening an issue (the view recorded in the
// viewer's name, refused views), saving and unsaving from the detail dialog
// with the shown tab fetched again, and what an entry shows.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "NavigatorShell.h"
#include "TestSupport.h"

#include "bloc/CommonIssueBloc.h"
#include "global/DateConversions.h"
#include "global/LocalStorageService.h"
#include "pages/communitydesktop/commonissues/CommonIssueDetailDialog.h"
#include "pages/communitydesktop/commonissues/CommonIssuePage.h"
#include "pages/communitydesktop/commonissues/CommonIssuePageState.h"
#include "widgets/IconButton.h"
#include "widgets/RefreshList.h"
#include "widgets/StreamStateView.h"
#include "StreamRecorder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest>

namespace {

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
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

QString labelText(QWidget *root, const char *name)
{
    auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

class TestCommonIssuesPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<NavigatorShell> m_shell;
    QPointer<CommonIssuePage> m_page;
    FakeUser m_demo;

    FakeBackend &backend() { return m_backend->backend(); }
    CommonIssuePageState *state() { return m_page->state(); }

    void open()
    {
        m_page = new CommonIssuePage;
        m_shell = std::make_unique<NavigatorShell>(m_page, QSize(1300, 800));
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window));
    }
    // "sortby|searchby" of every list request, in arrival order.
    QStringList listRequests()
    {
        QStringList requests;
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
        m_demo = m_backend->signIn("demo");
    }
    void cleanup()
    {
        m_shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    // The bloc of one kind fills only its own stream; dispose closes both.
    void blocKinds()
    {
        CommonIssueBloc top(QStringLiteral("Top"));
        StreamRecorder<CommonIssueResponse> values(top.commonIssueTopListStream());
        QTRY_COMPARE(values.forms(), (QStringList{"LOADING:Fetching Common Issue List", "COMPLETED"}));
        QVERIFY(!top.commonIssueListStream().hasValue());
        QCOMPARE(listRequests(), QStringList{"Top|"});
        QCOMPARE(param(backend().requestsTo(kList).front(), "UserId"), std::to_string(m_demo.userId));
        top.fetchAllCommonIssueList(QStringLiteral("a b&c"));
        top.dispose();
        QVERIFY(top.commonIssueListStream().isClosed() && top.commonIssueTopListStream().isClosed());
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(2));
        QTest::qWait(100);
        QVERIFY(!top.commonIssueListStream().hasValue() || top.commonIssueListStream().value()->status() == Status::LOADING);
    }

    void listsAndSearch()
    {
        open();
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Content);
        QCOMPARE(listRequests(), QStringList{"Latest|"});
        QCOMPARE(m_page->entries(0).size(), 24);
        QVERIFY(m_page->entries(0).first()->findChild<QWidget *>("seeMore"));
        QCOMPARE(m_page->notice()->text(), CommonIssuePage::noticeText());

        // Typing on "Latest" searches "Latest" with every prefix.
        click(m_page->searchIcon());
        QVERIFY(m_page->searchField()->isVisible());
        QTest::keyClicks(m_page->searchField(), QStringLiteral("oxy"));
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(4));
        QStringList searches = listRequests().mid(1);
        searches.sort();
        QCOMPARE(searches, (QStringList{"Latest|o", "Latest|ox", "Latest|oxy"}));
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
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(8));
        searches = listRequests().mid(5);
        searches.sort();
        QCOMPARE(searches, (QStringList{"Top|a", "Top|ab", "Top|abc"}));

        // Hiding the field empties it without a new fetch.
        click(m_page->searchIcon());
        QVERIFY(m_page->searchField()->text().isEmpty());
        QTest::qWait(100);
        QCOMPARE(backend().requestsTo(kList).size(), size_t(8));

        // Pulling "Top" down fetches it whole.
        m_page->list(1)->refresh();
        QTRY_VERIFY(!m_page->list(1)->isRefreshing());
        QCOMPARE(listRequests().last(), QStringLiteral("Top|"));
    }

    void entryTexts()
    {
        backend().setOverride("GET", kList,
                              {200, R"({"listcommonissues":[{"commonissues_id":5,"commonissuestitle":"Pacing",)"
                                    R"("commonissuesdescription":"Plan the day.","created_date":"2023-03-03T14:05:00",)"
                                    R"("created_by":42,"viewCount":0,"isSelected":false}],"meta":{"code":0}})"});
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 1);
        QWidget *entry = m_page->entries(0).first();
        QCOMPARE(labelText(entry, "issueViews"), QStringLiteral("0 Views"));
        QCOMPARE(labelText(entry, "issueTitle"), QStringLiteral("Pacing"));
        QCOMPARE(labelText(entry, "issueCreated"),
                 setDateTimeUtcToLocal(QStringLiteral("2023-03-03T14:05:00"), QStringLiteral("HH:mm d MMM yyyy")));
        QVERIFY(labelText(entry, "issueCreated").endsWith(QStringLiteral(" 3 Mar 2023"))
                || labelText(entry, "issueCreated").endsWith(QStringLiteral(" 4 Mar 2023"))
                || labelText(entry, "issueCreated").endsWith(QStringLiteral(" 2 Mar 2023")));
    }

    // The view goes out in the viewer's name; only a recorded view opens
    // the dialog.
    void openingRecordsAView()
    {
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        backend().queueOverride("POST", kView, {200, R"({"meta":{"message":"Not available","code":0}})"});
        click(m_page->entries(0).first());
        QTRY_COMPARE(alertText(), QStringLiteral("Not available"));
        QVERIFY(!m_page->detailDialog());
        Navigator::popRoot(QStringLiteral("dialog"));

        click(m_page->entries(0).first()->findChild<QWidget *>("seeMore"));
        QTRY_VERIFY(m_page->detailDialog());
        const auto views = backend().requestsTo(kView);
        QCOMPARE(views.size(), size_t(2));
        const FakeJson body = views.back().json();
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
        QTRY_VERIFY(!m_page->detailDialog());
        const FakeJson saved = backend().requestsTo(kSave).back().json();
        QCOMPARE(saved.dump().substr(0, 19), std::string(R"({"commonissues_id":)"));
        QCOMPARE(saved["user_id"].get<int>(), m_demo.userId);
        QCOMPARE(saved["community_con_id"].get<int>(), 0);
        QTRY_COMPARE(backend().requestsTo(kList).size(), before + 1);
        QCOMPARE(listRequests().last(), QStringLiteral("Top|"));

        // "Latest": the seeded saved issue opens with the filled mark.
        m_page->tabs()->setCurrentIndex(0);
        QTRY_COMPARE(m_page->entries(0).size(), 24);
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
        QCOMPARE(removed["commonissuesSaveId"].get<int>(), 3);
        QCOMPARE(removed["user_id"].get<int>(), m_demo.userId);
        QTRY_COMPARE(backend().requestsTo(kList).size(), listed + 1);
        QCOMPARE(listRequests().last(), QStringLiteral("Latest|"));
    }

    void refusedSaveKeepsTheDialog()
    {
        open();
        QTRY_COMPARE(m_page->entries(0).size(), 24);
        click(m_page->entries(0).last());
        QTRY_VERIFY(m_page->detailDialog());
        backend().queueOverride("POST", kSave, {200, R"({"meta":{"message":"Already saved","code":0}})"});
        m_page->detailDialog()->saveMark()->click();
        QTRY_COMPARE(alertText(), QStringLiteral("Already saved"));
        Navigator::popRoot(QStringLiteral("dialog"));
        QVERIFY(m_page->detailDialog());
    }

    void failedListShowsTheError()
    {
        backend().setOverride("GET", kList, {500, "{}"});
        open();
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Error);
        backend().clearOverrides();
        m_page->content(0)->current()->findChild<QAbstractButton *>()->click();
        QTRY_COMPARE(m_page->content(0)->shown(), StreamStateView::Shown::Content);
    }
};

QTEST_MAIN(TestCommonIssuesPage)
#include "tst_commonissuespage.moc"
