// The patient chat page against the local fake back end over real HTTP, as
// the demo user: the history at the start, the search thresholds, sending
// with the one automatic answer per run, refusals, text typed during a send,
// the message menu (copy, note), the save-as-note dialog and how its clicks
// close it, the author captions and pictures, and that message texts stay out
// of the debug console.

#include "AwaitTask.h"
#include "BackendFixture.h"
#include "PageShell.h"
#include "RecordChecks.h"
#include "SeededSession.h"
#include "TestSupport.h"

#include "global/LocalStorageService.h"
#include "pages/chat/ChatMessageList.h"
#include "pages/chat/ChatMessageRow.h"
#include "pages/chat/ChatPage.h"
#include "pages/chat/ChatPageState.h"
#include "pages/chat/SaveNoteCard.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/DotsButton.h"
#include "widgets/ElevatedButton.h"
#include "widgets/GrowingTextField.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PopupMenu.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/SearchHeader.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QtTest>

namespace {

const std::string kHistory = "/api/Chat/getChatHistoryFromUserID";
const std::string kUpend = "/api/Chat/AddChatInList";
const std::string kAutoReply = "/api/Chat/getChatAutoReply";
const std::string kAddChat = "/api/Chat/addchat";
const std::string kDetail = "/api/Chat/getChatDetailFromChatId";
const std::string kAddNote = "/api/note/addnewnote";

QStringList texts(const std::vector<ChatHistoryList> &messages)
{
    QStringList list;
    for (const auto &message : messages)
        list << message.message_details.value_or(QString());
    return list;
}

// A chat record of the fake's form.
FakeJson chatRecord(qint64 id, qint64 userId, const std::string &text, const std::string &type = "Respiratory",
                    const std::string &photo = "")
{
    return FakeJson{{"chat_id", id},          {"user_id", userId},       {"message_details", text},
                    {"message_date", "2026-03-05T09:41:00"}, {"username", "someone"},
                    {"user_type_name", type}, {"photo_url", photo},      {"chat_room_id", 905}};
}

QStringList s_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_log << message;
}

} // namespace

class ChatPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackendFixture> m_fixture;
    std::unique_ptr<PageShell> m_shell;
    QPointer<ChatPage> m_page;
    FakeUser m_demo;

    FakeBackend &backend() { return m_fixture->backend(); }
    ChatPageState &state() { return *m_page->state(); }

    // Opens the page as the demo user with the given automatic-answer flag
    // (none: the key is absent) and waits for the history.
    void open(const std::optional<QString> &flag = QStringLiteral("false"))
    {
        m_demo = seededUser(backend(), "demo");
        storeSession(m_demo);
        if (flag)
            awaitTask(LocalStorageService::setAutoReply(*flag));
        m_page = new ChatPage;
        m_shell = std::make_unique<PageShell>(m_page);
        QTRY_VERIFY(!state().messages().empty());
    }

    size_t count(const std::string &path) { return backend().requestsTo(path).size(); }

    void send(const QString &text)
    {
        state().messageController.setText(text);
        m_page->sendButton()->click();
    }

    // Opens the menu of the row at `index` (newest first).
    PopupMenu *openMenu(int index)
    {
        ChatMessageRow *row = m_page->messageList()->rows().at(index);
        row->menuButton()->click();
        return m_page->openMenu();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BackendFixture>();
    }

    void cleanup()
    {
        m_shell.reset();
        m_fixture.reset();
    }

    void openingShowsTheHistoryAtTheNewestEnd()
    {
        open();
        QCOMPARE(state().userId(), QString::number(m_demo.userId));
        QCOMPARE(int(state().messages().size()), int(m_demo.chatHistory.size()));
        QCOMPARE(state().messages().front().message_details,
                 std::optional<QString>(QString::fromStdString(m_demo.chatHistory.front()["message_details"])));
        // Own messages stand right, the doctor's left under "Doctor".
        const QList<ChatMessageView> views = state().views();
        QVERIFY(views.front().own);
        QVERIFY(!views.at(1).own);
        QCOMPARE(views.at(1).caption, QStringLiteral("Doctor"));
        QCOMPARE(views.at(1).author, QStringLiteral("doctor"));
        QTRY_COMPARE(m_page->messageList()->rows().size(), qsizetype(m_demo.chatHistory.size()));
        QTRY_COMPARE(m_page->messageList()->distanceFromNewest(), 0);
        QCOMPARE(count(kHistory), size_t(1));
    }

    void captionsPicturesAndTimes()
    {
        m_demo = seededUser(backend(), "demo");
        FakeJson list = FakeJson::array({chatRecord(3, 999, "from another patient", "Respiratory", ""),
                                         chatRecord(2, 104, "from a doctor", "Doctor", "dr.png"),
                                         chatRecord(1, m_demo.userId, "mine")});
        backend().setOverride("GET", kHistory,
                              {200, FakeJson{{"chatHistoryList", list}, {"meta", {{"code", 1}}}}.dump()});
        open();
        const QList<ChatMessageView> views = state().views();
        QCOMPARE(views.at(0).caption, QString());
        QCOMPARE(views.at(1).caption, QStringLiteral("Doctor"));
        QVERIFY(views.at(2).own);
        QTRY_COMPARE(m_page->messageList()->rows().size(), 3);
        const auto rows = m_page->messageList()->rows();
        QVERIFY(rows.at(0)->avatar()->pictureUrl().isEmpty());
        QVERIFY(rows.at(0)->avatar()->showsDefault());
        QVERIFY(rows.at(1)->avatar()->pictureUrl().endsWith(QStringLiteral("/ProfilePic/dr.png")));
        QVERIFY(!rows.at(2)->avatar());
        // Server times are UTC, shown in local time.
        const QDateTime utc(QDate(2026, 3, 5), QTime(9, 41), Qt::UTC);
        QCOMPARE(views.at(0).time, utc.toLocalTime().toString(QStringLiteral("HH:mm")));
    }

    void searchThresholds()
    {
        open();
        const size_t histories = count(kHistory);
        // 1 and 2 characters reload the history; the third searches from 0.
        m_page->header()->searchButton()->click();
        QVERIFY(m_page->header()->searchField()->isVisibleTo(m_page));
        QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("st"));
        QTRY_COMPARE(count(kHistory), histories + 2);
        QCOMPARE(count(kUpend), size_t(0));
        QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("a"));
        QTRY_COMPARE(count(kUpend), size_t(1));
        const RecordedRequest search = backend().requestsTo(kUpend).front();
        QCOMPARE(queryParam(search, "LastLoadedChatId"), QStringLiteral("0"));
        QCOMPARE(queryParam(search, "Search"), QStringLiteral("sta"));
        QTRY_COMPARE(state().messages().size(), size_t(2)); // "stairs" and "stays"
        QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("i"));
        QTRY_COMPARE(texts(state().messages()),
                     QStringList{"Hello doctor, my SpO2 dropped to 92 on the stairs this morning. Should I worry?"});

        // No match empties the list; back to two characters brings all back.
        QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("zz"));
        QTRY_VERIFY(state().messages().empty());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(m_page->header()->searchField(), Qt::Key_Backspace);
        QTRY_COMPARE(int(state().messages().size()), int(m_demo.chatHistory.size()));

        // The icon hides and empties the field and reloads the history.
        const size_t before = count(kHistory);
        m_page->header()->searchButton()->click();
        QVERIFY(!m_page->header()->searchField()->isVisibleTo(m_page));
        QVERIFY(state().searchController.text().isEmpty());
        QTRY_COMPARE(count(kHistory), before + 1);
    }

    // The automatic answer: asked for only while the flag is "false"; shown
    // with the sent message when it has text, after which the flag is "true".
    void autoReply_data()
    {
        QTest::addColumn<QString>("flag");  // "<absent>" for none
        QTest::addColumn<QString>("reply"); // "table": the fake's own answer
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("flagAfter");

        QTest::newRow("flag absent") << "<absent>" << "table" << false << false << "<absent>";
        QTest::newRow("false, empty answer") << "false" << R"({"chatHistoryList":[],"meta":{"code":1}})" << true
                                             << false << "false";
        QTest::newRow("false, answer without text")
            << "false" << R"({"chatHistoryList":[{"chat_id":1,"message_details":""}],"meta":{"code":1}})" << true
            << false << "false";
        QTest::newRow("false, answer with text") << "false" << "table" << true << true << "true";
        QTest::newRow("true") << "true" << "table" << false << false << "true";
    }

    void autoReply()
    {
        QFETCH(QString, flag);
        QFETCH(QString, reply);
        QFETCH(bool, asks);
        QFETCH(bool, answered);
        QFETCH(QString, flagAfter);
        if (reply != "table")
            backend().setOverride("GET", kAutoReply, {200, reply.toStdString()});
        open(flag == "<absent>" ? std::nullopt : std::optional<QString>(flag));
        const size_t shown = state().messages().size();

        const QString text = QStringLiteral("My oxygen was 91 after the walk");
        send(text);
        QTRY_VERIFY(!state().isSending());
        QCOMPARE(count(kAutoReply), size_t(asks ? 1 : 0));
        if (asks)
            QCOMPARE(queryParam(backend().requestsTo(kAutoReply).front(), "strForSearch"), text);
        QCOMPARE(count(kUpend), size_t(answered ? 0 : 1));
        const auto &messages = state().messages();
        if (answered) {
            QCOMPARE(messages.size(), shown + 2);
            QVERIFY(messages.front().message_details->startsWith(QStringLiteral("An SpO2 between 95 and 100")));
            QCOMPARE(messages.at(1).message_details, std::optional<QString>(text));
        } else {
            const qint64 sentId = *messages.front().chat_id;
            QCOMPARE(messages.size(), shown + 1);
            QCOMPARE(messages.front().message_details, std::optional<QString>(text));
            QCOMPARE(queryParam(backend().requestsTo(kUpend).front(), "LastLoadedChatId"), QString::number(sentId - 1));
            QCOMPARE(queryParam(backend().requestsTo(kUpend).front(), "Search"), QString());
        }
        QCOMPARE(awaitTask(LocalStorageService::getAutoReply()).value_or("<absent>"), flagAfter);
        QVERIFY(state().messageController.text().isEmpty());

        // One automatic answer per run: the next message asks only while no
        // answer with text came.
        send(QStringLiteral("And my oxygen this evening?"));
        QTRY_VERIFY(!state().isSending());
        QCOMPARE(count(kAutoReply), size_t(asks ? (answered ? 1 : 2) : 0));
    }

    void refusedSendKeepsTheText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("alert");
        QTest::newRow("with a message") << R"({"meta":{"code":0,"message":"Chat is closed"}})" << "Chat is closed";
        QTest::newRow("without a message") << R"({"meta":{"code":0}})" << "The request failed. Please try again.";
        QTest::newRow("a 400 without a message") << R"({"code":0})" << "The request failed. Please try again.";
    }

    void refusedSendKeepsTheText()
    {
        QFETCH(QString, body);
        QFETCH(QString, alert);
        backend().setOverride("POST", kAddChat, {body.startsWith(R"({"code")") ? 400 : 200, body.toStdString()});
        open();
        send(QStringLiteral("Is my oxygen fine?"));
        QTRY_COMPARE(m_shell->topAlertText(), alert);
        QCOMPARE(state().messageController.text(), QStringLiteral("Is my oxygen fine?"));
        QCOMPARE(count(kAutoReply), size_t(0));
        QCOMPARE(count(kUpend), size_t(0));
        m_shell->closeTopAlert();
        QTRY_VERIFY(m_shell->dialogs().isEmpty());
    }

    void blankMessagesAreNotSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("line breaks") << "\n \n";
    }

    void blankMessagesAreNotSent()
    {
        QFETCH(QString, text);
        open();
        send(text);
        QTRY_COMPARE(m_shell->topAlertText(), QStringLiteral("Please Enter Message"));
        QCOMPARE(count(kAddChat), size_t(0));
    }

    void textTypedDuringASendStays()
    {
        open(QStringLiteral("true"));
        FakeJson answer{{"chat", chatRecord(900000, m_demo.userId, "First part")}, {"meta", {{"code", 1}}}};
        backend().queueOverride("POST", kAddChat, {200, answer.dump(), "application/json", 400});
        send(QStringLiteral("First part"));
        QTRY_COMPARE(count(kAddChat), size_t(1));
        state().messageController.setText(QStringLiteral("First part and a second thought"));
        QTRY_VERIFY(!state().isSending());
        QCOMPARE(state().messageController.text(), QStringLiteral("and a second thought"));
        QCOMPARE(state().messages().front().chat_id, std::optional<qint64>(900000));
    }

    void acceptedWithoutTheMessageReloadsTheHistory()
    {
        open();
        backend().setOverride("POST", kAddChat, {200, R"({"meta":{"code":1,"message":"ok"}})"});
        const size_t histories = count(kHistory);
        send(QStringLiteral("Hello?"));
        QTRY_COMPARE(count(kHistory), histories + 1);
        QTRY_VERIFY(!state().isSending());
        QVERIFY(state().messageController.text().isEmpty());
        QCOMPARE(count(kAutoReply), size_t(0));
        QCOMPARE(count(kUpend), size_t(0));
    }

    void copyPutsTheTextOnTheClipboard()
    {
        open();
        QGuiApplication::clipboard()->clear();
        QPointer<PopupMenu> menu = openMenu(1);
        QVERIFY(menu);
        menu->findChild<QPushButton *>(QStringLiteral("menuCopy"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), *state().messages().at(1).message_details);
        QTRY_VERIFY(!menu || menu->isClosed());
    }

    void noteFromAMessage()
    {
        open();
        QPointer<PopupMenu> menu = openMenu(1);
        menu->findChild<QPushButton *>(QStringLiteral("menuNote"))->click();
        QTRY_VERIFY(m_page->noteDialog());
        QTRY_VERIFY(!menu || menu->isClosed());
        auto *card = m_page->noteDialog()->findChild<SaveNoteCard *>();
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("authorCaption"))->text(), QStringLiteral("Doctor"));

        // Without a title: the alert, and the dialog stays.
        card->saveButton()->click();
        QTRY_COMPARE(m_shell->topAlertText(), QStringLiteral("Please Enter Title"));
        m_shell->closeTopAlert();
        QTRY_COMPARE(m_shell->topDialog(), static_cast<QWidget *>(m_page->noteDialog()));

        QTest::keyClicks(card->titleField(), QStringLiteral("Stairs"));
        state().noteContentController.setText(QStringLiteral("Rest a minute"));
        card->saveButton()->click();
        QTRY_VERIFY(!m_page->noteDialog());
        QCOMPARE(count(kAddNote), size_t(1));
        const FakeJson body = backend().requestsTo(kAddNote).front().json();
        QCOMPARE(body["chat_id"].get<qint64>(), *state().messages().at(1).chat_id);
        QCOMPARE(body["note_title"].get<std::string>(), std::string("Stairs"));
        QCOMPARE(body["user_id"].get<qint64>(), qint64(m_demo.userId));
        QVERIFY(state().noteTitleController.text().isEmpty());
        QVERIFY(state().noteContentController.text().isEmpty());
    }

    void noteWithoutDetailKeepsTheMenu()
    {
        open();
        backend().setOverride("GET", kDetail, {200, R"({"meta":{"code":1}})"});
        QPointer<PopupMenu> menu = openMenu(0);
        menu->findChild<QPushButton *>(QStringLiteral("menuNote"))->click();
        QTRY_COMPARE(count(kDetail), size_t(1));
        QTest::qWait(100);
        QVERIFY(menu && !menu->isClosed());
        QVERIFY(!m_page->noteDialog());
    }

    // Clicks on the note dialog: the card's background keeps it and its text;
    // the side strip and "Cancel" close it and keep the text; the dimmed
    // window outside the card closes it and drops the text.
    void noteDialogClicks_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("keepsText");
        QTest::newRow("card background") << "card" << false << true;
        QTest::newRow("side strip") << "strip" << true << true;
        QTest::newRow("cancel") << "cancel" << true << true;
        QTest::newRow("outside the card") << "outside" << true << false;
    }

    void noteDialogClicks()
    {
        QFETCH(QString, where);
        QFETCH(bool, closes);
        QFETCH(bool, keepsText);
        open();
        openMenu(1)->findChild<QPushButton *>(QStringLiteral("menuNote"))->click();
        QTRY_VERIFY(m_page->noteDialog());
        OverlayDialog *dialog = m_page->noteDialog();
        QTRY_VERIFY(dialog->cardGeometry().width() > 0);
        state().noteTitleController.setText(QStringLiteral("Half typed"));
        const QRect card = dialog->cardGeometry();
        QVERIFY(card.left() > PageShell::stripWidth); // centred beside the strip
        if (where == "card")
            m_shell->clickAt(QPoint(card.left() + 6, card.top() + 6));
        else if (where == "strip")
            m_shell->clickAt(QPoint(PageShell::stripWidth / 2, 400));
        else if (where == "outside")
            m_shell->clickAt(QPoint(card.right() + 40, card.top() + 10));
        else
            dialog->findChild<QPushButton *>(QStringLiteral("noteCancel"))->click();
        if (closes) {
            QTRY_VERIFY(!m_page->noteDialog());
        } else {
            QTest::qWait(50);
            QVERIFY(m_page->noteDialog());
        }
        QCOMPARE(state().noteTitleController.text(), keepsText ? QStringLiteral("Half typed") : QString());
    }

    void messagesStayOutOfTheDebugConsole()
    {
        open();
        s_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        send(QStringLiteral("private words about my oxygen"));
        QTRY_VERIFY(!state().isSending());
        qInstallMessageHandler(previous);
        QVERIFY(!s_log.join('\n').contains(QStringLiteral("private words")));
    }
};

QTEST_MAIN(ChatPageTest)
#include "tst_chatpage.moc"
