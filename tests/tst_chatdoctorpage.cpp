// The doctor console against the local fake back end over real HTTP, as the
// seeded doctor: the first patient chosen at the start, the empty texts,
// answers for two patients arriving in the other order, sending into the
// chosen conversation only, refusals, logout to the sign-in page with the
// store emptied, a restart with a stored doctor session, a draft per patient,
// the users or a conversation that could not be loaded (the error view and
// its retry), one request per press of "Send" while its request is out, the
// patient rows' keyboard focus, and names and messages from others shown as
// text.

#include "AwaitTask.h"
#include "BackendFixture.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "PageShell.h"
#include "PoolBlocker.h"
#include "RecordChecks.h"
#include "SeededSession.h"
#include "TestSupport.h"
#include "WidgetChecks.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "pages/ChatDoctorPage.h"
#include "widgets/MaxLinesLabel.h"
#include "pages/ChatDoctorPageState.h"
#include "pages/HomePageState.h"
#include "pages/SplashScreen.h"
#include "pages/chat/ChatBubble.h"
#include "pages/chat/ChatMessageList.h"
#include "pages/chat/ChatMessageRow.h"
#include "pages/login/LoginPage.h"
#include "platform/LaunchAtLogin.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/GrowingTextField.h"
#include "widgets/PageStyle.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ProfileAvatar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

const std::string kList = "/api/doctorChat/getalluserlistforchat";
const std::string kHistory = "/api/Chat/getChatHistoryFromUserID";
const std::string kAdd = "/api/Chat/addChatByAdmin";

} // namespace

class ChatDoctorPageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    std::unique_ptr<BackendFixture> m_fixture;
    std::unique_ptr<PageShell> m_shell;
    QPointer<ChatDoctorPage> m_page;
    FakeUser m_doctor;

    FakeBackend &backend() { return m_fixture->backend(); }
    ChatDoctorPageState &state() { return *m_page->state(); }
    size_t count(const std::string &path) { return backend().requestsTo(path).size(); }

    void open()
    {
        m_doctor = seededUser(backend(), "doctor");
        storeSession(m_doctor);
        m_page = new ChatDoctorPage;
        m_shell = std::make_unique<PageShell>(m_page);
    }

    // Opens the console and waits for the first patient's conversation.
    void openLoaded()
    {
        open();
        QTRY_VERIFY(!state().chat().empty());
    }

    FakeUser patientAt(int index)
    {
        std::lock_guard lock(backend().dataMutex());
        return *backend().findUserById(int(*state().users().at(size_t(index)).user_id));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("ULVO_SPLASH_DELAY_MS", "0");
        LaunchAtLogin::setup(QStringLiteral("quorvantel"), QStringLiteral("/opt/ulvo/quorvantel"));
    }

    void init()
    {
        m_fixture = std::make_unique<BackendFixture>();
    }

    void cleanup()
    {
        m_shell.reset();
        m_fixture.reset();
    }

    void firstPatientChosenAtTheStart()
    {
        openLoaded();
        QVERIFY(state().users().size() >= 4);
        QCOMPARE(state().chosenIndex(), 0);
        const auto &first = state().users().front();
        QCOMPARE(state().chosenUserId(), QString::number(*first.user_id));
        QCOMPARE(state().chosenChatRoomId(), QString::number(*first.chat_room_id));
        QCOMPARE(count(kHistory), size_t(1));
        QCOMPARE(queryParam(backend().requestsTo(kHistory).front(), "user_id"), QString::number(*first.user_id));
        // The patient's messages stand left under their name; the doctor's right.
        const FakeUser patient = patientAt(0);
        for (int i = 0; i < int(state().chat().size()); ++i)
            QCOMPARE(state().viewAt(i).own, state().viewAt(i).author.isEmpty());
        QVERIFY(std::any_of(state().chat().begin(), state().chat().end(),
                            [&](const auto &m) { return m.user_id == patient.userId; }));
        QTRY_COMPARE(m_page->userRows().size(), qsizetype(state().users().size()));
        QVERIFY(m_page->userRows().front()->isChecked());
        // Chosen, but not marked in the list: the name over the conversation
        // says whose it is.
        QCOMPARE(m_page->userRows().at(0)->grab().toImage().pixelColor(5, 5),
                 m_page->userRows().at(1)->grab().toImage().pixelColor(5, 5));
        QVERIFY(m_page->messageField()->isVisibleTo(m_page));
        QVERIFY(!m_page->emptyText()->isVisibleTo(m_page));
        QTRY_VERIFY(!m_page->messageList()->builtRows().isEmpty());
        for (ChatMessageRow *row : m_page->messageList()->builtRows())
            QVERIFY(!row->menuButton());
        // Scrolled to its top, every conversation shows its first message
        // whole below the name bar.
        ChatMessageList *list = m_page->messageList();
        for (int user = 0; user < int(m_page->userRows().size()); ++user) {
            const size_t before = count(kHistory);
            m_page->userRows().at(user)->click();
            QTRY_VERIFY(count(kHistory) > before);
            QTRY_VERIFY(!state().chat().empty() && !list->builtRows().isEmpty());
            list->verticalScrollBar()->setValue(0);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            int top = INT_MAX;
            for (ChatMessageRow *row : list->builtRows())
                if (row->isVisible())
                    top = std::min(top, row->mapTo(list->viewport(), QPoint(0, 0)).y());
            QCOMPARE(list->verticalScrollBar()->value(), 0);
            QVERIFY2(top >= 0, qPrintable(QStringLiteral("user %1: the first message starts at %2").arg(user).arg(top)));
        }
    }

    void emptyUserList()
    {
        backend().setOverride("GET", kList, {200, R"({"data":[],"meta":{"code":1}})"});
        open();
        QTRY_COMPARE(count(kList), size_t(1));
        QTRY_VERIFY(m_page->emptyText()->isVisibleTo(m_page));
        QCOMPARE(m_page->emptyText()->text(), QStringLiteral("No Chat List Avalible "));
        QVERIFY(!m_page->messageField()->isVisibleTo(m_page));
        QVERIFY(!m_page->sendButton()->isVisibleTo(m_page));
        QVERIFY(state().users().empty());
        QCOMPARE(count(kHistory), size_t(0));
    }

    void userWithAnEmptyConversation()
    {
        openLoaded();
        backend().setOverride("GET", kHistory, {200, R"({"chatHistoryList":[],"meta":{"code":1}})"});
        m_page->userRows().at(1)->click();
        QTRY_COMPARE(count(kHistory), size_t(2));
        QTRY_VERIFY(m_page->emptyText()->isVisibleTo(m_page));
        QVERIFY(!m_page->messageField()->isVisibleTo(m_page));
        QCOMPARE(state().chosenIndex(), 1);
    }

    // Patient A's answer is slow, patient B's fast: the console shows B's
    // conversation and answers into it, whatever comes late.
    void answersInTheOtherOrder()
    {
        openLoaded();
        const FakeUser a = patientAt(1);
        const FakeUser b = patientAt(2);
        const FakeJson slow{{"chatHistoryList", FakeJson::array({FakeJson{{"chat_id", 1}, {"user_id", a.userId},
                                                                           {"message_details", "A's late answer"}}})},
                            {"meta", {{"code", 1}}}};
        backend().queueOverride("GET", kHistory, {200, slow.dump(), "application/json", 700});
        m_page->userRows().at(1)->click();
        QTRY_COMPARE(count(kHistory), size_t(2)); // A's request has arrived
        m_page->userRows().at(2)->click();
        QTRY_COMPARE(count(kHistory), size_t(3));
        QTRY_VERIFY(!state().chat().empty());
        QCOMPARE(state().chosenUserId(), QString::number(b.userId));
        QTRY_VERIFY(!state().isLoadingChat()); // A's answer has come and gone
        QVERIFY(!state().isLoadingChat());
        QCOMPARE(state().chosenUserId(), QString::number(b.userId));
        for (const auto &message : state().chat())
            QVERIFY(message.message_details != QStringLiteral("A's late answer"));
        QVERIFY(m_page->userRows().at(2)->isChecked());
        QVERIFY(!m_page->userRows().at(1)->isChecked());

        state().messageController.setText(QStringLiteral("Thank you, B."));
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(count(kAdd), size_t(1));
        QCOMPARE(backend().requestsTo(kAdd).front().json()["chat_room_id"], b.profile["chat_room_id"]);
    }

    // A long conversation is decoded off the UI thread; the console left
    // before it is decoded is not touched by the answer, and nothing waits
    // for it.
    void leftWhileTheConversationIsDecoded()
    {
        FakeJson list = FakeJson::array();
        for (int n = 2000; n >= 1; --n)
            list.push_back(FakeJson{{"chat_id", 50000000 + n}, {"user_id", 104},
                                    {"message_details", "Message " + std::to_string(n)},
                                    {"message_date", "2026-03-05T09:41:00"}});
        backend().setOverride("GET", kHistory,
                              {200, FakeJson{{"chatHistoryList", list}, {"meta", {{"code", 1}}}}.dump()});
        QVERIFY(leftBeforeDecoding([this] { open(); }, [this] { m_shell.reset(); }));
        QVERIFY(!m_page);
        QCOMPARE(count(kHistory), size_t(1));
    }

    // A reply goes to the conversation chosen at "Send", and shows only there.
    void replyStaysInItsConversation()
    {
        openLoaded();
        const FakeUser first = patientAt(0);
        FakeJson stored{{"chat", {{"chat_id", 777777}, {"user_id", m_doctor.userId},
                                  {"message_details", "For the first patient"},
                                  {"chat_room_id", first.profile["chat_room_id"]}}},
                        {"meta", {{"code", 1}}}};
        backend().queueOverride("POST", kAdd, {200, stored.dump(), "application/json", 500});
        state().messageController.setText(QStringLiteral("For the first patient"));
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(count(kAdd), size_t(1));
        m_page->userRows().at(1)->click();
        QTRY_COMPARE(state().chosenIndex(), 1);
        QTRY_VERIFY(!state().isSending()); // the answer has come
        for (const auto &message : state().chat())
            QVERIFY(message.chat_id != 777777);
        QCOMPARE(backend().requestsTo(kAdd).front().json()["chat_room_id"], first.profile["chat_room_id"]);
        // What was sent is gone from the first patient's draft too.
        QVERIFY(state().messageController.text().isEmpty());
        m_page->userRows().at(0)->click();
        QVERIFY(state().messageController.text().isEmpty());
    }

    void sendBody()
    {
        openLoaded();
        const FakeUser patient = patientAt(0);
        const size_t shown = state().chat().size();
        state().messageController.setText(QStringLiteral("Keep the readings coming."));
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(state().chat().size(), shown + 1);
        QCOMPARE(state().chat().front().message_details, std::optional<QString>("Keep the readings coming."));
        QVERIFY(state().viewAt(0).own);
        QVERIFY(state().messageController.text().isEmpty());
        const FakeJson body = backend().requestsTo(kAdd).front().json();
        QCOMPARE(keysOf(body), (QStringList{"user_id", "chat_room_id", "message_details", "message_date",
                                            "created_date", "created_by", "chat_id"}));
        QCOMPARE(body["user_id"].get<int>(), m_doctor.userId);
        QCOMPARE(body["created_by"].get<int>(), m_doctor.userId);
        QCOMPARE(body["chat_room_id"], patient.profile["chat_room_id"]);
        QCOMPARE(body["chat_id"].get<int>(), 0);
        QVERIFY(QDateTime::fromString(QString::fromStdString(body["message_date"]), Qt::ISODateWithMs).isValid());
    }

    void blankOrRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("alert");
        QTest::newRow("blank") << "  " << "" << "Please Enter Message";
        QTest::newRow("refused") << "Hello" << R"({"meta":{"code":0,"message":"Conversation closed"}})"
                                 << "Conversation closed";
        QTest::newRow("refused without a message") << "Hello" << R"({"meta":{"code":0,"message":""}})"
                                                   << "Something went wrong. Please try again.";
    }

    void blankOrRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QString, alert);
        if (!answer.isEmpty())
            backend().setOverride("POST", kAdd, {200, answer.toStdString()});
        openLoaded();
        state().messageController.setText(text);
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(m_shell->topAlertText(), alert);
        QCOMPARE(state().messageController.text(), text);
        QCOMPARE(count(kAdd), size_t(answer.isEmpty() ? 0 : 1));
    }

    // The users or a patient's conversation that could not be loaded (a
    // refusal, a 500, an unreadable answer, no answer in time): the error
    // view with the failure's text, never "No Chat List Avalible "; its
    // retry brings them.
    void failedLoadShowsTheErrorAndRetryBringsIt_data()
    {
        addLoadFailureRows({"users", "conversation"});
    }

    void failedLoadShowsTheErrorAndRetryBringsIt()
    {
        QFETCH(QString, load);
        QFETCH(QString, failure);
        const bool users = load == QLatin1String("users");
        if (users) {
            failRoute(backend(), "GET", kList, failure);
            open();
        } else {
            openLoaded();
            failRoute(backend(), "GET", kHistory, failure);
            m_page->userRows().at(1)->click();
        }
        Error *error = m_page->errorView();
        QTRY_VERIFY(error->isVisibleTo(m_page));
        QCOMPARE(error->message(), loadFailureText(failure));
        // The failure is an alert, spoken as it shows.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(error->messageLabel());
        QCOMPARE(spoken->role(), QAccessible::AlertMessage);
        QCOMPARE(spoken->text(QAccessible::Name), error->message());
        QVERIFY(!m_page->emptyText()->isVisibleTo(m_page));
        QVERIFY(!m_page->messageField()->isVisibleTo(m_page));
        QVERIFY(state().chat().empty());

        answerAgain(backend());
        // Return on Retry, as the keyboard alone does.
        error->retryButton()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(error->retryButton()));
        QTest::keyClick(error->retryButton(), Qt::Key_Return);
        QTRY_VERIFY(!state().chat().empty());
        QTRY_VERIFY(m_page->messageField()->isVisibleTo(m_page));
        QVERIFY(!error->isVisibleTo(m_page));
        QVERIFY(!m_page->emptyText()->isVisibleTo(m_page));
        QCOMPARE(state().chosenIndex(), users ? 0 : 1);
        // The keyboard stays in the console, never on Logout: one more
        // Return does not sign the doctor out.
        QTest::qWait(50);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && m_page->isAncestorOf(focus));
        QVERIFY(focus != m_page->logoutButton());
        QSignalSpy signingOut(m_page->logoutButton(), &QPushButton::clicked);
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(signingOut.count(), 0);
        QVERIFY(m_page);
    }

    void logoutLeavesOnlyTheSignInPage()
    {
        openLoaded();
        m_page->logoutButton()->click();
        QTRY_COMPARE(m_shell->navigator().pageCount(), 1);
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_shell->navigator().topPage()));
        QCOMPARE(awaitTask(LocalStorageService::getToken()), std::optional<QString>());
        QCOMPARE(awaitTask(LocalStorageService::getUserId()), std::optional<QString>());
        QCOMPARE(awaitTask(LocalStorageService::getUserTypeId()), std::optional<QString>());
    }

    // A store that cannot be cleared: the session, the shared state and the
    // console stay, and an alert says so; once it can be, logout goes through.
    void logoutThatCannotClearTheStoreKeepsTheSession()
    {
        const auto credentials = std::make_shared<MemoryCredentialStore>();
        LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), credentials);
        openLoaded();
        AppModel &model = state().model();
        model.setSelectedIndex(1);
        credentials->setFailing(true);
        m_page->logoutButton()->click();
        QTRY_COMPARE(m_shell->topAlertText(), HomePageState::logoutFailedText());
        QVERIFY(m_page && m_page->isVisible());
        QVERIFY(!qobject_cast<LoginPage *>(m_shell->navigator().topPage()));
        QCOMPARE(model.selectedIndex(), 1);
        credentials->setFailing(false);
        QVERIFY(awaitTask(LocalStorageService::getToken()).has_value());

        m_shell->closeTopAlert();
        m_page->logoutButton()->click();
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_shell->navigator().topPage()));
        QCOMPARE(awaitTask(LocalStorageService::getToken()), std::optional<QString>());
        QCOMPARE(model.selectedIndex(), 0);
    }

    // A reply typed for one patient stays with that patient: the field is
    // empty for the next one, and the draft is back with its patient.
    void draftsStayWithTheirPatient()
    {
        openLoaded();
        state().messageController.setText(QStringLiteral("For the first patient"));
        m_page->userRows().at(1)->click();
        QCOMPARE(state().chosenIndex(), 1);
        QCOMPARE(state().messageController.text(), QString());
        QTRY_VERIFY(!state().chat().empty());
        // "Send" now sends nothing to the second patient.
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(m_shell->topAlertText(), QStringLiteral("Please Enter Message"));
        m_shell->closeTopAlert();
        QCOMPARE(count(kAdd), size_t(0));

        state().messageController.setText(QStringLiteral("For the second patient"));
        m_page->userRows().at(0)->click();
        QCOMPARE(state().messageController.text(), QStringLiteral("For the first patient"));
        m_page->userRows().at(1)->click();
        QCOMPARE(state().messageController.text(), QStringLiteral("For the second patient"));
        // A tap on the chosen patient (to see new messages) keeps the text.
        m_page->userRows().at(1)->click();
        QCOMPARE(state().messageController.text(), QStringLiteral("For the second patient"));
    }

    // A second press of "Send" while the reply is out sends nothing, and the
    // button looks busy until the answer is in.
    void pressingTwiceSendsOnce()
    {
        openLoaded();
        backend().setDelay("POST", kAdd, 1500);
        state().messageController.setText(QStringLiteral("First press"));
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(count(kAdd), size_t(1));
        const bool busy = looksBusy(m_page->sendButton());
        // What the second press would send, told apart from a re-send of the
        // first request.
        state().messageController.setText(QStringLiteral("Second press"));
        pressable(m_page->sendButton())->click();
        QTRY_COMPARE(state().chat().front().message_details, std::optional<QString>("First press"));
        for (const RecordedRequest &request : backend().requestsTo(kAdd))
            QCOMPARE(request.json()["message_details"].get<std::string>(), std::string("First press"));
        QCOMPARE(state().messageController.text(), QStringLiteral("Second press"));
        QVERIFY(busy);
        QTRY_VERIFY(!looksBusy(m_page->sendButton()));
    }

    // The patient rows: Tab reaches them and draws a focus mark (a click
    // does not), Enter picks the focused patient; the columns scroll with the
    // pages' scroll bar.
    void patientRowsByKeyboard()
    {
        openLoaded();
        QAbstractButton *row = m_page->userRows().at(2);
        QVERIFY(row->focusPolicy() & Qt::TabFocus);
        m_page->userRows().at(0)->setFocus(Qt::MouseFocusReason);
        const QImage clicked = row->grab().toImage();
        row->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(row->hasFocus());
        QVERIFY(row->grab().toImage() != clicked);
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(state().chosenIndex(), 2);
        row->clearFocus();
        row->setFocus(Qt::MouseFocusReason);
        const QImage mouseFocused = row->grab().toImage();
        row->clearFocus();
        QCOMPARE(row->grab().toImage(), mouseFocused);

        auto *users = m_page->findChild<QScrollArea *>(QStringLiteral("doctorUserScroll"));
        QCOMPARE(users->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
        QCOMPARE(m_page->messageList()->verticalScrollBar()->styleSheet(), PageStyle::scrollBarStyle());
    }

    // The window's first Tab goes to the first patient, drawn at the top;
    // Tab goes down the patients, and Logout comes last.
    void firstTabGoesToThePatients()
    {
        openLoaded();
        const QList<QAbstractButton *> rows = m_page->userRows();
        QVERIFY(rows.size() >= 2);
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClick(&m_shell->window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rows.first());
        QList<QWidget *> met{rows.first()};
        for (int i = 0; i < 40 && met.constLast() != m_page->logoutButton(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            met << QApplication::focusWidget();
        }
        QCOMPARE(met.mid(0, rows.size()), QList<QWidget *>(rows.cbegin(), rows.cend()));
        QVERIFY(met.contains(m_page->findChild<QWidget *>(QStringLiteral("doctorMessageField"))));
        QCOMPARE(met.constLast(), m_page->logoutButton());
    }

    // Names and messages from others are text: the patient row (and its tool
    // tip), the chosen name, and the patient's message with its author line.
    void textFromOthersIsText()
    {
        const std::string hostile = hostileMarkup().toStdString();
        backend().setOverride("GET", kList,
                              {200, FakeJson{{"data", FakeJson::array({FakeJson{{"chat_room_id", 905},
                                                                                 {"user_id", 501},
                                                                                 {"name", hostile}}})},
                                             {"meta", {{"code", 1}}}}
                                        .dump()});
        backend().setOverride("GET", kHistory,
                              {200, FakeJson{{"chatHistoryList", FakeJson::array({FakeJson{{"chat_id", 1},
                                                                                          {"user_id", 501},
                                                                                          {"message_details", hostile},
                                                                                          {"username", hostile},
                                                                                          {"photo_url", ""}}})},
                                             {"meta", {{"code", 1}}}}
                                        .dump()});
        openLoaded();
        QTRY_COMPARE(m_page->userRows().size(), 1);
        QAbstractButton *row = m_page->userRows().front();
        QCOMPARE(row->text(), hostileMarkup());
        QVERIFY(drawsNoMarkup(row));
        QTextDocument tip;
        tip.setHtml(row->toolTip());
        QCOMPARE(tip.toPlainText(), hostileMarkup());
        auto *chosen = m_page->findChild<MaxLinesLabel *>(QStringLiteral("doctorChosenName"));
        QCOMPARE(chosen->text(), hostileMarkup());
        QVERIFY(drawsNoMarkup(chosen));
        QTRY_VERIFY(m_page->messageList()->findChild<ChatMessageRow *>());
        ChatMessageRow *message = m_page->messageList()->findChild<ChatMessageRow *>();
        QCOMPARE(message->bubble()->text(), hostileMarkup());
        QCOMPARE(message->findChild<QLabel *>(QStringLiteral("authorName"))->text(), hostileMarkup());
        QVERIFY(drawsNoMarkup(message));
    }

    // A patient's very long name: the conversation's header shows it on one
    // line cut with "…", and the list of patients keeps its share of the
    // window.
    void longNameIsCutInTheHeader_data()
    {
        QTest::addColumn<QString>("name");
        QString words;
        while (words.size() < 5000)
            words += QStringLiteral("Wolfeschlegelsteinhausen ");
        QTest::newRow("words") << words.left(5000);
        QTest::newRow("one word") << QString(5000, u'W');
        // Broken at its hyphen, the first line would hold "Aisha-" alone.
        QTest::newRow("hyphen") << QStringLiteral("Aisha-") + QString(300, u'W');
    }

    void longNameIsCutInTheHeader()
    {
        QFETCH(QString, name);
        backend().setOverride("GET", kList,
                              {200, FakeJson{{"data", FakeJson::array({FakeJson{{"chat_room_id", 905},
                                                                                 {"user_id", 501},
                                                                                 {"name", name.toStdString()}},
                                                                       FakeJson{{"chat_room_id", 906},
                                                                                {"user_id", 502},
                                                                                {"name", "Ann Lee"}}})},
                                             {"meta", {{"code", 1}}}}
                                        .dump()});
        open();
        QTRY_COMPARE(m_page->userRows().size(), 2);
        QCoreApplication::processEvents();
        auto *chosen = m_page->findChild<MaxLinesLabel *>(QStringLiteral("doctorChosenName"));
        QTRY_COMPARE(chosen->text(), name);
        QVERIFY(chosen->isCut());
        const QStringList lines = chosen->linesForWidth(chosen->width());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.front().endsWith(QChar(0x2026)), qPrintable(lines.front().right(20)));
        // Cut at the width: the line is full, less than a letter and the
        // ellipsis short of the width.
        const QFontMetrics metrics(chosen->font());
        QVERIFY2(metrics.horizontalAdvance(lines.front())
                     > chosen->width() - metrics.horizontalAdvance(QStringLiteral("W\u2026")),
                 qPrintable(QStringLiteral("%1 of %2: %3")
                                .arg(metrics.horizontalAdvance(lines.front()))
                                .arg(chosen->width())
                                .arg(lines.front().left(20))));
        QVERIFY2(chosen->height() < 2 * chosen->fontMetrics().lineSpacing(), qPrintable(QStringLiteral("%1 %2 %3").arg(chosen->height()).arg(chosen->width()).arg(chosen->fontMetrics().lineSpacing())));
        // The list keeps a quarter of the page (its share), the page the
        // window's width.
        auto *users = m_page->findChild<QWidget *>(QStringLiteral("doctorUserScroll"));
        QVERIFY2(users->width() >= m_page->width() / 4 - 2, qPrintable(QString::number(users->width())));
        QVERIFY(m_page->width() <= m_shell->window().width());
        QVERIFY(chosen->geometry().right() <= m_page->width());
    }

    void restartWithAStoredDoctorSessionOpensTheConsole()
    {
        const FakeUser doctor = seededUser(backend(), "doctor");
        storeSession(doctor);
        awaitTask(LocalStorageService::setRefToken(QString::fromStdString(doctor.refreshToken)));
        awaitTask(LocalStorageService::setExpireDate(QString::fromStdString(doctor.refreshExpiry)));
        auto *splash = new SplashScreen;
        m_shell = std::make_unique<PageShell>(new QWidget);
        m_shell->navigator().replaceAll(splash);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ChatDoctorPage *>(m_shell->navigator().topPage()), 10000);
        auto *console = qobject_cast<ChatDoctorPage *>(m_shell->navigator().topPage());
        QTRY_VERIFY(!console->state()->users().empty());
        QTRY_VERIFY(!console->state()->chat().empty());
    }
};

QTEST_MAIN(ChatDoctorPageTest)
#include "tst_chatdoctorpage.moc"
