// The notes page against the local fake back end over real HTTP, as the demo
// user: the list's loading, completed and error views (a refusal is an error
// too, and the retry asks for the search typed), the search sequence, the
// note dialog with its menu, editing and saving (accepted and refused), which
// clicks close the dialog, one update per press of "Save" while its request
// is out, and note texts shown as text.

#include "AwaitTask.h"
#include "BackendFixture.h"
#include "LoadFailures.h"
#include "PageShell.h"
#include "SeededSession.h"
#include "TestSupport.h"
#include "WidgetChecks.h"

#include "global/LocalStorageService.h"
#include "pages/notes/NoteCard.h"
#include "pages/notes/NotePage.h"
#include "pages/notes/NotePageState.h"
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

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The routes the page is expected to use: kList for the whole list, kSearch for a filtered one,
// kDetail for the note dialog and kUpdate for saving. The tests match recorded requests against
// these paths.
const std::string kList = "/api/note/GetListOfNote";
const std::string kSearch = "/api/note/SearchListOfNote";
const std::string kDetail = "/api/note/getNoteDetail";
const std::string kUpdate = "/api/note/updateNote";

// Collects the text of the QLabel named "noteRowTitle" in each row, in the order page->rows()
// gives them. Every row must hold such a label for this to work.
QStringList rowTitles(NotePage *page)
{
    QStringList titles;
    for (QAbstractButton *row : page->rows())
        titles << row->findChild<QLabel *>(QStringLiteral("noteRowTitle"))->text();
    return titles;
}

} // namespace

class NotePageTest : public QObject
{
    Q_OBJECT

private:
    // Built fresh in init and dropped in cleanup, so each test function starts from the fake back
    // end's seeded data with no recorded requests.
    std::unique_ptr<BackendFixture> m_fixture;
    std::unique_ptr<PageShell> m_shell;
    // A QPointer, so it reads null once the page is destroyed, rather than being left dangling.
    QPointer<NotePage> m_page;

    FakeBackend &backend() { return m_fixture->backend(); }
    // Dereferences the page's state, so this may be called only after open().
    NotePageState &state() { return *m_page->state(); }

    // The demo user's session is stored before the page is built because the page starts its list
    // request as soon as it exists. loadingThenTheNotes sees the Loading view right after open().
    void open()
    {
        storeSession(seededUser(backend(), "demo"));
        m_page = new NotePage;
        m_shell = std::make_unique<PageShell>(m_page);
    }

    // Two rows is the demo user's seeded note count, the same count the bloc test reports as
    // "COMPLETED 2".
    void openLoaded()
    {
        open();
        QTRY_COMPARE(m_page->rows().size(), 2);
    }

    // Opens the note of the row and waits for its dialog.
    NoteCard *openNote(int row)
    {
        // qWaitFor polls with its default timeout. If no dialog appears in time the helper returns
        // nullptr, so callers check the result with QVERIFY before using the card.
        m_page->rows().at(row)->click();
        if (!QTest::qWaitFor([this] { return m_page->noteCard() != nullptr; }))
            return nullptr;
        return m_page->noteCard();
    }

    // The targets of the list requests, in order: "all" or the search text.
    QStringList listRequests()
    {
        // Every recorded request is walked, and detail and update requests are skipped. Each
        // search request is expected to carry a "searchBy" parameter, whose value is what gets
        // listed.
        QStringList seen;
        for (const RecordedRequest &request : backend().requests()) {
            if (request.path == kList)
                seen << QStringLiteral("all");
            else if (request.path == kSearch)
                seen << QString::fromStdString(request.params.find("searchBy")->second);
        }
        return seen;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BackendFixture>();
    }

    void cleanup()
    {
        // The shell, and with it the page, is released before the fixture, so the page is gone
        // before the back end it talks to.
        m_shell.reset();
        m_fixture.reset();
    }

    void loadingThenTheNotes()
    {
        // The last value holds the answer back long enough for the Loading view to be observed
        // before the rows replace it.
        backend().queueOverride("GET", kList,
                                {200,
                                 R"({"listNotes":[{"note_id":5,"note_title":"Stairs","note_content":"Rest first",)"
                                 R"("note_date":"2026-03-05T09:07:00"}],"meta":{"code":1}})",
                                 "application/json", 300});
        open();
        // QTRY_VERIFY polls until the list area holds the Loading widget. The message is then
        // checked once.
        QTRY_VERIFY(qobject_cast<Loading *>(m_page->listContent()));
        QCOMPARE(qobject_cast<Loading *>(m_page->listContent())->message(), QStringLiteral("Fetching Note List"));
        QTRY_COMPARE(rowTitles(m_page), QStringList{"Stairs"});
        QAbstractButton *row = m_page->rows().front();
        // The row shows note_date read as UTC and converted to local time. For example, 09:07 UTC
        // on 5 March 2026 shows as "09:07 5 Mar 2026" on a machine set to UTC.
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("noteRowDate"))->text(),
                 QDateTime(QDate(2026, 3, 5), QTime(9, 7), Qt::UTC).toLocalTime().toString("HH:mm d MMM yyyy"));
    }

    // A list that could not be loaded (a refusal, a 500, an unreadable
    // answer, no answer in time): the error view with the failure's text
    // and no rows, never an empty list; its retry asks again, for the
    // search typed when the search failed.
    void failedListShowsTheErrorWithRetry_data()
    {
        // Supplies the "load" and "failure" columns fetched below, with one of the two loads named
        // in each row.
        addLoadFailureRows({"whole list", "search"});
    }

    void failedListShowsTheErrorWithRetry()
    {
        QFETCH(QString, load);
        QFETCH(QString, failure);
        const bool search = load == QLatin1String("search");
        // The list is loaded before the route is made to fail, so only the request that follows
        // meets the failure.
        openLoaded();
        failRoute(backend(), "GET", search ? kSearch : kList, failure);
        // A search failure comes from typing "c" in the opened field. A whole-list failure comes
        // from asking the state to retry.
        if (search) {
            m_page->header()->searchButton()->click();
            QTest::keyClick(m_page->header()->searchField(), Qt::Key_C);
        } else {
            state().retry();
        }
        QTRY_VERIFY(qobject_cast<Error *>(m_page->listContent()));
        auto *error = qobject_cast<Error *>(m_page->listContent());
        QCOMPARE(error->message(), loadFailureText(failure));
        // The error view replaces the rows entirely, so a failure is never shown as an empty list.
        QVERIFY(m_page->rows().isEmpty());

        // answerAgain lets the route answer normally again, so the retry below can fill the list.
        answerAgain(backend());
        error->retryButton()->click();
        QTRY_VERIFY(!m_page->rows().isEmpty());
        // For the search case the retry must re-send the typed "c", not fall back to the whole
        // list.
        QCOMPARE(listRequests().last(), search ? QStringLiteral("c") : QStringLiteral("all"));
    }

    void searchSequence()
    {
        openLoaded();
        m_page->header()->searchButton()->click();
        QVERIFY(m_page->header()->searchField()->isVisibleTo(m_page));
        // One key at a time, each request on the wire before the next key.
        QLineEdit *field = m_page->header()->searchField();
        // Each key is followed by a wait for its request, so the recorded order matches the typing
        // order.
        QTest::keyClick(field, Qt::Key_C);
        QTRY_COMPARE(listRequests(), (QStringList{"all", "c"}));
        QTest::keyClick(field, Qt::Key_A);
        QTRY_COMPARE(listRequests(), (QStringList{"all", "c", "ca"}));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTRY_COMPARE(listRequests(), (QStringList{"all", "c", "ca", "c"}));
        QTest::keyClick(field, Qt::Key_Backspace);
        // Emptying the field asks for the whole list again rather than searching for empty text.
        QTRY_COMPARE(listRequests(), (QStringList{"all", "c", "ca", "c", "all"}));
        QTRY_COMPARE(m_page->rows().size(), 2);

        // A filtered list stays filtered when the field is hidden.
        QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("call"));
        // Of the demo user's notes, only "When to call" matches "call".
        QTRY_COMPARE(rowTitles(m_page), QStringList{"When to call"});
        // A fetch would start at once, with the change of the field's text.
        const quint64 fetches = state().noteListBloc().fetchCount();
        // Hiding the field clears its text but starts no fetch, so the filtered rows stay in
        // place.
        m_page->header()->searchButton()->click();
        QVERIFY(!m_page->header()->searchField()->isVisibleTo(m_page));
        QVERIFY(state().searchController.text().isEmpty());
        QCOMPARE(state().noteListBloc().fetchCount(), fetches);
        QCOMPARE(rowTitles(m_page), QStringList{"When to call"});
    }

    void detailDialog()
    {
        openLoaded();
        NoteCard *card = openNote(0);
        QVERIFY(card);
        // Opening a note makes exactly one detail request.
        QCOMPARE(backend().requestsTo(kDetail).size(), size_t(1));
        QCOMPARE(card->titleField()->text(), rowTitles(m_page).front());
        QVERIFY(card->titleField()->isReadOnly());
        QVERIFY(card->contentField()->isReadOnly());
        // The author's name and caption come from the fake's seeded detail for this note.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("authorName"))->text(), QStringLiteral("doctor"));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("authorCaption"))->text(), QStringLiteral("Doctor"));
        QVERIFY(card->findChild<ProfileAvatar *>()->pictureUrl().endsWith("/ProfilePic/doctor_profile.png"));

        // "Share" only closes the menu.
        card->menuButton()->click();
        // The menu is looked up in the shell's window, not in the card. It is held in a QPointer
        // because closing may destroy it, which is why the checks below accept a null menu.
        QPointer<PopupMenu> menu = m_shell->window().findChild<PopupMenu *>();
        QVERIFY(menu);
        menu->findChild<QPushButton *>(QStringLiteral("menuShare"))->click();
        QTRY_VERIFY(!menu || menu->isClosed());
        // "Share" neither turns on editing nor closes the dialog.
        QVERIFY(card->titleField()->isReadOnly());
        QVERIFY(m_page->noteDialog());
    }

    void detailWithoutAPictureShowsTheDefaultAvatar()
    {
        // With an empty photo_url and the user_type_name "Respiratory", the dialog shows the
        // default avatar and has no caption label at all.
        backend().setOverride("GET", kDetail,
                              {200, R"({"noteDetail":{"note_id":1,"note_title":"T","note_content":"C",)"
                                    R"("photo_url":"","username":"pat","user_type_name":"Respiratory"},"meta":{"code":1}})"});
        openLoaded();
        NoteCard *card = openNote(0);
        QVERIFY(card);
        QVERIFY(card->findChild<ProfileAvatar *>()->showsDefault());
        QVERIFY(!card->findChild<QLabel *>(QStringLiteral("authorCaption")));
    }

    void editAndSave()
    {
        openLoaded();
        // The list is narrowed to one row first, so the refreshed list after saving can be told
        // apart from the filtered one.
        m_page->header()->searchButton()->click();
        QTest::keyClicks(m_page->header()->searchField(), QStringLiteral("call"));
        QTRY_COMPARE(m_page->rows().size(), 1);
        // The note opened with Return on its row, as the keyboard alone does.
        QWidget *row = m_page->rows().at(0);
        // Focus is set and then waited for, because it may not move at once. Return is only
        // pressed once the row really has it.
        row->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), row);
        QTest::keyClick(row, Qt::Key_Return);
        QTRY_VERIFY(m_page->noteCard());
        NoteCard *card = m_page->noteCard();
        card->menuButton()->click();
        auto *menu = m_shell->window().findChild<PopupMenu *>();
        QVERIFY(menu);
        // "Edit" makes both fields writable and moves the keyboard to the title.
        menu->findChild<QPushButton *>(QStringLiteral("menuEdit"))->click();
        QVERIFY(!card->titleField()->isReadOnly());
        QVERIFY(!card->contentField()->isReadOnly());
        QTRY_VERIFY(card->titleField()->hasFocus());

        // The title is set through its widget and the content through the state's controller. Both
        // reach the update body.
        card->titleField()->setText(QStringLiteral("When to call the clinic"));
        state().contentController.setText(QStringLiteral("Below 92 at rest."));
        // The widget returned by pressable for the save button is focused and pressed with Return,
        // as a keyboard user would.
        QWidget *save = pressable(card->saveButton());
        save->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Return);
        // An accepted save closes the dialog.
        QTRY_VERIFY(!m_page->noteDialog());
        const FakeJson body = backend().requestsTo(kUpdate).front().json();
        // The body must match exactly, key order included. note_id is read back from the body
        // itself, and updated_by must be the demo user's id.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QString(R"({"note_id":%1,"note_title":"When to call the clinic","note_content":"Below 92 at rest.",)"
                         R"("updated_by":%2})")
                     .arg(body["note_id"].get<qint64>())
                     .arg(seededUser(backend(), "demo").userId));
        // Editing is turned off once the save is accepted.
        QVERIFY(!state().isTitleEditable() && !state().isContentEditable());
        // A new list, whole, while the field still shows the search.
        QTRY_COMPARE(m_page->rows().size(), 2);
        QVERIFY(rowTitles(m_page).contains(QStringLiteral("When to call the clinic")));
        QCOMPARE(state().searchController.text(), QStringLiteral("call"));
        // The row that opened the note went with the old list: the keyboard
        // is on a control of the page, not nowhere.
        QTRY_VERIFY(QApplication::focusWidget() && m_page->isAncestorOf(QApplication::focusWidget()));
        // The keyboard must land on a page control reachable by Tab.
        QVERIFY(QApplication::focusWidget()->focusPolicy() & Qt::TabFocus);
    }

    // By keyboard alone (Return or Space): ⋯ opens the menu on "Edit",
    // the same key there closes it and puts the keyboard in the title; Down stays in
    // the note, and after Save no menu is left to take the keyboard.
    void editByKeyboard_data()
    {
        // Each row runs the whole test with a single activation key.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void editByKeyboard()
    {
        QFETCH(int, key);
        openLoaded();
        NoteCard *card = openNote(0);
        QVERIFY(card);
        QWidget *dots = card->menuButton();
        dots->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), dots);
        // The key on ⋯ opens the menu with the keyboard already on "Edit".
        QTest::keyClick(dots, Qt::Key(key));
        QPointer<PopupMenu> menu = m_shell->window().findChild<PopupMenu *>();
        QVERIFY(menu);
        auto *edit = menu->findChild<QPushButton *>(QStringLiteral("menuEdit"));
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key(key));
        QTRY_VERIFY(!menu || menu->isClosed());
        QVERIFY(!card->titleField()->isReadOnly());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card->titleField()));
        // processEvents lets any queued reaction to Down run before the check, so a menu reopened
        // late would still be caught.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(!menu || menu->isClosed() || !menu->isVisible());
        // On failure, the message names the class of the focused widget, or "none".
        QVERIFY2(card->isAncestorOf(QApplication::focusWidget()),
                 QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");

        QWidget *save = pressable(card->saveButton());
        save->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Return);
        QTRY_VERIFY(!m_page->noteDialog());
        QCoreApplication::processEvents();
        // Every PopupMenu still in the window must be closed or hidden after the save.
        for (PopupMenu *left : m_shell->window().findChildren<PopupMenu *>())
            QVERIFY(left->isClosed() || !left->isVisible());
        QTRY_VERIFY(QApplication::focusWidget() && m_page->isAncestorOf(QApplication::focusWidget()));
    }

    void refusedSaveKeepsTheDialog()
    {
        openLoaded();
        NoteCard *card = openNote(0);
        QVERIFY(card);
        // The state's edit() turns on editing directly, without going through the menu.
        state().edit();
        card->titleField()->setText(QString());
        state().contentController.setText(QStringLiteral("kept"));
        pressable(card->saveButton())->click();
        // An empty title is refused with this alert.
        QTRY_COMPARE(m_shell->topAlertText(), QStringLiteral("Note title is required"));
        m_shell->closeTopAlert();
        // After the alert is closed, the note dialog is the top dialog again, editing is off and
        // the typed content is kept.
        QTRY_COMPARE(m_shell->topDialog(), static_cast<QWidget *>(m_page->noteDialog()));
        QVERIFY(card->titleField()->isReadOnly());
        QCOMPARE(state().contentController.text(), QStringLiteral("kept"));
    }

    // A second press of "Save" while the update is out sends nothing, and
    // the button looks busy until the answer is in.
    void pressingSaveTwiceUpdatesOnce()
    {
        openLoaded();
        NoteCard *card = openNote(0);
        QVERIFY(card);
        state().edit();
        state().titleController.setText(QStringLiteral("First title"));
        // Holding the update back 1500 ms keeps it out while "Save" is pressed a second time.
        backend().setDelay("POST", kUpdate, 1500);
        pressable(card->saveButton())->click();
        // The second press only happens once the first request has been recorded.
        QTRY_COMPARE(backend().requestsTo(kUpdate).size(), size_t(1));
        // The busy look is sampled while the update is out and asserted only after the dialog has
        // closed.
        const bool busy = looksBusy(card->saveButton());
        // What the second press would send, told apart from a re-send of the
        // first request.
        state().titleController.setText(QStringLiteral("Second title"));
        pressable(card->saveButton())->click();
        QTRY_VERIFY(!m_page->noteDialog());
        // Every update recorded carries "First title", so the second press sent nothing.
        for (const RecordedRequest &request : backend().requestsTo(kUpdate))
            QCOMPARE(request.json()["note_title"].get<std::string>(), std::string("First title"));
        QVERIFY(busy);
    }

    // Note texts are text: a row's title and text, and the dialog's author
    // and message.
    void noteTextsAreText()
    {
        // The same hostileMarkup() text fills every field of the row, note_date included.
        const std::string hostile = hostileMarkup().toStdString();
        backend().setOverride("GET", kList,
                              {200, FakeJson{{"listNotes", FakeJson::array({FakeJson{{"note_id", 5},
                                                                                    {"note_title", hostile},
                                                                                    {"note_content", hostile},
                                                                                    {"note_date", hostile}}})},
                                             {"meta", {{"code", 1}}}}
                                        .dump()});
        // The detail puts the same text in the author, title, content and message, with a readable
        // date and an empty picture URL.
        backend().setOverride("GET", kDetail,
                              {200, FakeJson{{"noteDetail", {{"note_id", 5},
                                                             {"message_details", hostile},
                                                             {"note_title", hostile},
                                                             {"note_content", hostile},
                                                             {"note_date", "2026-03-05T09:07:00"},
                                                             {"username", hostile},
                                                             {"user_type_name", "Doctor"},
                                                             {"photo_url", ""}}},
                                             {"meta", {{"code", 1}}}}
                                        .dump()});
        open();
        QTRY_COMPARE(m_page->rows().size(), 1);
        QAbstractButton *row = m_page->rows().front();
        QCOMPARE(rowTitles(m_page), QStringList{hostileMarkup()});
        // The row must draw no markup, and each of its labels must be set to Qt::PlainText.
        QVERIFY(drawsNoMarkup(row));
        for (QLabel *label : row->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);

        NoteCard *card = openNote(0);
        QVERIFY(card);
        QCOMPARE(card->titleField()->text(), hostileMarkup());
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("authorName"))->text(), hostileMarkup());
        QVERIFY(drawsNoMarkup(card->findChild<QLabel *>(QStringLiteral("authorName"))));
        // The message area, found by the name "noteMessage", must draw no markup either.
        QVERIFY(drawsNoMarkup(card->findChild<QWidget *>(QStringLiteral("noteMessage"))));
    }

    void dialogClicks_data()
    {
        // Where to click, and whether the dialog should close.
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("closes");
        QTest::newRow("card background") << "card" << false;
        QTest::newRow("outside the card") << "outside" << true;
        QTest::newRow("side strip") << "strip" << true;
    }

    void dialogClicks()
    {
        QFETCH(QString, where);
        QFETCH(bool, closes);
        openLoaded();
        QVERIFY(openNote(0));
        OverlayDialog *dialog = m_page->noteDialog();
        // The card's geometry is polled until it has a width, meaning the dialog has been laid
        // out.
        QTRY_VERIFY(dialog->cardGeometry().width() > 0);
        const QRect card = dialog->cardGeometry();
        // The card starts right of the side strip, so the strip click at x=40 cannot land on the
        // card.
        QVERIFY(card.left() > PageShell::stripWidth);
        const size_t updates = backend().requestsTo(kUpdate).size();
        // The card click falls 6 px inside its bottom-left corner. The outside click falls 30 px
        // to the right of the card.
        if (where == "card")
            m_shell->clickAt(QPoint(card.left() + 6, card.bottom() - 6));
        else if (where == "outside")
            m_shell->clickAt(QPoint(card.right() + 30, card.top() + 10));
        else
            m_shell->clickAt(QPoint(40, 300));
        if (closes) {
            QTRY_VERIFY(!m_page->noteDialog());
        } else {
            // When nothing should close there is no change to poll for, so the test waits 50 ms
            // and then checks the dialog is still there.
            QTest::qWait(50);
            QVERIFY(m_page->noteDialog());
        }
        // No click, whether it closes the dialog or not, sends an update.
        QCOMPARE(backend().requestsTo(kUpdate).size(), updates);
    }
};

QTEST_MAIN(NotePageTest)
#include "tst_notepage.moc"
