// The shared controls on screen (offscreen): navigator, alerts, primary
// button, text field and form, drop-down, scroll step, Loading and Error.

#include "WidgetChecks.h"
#include "global/AdjustableScrollController.h"
#include "global/AliveGuard.h"
#include "networking/FailureMessage.h"
#include "pages/communitydesktop/CounterButton.h"
#include "pages/readingdesktop/live/LivePageSwitch.h"
#include "widgets/Navigator.h"

#include "widgets/AlertDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/BusyPresses.h"
#include "widgets/CircularProgressIndicator.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DialogRoute.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/FocusReturn.h"
#include "widgets/Form.h"
#include "widgets/GrowingTextField.h"
#include "widgets/IconButton.h"
#include "widgets/LazyListView.h"
#include "widgets/LengthLimitingTextInputFormatter.h"
#include "widgets/Loading.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/NoLeadingSpaceFormatter.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PageScrollArea.h"
#include "widgets/PageStyle.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ScrollingText.h"
#include "widgets/TapArea.h"
#include "widgets/TextButton.h"
#include "widgets/TextEditingController.h"
#include "widgets/TextFormField.h"
#include "widgets/TickBox.h"
#include "widgets/WidgetStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFocusFrame>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

// A main window with the navigator's page stack filling it.
struct Shell
{
    // The top-level window that every pixel check grabs and that clickAt measures its points in.
    // The navigator's stack fills it with no margins, so a point on the window is the same point
    // on the shown page or dialog layer.
    QWidget window;
    // Created here and handed to the layout in the constructor, which reparents it into the
    // window, so the window owns it and no member deletes it.
    QStackedWidget *stack = new QStackedWidget;
    // Held by unique_ptr and declared last, so it is destroyed first, before the stack and window
    // it points into; the constructor registers it as the root navigator.
    std::unique_ptr<Navigator> navigator;

    // 800 by 600 unless a test asks for another size; the alert-centring check and the send
    // alert's two-line rule both depend on the window width.
    explicit Shell(QSize size = {800, 600})
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        // Built from the stack so that pushing a route changes the stack's current widget, which
        // the first navigator test checks through stack->currentWidget().
        navigator = std::make_unique<Navigator>(stack);
        // Registered as root so that callbacks that only call the static Navigator::popRoot or
        // Navigator::root() reach this Shell's navigator.
        Navigator::setRoot(navigator.get());
        window.resize(size);
        window.show();
        // The keyboard's tests need the window to have it.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
    }
    // Clears the root set by the constructor before the members go, so no static Navigator call in
    // the next test finds a navigator that this Shell has destroyed.
    ~Shell() { Navigator::setRoot(nullptr); }

    // Returns a parentless page named for messages; it has no owner until it is pushed, and the
    // tests then follow its deletion through a QPointer rather than deleting it themselves.
    QWidget *page(const QString &name)
    {
        auto *page = new QWidget;
        page->setObjectName(name);
        return page;
    }
};

// Clicks whatever control is under the point of the window, as a pointer would.
void clickAt(QWidget *window, QPoint pos)
{
    // childAt finds the topmost visible child under the point, so when a dialog layer covers the
    // page the layer, not the control behind it, gets the click; this is how the alert tests see
    // clicks being blocked.
    QWidget *target = window->childAt(pos);
    // A point over no child, such as bare window background, is clicked on the window itself so
    // the press still happens somewhere.
    if (!target)
        target = window;
    // The point is converted from window coordinates into the target's own, because
    // QTest::mouseClick sends the click to that widget at widget-local coordinates.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, pos));
}

// Window coordinates of a widget's centre; for a 100 by 30 button at (10, 10) on a page at the
// window's origin, rect().center() is (49, 14) and the result is (59, 24).
QPoint centreIn(QWidget *widget, QWidget *window)
{
    return widget->mapTo(window, widget->rect().center());
}

// Delivers one synchronous wheel event at the target's centre; a delta of 120 is one notch, and
// negative values scroll down towards higher scroll bar values.
void sendWheel(QWidget *target, int delta)
{
    const QPointF pos = QPointF(target->rect().center());
    // The pixel delta is empty so the receiver falls back to the angle delta (0, delta), the only
    // movement the scroll step test compares.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Collects the buttons' label texts in the order of the list passed in, so a test can compare all
// labels of a dialog with one QStringList.
QStringList labelsOf(const QList<ElevatedButton *> &buttons)
{
    QStringList labels;
    for (ElevatedButton *button : buttons)
        labels.append(button->labelText());
    return labels;
}

} // namespace

// QTest runs each private slot as a test function; a slot ending in _data fills the rows that the
// slot of the same name then reads with QFETCH, once per row.
class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void navigatorPushReplaceAndPop();
    void navigatorPopClosesTopDialogFirst();
    void navigatorPageAboveDialog();
    void removedPagesAreGuarded();

    void alertClosesOnlyThroughItsCallback_data();
    void alertClosesOnlyThroughItsCallback();
    void alertBlocksTheWindowBehind();
    void alertWithoutCallbackHasDisabledButton();
    void alertWithoutWordsSaysTheGeneralSentence_data();
    void alertWithoutWordsSaysTheGeneralSentence();
    void alertsStack();
    void sendAlertButtonsAndTwoLines();
    void oneAlertOfAKindAtATime_data();
    void oneAlertOfAKindAtATime();
    void windowIsDimmedOnceWhateverTheDialogs_data();
    void windowIsDimmedOnceWhateverTheDialogs();
    void dialogCornersAreRound();
    void dialogsCloseFromTheKeyboard_data();
    void dialogsCloseFromTheKeyboard();
    void dialogAboveKeepsItsKeyboard();
    void alertButtonsShowTheKeyboard_data();
    void alertButtonsShowTheKeyboard();
    void focusMarkShowsForTheKeyboardOnly();
    void iconButtonTakesTheKeyboard();
    void tapAreasTakeTheKeyboard();
    void scrollingViewsAndTheKeyboard_data();
    void scrollingViewsAndTheKeyboard();
    void buttonsPressWithReturnAndSpace_data();
    void buttonsPressWithReturnAndSpace();
    void busyButtonIgnoresPresses_data();
    void busyButtonIgnoresPresses();
    void everyKindOfControlShowsTheFocusMark_data();
    void everyKindOfControlShowsTheFocusMark();
    void focusMarkIsQtsFocusFrame();
    void focusMarkFollowsAFieldScrolledIn();

    void primaryButtonIgnoresPressesWhileLoading();
    void primaryButtonWithoutCallbackIsDisabled();

    void fieldAppliesFormattersToTyping_data();
    void fieldAppliesFormattersToTyping();
    void fieldFollowsItsController();
    void multiLineFieldAppliesFormatters();
    void formShowsMessagesOnlyWhenValidated();
    void enterRunsEditingCompleteThenSubmit();

    void dropdownChoosesAnEntry();
    void dropdownClickOutsideKeepsChoice();
    void dropdownListHeight_data();
    void dropdownListHeight();
    void dropdownByKeyboard_data();
    void dropdownByKeyboard();
    void dropdownFollowsItsButton();
    void dropdownRollingUpTakesNoTab_data();
    void dropdownRollingUpTakesNoTab();

    void scrollStepsGoFurther_data();
    void scrollStepsGoFurther();

    void loadingAndErrorViews();
    void keyboardStaysInTheContentWhenAViewGoes_data();
    void keyboardStaysInTheContentWhenAViewGoes();
    void aWindowKeepsThePlaceItGivesTheKeyboard();
    void arrowKeysNeverCarryTheKeyboardIntoTheMenu_data();
    void arrowKeysNeverCarryTheKeyboardIntoTheMenu();

    void gallery();
};

// ---- Navigator ------------------------------------------------------------

void TestControls::navigatorPushReplaceAndPop()
{
    Shell shell;
    Navigator &nav = *shell.navigator;
    QWidget *a = shell.page("a");
    QWidget *b = shell.page("b");
    // Two pages pushed: the stack shows the last one and the page below it is hidden, not removed.
    nav.push(a);
    nav.push(b);
    QCOMPARE(nav.pages(), (QList<QWidget *>{a, b}));
    QCOMPARE(shell.stack->currentWidget(), b);
    QVERIFY(!a->isVisible());

    QWidget *c = shell.page("c");
    // pushReplacement deletes the page it replaces, so b is only watched through a guard and never
    // touched again after this point.
    QPointer<QWidget> gone = b;
    nav.pushReplacement(c);
    QCOMPARE(nav.pages(), (QList<QWidget *>{a, c}));
    QCOMPARE(nav.topRoute(), c);
    // The replaced page goes later through the event loop, not inside pushReplacement, so the
    // check spins events until the guard clears.
    QTRY_VERIFY(gone.isNull());

    // One pop takes c away and shows a again, which becomes visible as the stack's current widget.
    QVERIFY(nav.pop());
    QCOMPARE(nav.pages(), QList<QWidget *>{a});
    QCOMPARE(shell.stack->currentWidget(), a);
    QVERIFY(a->isVisible());
    // With one page left pop refuses and returns false, and the page count stays at 1.
    QVERIFY(!nav.pop()); // the last page stays
    QCOMPARE(nav.pageCount(), 1);

    QWidget *d = shell.page("d");
    QWidget *e = shell.page("e");
    nav.push(d);
    // The predicate keeps routes up to and including the one it returns true for; here d above a
    // is removed and e is pushed, giving {a, e}.
    nav.pushAndRemoveUntil(e, [a](QWidget *route) { return route == a; });
    QCOMPARE(nav.pages(), (QList<QWidget *>{a, e}));

    QWidget *f = shell.page("f");
    QPointer<QWidget> oldA = a;
    // replaceAll drops every page, a included, and leaves f alone on the stack; a is then deleted
    // later like the page replaced above.
    nav.replaceAll(f);
    QCOMPARE(nav.pages(), QList<QWidget *>{f});
    QCOMPARE(shell.stack->currentWidget(), f);
    QTRY_VERIFY(oldA.isNull());
}

void TestControls::navigatorPopClosesTopDialogFirst()
{
    Shell shell;
    Navigator &nav = *shell.navigator;
    QWidget *a = shell.page("a");
    QWidget *b = shell.page("b");
    nav.push(a);
    nav.push(b);
    // Both alerts are dialog routes over page b; the later one becomes the top route while the
    // page list still holds only a and b.
    QPointer<DialogRoute> first = showAlertDialog(b, QStringLiteral("first"), [] {});
    QPointer<DialogRoute> second = showAlertDialog(b, QStringLiteral("second"), [] {});
    QCOMPARE(nav.dialogs().size(), 2);
    QCOMPARE(nav.topRoute(), second.data());

    // routeRemoved carries the result passed to pop as its second argument, read below as
    // removed[0][1].
    QSignalSpy removed(&nav, &Navigator::routeRemoved);
    // A pop with dialogs open closes the top dialog first, leaving the pages untouched and the
    // earlier alert on top.
    QVERIFY(nav.pop(QStringLiteral("dialog")));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed[0][1].toString(), QStringLiteral("dialog"));
    QCOMPARE(nav.topRoute(), first.data());
    QCOMPARE(nav.pages(), (QList<QWidget *>{a, b}));
    QTRY_VERIFY(second.isNull());

    // A second pop closes the first alert; only the pop after that leaves page b, so pages are
    // reached only once all dialogs above them are gone.
    QVERIFY(nav.pop());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(nav.topRoute(), b);
    QVERIFY(nav.pop()); // now the page
    QCOMPARE(nav.topRoute(), a);
}

void TestControls::navigatorPageAboveDialog()
{
    Shell shell;
    Navigator &nav = *shell.navigator;
    QWidget *a = shell.page("a");
    nav.push(a);
    // showAlertDialog returns the dialog route already shown, with no extra call to open it.
    DialogRoute *dialog = showAlertDialog(a, QStringLiteral("still here"), [] {});
    QVERIFY(dialog->isVisible());

    QWidget *b = shell.page("b");
    // A page pushed while a dialog is open goes above it: the page becomes the top route and the
    // dialog is hidden but stays on the navigator.
    nav.push(b); // goes above the open dialog
    QCOMPARE(nav.topRoute(), b);
    QVERIFY(!dialog->isVisible());
    // Popping the page brings back the dialog that was under it, visible and on top again.
    QVERIFY(nav.pop());
    QCOMPARE(nav.topRoute(), dialog);
    QVERIFY(dialog->isVisible());
}

void TestControls::removedPagesAreGuarded()
{
    Shell shell;
    Navigator &nav = *shell.navigator;
    nav.push(shell.page("a"));
    QWidget *b = shell.page("b");
    // A child of the page, so it lives exactly as long as b and goes when b is deleted.
    auto *viewModel = new QObject(b); // what a late answer would touch
    nav.push(b);

    // Guards taken while the page is still pushed; the test expects them to turn false as soon as
    // pop runs, before the page and its child are actually deleted.
    AliveGuard pageAlive(b);
    AliveGuard modelAlive(viewModel);
    QPointer<QObject> model = viewModel;
    bool lateAnswerTouched = false;
    // An answer that arrives after the page was popped.
    QTimer::singleShot(50, [modelAlive, &lateAnswerTouched] {
        if (modelAlive)
            lateAnswerTouched = true;
    });
    // Both guards still report alive before the pop, so the falls that follow come from the pop
    // and not from construction.
    QVERIFY(pageAlive && modelAlive);

    QVERIFY(nav.pop());
    QVERIFY(!pageAlive); // at once, before the deferred deletion
    QVERIFY(!modelAlive);
    // The object itself disappears only later, through deferred deletion, hence the retrying check
    // on the QPointer.
    QTRY_VERIFY(model.isNull());
    // 80 ms outlasts the 50 ms timer, so the late answer has run by now and must have found its
    // guard false.
    QTest::qWait(80);
    QVERIFY(!lateAnswerTouched);
}

// ---- Alerts ---------------------------------------------------------------

void TestControls::alertClosesOnlyThroughItsCallback_data()
{
    // Every answer is tried with a callback that closes the alert and one that does not: five
    // answers times two gives ten rows.
    QTest::addColumn<bool>("callbackPops");
    // Escape counts as an answer here: the test expects it to run the OK callback exactly like a
    // press of OK.
    QTest::addColumn<QString>("answer"); // how "OK" is given
    for (const bool pops : {true, false}) {
        const QString suffix = pops ? QStringLiteral(", callback pops the navigator")
                                    : QStringLiteral(", callback does not close");
        for (const QString &answer : {QStringLiteral("click on OK"), QStringLiteral("Return"),
                                      QStringLiteral("Enter"), QStringLiteral("Escape"),
                                      QStringLiteral("Return with the text selected")})
            QTest::newRow(qPrintable(answer + suffix)) << pops << answer;
    }
}

void TestControls::alertClosesOnlyThroughItsCallback()
{
    QFETCH(bool, callbackPops);
    QFETCH(QString, answer);
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    int okRuns = 0;
    // The callback counts its runs and closes the alert only in the rows that ask for it, so the
    // test can tell running OK apart from closing.
    QPointer<DialogRoute> alert = showAlertDialog(page, QStringLiteral("Invalid credentials"), [&] {
        ++okRuns;
        if (callbackPops)
            Navigator::popRoot(QStringLiteral("dialog"));
    });
    // Returns at once, already showing.
    QVERIFY(alert && alert->isVisible());
    // The alert is the navigator's top route at once, above the page pushed just before.
    QCOMPARE(shell.navigator->topRoute(), alert.data());
    auto *message = alert->findChild<QLabel *>(QStringLiteral("alertMessage"));
    QVERIFY(message);
    QCOMPARE(message->text(), QStringLiteral("Invalid credentials"));
    // Compares the card's centre with half the window width, 400 for the default 800-wide Shell,
    // allowing one pixel for rounding.
    QVERIFY(alert->cardGeometry().center().x() - shell.window.width() / 2 <= 1); // centred

    // A click outside the card leaves it open.
    clickAt(&shell.window, QPoint(5, 5));
    QTest::qWait(20);
    QVERIFY(alert && alert->isVisible());
    QCOMPARE(okRuns, 0);

    auto *ok = alert->findChild<ElevatedButton *>(QStringLiteral("alertOk"));
    QVERIFY(ok && ok->isEnabled());
    QCOMPARE(ok->labelText(), QStringLiteral("OK"));
    QCOMPARE(ok->background(), QColor::fromRgba(0xFF444C85));
    // The keyboard is in the alert from the start, on "OK".
    QCOMPARE(QApplication::focusWidget(), ok);
    if (answer == QStringLiteral("click on OK")) {
        clickAt(&shell.window, centreIn(ok, &shell.window));
    } else if (answer == QStringLiteral("Return with the text selected")) {
        // Clicks three pixels into the message, half way down, then sends Return to whatever holds
        // the keyboard after that click; the row expects OK to run once all the same.
        QTest::mouseClick(message, Qt::LeftButton, {}, QPoint(3, message->height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        // Return, Enter and Escape all go to the focused widget; the row name picks the key.
        const Qt::Key key = answer == QStringLiteral("Return") ? Qt::Key_Return
            : answer == QStringLiteral("Enter")                 ? Qt::Key_Enter
                                                                : Qt::Key_Escape;
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // A key press first shows the button being pressed, so the run arrives after a delay and the
    // check retries until it is there.
    QTRY_COMPARE(okRuns, 1); // a key press on the button shows the press first
    // Waiting 150 ms more proves the single answer did not run OK a second time.
    QTest::qWait(150);
    QCOMPARE(okRuns, 1);
    // Only a callback that pops the navigator removes the alert; the page below is the top route
    // again once it has gone.
    if (callbackPops) {
        QTRY_VERIFY(alert.isNull());
        QCOMPARE(shell.navigator->topRoute(), page);
    } else {
        // Without a closing callback the alert must still be open and on top after OK has run.
        QTest::qWait(20);
        QVERIFY(alert && alert->isVisible()); // OK by itself does not close
        QCOMPARE(shell.navigator->topRoute(), alert.data());
    }
}

void TestControls::alertBlocksTheWindowBehind()
{
    Shell shell;
    QWidget *page = shell.page("page");
    // A real button on the page at (10, 10), 100 by 30, clicked once before any alert to prove the
    // point reaches it.
    auto *behind = new QPushButton(QStringLiteral("behind"), page);
    behind->setGeometry(10, 10, 100, 30);
    shell.navigator->push(page);
    QSignalSpy clicked(behind, &QPushButton::clicked);
    clickAt(&shell.window, centreIn(behind, &shell.window));
    QCOMPARE(clicked.size(), 1);

    // Once the alert is up the same click lands on its layer: the click count stays at 1 and the
    // button behind does not take the keyboard.
    showAlertDialog(page, QStringLiteral("modal"), [] { Navigator::popRoot(); });
    clickAt(&shell.window, centreIn(behind, &shell.window));
    QCOMPARE(clicked.size(), 1); // the layer took the click
    QVERIFY(!behind->hasFocus());
}

void TestControls::alertWithoutWordsSaysTheGeneralSentence_data()
{
    QTest::addColumn<QString>("message");
    // A null string and a string of spaces and a line break both count as nothing to say.
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks and a line break") << QStringLiteral("  \n ");
}

// An alert handed nothing to say still says something, to the eye and to a
// screen reader.
void TestControls::alertWithoutWordsSaysTheGeneralSentence()
{
    QFETCH(QString, message);
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    // The callback closes the alert, so the click at the end can check that it goes away.
    QPointer<DialogRoute> alert = showAlertDialog(page, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    QVERIFY(alert);
    auto *label = alert->findChild<QLabel *>(QStringLiteral("alertMessage"));
    QVERIFY(label);
    // The label shows the general sentence kept in FailureMessage in place of the empty text.
    QCOMPARE(label->text(), FailureMessage::somethingWentWrong);
    // The accessible interface of the dialog itself carries the same sentence as its name, so a
    // screen reader announces it without reaching the label.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(alert.data());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), FailureMessage::somethingWentWrong);
    // click() presses the button in code; the callback pops the alert, which is then deleted
    // later.
    alert->findChild<ElevatedButton *>(QStringLiteral("alertOk"))->click();
    QTRY_VERIFY(alert.isNull());
}

void TestControls::alertWithoutCallbackHasDisabledButton()
{
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    // A null callback: the alert is built but its OK button is disabled.
    DialogRoute *alert = showAlertDialog(page, QStringLiteral("no callback"), nullptr);
    auto *ok = alert->findChild<ElevatedButton *>(QStringLiteral("alertOk"));
    QVERIFY(ok);
    QVERIFY(!ok->isEnabled());
    // The disabled button keeps the same fill as an enabled one, checked against the colour used
    // in the first alert test.
    QCOMPARE(ok->background(), QColor::fromRgba(0xFF444C85)); // filled in every state
    // A click on the disabled OK does nothing, so the alert is still the top route.
    clickAt(&shell.window, centreIn(ok, &shell.window));
    QCOMPARE(shell.navigator->topRoute(), alert);
    // Nothing could close it but the keyboard's Escape.
    QPointer<DialogRoute> guarded = alert;
    // Escape closes this alert directly, where alerts with a callback run the callback instead;
    // without it the alert could never be closed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(guarded.isNull());
    QCOMPARE(shell.navigator->topRoute(), page);
}

void TestControls::oneAlertOfAKindAtATime_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("kind");
    // The same text ten times, once with no kind and once with a kind; the third row gives each
    // failure a different text but one kind.
    const QString same = QStringLiteral("Comments could not be loaded");
    QStringList referenced;
    for (int i = 0; i < 10; ++i)
        referenced << QStringLiteral("Comments could not be loaded (reference %1)").arg(4711 + i);
    // A kind left empty: with identical texts the ten calls must still collapse into one alert.
    QTest::newRow("the same text, no kind") << QStringList(10, same) << QString();
    QTest::newRow("the same text, one kind") << QStringList(10, same) << QStringLiteral("comments");
    QTest::newRow("a text of its own each, one kind") << referenced << QStringLiteral("comments");
}

void TestControls::oneAlertOfAKindAtATime()
{
    // A topic of ten posts whose comments are refused: ten failures of one
    // kind are one alert, the first, closed with one "OK", whatever each
    // says.
    QFETCH(QStringList, messages);
    QFETCH(QString, kind);
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    int okRuns = 0;
    QList<QPointer<DialogRoute>> shown;
    // Ten calls for ten failures; each returned pointer is kept so the test can see they are all
    // the same dialog.
    for (const QString &message : std::as_const(messages)) {
        shown << showAlertDialog(
            page, message,
            [&] {
                ++okRuns;
                Navigator::popRoot(QStringLiteral("dialog"));
            },
            kind);
    }
    // Only one dialog on the navigator, and every call returned that first alert.
    QCOMPARE(shell.navigator->dialogs().size(), 1);
    for (const QPointer<DialogRoute> &alert : std::as_const(shown))
        QCOMPARE(alert.data(), shown.first().data());
    // The alert keeps the first message even when later calls bring a different text of the same
    // kind.
    QCOMPARE(shown.first()->findChild<QLabel *>(QStringLiteral("alertMessage"))->text(), messages.first());
    // Another text of no kind, or of another kind, is another alert, above it.
    QPointer<DialogRoute> other = showAlertDialog(page, QStringLiteral("Something else"), [] { Navigator::popRoot(); });
    QPointer<DialogRoute> otherKind = showAlertDialog(
        page, QStringLiteral("Topics could not be loaded"), [] { Navigator::popRoot(); }, QStringLiteral("topics"));
    QCOMPARE(shell.navigator->dialogs().size(), 3);
    // A failed QVERIFY inside this lambda returns from the lambda only, though QTest still records
    // the failure.
    const auto pressOk = [](DialogRoute *alert) {
        QVERIFY(alert);
        alert->findChild<ElevatedButton *>(QStringLiteral("alertOk"))->click();
    };
    // The alerts are closed from the top down, waiting for each one's deferred deletion before the
    // next.
    pressOk(otherKind);
    QTRY_VERIFY(otherKind.isNull());
    pressOk(other);
    QTRY_VERIFY(other.isNull());

    // One OK closes the collapsed alert, and its callback runs once for all ten failures.
    pressOk(shown.first());
    QTRY_COMPARE(okRuns, 1);
    QTRY_VERIFY(shown.first().isNull());
    QCOMPARE(shell.navigator->topRoute(), page);
    // Once it has gone, the kind shows again.
    QPointer<DialogRoute> again = showAlertDialog(page, messages.last(), nullptr, kind);
    QVERIFY(again && again->isVisible());
    QCOMPARE(shell.navigator->dialogs().size(), 1);
}

void TestControls::windowIsDimmedOnceWhateverTheDialogs_data()
{
    // The number of alerts stacked on top of one dialog; zero leaves the dialog alone.
    QTest::addColumn<int>("alerts"); // alerts over one dialog
    // true opens the lower dialog with openOverArea(page) instead of open(page).
    QTest::addColumn<bool>("overArea"); // the dialog dims the page only
    QTest::newRow("one dialog") << 0 << false;
    QTest::newRow("an alert over a dialog") << 1 << false;
    QTest::newRow("ten alerts over a dialog") << 10 << false;
    QTest::newRow("an alert over a dialog over the page") << 1 << true;
}

void TestControls::windowIsDimmedOnceWhateverTheDialogs()
{
    QFETCH(int, alerts);
    QFETCH(bool, overArea);
    Shell shell;
    QWidget *page = shell.page("page");
    // A white page, so the corner pixel measures the dimming alone.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    shell.navigator->push(page);

    auto *dialog = new OverlayDialog(new QWidget, QSize(300, 200));
    if (overArea)
        dialog->openOverArea(page);
    else
        dialog->open(page);
    for (int i = 0; i < alerts; ++i)
        showAlertDialog(page, QStringLiteral("alert %1").arg(i), [] { Navigator::popRoot(); });
    // Lets the dialogs lay out and settle before the window is grabbed.
    QCoreApplication::processEvents();

    // Black at 20 % over white, once: 204.
    const QImage image = shell.window.grab().toImage();
    // (4, 4) is far from every card, so it shows only the dimming over the white page.
    const QColor corner = image.pixelColor(4, 4);
    // Allows one step of rounding around the expected value.
    QVERIFY2(qAbs(corner.red() - 204) <= 1, qPrintable(QString::number(corner.red())));
    // The lower dialog's card is under the same single dimming (or none).
    const QColor card = image.pixelColor(dialog->cardGeometry().topLeft() + QPoint(150, 20));
    // 150 across and 20 down is inside the 300 by 200 card; with no alert the card is white (255),
    // and with alerts on top it is dimmed exactly as much as the corner.
    QCOMPARE(card.red(), alerts > 0 ? corner.red() : 255);
    // The lower dialog paints its own barrier only while it is the top dialog; once alerts cover
    // it, the single dimming belongs to the top one.
    QCOMPARE(dialog->paintsBarrier(), alerts == 0);
}

void TestControls::dialogCornersAreRound()
{
    // A content that paints its own background is cut to the round corners.
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    auto *content = new QWidget;
    // A content that fills its own background in red, so any red left at the card's corners would
    // show corners that were not cut.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::red);
    content->setPalette(palette);
    auto *dialog = new OverlayDialog(content, QSize(300, 200));
    dialog->open(page);
    // Radius 10; the barrier alpha of 51 out of 255 is the 20 % that the dimming test relies on.
    QCOMPARE(dialog->cornerRadius(), 10.0);
    QCOMPARE(dialog->barrierColor(), QColor(0, 0, 0, 51));
    QCoreApplication::processEvents();
    const QImage image = shell.window.grab().toImage();
    const QRect card = dialog->cardGeometry();
    // The card keeps exactly the size passed to the OverlayDialog constructor.
    QCOMPARE(card.size(), QSize(300, 200));
    QCOMPARE(image.pixelColor(card.center()), QColor(Qt::red));
    // QRect's corner points are the outermost pixels inside the rectangle; with a radius of 10
    // they fall outside the rounded shape, so none of them may be red.
    for (const QPoint corner : {card.topLeft(), card.topRight(), card.bottomLeft(), card.bottomRight()})
        QVERIFY2(image.pixelColor(corner) != QColor(Qt::red), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

void TestControls::dialogsCloseFromTheKeyboard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("actions"); // runs of its Escape action
    // Columns: whether Escape closes the dialog and how many times the dialog's own Escape action
    // runs.
    QTest::newRow("a dialog") << "plain" << true << 0;
    QTest::newRow("one closed by a tap outside") << "barrier" << true << 0;
    QTest::newRow("one whose Escape is a button's") << "action" << false << 1;
    QTest::newRow("one that closes by code only") << "code" << false << 0;
}

void TestControls::dialogsCloseFromTheKeyboard()
{
    QFETCH(QString, kind);
    QFETCH(bool, closes);
    QFETCH(int, actions);
    Shell shell;
    QWidget *page = shell.page("page");
    // A field on the page that holds the keyboard before the dialog opens, so the test can check
    // it gets it back afterwards.
    auto *behind = new QLineEdit(page);
    shell.navigator->push(page);
    behind->setFocus();
    auto *content = new QWidget;
    auto *field = new QLineEdit(content);
    field->setGeometry(20, 20, 200, 30);
    QPointer<OverlayDialog> dialog = new OverlayDialog(content, QSize(300, 200));
    int runs = 0;
    // barrier adds close-on-tap-outside, action replaces Escape's closing with a callback, and
    // code turns off closing on Escape altogether.
    if (kind == QStringLiteral("barrier"))
        dialog->setCloseOnTapOutside(true);
    else if (kind == QStringLiteral("action"))
        dialog->setEscapeAction([&] { ++runs; });
    else if (kind == QStringLiteral("code"))
        dialog->setCloseOnEscape(false);
    dialog->open(page);
    // Opening moves the keyboard to the first focusable control inside the dialog's content.
    QCOMPARE(QApplication::focusWidget(), field); // the keyboard moved into it

    // The page behind cannot take the keyboard while the dialog is open.
    behind->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The action ran exactly once in the action row and never in the others.
    QCOMPARE(runs, actions);
    if (closes) {
        QTRY_VERIFY(dialog.isNull());
        // After the dialog has closed the keyboard returns to the field that held it before
        // opening.
        QCOMPARE(QApplication::focusWidget(), behind); // given back
    } else {
        QTest::qWait(20);
        QVERIFY(dialog && dialog->isVisible());
    }
}

void TestControls::dialogAboveKeepsItsKeyboard()
{
    // A dialog's own drop-down list and an alert over it keep the focus they
    // take; the dialog below does not pull it back.
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    auto *content = new QWidget;
    auto *lower = new QLineEdit(content);
    auto *dialog = new OverlayDialog(content, QSize(300, 200));
    dialog->open(page);
    // The lower dialog takes the keyboard into its field when it opens.
    QCOMPARE(QApplication::focusWidget(), lower);
    auto *upperContent = new QWidget;
    auto *upper = new QLineEdit(upperContent);
    auto *above = new OverlayDialog(upperContent, QSize(200, 100));
    // The second dialog opens above the first and moves the keyboard into its own field.
    above->open(page);
    QCOMPARE(QApplication::focusWidget(), upper);
    // The 20 ms wait gives the lower dialog time to pull the keyboard back if it were going to; it
    // must not.
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), upper);
    // When the upper dialog is dismissed the keyboard goes back to the lower dialog's field.
    above->dismiss();
    QTRY_COMPARE(QApplication::focusWidget(), lower);
}

void TestControls::alertButtonsShowTheKeyboard_data()
{
    QTest::addColumn<bool>("withSend");
    QTest::newRow("alert") << false;
    QTest::newRow("e-mail alert with Send") << true;
}

void TestControls::alertButtonsShowTheKeyboard()
{
    // Tab goes round the alert's buttons; each shows the keyboard's mark,
    // which a click takes away again.
    QFETCH(bool, withSend);
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    const auto close = [] { Navigator::popRoot(); };
    // The send alert has OK and Send, the plain alert only OK, as the count below checks.
    QPointer<OverlayDialog> alert = withSend ? showAlertDialogSend(page, close, [] {})
                                             : showAlertDialog(page, QStringLiteral("Saved."), close);
    const QList<ElevatedButton *> buttons = alert->findChildren<ElevatedButton *>();
    QCOMPARE(buttons.size(), withSend ? 2 : 1);
    // The keyboard is already inside the alert before the first Tab.
    QVERIFY(alert->isAncestorOf(QApplication::focusWidget()));
    QList<QWidget *> met;
    // Twice round the buttons: one button gives two Tabs and two buttons give four, so Tab must
    // stay inside the alert and visit each one.
    for (int i = 0; i < 2 * int(buttons.size()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(alert->isAncestorOf(focus));
        QVERIFY2(drawsKeyboardFocusMark(focus), qPrintable(focus->objectName()));
        // A ring, in white on the filled button, along the inside of its
        // edge; not a tint that looks like the pointer over it.
        const QImage marked = focus->grab().toImage();
        // Four logical pixels in from the left edge, scaled to the grabbed image: at a device
        // pixel ratio of 2 a 100-wide button gives a 200-wide image and x = 8; y is two pixels
        // above the middle.
        const QPoint edge(4 * marked.width() / focus->width(), marked.height() / 2 - 2);
        // Lightness over 200 at that point shows a white ring on the filled button rather than a
        // darker hover tint.
        QVERIFY2(marked.pixelColor(edge).lightness() > 200, qPrintable(marked.pixelColor(edge).name()));
        met.append(focus);
    }
    for (ElevatedButton *button : buttons)
        QVERIFY(met.contains(button));
    ElevatedButton *focused = qobject_cast<ElevatedButton *>(QApplication::focusWidget());
    QVERIFY(focused);
    const QImage marked = focused->grab().toImage();
    // A click at (3, 3) lands outside the card; the alert has no close-on-tap so it stays, but the
    // click takes the keyboard's mark away.
    clickAt(&shell.window, QPoint(3, 3)); // outside: the alert stays
    QVERIFY(alert);
    QVERIFY(!AppStyle::showsFocusMark(focused));
    QVERIFY(focused->grab().toImage() != marked);
    // Closes the alert so the Shell is torn down without a dialog open.
    Navigator::popRoot();
}

void TestControls::alertsStack()
{
    Shell shell;
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    QStringList order;
    QPointer<DialogRoute> first = showAlertDialog(page, QStringLiteral("first"), [&] {
        order << QStringLiteral("first");
        Navigator::popRoot();
    });
    // The second alert opens on top of the first; each callback records its name and pops one
    // route.
    QPointer<DialogRoute> second = showAlertDialog(page, QStringLiteral("second"), [&] {
        order << QStringLiteral("second");
        Navigator::popRoot();
    });
    // The later one is on top and takes the click.
    auto *secondOk = second->findChild<ElevatedButton *>(QStringLiteral("alertOk"));
    // The later alert's OK is on top at its centre, so the click reaches it and not the first
    // alert.
    clickAt(&shell.window, centreIn(secondOk, &shell.window));
    QTRY_VERIFY(second.isNull());
    // Once the second alert has gone the first one's OK is reachable, and the order recorded is
    // second then first.
    auto *firstOk = first->findChild<ElevatedButton *>(QStringLiteral("alertOk"));
    clickAt(&shell.window, centreIn(firstOk, &shell.window));
    QTRY_VERIFY(first.isNull());
    QCOMPARE(order, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
}

void TestControls::sendAlertButtonsAndTwoLines()
{
    Shell shell(QSize(520, 400)); // narrow: the text must still keep to two lines
    QWidget *page = shell.page("page");
    shell.navigator->push(page);
    int okRuns = 0;
    int sendRuns = 0;
    // The OK and Send callbacks only count their runs; neither closes the alert.
    QPointer<DialogRoute> alert = showAlertDialogSend(page, [&] { ++okRuns; }, [&] { ++sendRuns; });
    const QList<ElevatedButton *> buttons = alert->findChildren<ElevatedButton *>();
    QCOMPARE(labelsOf(buttons), (QStringList{QStringLiteral("OK"), QStringLiteral("Send")}));
    auto *message = alert->findChild<MaxLinesLabel *>(QStringLiteral("alertMessage"));
    QVERIFY(message);
    QCOMPARE(message->text(),
             QStringLiteral("It seems you haven't verified your email. Please verify email from your mail. If you "
                            "didn't get mail, please click on send again."));
    // linesForWidth gives the lines the text breaks into at the label's current width; even at 520
    // wide it must be two or fewer.
    QVERIFY(message->linesForWidth(message->width()).size() <= 2);

    // buttons[1] is Send, as the label check above shows; OK must not run.
    clickAt(&shell.window, centreIn(buttons[1], &shell.window));
    QCOMPARE(sendRuns, 1);
    QCOMPARE(okRuns, 0);
    // A click outside neither closes the alert nor runs either callback.
    clickAt(&shell.window, QPoint(3, 3)); // outside
    QVERIFY(alert && alert->isVisible());
    clickAt(&shell.window, centreIn(buttons[0], &shell.window));
    QCOMPARE(okRuns, 1);
    QVERIFY(alert); // neither button closes it by itself
}

// ---- Focus marks ----------------------------------------------------------

void TestControls::focusMarkShowsForTheKeyboardOnly()
{
    // A tab bar in the pages' style: the keyboard's focus frame shows when Tab
    // reaches it and goes with the next click, which keeps the focus there.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit;
    auto *tabs = new QTabBar;
    tabs->setStyleSheet(PageStyle::tabBarStyle());
    for (const QString &tab : {QStringLiteral("Today"), QStringLiteral("Week"), QStringLiteral("Year")})
        tabs->addTab(tab);
    layout->addWidget(field);
    layout->addWidget(tabs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The application's style must be the program's AppStyle, since the mark checks below ask it
    // whether a widget shows the mark.
    QVERIFY(qobject_cast<AppStyle *>(QApplication::style()));
    field->setFocus();
    // The tab bar's look without the keyboard's frame, kept to compare against after the click.
    const QImage unfocused = tabs->grab().toImage();

    // Tab from the field reaches the tab bar and marks it.
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tabs);
    QVERIFY(AppStyle::showsFocusMark(tabs));
    QVERIFY(tabs->grab().toImage() != unfocused); // the frame

    // Clicks the tab that is already chosen, so the selection does not change and the image can be
    // compared with the one taken before.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center()); // the tab already chosen
    QCOMPARE(QApplication::focusWidget(), tabs);
    QVERIFY(!AppStyle::showsFocusMark(tabs));
    QCOMPARE(tabs->grab().toImage(), unfocused); // no frame after a click

    // Tab away and back: the keyboard's mark again.
    QTest::keyClick(tabs, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(AppStyle::showsFocusMark(tabs));
}

void TestControls::iconButtonTakesTheKeyboard()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    // The icon path and 28 by 28 size are given; the test only needs a button that Tab can reach.
    auto *search = new IconButton(QStringLiteral(":/assets/images/search.png"), QSize(28, 28));
    layout->addWidget(field);
    layout->addWidget(search);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(search, &IconButton::clicked);
    field->setFocus();
    // A mouse click presses the icon button but does not take the keyboard from the field.
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(QApplication::focusWidget(), field); // a click leaves the focus where it was
    const QImage plain = search->grab().toImage();
    // Tab does reach it, and its picture then differs from the plain one taken before.
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), search);
    QVERIFY(search->grab().toImage() != plain); // the mark
    // Return, Enter and Space each press it once; with the click before that makes 4.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(search, key);
    QCOMPARE(clicked.size(), 4);
}

// Links and rows made of a TapArea (the profile's "Activities", "Saved" and
// "Edit profile", the common issues' entries) are stops of Tab that Enter,
// Return and Space press, with the mark; an inert one is no stop.
void TestControls::tapAreasTakeTheKeyboard()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *field = new QLineEdit;
    int taps = 0;
    // A TapArea given a callback, holding a label; the callback counts the taps.
    auto *link = new TapArea([&taps] { ++taps; });
    link->setObjectName(QStringLiteral("link"));
    auto *linkLayout = new QHBoxLayout(link);
    linkLayout->addWidget(new QLabel(QStringLiteral("Activities")));
    // A TapArea with no callback: the test expects Tab to pass it by.
    auto *inert = new TapArea;
    inert->setFixedSize(40, 20);
    auto *after = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(inert);
    layout->addWidget(link);
    layout->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // TabFocusReason, as if the field had been reached by Tab itself.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(link)); // the inert one is passed by
    QVERIFY(drawsKeyboardFocusMark(link));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(link, key);
    QCOMPARE(taps, 3);
    // A letter is not a press, so the count stays at 3.
    QTest::keyClick(link, Qt::Key_A); // other keys do nothing
    QCOMPARE(taps, 3);
    QTest::keyClick(link, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
    // Clearing the callback makes the area inert again and takes it out of the Tab order.
    link->setOnTap({});
    QCOMPARE(link->focusPolicy(), Qt::NoFocus);
}

// A scrolling view of one of the program's kinds, 200 high, holding a
// column much taller than that: text, and a button in it when `withControl`
// ("ScrollingText" holds text only; "short text" fits without scrolling).
QAbstractScrollArea *scrollingView(const QString &kind, bool withControl)
{
    // Thirty labels make the column much taller than the 200-pixel view; the optional button goes
    // in at index 3, among the first lines, so it is reachable without scrolling.
    const auto column = [withControl] {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < 30; ++i)
            layout->addWidget(new QLabel(QStringLiteral("Line %1 of the content").arg(i)));
        if (withControl) {
            auto *button = new QPushButton(QStringLiteral("Inside"));
            button->setObjectName(QStringLiteral("inside"));
            layout->insertWidget(3, button);
        }
        return content;
    };
    QAbstractScrollArea *view = nullptr;
    if (kind == QLatin1String("PageScrollArea")) {
        view = new PageScrollArea(column());
    } else if (kind == QLatin1String("QScrollArea")) {
        auto *area = new QScrollArea;
        area->setWidget(column());
        view = area;
    } else if (kind == QLatin1String("ScrollingText") || kind == QLatin1String("short text")) {
        // The constructor argument is passed as the program passes it; the text is set next.
        auto *text = new ScrollingText(3);
        text->setText(kind == QLatin1String("short text") ? QStringLiteral("Short.")
                                                          : QStringLiteral("A line of text that goes on.\n").repeated(60));
        view = text;
    } else if (kind == QLatin1String("LazyListView")) {
        auto *list = new LazyListView;
        // Each of the three items is built from a fresh column by the builder, called with the
        // item's index.
        list->setBuilder([column](int) { return column(); });
        list->resetItems(3);
        view = list;
    }
    // The short text keeps its own height, so the view has no scroll range; every other view is
    // fixed at 200 high.
    if (kind != QLatin1String("short text"))
        view->setFixedHeight(200);
    return view;
}

void TestControls::scrollingViewsAndTheKeyboard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("withControl");
    // Three kinds with and without a control inside, plus the two text views: eight rows.
    for (const char *kind : {"PageScrollArea", "QScrollArea", "LazyListView"}) {
        QTest::addRow("%s with a control", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s with text only", kind) << QString::fromLatin1(kind) << false;
    }
    QTest::newRow("ScrollingText") << QStringLiteral("ScrollingText") << false;
    QTest::newRow("ScrollingText whose text fits") << QStringLiteral("short text") << false;
}

void TestControls::scrollingViewsAndTheKeyboard()
{
    // A scrolling view is a stop of Tab only when it has something to
    // scroll and nothing in it is a stop; then it shows the keyboard's
    // mark and the keys scroll it.
    QFETCH(QString, kind);
    QFETCH(bool, withControl);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    QAbstractScrollArea *view = scrollingView(kind, withControl);
    auto *after = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    window.resize(400, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The keyboard starts on the field placed before the view.
    before->setFocus(Qt::MouseFocusReason);
    const bool scrolls = kind != QLatin1String("short text");
    // Waits for the layout to give the view its scroll range, greater than zero when it overflows
    // and zero for the short text.
    if (scrolls)
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
    else
        QTRY_COMPARE(view->verticalScrollBar()->maximum(), 0);

    QTest::keyClick(before, Qt::Key_Tab);
    // A view holding a stop, or one with nothing to scroll, is not itself a stop: Tab goes to the
    // button inside or straight past the view, and Backtab returns to the first field.
    if (withControl || !scrolls) {
        QWidget *inside = withControl ? view->findChild<QWidget *>(QStringLiteral("inside")) : after;
        QVERIFY(inside);
        QCOMPARE(QApplication::focusWidget(), inside);
        QTest::keyClick(inside, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
        return;
    }
    // With text only and a range to scroll, the view itself takes the keyboard and shows the mark.
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY(AppStyle::showsFocusMark(view));
    QVERIFY(drawsKeyboardFocusMark(view));
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    // PageDown scrolls the view that holds the keyboard; the scroll may arrive later, hence the
    // retry.
    QTest::keyClick(view, Qt::Key_PageDown);
    QTRY_VERIFY(view->verticalScrollBar()->value() > 0);
    // Tab leaves the view for the next field and Backtab comes back to it with the mark again.
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY(drawsKeyboardFocusMark(view));

    // A click takes the mark away.
    const QImage marked = view->grab().toImage();
    // A click inside the viewport at (5, 5) removes the mark, and the view's picture changes with
    // it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!AppStyle::showsFocusMark(view));
    QVERIFY(view->grab().toImage() != marked);
}

namespace {

// A button that paints itself and leaves every key to QAbstractButton, as
// the notes' rows and the live page's weather button do.
class PaintedButton : public QAbstractButton
{
public:
    // A fixed 120 by 40 size gives the layout something to place, and StrongFocus makes it a stop
    // of Tab.
    PaintedButton()
    {
        setFixedSize(120, 40);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Paints nothing, so all it has is QAbstractButton's own key and mouse handling.
    void paintEvent(QPaintEvent *) override {}
};

// A control of a kind the program uses, and the widget in it that the
// keyboard reaches; `onPress` runs on each press.
struct Control
{
    // The widget added to the layout.
    QWidget *widget = nullptr;
    // The widget that should hold the keyboard when Tab reaches the control; it can lie inside
    // widget, as a form field's editor does.
    QWidget *stop = nullptr;
};

// Builds the control named by kind; an unknown kind gives a Control whose pointers are both null.
Control buttonOfKind(const QString &kind, const std::function<void()> &onPress)
{
    QAbstractButton *button = nullptr;
    if (kind == QLatin1String("push button"))
        button = new QPushButton(QStringLiteral("Send"));
    else if (kind == QLatin1String("link"))
        button = new QPushButton(QStringLiteral("I forgot the password"));
    else if (kind == QLatin1String("tool button"))
        button = new QToolButton;
    else if (kind == QLatin1String("painted button"))
        button = new PaintedButton;
    else if (kind == QLatin1String("switch"))
        button = new LivePageSwitch;
    else if (kind == QLatin1String("check box"))
        button = new QCheckBox(QStringLiteral("Other"));
    else if (kind == QLatin1String("text button"))
        button = new TextButton(QStringLiteral("Logout"));
    // The link is a QPushButton with a style sheet that removes its border and background and
    // underlines its text.
    if (kind == QLatin1String("link"))
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: #444C85; "
                                             "text-decoration: underline; }"));
    if (button) {
        // Every QAbstractButton kind runs onPress on clicked; the button is the connection's
        // context, so the connection goes with the button.
        QObject::connect(button, &QAbstractButton::clicked, button, onPress);
        return {button, button};
    }
    if (kind == QLatin1String("tap area")) {
        auto *area = new TapArea(onPress);
        area->setFixedSize(120, 40);
        return {area, area};
    }
    if (kind == QLatin1String("icon button")) {
        auto *icon = new IconButton(QStringLiteral(":/assets/images/search.png"), QSize(28, 28));
        QObject::connect(icon, &IconButton::clicked, icon, onPress);
        return {icon, icon};
    }
    // The counter button is built without onPress; it is listed only by the focus-mark test, not
    // by the press tests.
    if (kind == QLatin1String("counter button")) {
        auto *button = new CounterButton(true);
        button->setIconPath(QStringLiteral(":/assets/images/hug.png"));
        button->setText(QStringLiteral("Hug(3)"));
        return {button, button};
    }
    if (kind == QLatin1String("elevated button")) {
        // The elevated button takes onPress in its constructor instead of through a signal.
        auto *elevated = new ElevatedButton(QStringLiteral("Retrieve Password"), onPress);
        return {elevated, elevated};
    }
    return {};
}

} // namespace

void TestControls::buttonsPressWithReturnAndSpace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    // Ten kinds times three keys give thirty rows.
    for (const char *kind : {"push button", "link", "tool button", "painted button", "switch", "check box",
                             "text button", "tap area", "icon button", "elevated button"}) {
        QTest::addRow("%s, Return", kind) << kind << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", kind) << kind << int(Qt::Key_Enter);
        QTest::addRow("%s, Space", kind) << kind << int(Qt::Key_Space);
    }
}

void TestControls::buttonsPressWithReturnAndSpace()
{
    // Every button-like control that Tab reaches is pressed once by Return,
    // Enter and Space, whether it takes the key itself or leaves it to Qt
    // (whose buttons take Space only).
    QFETCH(QString, kind);
    QFETCH(int, key);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *before = new QLineEdit;
    int presses = 0;
    const Control control = buttonOfKind(kind, [&presses] { ++presses; });
    QVERIFY(control.widget);
    layout->addWidget(before);
    layout->addWidget(control.widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control.stop);

    // Enter is the keypad key, so it is sent with the keypad modifier as a keypad would send it.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(control.stop, Qt::Key(key), keypad);
    QTRY_COMPARE(presses, 1);
    // An animated click keeps the button down for a moment; waiting for it to come up and then
    // checking the count again shows the one key did not press twice.
    if (auto *button = qobject_cast<QAbstractButton *>(control.stop))
        QTRY_VERIFY(!button->isDown()); // an animated click is over
    QCOMPARE(presses, 1);
    // Pressing leaves the keyboard on the control.
    QCOMPARE(QApplication::focusWidget(), control.stop);
}

void TestControls::busyButtonIgnoresPresses_data()
{
    // Two button kinds times three ways of pressing give six rows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("press");
    // The elevated button holds its label as a child widget.
    for (const char *kind : {"push button", "elevated button"})
        for (const char *press : {"mouse", "Return", "Space"})
            QTest::addRow("%s, %s", kind, press) << kind << press;
}

void TestControls::busyButtonIgnoresPresses()
{
    // A busy button stays enabled and focused, and no press reaches it; once
    // free again, the same press does.
    QFETCH(QString, kind);
    QFETCH(QString, press);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    int presses = 0;
    const Control control = buttonOfKind(kind, [&presses] { ++presses; });
    auto *button = qobject_cast<QAbstractButton *>(control.stop);
    QVERIFY(button);
    layout->addWidget(control.widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    // One press, by mouse or by key, chosen by the row.
    const auto pressIt = [&] {
        if (press == u"mouse")
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(button, press == u"Return" ? Qt::Key_Return : Qt::Key_Space);
    };

    // Busy first: the press that follows must not reach the callback, while the button stays
    // enabled and keeps the keyboard.
    BusyPresses::setBusy(button, true);
    pressIt();
    QVERIFY(button->isEnabled());
    QCOMPARE(QApplication::focusWidget(), button);
    // Once free again the same press counts; the total of 1 also shows that the busy press never
    // counted.
    BusyPresses::setBusy(button, false);
    pressIt();
    QTRY_COMPARE(presses, 1);
    QTRY_VERIFY(!button->isDown()); // an animated click is over
    QCOMPARE(presses, 1);
}

namespace {

Control controlOfKind(const QString &kind, TextEditingController *text)
{
    if (kind == QLatin1String("form field") || kind == QLatin1String("multi-line field")) {
        TextFormFieldOptions options;
        // A single-line form field or one of three lines; in both, Tab should reach the field's
        // editor rather than the field widget.
        options.maxLines = kind == QLatin1String("form field") ? 1 : 3;
        TextFormField *field = textFormField(text, QStringLiteral("Email"), {}, KeyboardType::Text,
                                             TextInputAction::Next, {}, options);
        return {field, field->editor()};
    }
    if (kind == QLatin1String("phone number field")) {
        // The phone field's own line edit is the stop.
        auto *phone = new PhoneNumberField(text);
        return {phone, phone->lineEdit()};
    }
    // A frameless QLineEdit with a placeholder, a field that is both widget and stop.
    if (kind == QLatin1String("search field")) {
        auto *search = new QLineEdit;
        search->setFrame(false);
        search->setPlaceholderText(QStringLiteral("Search"));
        return {search, search};
    }
    if (kind == QLatin1String("message field")) {
        // The last constructor argument is passed as the program passes it.
        auto *message = new GrowingTextField(text, QStringLiteral("Write message"), 5);
        return {message, message};
    }
    if (kind == QLatin1String("dark filled button")) {
        auto *button = new QPushButton(QStringLiteral("What does my heart rate mean?"));
        button->setMinimumHeight(40);
        button->setStyleSheet(QStringLiteral("QPushButton { background: #444C85; color: white; border: none; "
                                             "border-radius: 20px; padding: 0 22px; }"));
        return {button, button};
    }
    // A horizontal slider from 1 to 5 with a styled groove and handle.
    if (kind == QLatin1String("slider")) {
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(1, 5);
        slider->setFixedWidth(200);
        slider->setStyleSheet(QStringLiteral(
            "QSlider::groove:horizontal { height: 4px; background: #D9DBEA; border-radius: 2px; }"
            "QSlider::handle:horizontal { background: #444C85; width: 16px; height: 16px; margin: -6px 0;"
            " border-radius: 8px; }"));
        return {slider, slider};
    }
    if (kind == QLatin1String("layout switch")) {
        auto *layoutSwitch = new LivePageSwitch;
        return {layoutSwitch, layoutSwitch};
    }
    // A tab bar in the pages' style, as in the focus-mark test above.
    if (kind == QLatin1String("tab bar")) {
        auto *tabs = new QTabBar;
        tabs->setStyleSheet(PageStyle::tabBarStyle());
        for (const QString &tab : {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")})
            tabs->addTab(tab);
        return {tabs, tabs};
    }
    if (kind == QLatin1String("tick box")) {
        // The callback ignores its value; only the keyboard's reach and mark matter here.
        auto *box = new TickBox(QStringLiteral("Cough"), false, [](bool) {});
        return {box, box};
    }
    if (kind == QLatin1String("text button")) {
        auto *button = new TextButton(QStringLiteral("Logout"));
        return {button, button};
    }
    if (kind == QLatin1String("counter button")) {
        auto *button = new CounterButton(true);
        button->setIconPath(QStringLiteral(":/assets/images/hug.png"));
        button->setText(QStringLiteral("Hug(3)"));
        return {button, button};
    }
    if (kind == QLatin1String("elevated button")) {
        auto *button = new ElevatedButton(QStringLiteral("Photo"), [] {});
        button->setBackground(WidgetStyle::primary());
        return {button, button};
    }
    return {};
}

} // namespace

void TestControls::everyKindOfControlShowsTheFocusMark_data()
{
    QTest::addColumn<QString>("kind");
    // Thirteen kinds, one row each.
    for (const char *kind : {"form field", "multi-line field", "phone number field", "search field",
                             "message field", "dark filled button", "slider", "layout switch", "tab bar",
                             "tick box", "text button", "elevated button", "counter button"})
        QTest::newRow(kind) << kind;
}

void TestControls::everyKindOfControlShowsTheFocusMark()
{
    // Whatever kind of control Tab reaches shows the program's focus mark,
    // on the white page and on a dark fill.
    QFETCH(QString, kind);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Margins and spacing of 24 put space round the control, on the white page this check needs.
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    auto *before = new QPushButton(QStringLiteral("before"));
    TextEditingController text;
    const Control control = controlOfKind(kind, &text);
    QVERIFY(control.widget);
    layout->addWidget(before);
    layout->addWidget(control.widget, 0, Qt::AlignLeft);
    window.resize(480, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    // Tabs at most four times from the button before, stopping as soon as the expected stop holds
    // the keyboard, so a control with stops ahead of its stop is still reached.
    for (int i = 0; i < 4 && QApplication::focusWidget() != control.stop; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control.stop);
    QVERIFY(AppStyle::showsFocusMark(control.stop));
    QVERIFY(drawsKeyboardFocusMark(control.stop));
}

void TestControls::focusMarkIsQtsFocusFrame()
{
    // The mark of a field reached with Tab is Qt's focus frame round the
    // field's box: it follows the box, and screen readers never meet it
    // (no object of the window's accessible tree is a focus mark).
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("before"));
    TextEditingController text;
    const Control control = controlOfKind(QStringLiteral("form field"), &text);
    layout->addWidget(before);
    layout->addWidget(control.widget);
    window.resize(480, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control.stop);

    // The mark is found by its object name; exactly one must exist in the window.
    const QList<QWidget *> marks = window.findChildren<QWidget *>(QStringLiteral("focusRing"));
    QCOMPARE(marks.size(), 1);
    auto *frame = qobject_cast<QFocusFrame *>(marks.first());
    QVERIFY(frame && frame->isVisible());
    // The frame surrounds a widget that contains the field's editor, the field's box.
    QVERIFY(frame->widget() && frame->widget()->isAncestorOf(control.stop));
    const QRect box(frame->widget()->mapTo(&window, QPoint(0, 0)), frame->widget()->size());
    // The frame has the same position and size in the window as the box it surrounds.
    QCOMPARE(QRect(frame->mapTo(&window, QPoint(0, 0)), frame->size()), box);

    QStringList inTree;
    // A std::function, because the lambda calls itself through walk to visit every child of the
    // accessible tree.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (!node)
            return;
        // Collects any node whose object is a QFocusFrame or carries the mark's name; the tree
        // must hold none.
        if (qobject_cast<QFocusFrame *>(node->object()) || (node->object() && node->object()->objectName() == "focusRing"))
            inTree << QString::fromLatin1(node->object()->metaObject()->className());
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&window));
    QVERIFY2(inTree.isEmpty(), qPrintable(inTree.join(QStringLiteral(", "))));

    // The box grows: the frame goes with it.
    control.widget->setMinimumWidth(control.widget->width() + 40);
    QTRY_COMPARE(frame->size(), frame->widget()->size());
}

void TestControls::focusMarkFollowsAFieldScrolledIn()
{
    // A field below the fold of a scrolling view: Tab scrolls it in, and its
    // mark is there with it (not left hidden where the field was).
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("before"));
    auto *area = new QScrollArea;
    // The content takes the area's width, so only the vertical direction scrolls.
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *filler = new QLabel(QStringLiteral("filler"));
    // A 600-high filler puts the field well below the 260-high window.
    filler->setFixedHeight(600);
    column->addWidget(filler);
    TextEditingController text;
    const Control control = controlOfKind(QStringLiteral("form field"), &text);
    column->addWidget(control.widget);
    area->setWidget(content);
    layout->addWidget(before);
    layout->addWidget(area);
    window.resize(400, 260);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control.stop);
    // The area scrolls so the focused field comes into view.
    QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
    auto *frame = window.findChild<QFocusFrame *>();
    QVERIFY(frame);
    // The frame is shown at the field's new place once the scroll has happened.
    QTRY_VERIFY(frame->isVisible());
    QVERIFY(drawsKeyboardFocusMark(control.stop));
}

// ---- Primary button -------------------------------------------------------

void TestControls::primaryButtonIgnoresPressesWhileLoading()
{
    QWidget window;
    int presses = 0;
    // Built on the window; the callback counts presses.
    PrimaryButton *button = getPrimaryButtonShowLoader(&window, QStringLiteral("Login"), [&] { ++presses; }, false);
    window.resize(300, 200);
    window.show();
    // The button is 120 by 42, and the wrapper's size hint adds 24 to its height.
    QCOMPARE(button->button()->size(), QSize(120, 42));
    QCOMPARE(button->sizeHint().height(), 42 + 24);

    QTest::mouseClick(button->button(), Qt::LeftButton);
    QCOMPARE(presses, 1);

    // While loading, the button's child is a 25 by 25 spinner and its label is empty.
    button->setLoading(true);
    QVERIFY(qobject_cast<CircularProgressIndicator *>(button->button()->child()));
    QCOMPARE(button->button()->child()->size(), QSize(25, 25));
    QVERIFY(button->button()->labelText().isEmpty());
    QVERIFY(button->button()->isEnabled()); // keeps its enabled look
    // Two clicks while loading; the count stays at 1 although the button is enabled.
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QCOMPARE(presses, 1);

    // Loading off brings the label back and presses count again.
    button->setLoading(false);
    QCOMPARE(button->button()->labelText(), QStringLiteral("Login"));
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QCOMPARE(presses, 2);
}

void TestControls::primaryButtonWithoutCallbackIsDisabled()
{
    // A null callback gives a disabled button; giving it a callback later enables it.
    PrimaryButton button(QStringLiteral("Sign up"), nullptr, false);
    QVERIFY(!button.button()->isEnabled());
    button.setOnPressed([] {});
    QVERIFY(button.button()->isEnabled());
}

// ---- Text field and form --------------------------------------------------

void TestControls::fieldAppliesFormattersToTyping_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Formatters: no leading space, then at most five characters.
    QTest::newRow("a blank into an empty field") << false << " " << "";
    QTest::newRow("blanks only") << false << "   " << "";
    // Typed one key at a time: the first blank is dropped, the rest kept, giving "ab ".
    QTest::newRow("a blank typed first is dropped") << false << " ab " << "ab ";
    // The whole string inserted in one edit gives " ab", three characters.
    QTest::newRow("pasted blank, letters, blank") << true << " ab " << " ab";
    // Typing seven letters keeps the first five; a paste of the same letters is cut at five too.
    QTest::newRow("no 6th character") << false << "abcdefg" << "abcde";
    QTest::newRow("a long paste is cut") << true << "abcdefg" << "abcde";
    QTest::newRow("trailing blank after a letter stays") << false << "ab " << "ab ";
}

void TestControls::fieldAppliesFormattersToTyping()
{
    QFETCH(bool, paste);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TextEditingController controller;
    // Owned by the test through unique_ptr, since the field has no parent.
    std::unique_ptr<TextFormField> field(
        textFormField(&controller, QStringLiteral("Username"),
                      {std::make_shared<NoLeadingSpaceFormatter>(), std::make_shared<LengthLimitingTextInputFormatter>(5)},
                      KeyboardType::EmailAddress, TextInputAction::Next, nullptr));
    field->show();
    // insert() puts the string in as one edit like a paste; keyClicks sends one key per character.
    if (paste)
        field->lineEdit()->insert(typed);
    else
        QTest::keyClicks(field->lineEdit(), typed);
    QCOMPARE(field->lineEdit()->text(), expected);
    // The controller holds the same filtered text as the line edit, and the cursor sits at its
    // end.
    QCOMPARE(controller.text(), expected);
    QCOMPARE(field->lineEdit()->cursorPosition(), int(expected.size()));
}

void TestControls::fieldFollowsItsController()
{
    auto controller = std::make_unique<TextEditingController>();
    TextFormFieldOptions obscured;
    obscured.obscureText = true;
    // obscureText gives a password echo mode; the label text is the placeholder.
    TextFormField field(controller.get(), QStringLiteral("Password"), {}, KeyboardType::VisiblePassword,
                        TextInputAction::Done, nullptr, obscured);
    QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("Password"));
    // Text set or cleared on the controller shows in the field at once.
    controller->setText(QStringLiteral("secret"));
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("secret"));
    controller->clear();
    QCOMPARE(field.lineEdit()->text(), QString());
    // The echo mode can be switched back to normal after construction.
    field.setObscureText(false);
    QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
    // The controller is destroyed before the field; typing afterwards still works and valueText
    // reports it.
    controller.reset(); // the controller may go first
    QTest::keyClicks(field.lineEdit(), QStringLiteral("x"));
    QCOMPARE(field.valueText(), QStringLiteral("x"));
}

void TestControls::multiLineFieldAppliesFormatters()
{
    TextEditingController controller;
    TextFormFieldOptions threeLines;
    threeLines.maxLines = 3;
    TextFormField field(&controller, QStringLiteral("Summary"),
                        {std::make_shared<NoLeadingSpaceFormatter>(), std::make_shared<LengthLimitingTextInputFormatter>(8)},
                        KeyboardType::Multiline, TextInputAction::Newline, nullptr, threeLines);
    // More than one line gives a text edit and no line edit.
    QVERIFY(field.textEdit());
    QVERIFY(!field.lineEdit());
    field.show();
    // A lone leading blank is refused as in the single-line field.
    QTest::keyClicks(field.textEdit(), QStringLiteral(" "));
    QCOMPARE(field.textEdit()->toPlainText(), QString());
    // The limit of 8 keeps "line one", exactly eight characters with its space, and drops " two".
    QTest::keyClicks(field.textEdit(), QStringLiteral("line one two"));
    QCOMPARE(field.textEdit()->toPlainText(), QStringLiteral("line one"));
    QCOMPARE(controller.text(), QStringLiteral("line one"));
    // Text set on the controller shows in the text edit, line break included.
    controller.setText(QStringLiteral("a\nb"));
    QCOMPARE(field.textEdit()->toPlainText(), QStringLiteral("a\nb"));
}

void TestControls::formShowsMessagesOnlyWhenValidated()
{
    Form form;
    auto *layout = new QVBoxLayout(&form);
    TextEditingController user;
    TextEditingController password;
    QStringList saved;
    // Builds a validator that names the field in its message and returns no message for any
    // non-empty text.
    auto required = [](const QString &name) {
        return [name](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return name + QStringLiteral(" is required");
            return std::nullopt;
        };
    };
    TextFormField *userField = textFormField(&user, QStringLiteral("Username"), {}, KeyboardType::Text,
                                             TextInputAction::Next, required(QStringLiteral("Username")));
    TextFormField *passwordField = textFormField(&password, QStringLiteral("Password"), {}, KeyboardType::Text,
                                                 TextInputAction::Done, required(QStringLiteral("Password")));
    // Only the user field has a save callback; save() below passes it the current text.
    userField->setOnSaved([&](const QString &text) { saved << text; });
    layout->addWidget(userField);
    layout->addWidget(passwordField);
    form.show();

    QTest::keyClicks(userField->lineEdit(), QStringLiteral("a"));
    // Typing and erasing leaves the field empty but shows no message, because validation runs only
    // through the form.
    QTest::keyClick(userField->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!userField->errorLabel()->isVisible()); // no validation while typing

    // validate() fails while any field is empty and shows each field's message.
    QVERIFY(!form.validate());
    QVERIFY(userField->errorLabel()->isVisible());
    QCOMPARE(userField->errorLabel()->text(), QStringLiteral("Username is required"));
    QCOMPARE(passwordField->errorText(), std::optional<QString>(QStringLiteral("Password is required")));

    // New text alone does not hide the message; only the next validate() does.
    user.setText(QStringLiteral("demo"));
    password.setText(QStringLiteral("pw"));
    QVERIFY(userField->errorLabel()->isVisible()); // stays until validated again
    QVERIFY(form.validate());
    QVERIFY(!userField->errorLabel()->isVisible());
    // save() hands the user field's text to its callback once.
    form.save();
    QCOMPARE(saved, QStringList{QStringLiteral("demo")});

    // A hidden field is skipped by validation, so the form passes with an empty password.
    passwordField->hide(); // a hidden field is not part of the form
    password.clear();
    QVERIFY(form.validate());
}

void TestControls::enterRunsEditingCompleteThenSubmit()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QStringList calls;
    TextEditingController first;
    TextEditingController second;
    TextFormFieldOptions completing;
    // Editing-complete records the call and moves the keyboard to the next field.
    completing.onEditingComplete = [&] {
        calls << QStringLiteral("complete");
        TextFormField::nextFocus();
    };
    TextFormField *one = textFormField(&first, QStringLiteral("one"), {}, KeyboardType::Text, TextInputAction::Next,
                                       nullptr, completing);
    TextFormFieldOptions submitting;
    // The Done field reports submission with its text.
    submitting.onFieldSubmitted1 = [&](const QString &text) { calls << QStringLiteral("submit ") + text; };
    TextFormField *two = textFormField(&second, QStringLiteral("two"), {}, KeyboardType::Text, TextInputAction::Done,
                                       nullptr, submitting);
    auto *eye = new QPushButton(QStringLiteral("eye"));
    // A suffix button inside the first field; the focus step must pass over it.
    one->setSuffixIcon(eye);
    layout->addWidget(one);
    layout->addWidget(two);
    window.show();
    // The window is made active so that setFocus and the key clicks reach the fields.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    one->lineEdit()->setFocus();
    // Return on the Next field runs editing-complete only, not submit.
    QTest::keyClick(one->lineEdit(), Qt::Key_Return);
    QCOMPARE(calls, QStringList{QStringLiteral("complete")});
    QTRY_VERIFY(two->lineEdit()->hasFocus()); // past the field's own button

    QTest::keyClicks(two->lineEdit(), QStringLiteral("go"));
    // Return on the Done field submits the text typed, "go".
    QTest::keyClick(two->lineEdit(), Qt::Key_Return);
    QCOMPARE(calls, (QStringList{QStringLiteral("complete"), QStringLiteral("submit go")}));
}

// ---- Drop-down ------------------------------------------------------------

namespace {
// Four entries built with indices 0 to 3; the tests expect an entry to report its index plus one
// as its value, so Month at index 2 reports 3.
QList<DropdownItem> periodItems()
{
    QList<DropdownItem> items;
    const QStringList labels{QStringLiteral("Today"), QStringLiteral("Week"), QStringLiteral("Month"),
                             QStringLiteral("Year")};
    for (int i = 0; i < labels.size(); ++i)
        items.append(labelDropdownItem(i, labels[i]));
    return items;
}

// Opens the list with a real click and waits until the arrow has turned fully to 180 degrees, the
// sign that the list has finished unrolling.
void openFully(CustomDropdown *dropdown, QWidget *window)
{
    clickAt(window, centreIn(dropdown, window));
    QVERIFY(dropdown->isOpen());
    QVERIFY(dropdown->overlay());
    QTRY_COMPARE(dropdown->arrowRotation(), 180.0);
}
} // namespace

void TestControls::dropdownChoosesAnEntry()
{
    QWidget window;
    window.resize(400, 500);
    QList<QPair<int, int>> chosen;
    auto *dropdown = new CustomDropdown(
        QStringLiteral("Period"), [&](const QVariant &value, int index) { chosen.append({value.toInt(), index}); },
        periodItems(), DropdownStyle::standard(10), {}, {}, &window);
    dropdown->move(20, 20);
    window.show();
    // The button is 170 by 40 and shows its hint text until an entry is chosen.
    QCOMPARE(dropdown->size(), QSize(170, 40));
    QCOMPARE(qobject_cast<QLabel *>(dropdown->buttonContent())->text(), QStringLiteral("Period"));

    openFully(dropdown, &window);
    DropdownOverlay *overlay = dropdown->overlay();
    QCOMPARE(overlay->rows().size(), 4);
    // The list starts 5 pixels below the button: 20 + 40 + 5 = 65, at the button's left edge and
    // width.
    QCOMPARE(overlay->surface()->geometry().topLeft(), QPoint(20, 20 + 40 + 5));
    QCOMPARE(overlay->surface()->width(), 170);

    // Clicking row 2 chooses Month: the callback gets value 3 and index 2, and the button shows
    // its label.
    clickAt(&window, centreIn(overlay->rows()[2], &window));
    QCOMPARE(chosen, (QList<QPair<int, int>>{{3, 2}}));
    QCOMPARE(dropdown->selectedIndex(), 2);
    auto *shown = qobject_cast<QLabel *>(dropdown->buttonContent());
    QVERIFY(shown);
    QCOMPARE(shown->text(), QStringLiteral("Month"));
    // The list rolls up before it closes, hence the retries; afterwards there is no overlay and
    // the arrow is back at 0.
    QTRY_VERIFY(!dropdown->isOpen());
    QVERIFY(!dropdown->overlay());
    QCOMPARE(dropdown->arrowRotation(), 0.0);
}

void TestControls::dropdownClickOutsideKeepsChoice()
{
    QWidget window;
    window.resize(400, 500);
    int selections = 0;
    auto *dropdown = new CustomDropdown(QStringLiteral("Grade"), [&](const QVariant &, int) { ++selections; },
                                        periodItems(), DropdownStyle::standard(10), {}, {}, &window);
    dropdown->move(20, 20);
    window.show();

    openFully(dropdown, &window);
    // A first open chooses Week, so the later outside click has a choice to keep.
    clickAt(&window, centreIn(dropdown->overlay()->rows()[1], &window));
    QTRY_VERIFY(!dropdown->isOpen());

    openFully(dropdown, &window);
    QPointer<DropdownOverlay> overlay = dropdown->overlay();
    // Both points are outside the list; the second click arrives while the list is rolling up and
    // must not cause a second selection.
    clickAt(&window, QPoint(380, 480)); // outside the list
    clickAt(&window, QPoint(380, 470)); // a second click while it rolls up
    QTRY_VERIFY(!dropdown->isOpen());
    QTRY_VERIFY(overlay.isNull());
    QCOMPARE(dropdown->arrowRotation(), 0.0);
    QCOMPARE(selections, 1);
    QCOMPARE(dropdown->selectedIndex(), 1);
    QCOMPARE(qobject_cast<QLabel *>(dropdown->buttonContent())->text(), QStringLiteral("Week"));
}

void TestControls::dropdownListHeight_data()
{
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("dropdownTop");
    QTest::addColumn<bool>("limited");
    // 600 high with the button at 20: the four rows fit. 220 high with the button at 100: they do
    // not and the list scrolls.
    QTest::newRow("plenty of room") << 600 << 20 << false;
    QTest::newRow("little room below") << 220 << 100 << true;
}

void TestControls::dropdownListHeight()
{
    QFETCH(int, windowHeight);
    QFETCH(int, dropdownTop);
    QFETCH(bool, limited);
    QWidget window;
    window.resize(300, windowHeight);
    auto *dropdown = new CustomDropdown(QStringLiteral("Period"), nullptr, periodItems(), DropdownStyle::standard(7),
                                        {}, {}, &window);
    dropdown->move(10, dropdownTop);
    window.show();
    openFully(dropdown, &window);
    DropdownOverlay *overlay = dropdown->overlay();
    // The list's top is 45 below the button's top: 40 for the button and a gap of 5.
    const int listTop = dropdownTop + 40 + 5;
    QCOMPARE(overlay->listTop(), listTop);
    // The height left below the list, less 15: with 220 and a top of 100 that is 220 - 145 - 15 =
    // 60; with 600 and 20 it is 600 - 65 - 15 = 520.
    QCOMPARE(overlay->maxListHeight(), windowHeight - listTop - 15);
    QCOMPARE(overlay->surface()->height(), overlay->listHeight());
    if (limited) {
        // Limited, the list takes the whole space left, 60 pixels, and scrolls.
        QCOMPARE(overlay->listHeight(), windowHeight - listTop - 15);
        QVERIFY(overlay->scrollArea()->verticalScrollBar()->maximum() > 0); // it scrolls
    } else {
        QVERIFY(overlay->listHeight() < overlay->maxListHeight());
        QCOMPARE(overlay->scrollArea()->verticalScrollBar()->maximum(), 0);
        // Four rows of a label with 8 above and below, and 5 around them.
        QVERIFY(overlay->listHeight() >= 4 * 16 + 10);
    }
}

void TestControls::dropdownByKeyboard_data()
{
    // Keys pressed on whatever has the keyboard, starting on the button
    // (reached with Tab); after each key the entry that has the keyboard
    // ("-": the button).
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("calls");
    // Each row gives the keys, the expected holder of the keyboard after each key, the final
    // choice (-1 for none) and the number of selection callbacks.
    QTest::newRow("Space opens, Down moves, Return chooses")
        << QStringList{"Space", "Down", "Down", "Return"} << "0 1 2 -" << 2 << 1;
    QTest::newRow("Return opens, End and Space choose the last")
        << QStringList{"Return", "End", "Space"} << "0 3 -" << 3 << 1;
    QTest::newRow("Enter opens and chooses") << QStringList{"Enter", "Down", "Enter"} << "0 1 -" << 1 << 1;
    // Up from the first entry stays on it, and Down on the last stays there.
    QTest::newRow("Up stops at the first") << QStringList{"Space", "Down", "Up", "Up", "Return"} << "0 1 0 0 -" << 0 << 1;
    QTest::newRow("Down stops at the last")
        << QStringList{"Space", "Down", "Down", "Down", "Down", "Down", "Return"} << "0 1 2 3 3 3 -" << 3 << 1;
    // Reopening starts on the current choice: End, Return chooses index 3, and the next Space
    // opens with index 3 focused.
    QTest::newRow("opens again on the choice, Home chooses the first")
        << QStringList{"Space", "End", "Return", "Space", "Home", "Return"} << "0 3 - 3 0 -" << 0 << 2;
    QTest::newRow("opens again on the choice, Down from there")
        << QStringList{"Space", "Down", "Return", "Space", "Down", "Return"} << "0 1 - 1 2 -" << 2 << 2;
    QTest::newRow("Escape keeps the choice")
        << QStringList{"Space", "Down", "Return", "Space", "Down", "Escape"} << "0 1 - 1 2 -" << 1 << 1;
    // Escape before any choice closes the list and leaves no choice, so the button keeps its hint.
    QTest::newRow("Escape before any choice") << QStringList{"Space", "End", "Escape"} << "0 3 -" << -1 << 0;
    QTest::newRow("other keys do nothing") << QStringList{"Space", "A", "Left", "Escape"} << "0 0 0 -" << -1 << 0;
}

void TestControls::dropdownByKeyboard()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, focus);
    QFETCH(int, chosen);
    QFETCH(int, calls);
    // Row names mapped to the keys sent.
    const QHash<QString, Qt::Key> named{{"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
                                        {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape},
                                        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
                                        {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                        {"Left", Qt::Key_Left},   {"A", Qt::Key_A}};
    QWidget window;
    window.resize(400, 500);
    auto *field = new QLineEdit(&window);
    // A field placed before the dropdown, so Tab from it reaches the dropdown button.
    field->setGeometry(20, 10, 170, 30);
    QList<QPair<int, int>> selections;
    auto *dropdown = new CustomDropdown(
        QStringLiteral("Period"), [&](const QVariant &value, int index) { selections.append({value.toInt(), index}); },
        periodItems(), DropdownStyle::standard(10), {}, {}, &window);
    dropdown->move(20, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dropdown);

    const QStringList expected = focus.split(QLatin1Char(' '));
    QStringList seen;
    for (const QString &key : keys) {
        QWidget *target = QApplication::focusWidget();
        // The key is sent only when the list is fully closed, since a list still rolling up takes
        // no key.
        if (target == dropdown)
            QTRY_VERIFY(!dropdown->isOpen()); // a list rolling up takes no key
        QTest::keyClick(target, named.value(key));
        QWidget *now = QApplication::focusWidget();
        // Back on the button is recorded as "-".
        if (now == dropdown) {
            seen << QStringLiteral("-");
            continue;
        }
        DropdownOverlay *overlay = dropdown->overlay();
        QVERIFY(overlay && overlay->isAncestorOf(now));
        // The overlay's focused index is the position of the focused row among its rows.
        QCOMPARE(overlay->focusedIndex(), overlay->rows().indexOf(now));
        seen << QString::number(overlay->focusedIndex());
        // The entry with the keyboard shows it; the choice so far is marked.
        QVERIFY(AppStyle::showsFocusMark(now));
        QVERIFY(drawsKeyboardFocusMark(now));
        QCOMPARE(overlay->chosenIndex(), dropdown->selectedIndex());
    }
    QCOMPARE(seen, expected);
    QTRY_VERIFY(!dropdown->isOpen());
    QVERIFY(!dropdown->overlay());
    QCOMPARE(QApplication::focusWidget(), dropdown);
    QVERIFY(AppStyle::showsFocusMark(dropdown));
    QCOMPARE(dropdown->selectedIndex(), chosen);
    QCOMPARE(selections.size(), calls);
    if (chosen >= 0) {
        // The last callback carries the chosen entry's value, its index plus one, and its index;
        // the button shows that entry's text.
        QCOMPARE(selections.last(), qMakePair(chosen + 1, chosen));
        QCOMPARE(qobject_cast<QLabel *>(dropdown->buttonContent())->text(), periodItems()[chosen].text());
    } else {
        QCOMPARE(qobject_cast<QLabel *>(dropdown->buttonContent())->text(), QStringLiteral("Period"));
    }
}

void TestControls::dropdownRollingUpTakesNoTab_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestControls::dropdownRollingUpTakesNoTab()
{
    // Tab pressed while the list rolls up after a choice leaves the
    // dropdown for the page, never for a row of the list that is going.
    QFETCH(bool, backwards);
    QWidget window;
    window.resize(400, 500);
    auto *field = new QLineEdit(&window);
    field->setGeometry(20, 10, 170, 30);
    auto *dropdown = new CustomDropdown(QStringLiteral("Period"), [](const QVariant &, int) {}, periodItems(),
                                        DropdownStyle::standard(10), {}, {}, &window);
    dropdown->move(20, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    dropdown->setFocus();
    QTest::keyClick(dropdown, Qt::Key_Space);
    QVERIFY(dropdown->isOpen());
    // progress 1.0 means the list has unrolled fully, so the keys below reach its rows.
    QTRY_COMPARE(dropdown->property("progress").toReal(), 1.0); // unrolled
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return chooses the second entry and gives the keyboard back to the button while the list is
    // still rolling up.
    QCOMPARE(QApplication::focusWidget(), dropdown);
    QVERIFY(dropdown->overlay()); // still rolling up
    // With only the field and the dropdown as stops, Tab forward wraps round to the field and
    // Shift+Tab goes back to it, so both rows expect the field.
    QTest::keyClick(dropdown, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), field);
    QTRY_VERIFY(!dropdown->overlay());
}

void TestControls::dropdownFollowsItsButton()
{
    // The open list stays under its button when the page scrolls, and
    // closes when the button has scrolled out of sight.
    QWidget window;
    window.resize(400, 300);
    auto *area = new QScrollArea(&window);
    area->setGeometry(0, 0, 400, 300);
    auto *page = new QWidget;
    // A page 1200 high inside a 300-high area, so the page can scroll well past the dropdown.
    page->setFixedSize(380, 1200);
    area->setWidget(page);
    auto *dropdown = new CustomDropdown(QStringLiteral("Grade"), nullptr, periodItems(), DropdownStyle::standard(10),
                                        {}, {}, page);
    dropdown->move(20, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    openFully(dropdown, &window);
    DropdownOverlay *overlay = dropdown->overlay();
    const auto listTopUnderButton = [&] {
        return dropdown->mapTo(&window, QPoint(0, 0)).y() + dropdown->height() + 5;
    };
    // The list's top stays 5 pixels under the button's bottom, measured in window coordinates.
    QCOMPARE(overlay->surface()->y(), listTopUnderButton());

    const int buttonTop = dropdown->mapTo(&window, QPoint(0, 0)).y();
    // Scrolling by 40 moves the button up by 40, and the open list moves with it, both in x and in
    // y.
    area->verticalScrollBar()->setValue(40);
    QCOMPARE(dropdown->mapTo(&window, QPoint(0, 0)).y(), buttonTop - 40);
    QVERIFY(dropdown->isOpen());
    QCOMPARE(overlay->surface()->y(), listTopUnderButton());
    QCOMPARE(overlay->surface()->x(), dropdown->mapTo(&window, QPoint(0, 0)).x());

    // Scrolling by 400 takes the button, whose top was at 60, out of sight; the list closes and
    // nothing is chosen.
    area->verticalScrollBar()->setValue(400);
    QTRY_VERIFY(!dropdown->isOpen());
    QCOMPARE(dropdown->selectedIndex(), -1);
}

// ---- Scroll step ----------------------------------------------------------

void TestControls::scrollStepsGoFurther_data()
{
    // true counts start back from the maximum, so the rows hold whatever the maximum turns out to
    // be.
    QTest::addColumn<bool>("fromEnd"); // the start counts back from the end
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("wheel");
    // plus80: 80 more than a plain area's step in the same direction; max and min: clamped to the
    // ends.
    QTest::addColumn<QString>("expect"); // "plus80", "max" or "min"
    // A wheel delta of -120 scrolls down and raises the value; +120 scrolls up and lowers it.
    QTest::newRow("down from the top") << false << 0 << -120 << "plus80";
    QTest::newRow("up from the middle") << false << 900 << 120 << "plus80";
    QTest::newRow("down near the end clamps") << true << 50 << -120 << "max";
    QTest::newRow("down at the end stays") << true << 0 << -120 << "max";
    QTest::newRow("up near the top clamps") << false << 30 << 120 << "min";
}

void TestControls::scrollStepsGoFurther()
{
    QFETCH(bool, fromEnd);
    QFETCH(int, start);
    QFETCH(int, wheel);
    QFETCH(QString, expect);
    // 2000-high content in a 200 by 200 area leaves a range well over 1000.
    auto makeArea = [] {
        auto area = std::make_unique<QScrollArea>();
        auto *content = new QWidget;
        content->setFixedSize(180, 2000);
        area->setWidget(content);
        area->resize(200, 200);
        area->show();
        return area;
    };
    // The same list without the controller gives the plain step.
    auto plain = makeArea();
    auto adjusted = makeArea();
    AdjustableScrollController controller;
    controller.attach(adjusted.get());
    QScrollBar *plainBar = plain->verticalScrollBar();
    QScrollBar *bar = adjusted->verticalScrollBar();
    const int max = bar->maximum();
    QVERIFY(max > 1000);
    const int startValue = fromEnd ? max - start : start;
    plainBar->setValue(startValue);
    bar->setValue(startValue);
    // A value set in code is taken as it is: the controller's offset follows it without adding
    // anything.
    QCOMPARE(controller.offset(), startValue); // a change in code is left alone

    sendWheel(plain->viewport(), wheel);
    sendWheel(adjusted->viewport(), wheel);
    // The plain area's step from the same start, for example a positive step for a wheel down.
    const int plainStep = plainBar->value() - startValue;
    if (expect == QLatin1String("plus80")) {
        QVERIFY(plainStep != 0);
        // The adjusted area goes the plain step plus 80 in the same direction: from the top, plain
        // step s downward gives s + 80.
        QCOMPARE(bar->value(), startValue + plainStep + (plainStep > 0 ? 80 : -80));
    } else if (expect == QLatin1String("max")) {
        // From 50 or 0 below the maximum, the plain step plus 80 passes the end, so the value
        // stops at the maximum.
        QCOMPARE(bar->value(), max);
    } else {
        // From 30, going up by the plain step plus 80 passes zero, so the value stops at 0.
        QCOMPARE(bar->value(), 0);
    }
}

// ---- Loading and Error ----------------------------------------------------

void TestControls::loadingAndErrorViews()
{
    // The Loading view shows its message at a pixel size of 24, with a spinner of the checked
    // colour.
    Loading loading(QStringLiteral("Loading issues..."));
    QCOMPARE(loading.message(), QStringLiteral("Loading issues..."));
    QCOMPARE(loading.messageLabel()->font().pixelSize(), 24);
    QCOMPARE(loading.spinner()->color(), QColor::fromRgba(0xFF8BC34A));

    int retries = 0;
    // The Error view shows its message at 18 pixels and a Retry button that runs the callback
    // given here once per click.
    Error error(QStringLiteral("Error During Communication: No Internet connection"), [&] { ++retries; });
    error.resize(400, 300);
    error.show();
    QCOMPARE(error.messageLabel()->font().pixelSize(), 18);
    QCOMPARE(error.retryButton()->labelText(), QStringLiteral("Retry"));
    QTest::mouseClick(error.retryButton(), Qt::LeftButton);
    QCOMPARE(retries, 1);
}

namespace {

// A home shell in small: the content (the navigator's page stack) and,
// after it in the order of Tab, a side menu whose first stop is Logout, as
// Qt's fallback finds it. The user's keys only: Return on the focused
// control.
struct KeyboardShell
{
    // The window is the shell's only top-level; the stack takes all the width the menu leaves,
    // through a stretch of 1.
    QWidget window;
    QStackedWidget *stack = new QStackedWidget;
    QWidget *menu = new QWidget;
    // Logout is the menu's first stop, so the next stop after the page's last control in Qt's Tab
    // order.
    QPushButton *logout = new QPushButton(QStringLiteral("Logout"), menu);
    QPushButton *entry = new QPushButton(QStringLiteral("Report"), menu);
    std::unique_ptr<Navigator> navigator;
    // Counts Logout presses; the keyboard test requires it to stay at 0.
    int signedOut = 0;

    KeyboardShell()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(stack, 1);
        row->addWidget(menu);
        auto *column = new QVBoxLayout(menu);
        logout->setObjectName(QStringLiteral("logout"));
        entry->setObjectName(QStringLiteral("menuEntry"));
        column->addWidget(logout);
        column->addWidget(entry);
        QObject::connect(logout, &QPushButton::clicked, logout, [this] { ++signedOut; });
        // The menu is kept out of the rule that places the keyboard again when a view goes, so
        // that rule can never choose Logout.
        FocusReturn::keepOut(menu);
        navigator = std::make_unique<Navigator>(stack);
        // Set as root so static navigator calls in the page callbacks reach this shell, and
        // cleared again in the destructor.
        Navigator::setRoot(navigator.get());
        window.resize(800, 600);
    }
    ~KeyboardShell() { Navigator::setRoot(nullptr); }

    // Shown separately from construction, so a test can build its page fully before the window
    // appears.
    void show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
    }

    // A page of named buttons, pushed; `onReturn` runs for a button's press.
    QWidget *pushPage(const QString &name, const QStringList &buttons,
                      const std::function<void(const QString &)> &onPress)
    {
        auto *page = new QWidget;
        page->setObjectName(name);
        auto *column = new QVBoxLayout(page);
        // Each button is named by its label, so tests can find it and name what holds the
        // keyboard.
        for (const QString &label : buttons) {
            auto *button = new QPushButton(label, page);
            button->setObjectName(label);
            column->addWidget(button);
            // The page is the connection's context, so the connection goes when the page goes;
            // onPress gets the button's label.
            QObject::connect(button, &QPushButton::clicked, page, [onPress, label] { onPress(label); });
        }
        navigator->push(page);
        return page;
    }

    // The name of whatever holds the keyboard, or "(none)" when nothing does.
    static QString focusName()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }

    // Checks that the named control holds the keyboard and presses Return on it; a failed check
    // returns from this function only.
    static void returnOn(const QString &name)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), name);
        QTest::keyClick(focus, Qt::Key_Return);
    }
};

// One case per row of the keyboard test, each a different way for the view holding the keyboard to
// go.
enum class GoneView { LoadingLayer, FailedListOpened, FailedListReplaced, PostClosed, FocusedDeleted,
                      ButtonDisabled, AlertClosed, AlertOpenerGone, DialogThenDialog, WholeContentGone,
                      OpenerEnabledAgain, TypingWhileOpenerAway };

} // namespace

void TestControls::keyboardStaysInTheContentWhenAViewGoes_data()
{
    QTest::addColumn<GoneView>("view");
    QTest::addColumn<QString>("expected");
    // The control that opened the view, when it is still shown.
    QTest::newRow("a loading layer over the page ends") << GoneView::LoadingLayer << "export";
    QTest::newRow("a failure shown by a search, its list back") << GoneView::FailedListOpened << "search";
    QTest::newRow("a post closed with its back button") << GoneView::PostClosed << "card2";
    QTest::newRow("an alert closed with Return") << GoneView::AlertClosed << "ask";
    QTest::newRow("a dialog that opens another, both closed") << GoneView::DialogThenDialog << "meaning";
    QTest::newRow("Send disabled while it sends") << GoneView::ButtonDisabled << "comment";
    QTest::newRow("the opener enabled again after its panel went") << GoneView::OpenerEnabledAgain << "open";
    // Else the first control of what took its place.
    QTest::newRow("a failed list come back by itself") << GoneView::FailedListReplaced << "row1";
    QTest::newRow("the focused entry rebuilt") << GoneView::FocusedDeleted << "row1";
    QTest::newRow("an alert whose opener is gone") << GoneView::AlertOpenerGone << "first";
    // And it stays there once the user uses it, whatever comes back.
    QTest::newRow("the user types while the opener is away") << GoneView::TypingWhileOpenerAway << "field";
    // Else the content itself, never the menu the user was not in.
    QTest::newRow("nothing left in the content") << GoneView::WholeContentGone << "content";
}

void TestControls::keyboardStaysInTheContentWhenAViewGoes()
{
    QFETCH(GoneView, view);
    QFETCH(QString, expected);

    KeyboardShell shell;
    // Named so the row where the whole page goes can expect "content".
    shell.stack->setObjectName(QStringLiteral("content"));
    // Guarded, since the callbacks may run after the page is gone.
    QPointer<QWidget> page;
    // A list of rows below the page's buttons, rebuilt on demand.
    QWidget *list = nullptr;
    // Deletes the list's direct child widgets and adds fresh rows named row1 and row2; a focused
    // row deleted here loses the keyboard with it.
    const auto rebuildList = [&list] {
        for (QWidget *row : list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            delete row;
        for (const QString &name : {QStringLiteral("row1"), QStringLiteral("row2")}) {
            auto *row = new QPushButton(name, list);
            row->setObjectName(name);
            list->layout()->addWidget(row);
        }
    };
    // The list is a child of the page and goes into the page's layout below its buttons.
    const auto addList = [&] {
        list = new QWidget(page);
        list->setObjectName(QStringLiteral("list"));
        new QVBoxLayout(list);
        page->layout()->addWidget(list);
    };
    Error *error = nullptr;
    // The Error view with its retry callback, built the same way and kept in error for the
    // callbacks.
    const auto addError = [&](std::function<void()> onRetry) {
        error = new Error(QStringLiteral("The list could not be loaded."), std::move(onRetry), page);
        page->layout()->addWidget(error);
    };

    // Lives as long as the shell's press handler, which a later Return
    // may still call.
    QWidget *layer = nullptr;
    switch (view) {
    // The layer shows, takes the keyboard and records export as where it came from, then hides 20
    // ms later; the row expects the keyboard back on export.
    case GoneView::LoadingLayer: {
        page = shell.pushPage(QStringLiteral("report"), {QStringLiteral("first"), QStringLiteral("export")},
                              [&layer](const QString &label) {
                                  if (label != QStringLiteral("export"))
                                      return;
                                  // The layer takes the keys while the work runs,
                                  // and records where they came from.
                                  FocusReturn::setOpener(layer, QApplication::focusWidget());
                                  layer->show();
                                  layer->setFocus();
                                  QTimer::singleShot(20, layer, [layer] { layer->hide(); });
                              });
        // Assigned after pushPage but before any Return, and the press callback captures the
        // pointer by reference, so it sees this value.
        layer = new QWidget(page);
        layer->setFocusPolicy(Qt::StrongFocus);
        layer->hide();
        shell.show();
        page->findChild<QWidget *>(QStringLiteral("export"))->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("export"));
        QTRY_VERIFY(!layer->isVisible());
        break;
    }
    case GoneView::FailedListOpened:
    case GoneView::FailedListReplaced: {
        // In the opened row a press on search shows the failure; in the replaced row the failure
        // is shown from the start with no opener.
        const bool byUser = view == GoneView::FailedListOpened;
        page = shell.pushPage(QStringLiteral("feed"), byUser ? QStringList{QStringLiteral("search")} : QStringList{},
                              [&error](const QString &) { error->show(); });
        addList();
        // Retry hides the failure and rebuilds the list: the row with an opener expects search
        // back, the other the list's first row.
        addError([&] {
            error->hide();
            rebuildList();
        });
        error->setVisible(!byUser);
        shell.show();
        if (byUser) {
            page->findChild<QWidget *>(QStringLiteral("search"))->setFocus(Qt::TabFocusReason);
            shell.returnOn(QStringLiteral("search"));
            QVERIFY(error->isVisible());
        }
        error->retryButton()->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("retryButton"));
        break;
    }
    case GoneView::PostClosed: {
        // The feed's cards; Return on one shows its post in the feed's
        // place, whose back button shows the feed again.
        auto *feed = new QWidget;
        auto *post = new QWidget;
        auto *places = new QStackedWidget;
        page = shell.pushPage(QStringLiteral("community"), {}, [](const QString &) {});
        page->layout()->addWidget(places);
        auto *feedColumn = new QVBoxLayout(feed);
        for (const QString &name : {QStringLiteral("card1"), QStringLiteral("card2")}) {
            auto *card = new QPushButton(name, feed);
            card->setObjectName(name);
            feedColumn->addWidget(card);
            // A card records itself as the post's opener before the post takes its place.
            QObject::connect(card, &QPushButton::clicked, post, [places, post, card] {
                FocusReturn::setOpener(post, card);
                places->setCurrentWidget(post);
            });
        }
        auto *postColumn = new QVBoxLayout(post);
        auto *back = new QPushButton(QStringLiteral("←"), post);
        back->setObjectName(QStringLiteral("back"));
        postColumn->addWidget(back);
        // The feed comes back after the post has gone, as a page redraws.
        QObject::connect(back, &QPushButton::clicked, post, [places, feed, post] {
            post->hide();
            QTimer::singleShot(0, places, [places, feed] { places->setCurrentWidget(feed); });
        });
        places->addWidget(feed);
        places->addWidget(post);
        shell.show();
        feed->findChild<QWidget *>(QStringLiteral("card2"))->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("card2"));
        QTRY_VERIFY(post->isVisible());
        shell.returnOn(QStringLiteral("back"));
        QTRY_VERIFY(feed->isVisible());
        break;
    }
    case GoneView::FocusedDeleted:
        page = shell.pushPage(QStringLiteral("notes"), {QStringLiteral("first")}, [](const QString &) {});
        addList();
        rebuildList();
        shell.show();
        // Return on a row saves it; the list is rebuilt with the answer.
        for (QPushButton *row : list->findChildren<QPushButton *>()) {
            // The rebuild is deferred to the event loop, so the row is not deleted while its own
            // clicked signal is still running.
            QObject::connect(row, &QPushButton::clicked, list,
                             [&rebuildList, list] { QTimer::singleShot(0, list, rebuildList); });
        }
        list->findChild<QWidget *>(QStringLiteral("row2"))->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("row2"));
        // Waits until the new rows exist and something holds the keyboard, before the common
        // checks after the switch.
        QTRY_VERIFY(!list->findChildren<QPushButton *>().isEmpty() && QApplication::focusWidget());
        break;
    case GoneView::ButtonDisabled: {
        // Tab from the comment to Send; Send is disabled while it sends.
        page = shell.pushPage(QStringLiteral("post"), {QStringLiteral("comment"), QStringLiteral("send")},
                              [&page](const QString &label) {
                                  if (label != QStringLiteral("send"))
                                      return;
                                  QWidget *send = page->findChild<QWidget *>(label);
                                  send->setEnabled(false);
                                  QTimer::singleShot(50, send, [send] { send->setEnabled(true); });
                              });
        shell.show();
        page->findChild<QWidget *>(QStringLiteral("comment"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        shell.returnOn(QStringLiteral("send"));
        break;
    }
    case GoneView::AlertClosed:
    case GoneView::AlertOpenerGone: {
        // In the second row the opener is deleted later, right after it opens the alert, so the
        // keyboard can only go to the page's first control.
        const bool openerGoes = view == GoneView::AlertOpenerGone;
        page = shell.pushPage(QStringLiteral("notes"), {QStringLiteral("first"), QStringLiteral("ask")},
                              [&page, openerGoes](const QString &label) {
                                  if (label != QStringLiteral("ask"))
                                      return;
                                  showAlertDialog(page, QStringLiteral("Saved."),
                                                  [] { Navigator::popRoot(QStringLiteral("dialog")); });
                                  if (openerGoes)
                                      page->findChild<QWidget *>(QStringLiteral("ask"))->deleteLater();
                              });
        shell.show();
        page->findChild<QWidget *>(QStringLiteral("ask"))->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("ask"));
        // The alert takes the keyboard, and Return then closes it through its callback.
        QTRY_COMPARE(shell.navigator->dialogs().size(), 1);
        QTRY_VERIFY(shell.navigator->dialogs().constFirst()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(shell.navigator->dialogs().isEmpty());
        break;
    }
    case GoneView::DialogThenDialog: {
        // A disclaimer whose Proceed opens the answer's dialog as it goes.
        page = shell.pushPage(QStringLiteral("heartRate"), {QStringLiteral("first"), QStringLiteral("meaning")},
                              [&page](const QString &) {
                                  // The disclaimer's Proceed opens the answer's dialog on the top
                                  // page before dismissing itself, so one dialog replaces the
                                  // other.
                                  auto *proceed = new QPushButton(QStringLiteral("Proceed"));
                                  proceed->setObjectName(QStringLiteral("proceed"));
                                  auto *disclaimer = new OverlayDialog(proceed, QSize(300, 200));
                                  QObject::connect(proceed, &QPushButton::clicked, disclaimer, [disclaimer] {
                                      auto *ok = new QPushButton(QStringLiteral("OK"));
                                      ok->setObjectName(QStringLiteral("answerOk"));
                                      auto *answer = new OverlayDialog(ok, QSize(300, 200));
                                      QObject::connect(ok, &QPushButton::clicked, answer,
                                                       [answer] { answer->dismiss(); });
                                      answer->open(Navigator::root()->topPage());
                                      disclaimer->dismiss();
                                  });
                                  disclaimer->open(page);
                              });
        shell.show();
        page->findChild<QWidget *>(QStringLiteral("meaning"))->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("meaning"));
        // Each dialog in turn must hold the keyboard before Return is pressed on it.
        QTRY_COMPARE(KeyboardShell::focusName(), QStringLiteral("proceed"));
        shell.returnOn(QStringLiteral("proceed"));
        QTRY_COMPARE(KeyboardShell::focusName(), QStringLiteral("answerOk"));
        shell.returnOn(QStringLiteral("answerOk"));
        QTRY_VERIFY(shell.navigator->dialogs().isEmpty());
        break;
    }
    case GoneView::OpenerEnabledAgain:
    case GoneView::TypingWhileOpenerAway: {
        // "open" shows a panel that records it as its opener; the panel's
        // "close" hides it while "open" is disabled (busy with what the
        // panel asked for). The page's first control is a field.
        auto *panel = new QWidget;
        // Pressing open records it as the panel's opener, shows the panel and gives its close
        // button the keyboard.
        page = shell.pushPage(QStringLiteral("notes"), {QStringLiteral("open")},
                              [panel](const QString &label) {
                                  if (label != QStringLiteral("open"))
                                      return;
                                  FocusReturn::setOpener(panel, QApplication::focusWidget());
                                  panel->show();
                                  panel->findChild<QWidget *>(QStringLiteral("close"))->setFocus();
                              });
        auto *field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("field"));
        // The field goes first in the page's column, ahead of open; the layout is the QVBoxLayout
        // that pushPage built.
        static_cast<QVBoxLayout *>(page->layout())->insertWidget(0, field);
        auto *close = new QPushButton(QStringLiteral("Close"), panel);
        close->setObjectName(QStringLiteral("close"));
        new QVBoxLayout(panel);
        panel->layout()->addWidget(close);
        page->layout()->addWidget(panel);
        panel->hide();
        QWidget *open = page->findChild<QWidget *>(QStringLiteral("open"));
        // Close disables open before hiding the panel, so the opener cannot take the keyboard back
        // at that moment.
        QObject::connect(close, &QPushButton::clicked, page, [panel, open] {
            open->setEnabled(false);
            panel->hide();
        });
        shell.show();
        open->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("open"));
        shell.returnOn(QStringLiteral("close"));
        // The opener is disabled: the keyboard waits on the page's first
        // control.
        QTRY_COMPARE(KeyboardShell::focusName(), QStringLiteral("field"));
        if (view == GoneView::OpenerEnabledAgain) {
            // Enabled again, open takes the keyboard back: this row expects "open".
            open->setEnabled(true);
            break;
        }
        // Typed there through an input method (a dead key, a composition
        // committed), as the platform sends it: the user has moved on, the
        // opener takes nothing.
        QInputMethodEvent composed;
        // Text committed by an input method counts as using the field, so enabling open afterwards
        // must not take the keyboard away, and the typing continues into the same field.
        composed.setCommitString(QStringLiteral("hello "));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &composed);
        open->setEnabled(true);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("world again"));
        QCOMPARE(field->text(), QStringLiteral("hello world again"));
        break;
    }
    case GoneView::WholeContentGone:
        // The whole page hides, leaving nothing to take the keyboard but the content stack itself.
        page = shell.pushPage(QStringLiteral("report"), {QStringLiteral("hide")},
                              [&page](const QString &) { page->hide(); });
        shell.show();
        page->findChild<QWidget *>(QStringLiteral("hide"))->setFocus(Qt::TabFocusReason);
        shell.returnOn(QStringLiteral("hide"));
        break;
    }

    // Whatever the case, the keyboard ends on the expected control.
    QTRY_COMPARE(KeyboardShell::focusName(), expected);
    // And stays there: the next Return presses what the user sees, never
    // Logout or the menu.
    QTest::qWait(200);
    QCOMPARE(KeyboardShell::focusName(), expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(shell.signedOut, 0);
    QVERIFY(!shell.menu->isAncestorOf(QApplication::focusWidget()));
}

void TestControls::aWindowKeepsThePlaceItGivesTheKeyboard()
{
    // "export" is disabled while it works and opens Qt's own save dialog,
    // which gives the keyboard to its name field: the rule, waiting for
    // "export" to come back, leaves it there.
    KeyboardShell shell;
    QPointer<QFileDialog> dialog;
    QWidget *page = shell.pushPage(
        QStringLiteral("report"), {QStringLiteral("first"), QStringLiteral("export")},
        [&shell, &dialog](const QString &label) {
            if (label != QStringLiteral("export"))
                return;
            // export disables itself and opens the save dialog, which the press callback keeps in
            // dialog.
            shell.window.findChild<QWidget *>(label)->setEnabled(false);
            dialog = new QFileDialog(&shell.window, QStringLiteral("Save"), QDir::homePath(),
                                     QStringLiteral("PDF (*.pdf)"));
            // Qt's own widgets, not the platform's dialog, so the test can find the name field and
            // watch the keyboard inside it.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->selectFile(QDir::home().filePath(QStringLiteral("report.pdf")));
            dialog->setWindowModality(Qt::WindowModal);
            // open() shows the window-modal dialog without blocking, so the test goes on while it
            // is up.
            dialog->open();
        });
    shell.show();
    page->findChild<QWidget *>(QStringLiteral("export"))->setFocus(Qt::TabFocusReason);
    shell.returnOn(QStringLiteral("export"));
    QTRY_VERIFY(dialog && dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    // The dialog gives its name field the keyboard, and it must stay there.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
    // Time for anything that would still place the keyboard again.
    QTest::qWait(300);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
    // The dialog is rejected and deleted, so no window is left over after the test.
    dialog->reject();
    delete dialog;
}

void TestControls::arrowKeysNeverCarryTheKeyboardIntoTheMenu_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    // Qt's buttons move the keyboard on arrows as on Tab: from the page's
    // last control the next stop is Logout, from its first the previous
    // stop is the menu's last entry.
    for (const QString &from : {QStringLiteral("first"), QStringLiteral("play")}) {
        QTest::addRow("Down on %s", qPrintable(from)) << from << int(Qt::Key_Down);
        QTest::addRow("Up on %s", qPrintable(from)) << from << int(Qt::Key_Up);
        QTest::addRow("Right on %s", qPrintable(from)) << from << int(Qt::Key_Right);
        QTest::addRow("Left on %s", qPrintable(from)) << from << int(Qt::Key_Left);
    }
}

void TestControls::arrowKeysNeverCarryTheKeyboardIntoTheMenu()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    KeyboardShell shell;
    QWidget *page = shell.pushPage(QStringLiteral("gettingStarted"), {QStringLiteral("first"), QStringLiteral("play")},
                                   [](const QString &) {});
    shell.show();
    page->findChild<QWidget *>(from)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(KeyboardShell::focusName(), from);
    // Two presses of the same arrow; after each the keyboard must still be on the page.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY2(page->isAncestorOf(QApplication::focusWidget()), qPrintable(KeyboardShell::focusName()));
    }
    // Tab still goes there: the user chooses it.
    page->findChild<QWidget *>(QStringLiteral("play"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(shell.menu->isAncestorOf(QApplication::focusWidget()));
}

// ---- A look at the controls ----------------------------------------------

void TestControls::gallery()
{
    // Saves a picture of the controls when ULVO_SCREENSHOT_DIR names a folder.
    const QString folder = qEnvironmentVariable("ULVO_SCREENSHOT_DIR");
    // Skipped unless the variable names a folder, so a normal run saves no files.
    if (folder.isEmpty())
        QSKIP("set ULVO_SCREENSHOT_DIR to save a picture of the controls");

    // A wider window, 980 by 620, so the form, dropdown, Loading and Error views fit side by side.
    Shell shell(QSize(980, 620));
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFE9ECF5));
    page->setPalette(palette);

    auto *form = new Form(page);
    form->setGeometry(30, 20, 400, 260);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    // Static, so the controllers live past this function and past the fields built on them.
    static TextEditingController user;
    static TextEditingController password(QStringLiteral("short"));
    column->addWidget(textFormField(&user, QStringLiteral("Username or Email"), {std::make_shared<NoLeadingSpaceFormatter>()},
                                    KeyboardType::EmailAddress, TextInputAction::Next,
                                    [](const QString &t) -> std::optional<QString> {
                                        if (t.isEmpty())
                                            return QStringLiteral("Username is required");
                                        return std::nullopt;
                                    }));
    auto *eye = new QPushButton(QStringLiteral("show"));
    eye->setFlat(true);
    TextFormFieldOptions obscured;
    obscured.obscureText = true;
    obscured.suffixIcon = eye;
    column->addWidget(textFormField(&password, QStringLiteral("Password"), {}, KeyboardType::VisiblePassword,
                                    TextInputAction::Done, nullptr, obscured));
    auto *buttons = new QHBoxLayout;
    // Three primary buttons: two with a callback, whose last arguments differ, and one with none,
    // which is disabled.
    buttons->addWidget(getPrimaryButtonShowLoader(nullptr, QStringLiteral("Login"), [] {}, false));
    buttons->addWidget(getPrimaryButtonShowLoader(nullptr, QStringLiteral("Login"), [] {}, true));
    buttons->addWidget(getPrimaryButtonShowLoader(nullptr, QStringLiteral("Sign up"), nullptr, false));
    column->addLayout(buttons);
    column->addStretch(1);
    // Validating the empty form shows the username's message in the picture.
    form->validate();

    auto *dropdown = new CustomDropdown(QStringLiteral("I’m managing…"), nullptr, periodItems(),
                                        DropdownStyle::standard(7), {}, {}, page);
    dropdown->move(460, 30);
    auto *loading = new Loading(QStringLiteral("Loading..."), page);
    loading->setGeometry(660, 10, 300, 200);
    auto *error = new Error(QStringLiteral("Error During Communication: No Internet connection"), [] {}, page);
    error->setGeometry(660, 220, 300, 200);
    shell.navigator->push(page);

    QTest::qWait(50);
    // Opens the dropdown by a real click; the 400 ms wait lets it unroll before the first picture.
    clickAt(&shell.window, centreIn(dropdown, &shell.window));
    QTest::qWait(400);
    QDir().mkpath(folder);
    QVERIFY(shell.window.grab().save(folder + QStringLiteral("/controls.png")));

    // The dropdown is toggled before the alert pictures are taken, with a wait for its animation.
    dropdown->toggleDropdown(true);
    QTest::qWait(400);
    showAlertDialog(page, QStringLiteral("Invalid username or password."), [] { Navigator::popRoot(); });
    QTest::qWait(50);
    QVERIFY(shell.window.grab().save(folder + QStringLiteral("/alert.png")));
    // Closes the first alert before the send alert is shown for the last picture.
    Navigator::popRoot();
    showAlertDialogSend(page, [] { Navigator::popRoot(); }, [] {});
    QTest::qWait(50);
    QVERIFY(shell.window.grab().save(folder + QStringLiteral("/alert-send.png")));
}

// Creates the application and runs every test slot; the moc include is needed because the Q_OBJECT
// class is defined in this file.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
