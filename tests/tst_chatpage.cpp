// The patient chat page against the local fake back end over real HTTP, as
// the demo user: the history at the start, the search thresholds, the
// history or a search that could not be loaded (the error view and its
// retry), sending with the one automatic answer per run, refusals, text
// typed during a send, the message menu (copy, note), the save-as-note
// dialog and how its clicks close it, the author captions and pictures,
// that message texts stay out of the debug console, a long conversation
// (only the rows in view are built, a send adds one row and leaves the
// others), one request per press of a button that sends while its request
// is out, and texts from others shown as text.

#include "AwaitTask.h"
#include "BackendFixture.h"
#include "LoadFailures.h"
#include "PageShell.h"
#include "PoolBlocker.h"
#include "RecordChecks.h"
#include "SeededSession.h"
#include "TestSupport.h"
#include "WidgetChecks.h"

#include "global/LocalStorageService.h"
#include "pages/chat/ChatBubble.h"
#include "pages/chat/ChatMessageList.h"
#include "pages/chat/ChatMessageRow.h"
#include "pages/chat/ChatPage.h"
#include "pages/chat/ChatPageState.h"
#include "pages/chat/SaveNoteCard.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/DotsButton.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/GrowingTextField.h"
#include "widgets/Loading.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PopupMenu.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/SearchHeader.h"

#include <QAccessible>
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

// A conversation of `count` messages, newest first ("Message <count>" down to
// "Message 1"), every other one the user's own; their ids are far from those
// the fake back end gives new messages.
std::string longHistory(qint64 ownId, int count)
{
    FakeJson list = FakeJson::array();
    for (int n = count; n >= 1; --n)
        list.push_back(chatRecord(50000000 + n, n % 2 ? ownId : 104, "Message " + std::to_string(n),
                                  n % 2 ? "Respiratory" : "Doctor"));
    return FakeJson{{"chatHistoryList", list}, {"meta", {{"code", 1}}}}.dump();
}

// The rows of the message list that are built and shown.
QList<ChatMessageRow *> shownRows(QWidget *list)
{
    QList<ChatMessageRow *> rows;
    for (ChatMessageRow *row : list->findChildren<ChatMessageRow *>()) {
        if (!row->isHidden())
            rows << row;
    }
    return rows;
}

ChatMessageRow *rowWithText(QWidget *list, const QString &text)
{
    for (ChatMessageRow *row : shownRows(list)) {
        if (row->bubble()->text() == text)
            return row;
    }
    return nullptr;
}

QStringList s_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_log << message;
}

// Calls back on every event of one object, before the object gets it.
class ChatEventProbe : public QObject
{
public:
    ChatEventProbe(QObject *watched, std::function<void(QEvent *)> seen)
        : m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_seen(event);
        return false;
    }

private:
    std::function<void(QEvent *)> m_seen;
};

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
        pressable(m_page->sendButton())->click();
    }

    // Opens the menu of the row at `index` (newest first).
    PopupMenu *openMenu(int index)
    {
        ChatMessageRow *row = m_page->messageList()->row(index);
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
        QVERIFY(state().viewAt(0).own);
        QVERIFY(!state().viewAt(1).own);
        QCOMPARE(state().viewAt(1).caption, QStringLiteral("Doctor"));
        QCOMPARE(state().viewAt(1).author, QStringLiteral("doctor"));
        QTRY_COMPARE(m_page->messageList()->builtRows().size(), qsizetype(m_demo.chatHistory.size()));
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
        QCOMPARE(state().viewAt(0).caption, QString());
        QCOMPARE(state().viewAt(1).caption, QStringLiteral("Doctor"));
        QVERIFY(state().viewAt(2).own);
        QTRY_COMPARE(m_page->messageList()->builtRows().size(), 3);
        const auto rows = m_page->messageList()->builtRows();
        QVERIFY(rows.at(0)->avatar()->pictureUrl().isEmpty());
        QVERIFY(rows.at(0)->avatar()->showsDefault());
        QVERIFY(rows.at(1)->avatar()->pictureUrl().endsWith(QStringLiteral("/ProfilePic/dr.png")));
        QVERIFY(!rows.at(2)->avatar());
        // Server times are UTC, shown in local time.
        const QDateTime utc(QDate(2026, 3, 5), QTime(9, 41), Qt::UTC);
        QCOMPARE(state().viewAt(0).time, utc.toLocalTime().toString(QStringLiteral("HH:mm")));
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

    // The history or a search that could not be loaded (a refusal, a 500,
    // an unreadable answer, no answer in time): the error view with the
    // failure's text in place of the conversation, never an empty one; the
    // message field stays. Its retry asks again (the search typed, for a
    // search) and shows the messages.
    void failedLoadShowsTheErrorAndRetryBringsIt_data()
    {
        addLoadFailureRows({"history", "search"});
    }

    void failedLoadShowsTheErrorAndRetryBringsIt()
    {
        QFETCH(QString, load);
        QFETCH(QString, failure);
        const bool search = load == QLatin1String("search");
        m_demo = seededUser(backend(), "demo");
        storeSession(m_demo);
        if (search) {
            open();
            failRoute(backend(), "GET", kUpend, failure);
            m_page->header()->searchButton()->click();
            QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("sta"));
        } else {
            failRoute(backend(), "GET", kHistory, failure);
            m_page = new ChatPage;
            m_shell = std::make_unique<PageShell>(m_page);
        }
        Error *error = m_page->errorView();
        QTRY_VERIFY(error->isVisibleTo(m_page));
        QCOMPARE(error->message(), loadFailureText(failure));
        QVERIFY(!m_page->messageList()->isVisibleTo(m_page));
        QVERIFY(m_page->messageField()->isVisibleTo(m_page));

        answerAgain(backend());
        error->retryButton()->click();
        QTRY_VERIFY(!error->isVisibleTo(m_page));
        QTRY_VERIFY(m_page->messageList()->isVisibleTo(m_page));
        if (search) {
            QTRY_COMPARE(state().messages().size(), size_t(2)); // "stairs" and "stays"
            QCOMPARE(queryParam(backend().requestsTo(kUpend).back(), "Search"), QStringLiteral("sta"));
        } else {
            QTRY_COMPARE(int(state().messages().size()), int(m_demo.chatHistory.size()));
        }
        QTRY_VERIFY(!m_page->messageList()->builtRows().isEmpty());
    }

    // While the conversation waits for its first answer its place shows the
    // loading indicator, never a blank that reads as no messages; the
    // messages then show at the newest end.
    void waitingConversationShowsTheSpinner()
    {
        m_demo = seededUser(backend(), "demo");
        storeSession(m_demo);
        backend().setDelay("GET", kHistory, 60'000);
        m_page = new ChatPage;
        m_shell = std::make_unique<PageShell>(m_page);
        QTRY_VERIFY(m_page->loadingView()->isVisibleTo(m_page));
        QVERIFY(!m_page->messageList()->isVisibleTo(m_page));
        QVERIFY(!m_page->errorView()->isVisibleTo(m_page));

        backend().setDelay("GET", kHistory, 0);
        backend().releaseDelayed();
        QTRY_COMPARE(int(state().messages().size()), int(m_demo.chatHistory.size()));
        QTRY_VERIFY(m_page->messageList()->isVisibleTo(m_page));
        QVERIFY(!m_page->loadingView()->isVisibleTo(m_page));
        QTRY_COMPARE(m_page->messageList()->builtRows().size(), qsizetype(m_demo.chatHistory.size()));
        QTRY_COMPARE(m_page->messageList()->distanceFromNewest(), 0);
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
        QTest::newRow("without a message") << R"({"meta":{"code":0}})" << "Something went wrong. Please try again.";
        QTest::newRow("a 400 without a message") << R"({"code":0})" << "Something went wrong. Please try again.";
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
        pressable(card->saveButton())->click();
        QTRY_COMPARE(m_shell->topAlertText(), QStringLiteral("Please Enter Title"));
        m_shell->closeTopAlert();
        QTRY_COMPARE(m_shell->topDialog(), static_cast<QWidget *>(m_page->noteDialog()));

        QTest::keyClicks(card->titleField(), QStringLiteral("Stairs"));
        state().noteContentController.setText(QStringLiteral("Rest a minute"));
        pressable(card->saveButton())->click();
        QTRY_VERIFY(!m_page->noteDialog());
        QCOMPARE(count(kAddNote), size_t(1));
        const FakeJson body = backend().requestsTo(kAddNote).front().json();
        QCOMPARE(body["chat_id"].get<qint64>(), *state().messages().at(1).chat_id);
        QCOMPARE(body["note_title"].get<std::string>(), std::string("Stairs"));
        QCOMPARE(body["user_id"].get<qint64>(), qint64(m_demo.userId));
        QVERIFY(state().noteTitleController.text().isEmpty());
        QVERIFY(state().noteContentController.text().isEmpty());
    }

    // A message's ⋯ by the keyboard: the arrows stay in its menu, Return on
    // "Note" opens the note dialog, named for what it is (not after the
    // message's author); Escape gives the keyboard back to the ⋯ it came
    // from, where it stays.
    void noteByKeyboardGoesBackToItsMenuButton()
    {
        open();
        m_shell->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
        QPointer<QWidget> dots = m_page->messageList()->row(1)->menuButton();
        dots->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), dots.data());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QPointer<PopupMenu> menu;
        QTRY_VERIFY((menu = m_page->openMenu()) && menu->isVisible());
        QTRY_VERIFY(menu->isAncestorOf(QApplication::focusWidget()));
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QVERIFY(menu->isAncestorOf(QApplication::focusWidget()));
        }
        for (int i = 0; i < 2 && QApplication::focusWidget()->objectName() != QStringLiteral("menuNote"); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("menuNote"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(m_page->noteDialog());
        QPointer<OverlayDialog> dialog = m_page->noteDialog();
        QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), QStringLiteral("Note"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!m_page->noteDialog());
        QTRY_COMPARE(QApplication::focusWidget(), dots.data());
        // And it stays there once the moment's events are done.
        QTRY_VERIFY(!menu || menu->isClosed());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), dots.data());
    }

    // A bubble whose most width changes (the window resized) measures and
    // draws its text at the new width, and back: it looks as a bubble made
    // at that width does.
    void bubbleFollowsItsWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("latin") << QStringLiteral("My SpO2 was 94 after the walk, and I rested for a while before the "
                                                 "stairs; the reading came back up slowly over ten minutes");
        QTest::addRow("right to left") << QStringLiteral("\u0642\u0631\u0627\u0621\u0629 \u0627\u0644\u0623"
                                                         "\u0643\u0633\u062C\u064A\u0646 94 \u0628\u0639\u062F "
                                                         "\u0627\u0644\u0645\u0634\u064A \u0648\u0627\u0644"
                                                         "\u0631\u0627\u062D\u0629 \u0642\u0628\u0644 \u0627"
                                                         "\u0644\u062F\u0631\u062C");
        QTest::addRow("one word") << QStringLiteral("Fine");
    }
    void bubbleFollowsItsWidth()
    {
        QFETCH(QString, text);
        const auto picture = [](ChatBubble &bubble) { return bubble.grab().toImage(); };
        ChatBubble bubble(text, QStringLiteral("09:41"), true, 200);
        const QSize narrow = bubble.size();
        const QImage narrowPicture = picture(bubble);
        for (const int width : {420, 200, 420}) {
            bubble.setMaximumBubbleWidth(width);
            QCOMPARE(bubble.size(), bubble.sizeHint());
            ChatBubble fresh(text, QStringLiteral("09:41"), true, width);
            QCOMPARE(bubble.size(), fresh.size());
            QCOMPARE(picture(bubble), picture(fresh));
        }
        QVERIFY(bubble.width() >= narrow.width() && bubble.height() <= narrow.height());
        bubble.setMaximumBubbleWidth(200);
        QCOMPARE(bubble.size(), narrow);
        QCOMPARE(picture(bubble), narrowPicture);
    }

    // The menu opens below its button and leaves the bubble's text and time
    // in view: an answer's menu reaches right, the user's own left.
    void menuLeavesTheTextInView()
    {
        open();
        for (int index : {0, 1}) {
            ChatMessageRow *row = m_page->messageList()->row(index);
            QVERIFY(row->view().own == (index == 0));
            QPointer<PopupMenu> menu = openMenu(index);
            QVERIFY(menu);
            QWidget *window = m_page->window();
            ChatBubble *bubble = row->bubble();
            const QRect text(bubble->mapTo(window, QPoint(14, 0)), QSize(bubble->width() - 28, bubble->height()));
            const QRect surface(menu->surface()->mapTo(window, QPoint(0, 0)), menu->surface()->size());
            const QRect button(row->menuButton()->mapTo(window, QPoint(0, 0)), row->menuButton()->size());
            QVERIFY2(!surface.intersects(text), qPrintable(QStringLiteral("row %1").arg(index)));
            QVERIFY(surface.top() > button.bottom());
            QVERIFY(surface.left() < button.center().x() && surface.right() > button.center().x());
            menu->dismiss();
            QTRY_VERIFY(!menu || menu->isClosed());
        }
    }

    void noteWithoutDetailKeepsTheMenu()
    {
        open();
        backend().setOverride("GET", kDetail, {200, R"({"meta":{"code":1}})"});
        QPointer<PopupMenu> menu = openMenu(0);
        menu->findChild<QPushButton *>(QStringLiteral("menuNote"))->click();
        QTRY_COMPARE(count(kDetail), size_t(1));
        QTRY_VERIFY(!state().isOpeningNote()); // the answer is in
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

    // 2,000 messages: the list builds the rows in and near the view only,
    // and opens with the newest at the bottom of it.
    void longConversationBuildsOnlyTheRowsInView()
    {
        m_demo = seededUser(backend(), "demo");
        backend().setOverride("GET", kHistory, {200, longHistory(m_demo.userId, 2000)});
        open();
        QCOMPARE(state().messages().size(), size_t(2000));
        QWidget *list = m_page->messageList();
        QTRY_VERIFY(rowWithText(list, QStringLiteral("Message 2000")));
        QVERIFY2(shownRows(list).size() < 60, qPrintable(QString::number(shownRows(list).size())));
        QTRY_COMPARE(m_page->messageList()->distanceFromNewest(), 0);
        ChatMessageRow *newest = rowWithText(list, QStringLiteral("Message 2000"));
        const int bottom = newest->mapTo(list, QPoint(0, newest->height())).y();
        QVERIFY2(bottom <= list->height() && bottom > list->height() - 40, qPrintable(QString::number(bottom)));
        QVERIFY(!rowWithText(list, QStringLiteral("Message 1")));
    }

    // The first frame of a long conversation is drawn with only the rows in
    // view built; the rows kept ready above it come once that frame is on
    // the screen.
    void firstFrameBuildsOnlyTheRowsInView()
    {
        m_demo = seededUser(backend(), "demo");
        backend().setOverride("GET", kHistory, {200, longHistory(m_demo.userId, 2000)});
        storeSession(m_demo);
        awaitTask(LocalStorageService::setAutoReply(QStringLiteral("false")));
        m_page = new ChatPage;
        ChatMessageList *list = m_page->messageList();
        QStringList outOfView; // rows built but not in view at the first frame with rows
        bool painted = false;
        ChatEventProbe firstFrame(list->viewport(), [&](QEvent *event) {
            if (painted || event->type() != QEvent::Paint || list->builtRows().isEmpty())
                return;
            painted = true;
            for (ChatMessageRow *row : list->builtRows()) {
                const QRect area(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
                if (!area.intersects(list->viewport()->rect()))
                    outOfView << row->bubble()->text();
            }
        });
        m_shell = std::make_unique<PageShell>(m_page);
        QTRY_VERIFY(painted);
        QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(QStringLiteral(" | "))));
        const auto builtAbove = [list] {
            const QList<ChatMessageRow *> rows = list->builtRows();
            return std::any_of(rows.cbegin(), rows.cend(), [list](ChatMessageRow *row) {
                return row->mapTo(list->viewport(), QPoint(0, row->height())).y() < 0;
            });
        };
        QTRY_VERIFY(builtAbove());
    }

    // A long history is decoded off the UI thread; the page left before it
    // is decoded is not touched by the answer, and nothing waits for it.
    void leftWhileTheHistoryIsDecoded()
    {
        m_demo = seededUser(backend(), "demo");
        backend().setOverride("GET", kHistory, {200, longHistory(m_demo.userId, 2000)});
        storeSession(m_demo);
        awaitTask(LocalStorageService::setAutoReply(QStringLiteral("false")));
        const auto openPage = [this] {
            m_page = new ChatPage;
            m_shell = std::make_unique<PageShell>(m_page);
        };
        QVERIFY(leftBeforeDecoding(openPage, [this] { m_shell.reset(); }));
        QVERIFY(!m_page);
        QCOMPARE(count(kHistory), size_t(1));
    }

    // A send changes one row: while the request is out nothing is rebuilt,
    // and the answer adds the sent message's row under the others.
    void sendAddsOneRowAndKeepsTheOthers()
    {
        m_demo = seededUser(backend(), "demo");
        backend().setOverride("GET", kHistory, {200, longHistory(m_demo.userId, 300)});
        open(QStringLiteral("true"));
        QWidget *list = m_page->messageList();
        QTRY_VERIFY(rowWithText(list, QStringLiteral("Message 300")));
        QPointer<ChatMessageRow> newest = rowWithText(list, QStringLiteral("Message 300"));
        QList<QPointer<ChatMessageRow>> before;
        for (ChatMessageRow *row : shownRows(list))
            before << row;

        backend().setDelay("POST", kAddChat, 800);
        state().messageController.setText(QStringLiteral("One more reading"));
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(count(kAddChat), size_t(1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<ChatMessageRow> &row : before)
            QVERIFY(row && !row->isHidden());

        QTRY_VERIFY(!state().isSending());
        QCOMPARE(state().messages().size(), size_t(301));
        QTRY_VERIFY(rowWithText(list, QStringLiteral("One more reading")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(newest && !newest->isHidden());
        QTRY_COMPARE(m_page->messageList()->distanceFromNewest(), 0);
        ChatMessageRow *sent = rowWithText(list, QStringLiteral("One more reading"));
        QVERIFY(sent->view().own);
        QVERIFY(sent->mapTo(list, QPoint(0, 0)).y() > newest->mapTo(list, QPoint(0, 0)).y());
    }

    // Buttons that send data: a second press while the first request is out
    // sends nothing, and the button looks busy until the answer is in.
    void pressingTwiceSendsOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Send") << "send";
        QTest::newRow("Save of the note dialog") << "note";
    }

    void pressingTwiceSendsOnce()
    {
        QFETCH(QString, button);
        open(QStringLiteral("true"));
        if (button == "send") {
            backend().setDelay("POST", kAddChat, 1500);
            state().messageController.setText(QStringLiteral("First press"));
            pressable(m_page->sendButton())->click();
            QTRY_COMPARE(count(kAddChat), size_t(1));
            const bool busy = looksBusy(m_page->sendButton());
            // What the second press would send, told apart from a re-send of
            // the first request.
            state().messageController.setText(QStringLiteral("Second press"));
            pressable(m_page->sendButton())->click();
            QTRY_VERIFY(!state().isSending());
            QTRY_COMPARE(state().messages().front().message_details, std::optional<QString>("First press"));
            for (const RecordedRequest &request : backend().requestsTo(kAddChat))
                QCOMPARE(request.json()["message_details"].get<std::string>(), std::string("First press"));
            QCOMPARE(state().messageController.text(), QStringLiteral("Second press"));
            QVERIFY(busy);
            QVERIFY(!looksBusy(m_page->sendButton()));
        } else {
            openMenu(1)->findChild<QPushButton *>(QStringLiteral("menuNote"))->click();
            QTRY_VERIFY(m_page->noteDialog());
            auto *card = m_page->noteDialog()->findChild<SaveNoteCard *>();
            state().noteTitleController.setText(QStringLiteral("First title"));
            backend().setDelay("POST", kAddNote, 1500);
            pressable(card->saveButton())->click();
            QTRY_COMPARE(count(kAddNote), size_t(1));
            const bool busy = looksBusy(card->saveButton());
            state().noteTitleController.setText(QStringLiteral("Second title"));
            pressable(card->saveButton())->click();
            QTRY_VERIFY(!m_page->noteDialog());
            for (const RecordedRequest &request : backend().requestsTo(kAddNote))
                QCOMPARE(request.json()["note_title"].get<std::string>(), std::string("First title"));
            QVERIFY(busy);
        }
    }

    // Names and messages from others are shown as text, literally, at the
    // row's own size: a message of someone else (name and text), the user's
    // own, and the save-as-note dialog (name and message).
    void textFromOthersIsText_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("someone else's message") << "other";
        QTest::newRow("own message") << "own";
        QTest::newRow("save-as-note dialog") << "note";
    }

    void textFromOthersIsText()
    {
        QFETCH(QString, where);
        m_demo = seededUser(backend(), "demo");
        FakeJson other = chatRecord(2, 104, hostileMarkup().toStdString(), "Doctor");
        other["username"] = hostileMarkup().toStdString();
        FakeJson list = FakeJson::array({other, chatRecord(1, m_demo.userId, hostileMarkup().toStdString())});
        backend().setOverride("GET", kHistory,
                              {200, FakeJson{{"chatHistoryList", list}, {"meta", {{"code", 1}}}}.dump()});
        backend().setOverride("GET", kDetail,
                              {200, FakeJson{{"chatDetail", {{"chat_id", 2},
                                                             {"message_date", "2026-03-05T09:41:00"},
                                                             {"message_details", hostileMarkup().toStdString()},
                                                             {"username", hostileMarkup().toStdString()},
                                                             {"photo_url", ""},
                                                             {"user_type_name", "Doctor"}}},
                                             {"meta", {{"code", 1}}}}
                                        .dump()});
        open();
        QWidget *listWidget = m_page->messageList();
        QTRY_COMPARE(shownRows(listWidget).size(), 2);
        QWidget *shown = nullptr;
        if (where == "note") {
            openMenu(0)->findChild<QPushButton *>(QStringLiteral("menuNote"))->click();
            QTRY_VERIFY(m_page->noteDialog());
            shown = m_page->noteDialog()->findChild<SaveNoteCard *>();
            QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("authorName"))->text(), hostileMarkup());
            QVERIFY(drawsNoMarkup(shown->findChild<QLabel *>(QStringLiteral("authorName"))));
            QVERIFY(drawsNoMarkup(shown->findChild<QWidget *>(QStringLiteral("noteMessage"))));
        } else {
            ChatMessageRow *row = rowWithText(listWidget, hostileMarkup());
            for (ChatMessageRow *candidate : shownRows(listWidget)) {
                if (candidate->view().own == (where == "own"))
                    row = candidate;
            }
            QCOMPARE(row->bubble()->text(), hostileMarkup());
            if (where == "other")
                QCOMPARE(row->findChild<QLabel *>(QStringLiteral("authorName"))->text(), hostileMarkup());
            shown = row;
        }
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            if (label->text().contains(QLatin1Char('<')))
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        if (where != "note")
            QVERIFY(drawsNoMarkup(shown));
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
