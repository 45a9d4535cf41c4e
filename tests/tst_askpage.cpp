// The "Ask" page against the local fake back end and assistant: the
// community-list searches its question field starts, the question sent to
// the assistant, what the page shows while it waits, after an answer and
// after a failure, one question at a time, and the answer shown as text.

#include "AwaitTask.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "ParagraphChecks.h"
#include "TestSupport.h"
#include "ViewChecks.h"

#include "global/LocalStorageService.h"
#include "networking/FailureMessage.h"
#include "pages/communitydesktop/ask/MainCommunityPage.h"
#include "pages/communitydesktop/ask/MainCommunityPageState.h"
#include "widgets/IconButton.h"
#include "widgets/PageStyle.h"
#include "widgets/ScrollingText.h"
#include "widgets/WaitingDotsAnimation.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <set>

namespace {
const std::string kList = "/api/ExploreCommunity/get_explore_community_list";
const std::string kAsk = "/createchat";

std::string searchOf(const RecordedRequest &request)
{
    const auto it = request.params.find("search");
    return it == request.params.end() ? "<none>" : it->second;
}
} // namespace

class TestAskPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<MainCommunityPage> m_page;

    FakeBackend &backend() { return m_backend->backend(); }
    FakeAssistant &assistant() { return m_backend->assistant(); }

    void open()
    {
        m_page = std::make_unique<MainCommunityPage>();
        m_page->resize(1200, 760);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void type(const QString &text)
    {
        m_page->questionField()->setFocus();
        QTest::keyClicks(m_page->questionField(), text);
    }
    void pressEnter() { QTest::keyClick(m_page->questionField(), Qt::Key_Return); }

private slots:
    void init()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
        m_backend->signIn("demo");
    }
    void cleanup()
    {
        m_page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    void openingSearchesOnceAndAsksNothing()
    {
        open();
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        QCOMPARE(searchOf(backend().requestsTo(kList).front()), std::string(""));
        QCOMPARE(m_page->below(), MainCommunityPage::Below::Nothing);
        QCOMPARE(m_page->questionField()->placeholderText(), QStringLiteral("Ask a Health Related Question..."));
        QVERIFY(m_page->disclaimer()->text().startsWith(
            "Disclaimer: Important Notice Regarding Usage of the \"Ask a COPD question\" feature. \n \nWhile"));
        checkParagraphKeepsItsHints(m_page->disclaimer());
        if (QTest::currentTestFailed())
            return;
        // Every request the page made has had its answer: none went to the assistant.
        QTRY_VERIFY(answersHandled());
        QVERIFY(assistant().requests().empty());
    }

    // Every change of the question searches the list with the whole text.
    void typingSearchesOnly()
    {
        open();
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(1));
        type(QStringLiteral("cough"));
        QTRY_COMPARE(backend().requestsTo(kList).size(), size_t(6));
        std::multiset<std::string> searches;
        for (const RecordedRequest &request : backend().requestsTo(kList))
            searches.insert(searchOf(request));
        QCOMPARE(searches, (std::multiset<std::string>{"", "c", "co", "cou", "coug", "cough"}));
        // Every request the page made has had its answer: none went to the assistant.
        QTRY_VERIFY(answersHandled());
        QVERIFY(assistant().requests().empty());
    }

    void enterAsksTheQuestionAsTyped()
    {
        open();
        const QString question = QStringLiteral("  Is 92% oxygen low?  ");
        type(question);
        pressEnter();
        QCOMPARE(m_page->below(), MainCommunityPage::Below::Waiting);
        QVERIFY(m_page->waitingDots()->isVisible());
        const int lowered = m_page->fieldOffset();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        const auto asked = assistant().requestsTo(kAsk);
        QCOMPARE(asked.size(), size_t(1));
        const FakeJson sent{{"inputData", question.toStdString()}};
        QCOMPARE(asked.front().body, sent.dump());
        QVERIFY(!asked.front().header("Authorization"));
        QCOMPARE(m_page->answerText()->text(), QString::fromStdString(FakeAssistant::answerFor(kAsk, sent)));
        QCOMPARE(m_page->questionField()->text(), question);
        QVERIFY(!m_page->waitingDots()->isVisible());
        QVERIFY(m_page->fieldOffset() < lowered);

        // The search icon asks too; the previous answer goes at once.
        m_page->searchIcon()->click();
        QCOMPARE(m_page->below(), MainCommunityPage::Below::Waiting);
        QVERIFY(m_page->answerText()->text().isEmpty() || !m_page->answerBox()->isVisible());
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        QCOMPARE(assistant().requestsTo(kAsk).size(), size_t(2));
    }

    void emptyQuestionIsSent()
    {
        open();
        pressEnter();
        QTRY_COMPARE(assistant().requestsTo(kAsk).size(), size_t(1));
        QCOMPARE(assistant().requestsTo(kAsk).front().body, std::string(R"({"inputData":""})"));
    }

    void assistantDownShowsTheError()
    {
        const int closed = closedPort();
        const QByteArray port = qgetenv("ULVO_ASSISTANT_PORT");
        qputenv("ULVO_ASSISTANT_PORT", QByteArray::number(closed));
        open();
        type(QStringLiteral("Why am I tired?"));
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Error);
        QCOMPARE(m_page->errorLabel()->text(), QStringLiteral("Error During Communication: No Internet connection"));
        QVERIFY(m_page->errorLabel()->isVisible());
        QVERIFY(!m_page->waitingDots()->isVisible());

        // A later question that gets through shows its answer.
        qputenv("ULVO_ASSISTANT_PORT", port);
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        QVERIFY(!m_page->errorLabel()->isVisible());

        // An error status is a failure too.
        assistant().setOverride(kAsk, {500, "Internal Server Error", "text/plain"});
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Error);
        QVERIFY(m_page->errorLabel()->text().contains("500"));
    }

    // An answer that is no health answer (a web page under status 200, no
    // text, blanks only, a JSON structure) or one lost on the way shows what
    // happened, never as the answer; one question, one request.
    void unusableAnswerSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("said");
        const QByteArray page = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                                "<body><h1>502 Bad Gateway</h1></body></html>";
        QTest::newRow("a web page as text/html") << 200 << page << QByteArray("text/html") << false
                                                 << FailureMessage::unreadableAnswer;
        QTest::newRow("a web page as text/plain") << 200 << page << QByteArray("text/plain") << false
                                                  << FailureMessage::unreadableAnswer;
        QTest::newRow("an empty answer") << 200 << QByteArray() << QByteArray("text/plain") << false
                                         << MainCommunityPageState::noAnswerText;
        QTest::newRow("a blank answer") << 200 << QByteArray(" \n\t ") << QByteArray("text/plain") << false
                                        << MainCommunityPageState::noAnswerText;
        QTest::newRow("an empty object") << 200 << QByteArray("{}") << QByteArray("application/json") << false
                                         << FailureMessage::unreadableAnswer;
        QTest::newRow("the connection closed after the question")
            << 200 << QByteArray("You are fine.") << QByteArray("text/plain") << true << FailureMessage::noAnswer();
    }

    void unusableAnswerSaysSo()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, closed);
        QFETCH(QString, said);
        assistant().setOverride(kAsk, {status, body.toStdString(), contentType.toStdString(), 0, closed});
        open();
        type(QStringLiteral("Is 92% oxygen low?"));
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Error);
        QCOMPARE(m_page->errorLabel()->text(), said);
        QVERIFY(!m_page->answerText()->isVisible());
        QCOMPARE(m_page->state()->answer(), QString());
        QCOMPARE(assistant().requestsTo(kAsk).size(), size_t(1));
    }

    // The answer and an error are spoken as they show, while the keyboard
    // stays in the question field.
    void answersAndErrorsAreSpoken()
    {
        open();
        type(QStringLiteral("Is 92% oxygen low?"));
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        const QString answer = m_page->answerText()->text();
        QVERIFY(!answer.isEmpty());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_page->answerText());
        QCOMPARE(face->role(), QAccessible::AlertMessage);
        QCOMPARE(face->text(QAccessible::Description), answer);
        QCOMPARE(m_page->focusWidget(), static_cast<QWidget *>(m_page->questionField()));

        assistant().setOverride(kAsk, {500, "Internal Server Error", "text/plain"});
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Error);
        face = QAccessible::queryAccessibleInterface(m_page->errorLabel());
        QCOMPARE(face->role(), QAccessible::AlertMessage);
        QCOMPARE(face->text(QAccessible::Name), m_page->errorLabel()->text());
    }

    // One question at a time: Enter and the search icon do nothing while a
    // question is on its way (the icon looks busy), so one request goes out
    // and its answer is the one shown.
    void askingAgainWhileWaitingSendsNothing()
    {
        open();
        FakeOverride slow;
        slow.body = "the first question's answer";
        slow.contentType = "text/plain";
        slow.held = true; // until the question has been asked again
        assistant().queueOverride(kAsk, slow);
        type(QStringLiteral("first"));
        pressEnter();
        QVERIFY(m_page->searchIcon()->isBusy());
        pressEnter();
        m_page->searchIcon()->click();
        QTest::mouseClick(m_page->searchIcon(), Qt::LeftButton);
        QCOMPARE(m_page->below(), MainCommunityPage::Below::Waiting);
        assistant().releaseHeld();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        QCOMPARE(m_page->answerText()->text(), QStringLiteral("the first question's answer"));
        QVERIFY(!m_page->searchIcon()->isBusy());
        QTRY_VERIFY(answersHandled());
        QCOMPARE(assistant().requestsTo(kAsk).size(), size_t(1));

        // Once the answer is in, the next question goes out.
        type(QStringLiteral(" and second"));
        pressEnter();
        QTRY_COMPARE(assistant().requestsTo(kAsk).size(), size_t(2));
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        QVERIFY(m_page->answerText()->text().contains("first and second"));
    }

    void answerIsShownAsText_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << hostileText("answer") << hostileText("answer");
        // It may quote the question: its direction controls would reorder
        // what follows them.
        QTest::newRow("an override") << QStringLiteral("You asked \u201Cx\u202E\u201D. Rest first.")
                                     << QStringLiteral("You asked \u201Cx\u2060\u201D. Rest first.");
        QTest::newRow("an isolate end, then an embedding")
            << QStringLiteral("x\u2069\u202B then rest") << QStringLiteral("x\u2060\u2060 then rest");
    }

    // The answer is the characters it holds, never markup, its direction
    // controls neutralised (each an invisible word joiner).
    void answerIsShownAsText()
    {
        QFETCH(QString, sent);
        open();
        assistant().setOverride(kAsk, {200, sent.toStdString(), "text/plain"});
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        QTEST(m_page->answerText()->text(), "shown");
        QCOMPARE(labelsReadingMarkup(m_page.get()), QStringList());
        QCOMPARE(m_page->answerText()->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
    }

    void longAnswerScrollsInTenLines()
    {
        open();
        QStringList lines;
        for (int i = 1; i <= 30; ++i)
            lines << QStringLiteral("Line %1 of a long answer.").arg(i);
        assistant().setOverride(kAsk, {200, lines.join('\n').toStdString(), "text/plain"});
        pressEnter();
        QTRY_COMPARE(m_page->below(), MainCommunityPage::Below::Answer);
        ScrollingText *text = m_page->answerText();
        QVERIFY2(text->height() <= text->heightOfLines(MainCommunityPage::maxAnswerLines),
                 qPrintable(QString::number(text->height())));
        QVERIFY(text->verticalScrollBar()->maximum() > 0);
        QCOMPARE(text->text(), lines.join('\n'));
        QCOMPARE(m_page->answerBox()->height(), m_page->window()->height() / 2);
    }
};

QTEST_MAIN(TestAskPage)
#include "tst_askpage.moc"
