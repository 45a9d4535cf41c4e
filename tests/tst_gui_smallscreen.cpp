// A person on a laptop's 1280 x 720 screen (an X server of its own, see
// tests/CMakeLists.txt) who uses the keyboard alone. The program starts as it
// does for anyone (the host's start-up, App loaded from the build, the fake
// back end in-process, in-memory stores): its window fits the screen with its
// title bar; the user signs in and walks the side menu with real key presses
// (XTEST through xdotool, as a keyboard would send them); every control of
// the pages can be scrolled onto the screen, and the pages that can lay out
// narrower than the designed window fit the screen without scrolling.
// Without the mouse the user also signs up (a first try with empty fields
// puts the keyboard on the first wrong one; the condition from its
// drop-down, the country button on the way, Return in the phone number),
// picks a report period, opens a day of the journal, goes through the
// feed's cards and opens a post (its counters, its emoji panel), a
// notification (the arrows through the bell's list) and the composer (its
// topic list, Escape), and opens and closes the weather drawer (the figures
// stay in sight beside it; its place search with Return, Tab and Escape). ULVO_SCREENSHOT_DIR names a folder for
// pictures of the way.

#include "AwaitTask.h"
#include "LoadFailures.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"
#include "WidgetChecks.h"

#include "AppViewController.h"
#include "HostMainWindow.h"
#include "HostStartup.h"
#include "TitleBar.h"
#include "TitleBarButton.h"

#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "main/MyApp.h"
#include "pages/ChatDoctorPage.h"
#include "pages/HomePage.h"
#include "pages/HomePageState.h"
#include "pages/PageStackDesktop.h"
#include "pages/SecondaryMenuButton.h"
#include "pages/SelectedPageButton.h"
#include "pages/SideMenu.h"
#include "pages/communitydesktop/ExplorCommunityPage.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/FeedCard.h"
#include "pages/communitydesktop/NotificationBell.h"
#include "pages/communitydesktop/CounterButton.h"
#include "pages/communitydesktop/NotificationEntry.h"
#include "pages/communitydesktop/PostCard.h"
#include "pages/communitydesktop/PostComposer.h"
#include "widgets/GrowingTextField.h"
#include "pages/login/LoginPage.h"
#include "pages/notes/NoteCard.h"
#include "pages/notes/NotePage.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/DotsButton.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "pages/readingdesktop/live/LivePageWeatherButton.h"
#include "pages/readingdesktop/live/LiveWeather.h"
#include "pages/readingdesktop/live/FeelingCard.h"
#include "pages/readingdesktop/live/LivePageState.h"
#include "pages/readingdesktop/live/SuggestionOverlay.h"
#include "pages/readingdesktop/live/WeatherDrawer.h"
#include "pages/readingdesktop/report/JournalCalendar.h"
#include "pages/readingdesktop/report/JournalView.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/report/ReportPageState.h"
#include "platform/SerialPorts.h"
#include "platform/api/PluginRegistry.h"
#include "widgets/AppStyle.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/CountryButton.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/EmojiGrid.h"
#include "widgets/EmojiPicker.h"
#include "widgets/ElevatedButton.h"
#include "widgets/IconButton.h"
#include "widgets/Navigator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PopupMenu.h"
#include "widgets/PrimaryButton.h"
#include "widgets/RefreshLoadList.h"
#include "widgets/ScrollAreaFocus.h"
#include "widgets/TextButton.h"
#include "widgets/TextFormField.h"
#include "widgets/TabOrder.h"
#include "widgets/WindowOverlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QScopeGuard>
#include <QSlider>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QSize ScreenSize(1280, 720);

class NoPorts : public SerialPorts
{
public:
    QList<SerialPortInfo> list() override { return {}; }
    std::unique_ptr<SerialPort> open(const QString &) override { return nullptr; }
};

// Real key presses into the window that has the keyboard (XTEST).
void keys(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

void press(const QString &key)
{
    keys({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

void type(const QString &text)
{
    keys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    QString text;
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    return QStringLiteral("%1 %2 \"%3\"").arg(widget->metaObject()->className(), widget->objectName(), text);
}

// Scrolls every scrolling area around `widget` to show it, as a user would.
void scrollTo(QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, 0, 0);
    }
    QCoreApplication::processEvents();
}

// The part of `rect` (in `widget`'s coordinates) that the window shows.
QRect shownPart(QWidget *widget, const QRect &rect)
{
    QRect shown(widget->mapToGlobal(rect.topLeft()), rect.size());
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        shown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return shown;
}

// Whether the control is on the screen: wholly, or from its top for as much
// as the view around it shows (a card higher than the view).
bool onScreen(QWidget *widget)
{
    const QRect shown = shownPart(widget, widget->rect());
    const QRect whole(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return !shown.isEmpty() && QRect(QPoint(0, 0), ScreenSize).contains(shown)
        && (shown == whole
            || (shown.left() == whole.left() && shown.right() == whole.right() && shown.top() == whole.top()
                && shown.height() >= 200));
}

// A picture of the window, when ULVO_SCREENSHOT_DIR names a folder.
void snapshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ULVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents();
    QDir().mkpath(folder);
    window->grab().save(folder + QStringLiteral("/smallscreen-") + name + QStringLiteral(".png"));
}

} // namespace

class TestGuiSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowFitsTheScreen();
    void keyboardOnlySignUp();
    void keyboardOnlySignIn();
    void homeFitsTheWindow();
    void sideMenuByKeyboard();
    void everyControlCanBeScrolledOnScreen_data();
    void everyControlCanBeScrolledOnScreen();
    void everyStopOfTabShowsTheKeyboard_data();
    void everyStopOfTabShowsTheKeyboard();
    void composerOpensFromTheKeyboard();
    void reportPeriodByKeyboard();
    void reportExportKeepsTheKeyboard();
    void journalDayByKeyboard();
    void feedCardsByKeyboard();
    void notificationByKeyboard();
    void weatherDrawerByKeyboard();
    void feelingSliderIsToldOnceAsAWord();
    void advisoryKeepsTheKeyboard();
    void noteMenuByKeyboard();
    // Last: the doctor's row signs the patient out.
    void pagesFitWithoutScrolling_data();
    void pagesFitWithoutScrolling();

private:
    MyApp *app() const { return qobject_cast<MyApp *>(m_startup->window()->viewController()->rootView()); }
    HomePage *home() const { return qobject_cast<HomePage *>(app()->navigator()->topPage()); }
    // Tab (or Backtab) once; the focus it lands on.
    QWidget *tab(bool forward = true);
    // Opens the page of a menu entry with a click and lets its first
    // answers lay it out.
    void openPage(const QString &entry, PageKind kind);
    // Tab (Backtab: forward false) until `target` has the keyboard; what
    // went wrong on the way (a stop without the focus mark or off the
    // screen, the target never reached), empty when nothing did.
    QString tabTo(QWidget *target, bool forward = true, int most = 80);
    // Opens the page of a menu entry with the keyboard (the entry's section
    // first when it is closed).
    void openPageByKeyboard(const QString &section, const QString &entry, PageKind kind);
    // Opens Live by the keyboard and its weather drawer with Space on the
    // weather button.
    void openWeatherDrawerByKeyboard();

    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<HostStartup> m_startup;
};

void TestGuiSmallScreen::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ULVO_BINARY_DIR"), "run through CTest");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QGuiApplication::primaryScreen()->size() == ScreenSize, "needs a 1280 x 720 screen (CTest gives it one)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");

    m_backend = std::make_unique<LocalBackend>();
    LocalStorageService::useStores(std::make_shared<MemoryPreferences>(), std::make_shared<MemoryCredentialStore>());
    qputenv("ULVO_SPLASH_DELAY_MS", "0");
    qputenv("ULVO_PLACES_API_KEY", "test-key");
    HomePageState::setEnvironment({[] { return std::make_shared<NoPorts>(); }, nullptr, nullptr});

    PluginRegistry::instance().clear();
    m_startup = std::make_unique<HostStartup>(QDir(qEnvironmentVariable("ULVO_BINARY_DIR")).filePath("libAppCore.so"));
    QVERIFY2(m_startup->start(), "App did not load");
    HostMainWindow *window = m_startup->window();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(app()->navigator()->topPage()), 20000);
}

void TestGuiSmallScreen::cleanupTestCase()
{
    HomePageState::setEnvironment({});
}

QWidget *TestGuiSmallScreen::tab(bool forward)
{
    QWidget *before = QApplication::focusWidget();
    press(forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"));
    if (!QTest::qWaitFor([before] { return QApplication::focusWidget() != before; }, 2000))
        qWarning("Tab moved no focus");
    return QApplication::focusWidget();
}

QString TestGuiSmallScreen::tabTo(QWidget *target, bool forward, int most)
{
    QStringList faults;
    for (int i = 0; i < most && target && QApplication::focusWidget() != target; ++i) {
        QWidget *focus = tab(forward);
        if (!focus) {
            faults << QStringLiteral("no focus");
            break;
        }
        if (!AppStyle::showsFocusMark(focus))
            faults << describe(focus) + QStringLiteral(" without the focus mark");
        if (!onScreen(focus))
            faults << describe(focus) + QStringLiteral(" off the screen");
    }
    if (!target || QApplication::focusWidget() != target)
        faults << QStringLiteral("never reached ") + describe(target);
    return faults.join(QStringLiteral(", "));
}

void TestGuiSmallScreen::openPageByKeyboard(const QString &section, const QString &entry, PageKind kind)
{
    HomePage *page = home();
    QVERIFY(page);
    const auto button = [page](const QString &name) { return page->sideMenu()->findChild<QWidget *>(name); };
    // The menu follows the page, and its entries their section: ahead.
    const bool forward = true;
    if (!button(QStringLiteral("entry_") + entry)) {
        QWidget *opener = button(section);
        QVERIFY(opener);
        const QString fault = tabTo(opener, forward, 200);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        press(QStringLiteral("Return"));
        QTRY_VERIFY(button(QStringLiteral("entry_") + entry));
    }
    // A section's entries follow it.
    const bool fromSection = page->sideMenu()->isAncestorOf(QApplication::focusWidget());
    const QString fault = tabTo(button(QStringLiteral("entry_") + entry), forward || fromSection, 200);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_COMPARE(page->pageStack()->shownKind(), kind);
}

void TestGuiSmallScreen::windowFitsTheScreen()
{
    // The window takes the screen (no room for 1550 x 800), and none of its
    // frame is off it.
    HostMainWindow *window = m_startup->window();
    const QRect screen = window->screen()->availableGeometry();
    QCOMPARE(screen.size(), ScreenSize);
    QCOMPARE(window->frameGeometry(), screen);
    QCOMPARE(window->minimumSize(), ScreenSize);
    for (TitleBarButton *button : {window->titleBar()->minimizeButton(), window->titleBar()->maximizeButton(),
                                   window->titleBar()->closeButton()}) {
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(screen.contains(onScreen), qPrintable(describe(button)));
    }
    // The sign-in page lays itself out for the window: nothing to scroll,
    // the form whole on the screen.
    auto *login = qobject_cast<LoginPage *>(app()->navigator()->topPage());
    QVERIFY(login);
    QCOMPARE(app()->pageStack()->size(), app()->scrollArea()->viewport()->size());
    QCOMPARE(app()->scrollArea()->horizontalScrollBar()->maximum(), 0);
    QWidget *button = login->loginButton()->button();
    QVERIFY(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
}

void TestGuiSmallScreen::homeFitsTheWindow()
{
    // The home screen needs less than the screen holds: it fills the content
    // area, which has nothing to scroll.
    QTRY_VERIFY(home());
    QScrollArea *root = app()->scrollArea();
    QTRY_COMPARE(app()->pageStack()->size(), root->viewport()->size());
    QCOMPARE(root->viewport()->size(), app()->size());
    QCOMPARE(root->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(root->verticalScrollBar()->maximum(), 0);
}

void TestGuiSmallScreen::keyboardOnlySignUp()
{
    // From the sign-in form to the sign-up form, through its fields and the
    // condition's drop-down to "Sign up", and back to sign in.
    auto *login = qobject_cast<LoginPage *>(app()->navigator()->topPage());
    QVERIFY(login);
    QTRY_COMPARE(QApplication::focusWidget(), login->loginUserField()->lineEdit());
    QString fault = tabTo(login->signupLink());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
    QTRY_VERIFY(login->signupEmailField());
    QTRY_COMPARE(QApplication::focusWidget(), login->signupEmailField()->lineEdit());
    // "Sign up" with nothing filled in: the keyboard goes back to the first
    // wrong field, not left on the button.
    fault = tabTo(login->signupButton()->button());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
    QTRY_COMPARE(QApplication::focusWidget(), login->signupEmailField()->lineEdit());
    QVERIFY(login->signupEmailField()->hasError());
    QVERIFY(AppStyle::showsFocusMark(QApplication::focusWidget()));
    type(QStringLiteral("walker@example.org"));
    const QList<QPair<QLineEdit *, QString>> fields{
        {login->signupUsernameField()->lineEdit(), QStringLiteral("keyboardwalker")},
        {login->signupPasswordField()->lineEdit(), QStringLiteral("WalkerPass20260")},
        {login->signupConfirmField()->lineEdit(), QStringLiteral("WalkerPass20260")}};
    for (const auto &[field, text] : fields) {
        fault = tabTo(field);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        type(text);
        QTRY_COMPARE(field->text(), text);
    }

    // The condition: Space opens the list on its first entry, Down moves,
    // Return chooses; the keyboard is back on the button.
    CustomDropdown *condition = login->conditionDropdown();
    fault = tabTo(condition);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
    QTRY_VERIFY(condition->overlay() && condition->overlay()->focusedIndex() == 0);
    press(QStringLiteral("Down"));
    QTRY_COMPARE(condition->overlay()->focusedIndex(), 1);
    QWidget *entry = condition->overlay()->rows().at(1);
    QVERIFY(AppStyle::showsFocusMark(entry));
    QVERIFY(drawsKeyboardFocusMark(entry));
    QTRY_COMPARE(condition->arrowRotation(), 180.0); // the list has unrolled
    QVERIFY(onScreen(entry));
    snapshot(m_startup->window(), QStringLiteral("signup-condition"));
    press(QStringLiteral("Return"));
    QTRY_COMPARE(condition->selectedIndex(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(condition));
    QTRY_VERIFY(!condition->isOpen());
    QCOMPARE(qobject_cast<QLabel *>(condition->buttonContent())->text(), QStringLiteral("General Wellness"));

    // The country button is a stop of Tab, just before the number.
    fault = tabTo(login->phoneField()->countryButton());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(drawsKeyboardFocusMark(login->phoneField()->countryButton()));
    snapshot(m_startup->window(), QStringLiteral("signup-country"));
    QCOMPARE(tab(), login->phoneField()->lineEdit());
    type(QStringLiteral("7400123456"));
    QTRY_VERIFY(!login->phoneField()->lineEdit()->text().isEmpty());
    // Return in the last field signs up.
    press(QStringLiteral("Return"));

    // "CHECK YOUR INBOX": Return is its "OK", which goes back to sign in.
    QTRY_VERIFY_WITH_TIMEOUT(m_startup->window()->findChild<QWidget *>(QStringLiteral("confirmDialog")), 10000);
    {
        std::lock_guard lock((*m_backend)->dataMutex());
        const auto &users = (*m_backend)->users();
        const auto account = std::find_if(users.cbegin(), users.cend(),
                                          [](const FakeUser &user) { return user.username == "keyboardwalker"; });
        QVERIFY(account != users.cend());
        QCOMPARE(account->userTypeName, std::string("General Wellness"));
    }
    snapshot(m_startup->window(), QStringLiteral("signup-done"));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(login->loginUserField());
}

void TestGuiSmallScreen::keyboardOnlySignIn()
{
    auto *login = qobject_cast<LoginPage *>(app()->navigator()->topPage());
    QVERIFY(login);
    // The keyboard starts in the user field: typing before any click counts.
    QTRY_COMPARE(QApplication::focusWidget(), login->loginUserField()->lineEdit());
    type(QStringLiteral("demo"));
    QTRY_COMPARE(login->loginUserField()->lineEdit()->text(), QStringLiteral("demo"));
    QCOMPARE(tab(), login->loginPasswordField()->lineEdit());
    type(QStringLiteral("UlvoDemoPass2026"));
    QTRY_COMPARE(login->loginPasswordField()->lineEdit()->text(), QStringLiteral("UlvoDemoPass2026"));

    // The eye is next, and shows that it has the keyboard; Space shows the
    // password, Space hides it again.
    auto *eye = login->findChild<QToolButton *>(QStringLiteral("loginPasswordEye"));
    const QImage plainEye = eye->grab().toImage();
    QCOMPARE(tab(), eye);
    QVERIFY(eye->grab().toImage() != plainEye);
    press(QStringLiteral("space"));
    QTRY_COMPARE(login->loginPasswordField()->lineEdit()->echoMode(), QLineEdit::Normal);
    press(QStringLiteral("space"));
    QTRY_COMPARE(login->loginPasswordField()->lineEdit()->echoMode(), QLineEdit::Password);

    // Back to the password, and Enter signs in.
    QCOMPARE(tab(false), login->loginPasswordField()->lineEdit());
    press(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
}

void TestGuiSmallScreen::sideMenuByKeyboard()
{
    HomePage *page = home();
    QVERIFY(page);
    QTRY_COMPARE(page->pageStack()->shownKind(), PageKind::Live);
    // The keyboard starts in the page's content, at its first control.
    QList<SelectedPageButton *> sections = page->sideMenu()->sectionButtons();
    QVERIFY(!sections.isEmpty());
    QTRY_VERIFY2(page->pageStack()->isAncestorOf(QApplication::focusWidget())
                     && isTabStop(QApplication::focusWidget()),
                 qPrintable(describe(QApplication::focusWidget())));

    // Tab visits the page's controls, then the sections, "Getting Started"
    // and the entries in order, each showing the focus mark, and "Logout"
    // last.
    QStringList visited;
    QWidget *focus = QApplication::focusWidget();
    qsizetype pageStops = 0;
    for (int i = 0; i < 200 && focus != page->logoutButton(); ++i) {
        if (page->pageStack()->isAncestorOf(focus)) {
            QCOMPARE(visited.size(), pageStops);
            ++pageStops;
        }
        QVERIFY2(AppStyle::showsFocusMark(focus), qPrintable(describe(focus)));
        QVERIFY2(drawsKeyboardFocusMark(focus), qPrintable(describe(focus)));
        // What has the keyboard is on the screen.
        const QRect shown = shownPart(focus, focus->rect());
        QVERIFY2(!shown.isEmpty(), qPrintable(describe(focus)));
        visited << focus->objectName();
        focus = tab();
    }
    QCOMPARE(focus, static_cast<QWidget *>(page->logoutButton()));
    QVERIFY(AppStyle::showsFocusMark(focus));
    QVERIFY(!shownPart(focus, focus->rect()).isEmpty());
    const QStringList menu{"section0", "section1", "section2", "gettingStartedEntry", "entry_Live",
                           "entry_Sedentary Time", "entry_Heart Rate", "entry_SPO2", "entry_Report"};
    for (const QString &name : menu)
        QVERIFY2(visited.contains(name), qPrintable(name));
    QVERIFY(pageStops > 0);
    QCOMPARE(visited.mid(pageStops, menu.size()), menu);

    // Round again, through the page, to the menu: Enter opens "Report",
    // Space "Heart Rate", and the keyboard stays on the entry it pressed.
    // (The menu may have drawn itself anew meanwhile: its buttons of now.)
    focus = tab();
    QVERIFY2(page->pageStack()->isAncestorOf(focus), qPrintable(describe(focus)));
    for (int i = 0; i < 200 && page->pageStack()->isAncestorOf(focus); ++i)
        focus = tab();
    QCOMPARE(focus->objectName(), QStringLiteral("section0"));
    for (int i = 0; i < 12 && focus->objectName() != QStringLiteral("entry_Report"); ++i)
        focus = tab();
    QCOMPARE(focus->objectName(), QStringLiteral("entry_Report"));
    press(QStringLiteral("Return"));
    QTRY_COMPARE(page->pageStack()->shownKind(), PageKind::Report);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("entry_Report"));
    QCOMPARE(tab(false)->objectName(), QStringLiteral("entry_SPO2"));
    QCOMPARE(tab(false)->objectName(), QStringLiteral("entry_Heart Rate"));
    press(QStringLiteral("space"));
    QTRY_COMPARE(page->pageStack()->shownKind(), PageKind::HeartRate);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("entry_Heart Rate"));
    QVERIFY(AppStyle::showsFocusMark(QApplication::focusWidget()));

    // A section by the keyboard: "Community" lists its own entries.
    for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != QStringLiteral("section2"); ++i)
        tab(false);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("section2"));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(page->sideMenu()->findChild<QWidget *>(QStringLiteral("entry_Explore Community")));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("section2"));
}

void TestGuiSmallScreen::openPage(const QString &entry, PageKind kind)
{
    HomePage *page = home();
    QVERIFY(page);
    for (int section = 0; section < 4; ++section) {
        if (auto *button = page->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("entry_") + entry)) {
            button->click();
            QTRY_COMPARE(page->pageStack()->shownKind(), kind);
            QTest::qWait(500); // the page's first answers lay it out
            return;
        }
        if (auto *next = page->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("section%1").arg(section)))
            next->click();
        QCoreApplication::processEvents();
    }
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + entry));
}

void TestGuiSmallScreen::everyControlCanBeScrolledOnScreen_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QStringList>("named"); // controls that must be among them
    QTest::newRow("Live") << "Live" << PageKind::Live << QStringList{"logoutButton"};
    QTest::newRow("Heart Rate") << "Heart Rate" << PageKind::HeartRate << QStringList{"periodTabs", "logoutButton"};
    QTest::newRow("Report") << "Report" << PageKind::Report
                            << QStringList{"periodSelector", "exportButton", "reportTabs", "logoutButton"};
}

void TestGuiSmallScreen::everyControlCanBeScrolledOnScreen()
{
    QFETCH(QString, entry);
    QFETCH(PageKind, kind);
    QFETCH(QStringList, named);
    openPage(entry, kind);
    HomePage *page = home();
    const QRect screen = m_startup->window()->screen()->geometry();

    QStringList seen;
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    for (QWidget *control : widgets) {
        const bool isControl = qobject_cast<QAbstractButton *>(control) || qobject_cast<QTabBar *>(control)
            || qobject_cast<CustomDropdown *>(control) || qobject_cast<IconButton *>(control)
            || qobject_cast<QLineEdit *>(control);
        if (!isControl || !control->isVisible())
            continue;
        scrollTo(control);
        if (auto *tabs = qobject_cast<QTabBar *>(control)) {
            // Every tab, "Year" included.
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect shown = shownPart(tabs, tabs->tabRect(i));
                QVERIFY2(shown.size() == tabs->tabRect(i).size() && screen.contains(shown),
                         qPrintable(describe(tabs) + QStringLiteral(" tab ") + tabs->tabText(i)));
            }
        } else {
            const QRect shown = shownPart(control, control->rect());
            QVERIFY2(!shown.isEmpty() && screen.contains(shown), qPrintable(describe(control)));
            // Wholly, or as much of it as the screen can hold.
            QVERIFY2(shown.width() >= qMin(control->width(), 200) && shown.height() >= qMin(control->height(), 200),
                     qPrintable(describe(control)));
        }
        seen << control->objectName();
    }
    for (const QString &name : named)
        QVERIFY2(seen.contains(name), qPrintable(name));
}

void TestGuiSmallScreen::advisoryKeepsTheKeyboard()
{
    // "What does my heart rate mean?", Proceed: the keyboard is in the
    // answer's dialog at once; Escape closes it, back on the button.
    openPageByKeyboard(QStringLiteral("section0"), QStringLiteral("Heart Rate"), PageKind::HeartRate);
    QWidget *page = home()->pageStack()->currentPage();
    QVERIFY(page);
    QWidget *ask = nullptr;
    for (QWidget *button : page->findChildren<QWidget *>(QStringLiteral("advisoryButton"))) {
        if (button->isVisible())
            ask = button;
    }
    QVERIFY(ask);
    QString fault = tabTo(ask);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QPointer<QWidget> proceed;
    QTRY_VERIFY_WITH_TIMEOUT((proceed = m_startup->window()->findChild<QWidget *>(QStringLiteral("disclaimerProceed")))
                                 && proceed->isVisible(),
                             10000);
    fault = tabTo(proceed);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(!proceed || !proceed->isVisible());
    // Some control of the answer's dialog has the keyboard, not nothing.
    QTRY_VERIFY2(WindowOverlay::modalShownOver(ask) && QApplication::focusWidget()
                     && WindowOverlay::shownOver(ask).constLast()->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(describe(QApplication::focusWidget())));
    // Once the answer is in, its text has the keyboard (the dialog held it
    // while the answer loaded) and shows the mark; both are named by the
    // question.
    QWidget *answer = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((answer = m_startup->window()->findChild<QWidget *>(QStringLiteral("advisoryText")))
                                 && answer->isVisible(),
                             10000);
    QTRY_COMPARE(QApplication::focusWidget(), answer);
    QVERIFY(drawsKeyboardFocusMark(answer));
    QCOMPARE(QAccessible::queryAccessibleInterface(answer)->text(QAccessible::Name),
             QStringLiteral("What does my heart rate mean?"));
    QWidget *dialog = m_startup->window()->findChild<QWidget *>(QStringLiteral("advisoryFeedback"));
    QVERIFY(dialog);
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name),
             QStringLiteral("What does my heart rate mean?"));
    snapshot(m_startup->window(), QStringLiteral("advisory-answer"));
    press(QStringLiteral("Escape"));
    QTRY_VERIFY(!WindowOverlay::modalShownOver(ask));
    QTRY_COMPARE(QApplication::focusWidget(), ask);
}

void TestGuiSmallScreen::noteMenuByKeyboard()
{
    // A note opened with Return; ⋯ and Return open its menu on "Edit",
    // Return edits: the menu closes and the keyboard is in the title. Down
    // keeps it in the note, and after Save no menu is left open.
    openPageByKeyboard(QStringLiteral("section1"), QStringLiteral("Notes"), PageKind::Notes);
    auto *notes = home()->pageStack()->findChild<NotePage *>();
    QVERIFY(notes);
    QTRY_VERIFY(!notes->rows().isEmpty());
    QString fault = tabTo(notes->rows().first());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(notes->noteCard());
    NoteCard *card = notes->noteCard();
    QWidget *dots = card->menuButton();
    fault = tabTo(dots);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QPointer<PopupMenu> menu;
    QTRY_VERIFY((menu = m_startup->window()->findChild<PopupMenu *>()) && menu->isVisible());
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("menuEdit"));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(!menu || !menu->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card->titleField()));
    press(QStringLiteral("Down"));
    QTest::qWait(200);
    QVERIFY2(card->isAncestorOf(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
    for (PopupMenu *left : m_startup->window()->findChildren<PopupMenu *>())
        QVERIFY(!left->isVisible());
    fault = tabTo(pressable(card->saveButton()));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(!notes->noteDialog());
    QTest::qWait(200);
    for (PopupMenu *left : m_startup->window()->findChildren<PopupMenu *>())
        QVERIFY(!left->isVisible());
    QVERIFY2(notes->isAncestorOf(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
}

void TestGuiSmallScreen::pagesFitWithoutScrolling_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("entry");  // the side menu's entry (none: the user's first page)
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QStringList>("whole"); // wholly on screen
    QTest::addColumn<QStringList>("across"); // every one of them from its left to its right edge
    QTest::newRow("Live") << "demo" << "Live" << PageKind::Live
                          << QStringList{"weatherButton", "Heart RateValue", "Heart RateAverage", "SPO2Value",
                                         "SPO2Lowest", "SPO2Highest", "SPO2Average"}
                          << QStringList{};
    QTest::newRow("Chat") << "demo" << "Chat" << PageKind::Chat << QStringList{"chatMessageField", "chatSendButton"}
                          << QStringList{"ownMessage", "otherMessage"};
    QTest::newRow("doctor console") << "doctor" << "" << PageKind::Empty
                                    << QStringList{"doctorMessageField", "doctorSendButton", "doctorUserRow"}
                                    << QStringList{"otherMessage"};
}

void TestGuiSmallScreen::pagesFitWithoutScrolling()
{
    QFETCH(QString, user);
    QFETCH(QString, entry);
    QFETCH(PageKind, kind);
    QFETCH(QStringList, whole);
    QFETCH(QStringList, across);
    if (user == QStringLiteral("doctor") && !qobject_cast<ChatDoctorPage *>(app()->navigator()->topPage())) {
        home()->logoutButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(app()->navigator()->topPage()), 20000);
        auto *login = qobject_cast<LoginPage *>(app()->navigator()->topPage());
        login->loginUserField()->lineEdit()->setText(user);
        login->loginPasswordField()->lineEdit()->setText(QStringLiteral("UlvoDemoPass2026"));
        login->loginButton()->button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ChatDoctorPage *>(app()->navigator()->topPage()), 20000);
    } else if (!entry.isEmpty()) {
        openPage(entry, kind);
    }
    QWidget *page = app()->navigator()->topPage();
    QScrollArea *root = app()->scrollArea();
    const QRect screen = m_startup->window()->screen()->geometry();
    const auto wholeOnScreen = [&](QWidget *widget) {
        const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        return shownPart(widget, widget->rect()) == rect && screen.contains(rect);
    };
    // The page's answers lay it out (the conversation's rows come with them).
    for (const QString &name : whole + across) {
        QTRY_VERIFY2_WITH_TIMEOUT(page->findChild<QWidget *>(name) && page->findChild<QWidget *>(name)->isVisible(),
                                  qPrintable(name), 10000);
    }
    QTest::qWait(100);

    // Nothing to scroll: the page fits the content area.
    QCOMPARE(root->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(root->verticalScrollBar()->maximum(), 0);
    QCOMPARE(root->horizontalScrollBar()->value(), 0);
    QCOMPARE(root->verticalScrollBar()->value(), 0);
    for (const QString &name : whole) {
        for (QWidget *widget : page->findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                QVERIFY2(wholeOnScreen(widget), qPrintable(describe(widget)));
        }
    }
    for (const QString &name : across) {
        for (QWidget *widget : page->findChildren<QWidget *>(name)) {
            const QRect shown = shownPart(widget, widget->rect());
            if (!widget->isVisible() || shown.isEmpty())
                continue; // scrolled out of the conversation's view
            QVERIFY2(shown.left() == widget->mapToGlobal(QPoint(0, 0)).x()
                         && shown.right() == widget->mapToGlobal(QPoint(widget->width() - 1, 0)).x(),
                     qPrintable(describe(widget)));
        }
    }
}

void TestGuiSmallScreen::everyStopOfTabShowsTheKeyboard_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PageKind>("kind");
    QTest::newRow("Live") << "Live" << PageKind::Live;
    QTest::newRow("Sedentary Time") << "Sedentary Time" << PageKind::SedentaryTime;
    QTest::newRow("Heart Rate") << "Heart Rate" << PageKind::HeartRate;
    QTest::newRow("SPO2") << "SPO2" << PageKind::SPO2;
    QTest::newRow("Report") << "Report" << PageKind::Report;
    QTest::newRow("Chat") << "Chat" << PageKind::Chat;
    QTest::newRow("Notes") << "Notes" << PageKind::Notes;
    QTest::newRow("Ask") << "Ask" << PageKind::Ask;
    QTest::newRow("Common issues") << "Common issues" << PageKind::CommonIssues;
    QTest::newRow("Explore Community") << "Explore Community" << PageKind::ExploreCommunity;
    QTest::newRow("My Health Profile") << "My Health Profile" << PageKind::Profile;
}

void TestGuiSmallScreen::everyStopOfTabShowsTheKeyboard()
{
    // Tab goes from "Logout" through the page to the menu: every control
    // it stops at in the page shows that it has the keyboard, and no stop is
    // a scrolling view whose controls could take the keyboard themselves.
    QFETCH(QString, entry);
    QFETCH(PageKind, kind);
    openPage(entry, kind);
    HomePage *page = home();
    auto *button = page->sideMenu()->findChild<QWidget *>(QStringLiteral("entry_") + entry);
    QVERIFY(button);
    button->setFocus(Qt::TabFocusReason);
    QWidget *focus = button;
    for (int i = 0; i < 20 && !page->pageStack()->isAncestorOf(focus); ++i)
        focus = tab();
    QStringList stops;
    QStringList unmarked;
    for (int i = 0; i < 120 && page->pageStack()->isAncestorOf(focus); ++i) {
        stops << describe(focus);
        if (!AppStyle::showsFocusMark(focus) || !drawsKeyboardFocusMark(focus))
            unmarked << describe(focus);
        if (!onScreen(focus))
            unmarked << describe(focus) + QStringLiteral(" (off the screen)");
        if (auto *area = qobject_cast<QAbstractScrollArea *>(focus);
            area && ScrollAreaFocus::appliesTo(area) && ScrollAreaFocus::hasFocusableContent(area))
            unmarked << describe(focus) + QStringLiteral(" (a scrolling view with controls)");
        focus = tab();
    }
    qInfo().noquote() << entry << "stops:" << stops.join(QStringLiteral(", "));
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    QVERIFY(!stops.isEmpty());
    // After the page, the menu (the side menu's first section).
    QVERIFY2(page->sideMenu()->isAncestorOf(focus) || stops.size() >= 120, qPrintable(describe(focus)));
}

void TestGuiSmallScreen::composerOpensFromTheKeyboard()
{
    // The feed's prompt, reached with Tab, opens the composer with Return
    // and puts the keyboard in its title.
    openPage(QStringLiteral("Explore Community"), PageKind::ExploreCommunity);
    HomePage *page = home();
    auto *prompt = page->pageStack()->findChild<QLineEdit *>(QStringLiteral("prompt"));
    QVERIFY(prompt && prompt->isVisible());
    page->sideMenu()->findChild<QWidget *>(QStringLiteral("entry_Explore Community"))->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 30 && QApplication::focusWidget() != prompt; ++i)
        tab();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(prompt));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(!prompt->isVisible());
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(field && page->pageStack()->isAncestorOf(field), qPrintable(describe(QApplication::focusWidget())));
    type(QStringLiteral("Title"));
    QTRY_COMPARE(field->text(), QStringLiteral("Title"));

    // The topic list marks the topic the arrows are on.
    auto *composer = page->pageStack()->findChild<PostComposer *>();
    QVERIFY(composer && composer->isOpen());
    QComboBox *topics = composer->topicChoice();
    QTRY_VERIFY(topics && topics->isVisible() && topics->count() > 2);
    QString fault = tabTo(topics);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
    QAbstractItemView *list = topics->view();
    QTRY_VERIFY(list->isVisible());
    press(QStringLiteral("Down"));
    QTRY_COMPARE(list->currentIndex().row(), topics->currentIndex() + 1);
    const auto marked = [list](int row) {
        const QImage drawn = list->viewport()->grab(list->visualRect(list->model()->index(row, 0))).toImage();
        int primary = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                primary += qAbs(qRed(drawn.pixel(x, y)) - 0x44) + qAbs(qGreen(drawn.pixel(x, y)) - 0x4C)
                               + qAbs(qBlue(drawn.pixel(x, y)) - 0x85) < 40;
        return primary * 3 > drawn.width() * drawn.height();
    };
    QVERIFY(marked(list->currentIndex().row()));
    QVERIFY(!marked(topics->currentIndex() + 2));
    snapshot(m_startup->window(), QStringLiteral("composer-topics"));
    press(QStringLiteral("Escape")); // the list closes
    QTRY_VERIFY(!list->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(topics));
    // Escape closes the composer as "Cancel" does: the prompt is back, with
    // the keyboard.
    press(QStringLiteral("Escape"));
    QTRY_VERIFY(!composer->isOpen());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(prompt));
    QVERIFY(AppStyle::showsFocusMark(prompt));

    // A post written and sent with the keyboard alone: once the composer
    // closes, the keyboard is back on the prompt that opened it.
    press(QStringLiteral("Return"));
    QTRY_VERIFY(composer->isOpen());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(composer->titleField()));
    type(QStringLiteral("Morning walk"));
    QTRY_COMPARE(composer->titleField()->text(), QStringLiteral("Morning walk"));
    fault = tabTo(composer->contentField());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    type(QStringLiteral("Short walk today"));
    fault = tabTo(composer->doneButton());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const std::string feed = "/api/ExploreCommunity/get_explore_community_list";
    const std::size_t feedLoads = (*m_backend)->requestsTo(feed).size();
    press(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!composer->isOpen(), 10000);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(prompt));
    // The feed reloads: once its answer is drawn, the keyboard is still there.
    QTRY_VERIFY((*m_backend)->requestsTo(feed).size() > feedLoads && answersHandled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(prompt));
}

void TestGuiSmallScreen::reportPeriodByKeyboard()
{
    // "Week" from the report's period drop-down, by the keyboard alone.
    openPageByKeyboard(QStringLiteral("section0"), QStringLiteral("Report"), PageKind::Report);
    auto *report = home()->pageStack()->findChild<ReportPage *>();
    QVERIFY(report);
    auto *period = report->findChild<CustomDropdown *>(QStringLiteral("periodSelector"));
    QVERIFY(period);
    QString fault = tabTo(period);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(drawsKeyboardFocusMark(period));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(period->overlay() && period->overlay()->focusedIndex() == 0);
    QTRY_COMPARE(period->arrowRotation(), 180.0);
    QVERIFY(onScreen(period->overlay()->rows().at(0)));
    press(QStringLiteral("Down"));
    QTRY_COMPARE(period->overlay()->focusedIndex(), 1);
    snapshot(m_startup->window(), QStringLiteral("report-period"));
    press(QStringLiteral("space"));
    QTRY_COMPARE(report->state()->selectedItem(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(period));
    QCOMPARE(qobject_cast<QLabel *>(period->buttonContent())->text(), QStringLiteral("Week"));

    // Opened again, the list starts on "Week"; Escape closes it as it was.
    QTRY_VERIFY(!period->isOpen()); // rolled up
    press(QStringLiteral("space"));
    QTRY_VERIFY(period->overlay() && period->overlay()->focusedIndex() == 1);
    QCOMPARE(period->overlay()->chosenIndex(), 1);
    QTRY_COMPARE(period->arrowRotation(), 180.0);
    QVERIFY(onScreen(period->overlay()->rows().at(0)) && onScreen(period->overlay()->rows().at(1)));
    snapshot(m_startup->window(), QStringLiteral("report-period-again"));
    press(QStringLiteral("Escape"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(period));
    QTRY_VERIFY(!period->isOpen());
    QCOMPARE(report->state()->selectedItem(), 2);
}

void TestGuiSmallScreen::reportExportKeepsTheKeyboard()
{
    // "Export as PDF", Return in the save dialog: once the report is written
    // the keyboard is back on the button, never on Logout.
    auto *report = home()->pageStack()->findChild<ReportPage *>();
    QVERIFY(report);
    QWidget *exportButton = report->findChild<QWidget *>(QStringLiteral("exportButton"));
    QVERIFY(exportButton);
    QString fault = tabTo(exportButton);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = report->findChild<QFileDialog *>()) && dialog->isVisible(), 10000);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Return once the name field has the keyboard, as the dialog gives it.
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))));
    press(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!report->findChild<QFileDialog *>(), 10000);
    // The window is active again, as a window manager makes it (Xvfb has
    // none).
    m_startup->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_startup->window()));
    QTRY_VERIFY_WITH_TIMEOUT(!report->state()->showLoader(), 30000);
    QTRY_COMPARE(QApplication::focusWidget(), exportButton);
    QTest::qWait(300);
    QCOMPARE(QApplication::focusWidget(), exportButton);
    snapshot(m_startup->window(), QStringLiteral("report-exported"));
}

void TestGuiSmallScreen::journalDayByKeyboard()
{
    // The Journal tab by the arrows of the tab bar, a day by the arrows of
    // the calendar, its popup with Return and away with Escape.
    auto *report = home()->pageStack()->findChild<ReportPage *>();
    QVERIFY(report);
    QTabBar *tabs = report->tabBar();
    QString fault = tabTo(tabs);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Right"));
    QTRY_COMPARE(tabs->currentIndex(), 1);
    QTRY_VERIFY(report->journal() && report->journal()->isVisible());
    auto *days = report->journal()->calendar()->findChild<QTableView *>();
    QVERIFY(days);
    fault = tabTo(days);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QDate today = report->journal()->calendar()->selectedDate();
    press(QStringLiteral("Left"));
    press(QStringLiteral("Up"));
    QTRY_COMPARE(report->journal()->calendar()->selectedDate(), today.addDays(-8));
    QVERIFY(drawsKeyboardFocusMark(days));
    QVERIFY(onScreen(days));
    snapshot(m_startup->window(), QStringLiteral("journal-day"));
    press(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(report->dayPopup() && report->dayPopup()->isVisible(), 10000);
    QCOMPARE(report->state()->selectedDate().date(), today.addDays(-8));
    snapshot(m_startup->window(), QStringLiteral("journal-popup"));
    press(QStringLiteral("Escape"));
    QTRY_VERIFY(!report->dayPopup());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(days));
}

void TestGuiSmallScreen::feedCardsByKeyboard()
{
    // Tab reaches every card of the feed in order, each on the screen with
    // the focus mark, and Return opens the post of the one it is on.
    openPageByKeyboard(QStringLiteral("section2"), QStringLiteral("Explore Community"), PageKind::ExploreCommunity);
    auto *feed = home()->pageStack()->findChild<ExplorCommunityPage *>();
    QVERIFY(feed);
    QTRY_VERIFY_WITH_TIMEOUT(feed->feedList()->count() > 0 && feed->feedCard(0), 10000);
    const int cards = feed->feedList()->count();
    QString fault = tabTo(feed->feedCard(0));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QStringList faults;
    int reached = 0;
    for (int i = 0; i < cards; ++i) {
        auto *card = qobject_cast<FeedCard *>(QApplication::focusWidget());
        if (!card || feed->feedList()->itemWidget(i) != card) {
            faults << QStringLiteral("card %1: %2").arg(i).arg(describe(QApplication::focusWidget()));
            break;
        }
        ++reached;
        if (!onScreen(card))
            faults << QStringLiteral("card %1 off the screen").arg(i);
        if (!AppStyle::showsFocusMark(card) || !drawsKeyboardFocusMark(card))
            faults << QStringLiteral("card %1 without the focus mark").arg(i);
        if (i == 3)
            snapshot(m_startup->window(), QStringLiteral("feed-card"));
        if (i + 1 < cards)
            tab();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QCOMPARE(reached, cards);

    // Back up to the third card; Return opens its post.
    for (int i = cards - 1; i > 2; --i)
        tab(false);
    auto *third = qobject_cast<FeedCard *>(QApplication::focusWidget());
    QVERIFY(third && feed->feedList()->itemWidget(2) == third);
    QVERIFY(onScreen(third));
    const qint64 id = third->post().community_con_id.value_or(0);
    press(QStringLiteral("Return"));
    QTRY_VERIFY(feed->state().isPostView());
    QTRY_VERIFY_WITH_TIMEOUT(feed->postCard(), 10000);
    QCOMPARE(feed->state().post().tagPostList().front().community_con_id.value_or(0), id);
    snapshot(m_startup->window(), QStringLiteral("feed-post"));
    // The keyboard went along into the post, never onto the side menu.
    QTRY_VERIFY2(feed->isAncestorOf(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
    // The counters show the keyboard's mark.
    PostCard *post = feed->postCard();
    for (QWidget *counter : {static_cast<QWidget *>(post->hugButton()), static_cast<QWidget *>(post->helpfulButton())}) {
        fault = tabTo(counter);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(drawsKeyboardFocusMark(counter), qPrintable(describe(counter)));
    }
    snapshot(m_startup->window(), QStringLiteral("feed-post-helpful"));
    // The emoji panel opens under the counters and takes the keyboard, on
    // the screen; Tab goes through it in the order it shows (its tabs, its
    // grid, then the comment field), the arrows move in the grid and Return
    // writes the emoji.
    fault = tabTo(post->emojiButton());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
    QTRY_VERIFY(post->emojiPanel() && post->emojiPanel()->isVisible());
    EmojiPicker *emoji = post->emojiPanel();
    // The categories: one stop (the chosen one), the arrows choose.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(emoji->tabButton(emoji->currentTab())));
    QVERIFY(drawsKeyboardFocusMark(emoji->tabButton(emoji->currentTab())));
    QVERIFY(onScreen(emoji->tabButton(emoji->currentTab())));
    QCOMPARE(tab(), static_cast<QWidget *>(emoji->grid()));
    QCOMPARE(tab(), post->commentField());
    QCOMPARE(tab(), static_cast<QWidget *>(post->gifButton()));
    QVERIFY(drawsKeyboardFocusMark(post->gifButton()));
    snapshot(m_startup->window(), QStringLiteral("feed-post-gif"));
    QCOMPARE(tab(false), post->commentField());
    QCOMPARE(tab(false), static_cast<QWidget *>(emoji->grid()));
    QCOMPARE(tab(false), static_cast<QWidget *>(emoji->tabButton(emoji->currentTab())));
    QCOMPARE(tab(false), static_cast<QWidget *>(post->helpfulButton()));
    QCOMPARE(tab(), static_cast<QWidget *>(emoji->tabButton(emoji->currentTab())));
    const int shownTab = emoji->currentTab();
    press(QStringLiteral("Right"));
    QTRY_COMPARE(emoji->currentTab(), shownTab + 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(emoji->tabButton(shownTab + 1)));
    QCOMPARE(tab(), static_cast<QWidget *>(emoji->grid()));
    press(QStringLiteral("Right"));
    press(QStringLiteral("Down"));
    QTRY_COMPARE(emoji->grid()->currentIndex(), emoji->grid()->columns() + 1);
    QVERIFY(onScreen(emoji->grid()));
    snapshot(m_startup->window(), QStringLiteral("feed-post-emoji"));
    const QString chosen = emoji->grid()->emojis().at(emoji->grid()->currentIndex());
    press(QStringLiteral("Return"));
    auto *comment = qobject_cast<QPlainTextEdit *>(post->commentField());
    QVERIFY(comment);
    QTRY_VERIFY(comment->toPlainText().contains(chosen));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(emoji->grid()));
    // A comment typed and sent by the keyboard: the keyboard stays in the
    // post while the thread reloads.
    QWidget *field = feed->postCard()->findChild<QWidget *>(QStringLiteral("commentField"));
    QWidget *send = feed->postCard()->findChild<QWidget *>(QStringLiteral("sendButton"));
    QVERIFY(field && send);
    fault = tabTo(field);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    type(QStringLiteral("Steady does it"));
    const size_t comments = feed->state().post().commentList().size();
    fault = tabTo(send);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(feed->state().post().commentList().size() > comments, 10000);
    QTest::qWait(300);
    QVERIFY2(feed->isAncestorOf(QApplication::focusWidget()) && !WindowOverlay::modalShownOver(feed),
             qPrintable(describe(QApplication::focusWidget())));
    // Send with nothing typed: an alert, closed with Return, gives the
    // keyboard back to Send.
    fault = tabTo(send);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(WindowOverlay::modalShownOver(feed));
    QTRY_VERIFY(WindowOverlay::shownOver(feed).constLast()->isAncestorOf(QApplication::focusWidget()));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(!WindowOverlay::modalShownOver(feed));
    QTRY_COMPARE(QApplication::focusWidget(), send);
    snapshot(m_startup->window(), QStringLiteral("comment-alert-closed"));
    // The back arrow, by the keyboard too; the keyboard is back on the card.
    fault = tabTo(feed->postBack(), false);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(feed->state().isFeedView());
    QTRY_VERIFY2(qobject_cast<FeedCard *>(QApplication::focusWidget())
                     && static_cast<FeedCard *>(QApplication::focusWidget())->post().community_con_id == id,
                 qPrintable(describe(QApplication::focusWidget())));
}

void TestGuiSmallScreen::notificationByKeyboard()
{
    // The bell opens its menu with the keyboard on the first entry; Tab
    // goes to the first comment notification, Return opens its post.
    auto *feed = home()->pageStack()->findChild<ExplorCommunityPage *>();
    QVERIFY(feed && feed->state().isFeedView());
    QTRY_VERIFY_WITH_TIMEOUT(feed->state().notifications().notificationList().has_value(), 10000);
    const auto &list = *feed->state().notifications().notificationList();
    const auto comment = std::find_if(list.cbegin(), list.cend(), [](const NotificationExploreCommunity &entry) {
        return entry.is_activity_commented.value_or(false);
    });
    QVERIFY(comment != list.cend());
    const auto commentAt = qsizetype(comment - list.cbegin());
    const qint64 postId = comment->community_con_id.value_or(0);

    QToolButton *bell = feed->feedBell()->button();
    QString fault = tabTo(bell, false);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
    QTRY_VERIFY(feed->feedBell()->menu());
    const QList<NotificationEntry *> entries = feed->feedBell()->menu()->findChildren<NotificationEntry *>();
    QCOMPARE(entries.size(), qsizetype(list.size()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(entries.first()));
    snapshot(m_startup->window(), QStringLiteral("notifications"));
    // Down and Up go from entry to entry.
    if (entries.size() > 1) {
        press(QStringLiteral("Down"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(entries.at(1)));
        press(QStringLiteral("Up"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(entries.first()));
    }
    for (qsizetype i = 0; i < commentAt; ++i) {
        press(QStringLiteral("Down"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(entries.at(i + 1)));
        QVERIFY(onScreen(entries.at(i + 1)));
    }
    QVERIFY(drawsKeyboardFocusMark(entries.at(commentAt)));
    snapshot(m_startup->window(), QStringLiteral("notification"));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(feed->state().isPostView());
    QTRY_VERIFY(!feed->feedBell()->menu());
    QTRY_VERIFY_WITH_TIMEOUT(feed->postCard(), 10000);
    QCOMPARE(feed->state().post().tagPostList().front().community_con_id.value_or(0), postId);
    QTRY_VERIFY2(feed->isAncestorOf(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
    fault = tabTo(feed->postBack(), false);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("Return"));
    QTRY_VERIFY(feed->state().isFeedView());
    // Back in the feed's content: one more Return does not leave the page.
    QTRY_VERIFY2(feed->isAncestorOf(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
    QVERIFY(!home()->sideMenu()->isAncestorOf(QApplication::focusWidget()));
}

void TestGuiSmallScreen::openWeatherDrawerByKeyboard()
{
    openPageByKeyboard(QStringLiteral("section0"), QStringLiteral("Live"), PageKind::Live);
    auto *live = home()->pageStack()->findChild<LivePage *>();
    QVERIFY(live);
    QWidget *weather = live->weatherButton();
    QTRY_VERIFY(weather && weather->isVisible());
    const QString fault = tabTo(weather);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    press(QStringLiteral("space"));
}

void TestGuiSmallScreen::feelingSliderIsToldOnceAsAWord()
{
    // The drawer's feeling slider with the keyboard: an arrow moves it one
    // step, read as the feeling's word, and a screen reader is told of it
    // once (not once more by every other tab's card).
    openWeatherDrawerByKeyboard();
    auto *live = home()->pageStack()->findChild<LivePage *>();
    QVERIFY(live);
    QTRY_VERIFY(live->isDrawerOpen() && live->drawer()->isAncestorOf(QApplication::focusWidget()));
    // The drawer closes however the test ends: the tests after it start
    // from the page.
    const auto closeDrawer = qScopeGuard([live] {
        if (live->isDrawerOpen())
            live->closeDrawer();
    });
    QSlider *slider = live->drawer()->feelingCard(0)->slider();
    for (int i = 0; i < 20 && QApplication::focusWidget() != slider; ++i)
        tab();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(slider));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(slider);
    QVERIFY(face);

    // The events Qt sends while a screen reader listens (Qt hands them on
    // only while its accessibility bridge is active).
    static QList<QAccessible::Event> events;
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(true);
    const bool counted = QAccessible::isActive();
    QAccessible::installUpdateHandler([](QAccessibleEvent *event) { events.append(event->type()); });
    const auto restore = qScopeGuard([wasActive] {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(wasActive);
    });
    for (int i = 0; i < 3; ++i) {
        const int before = slider->value();
        events.clear();
        press(before < slider->maximum() ? QStringLiteral("Right") : QStringLiteral("Left"));
        QTRY_VERIFY(slider->value() != before);
        QCoreApplication::processEvents();
        const QString word = face->text(QAccessible::Value);
        QCOMPARE(word, live->state().shownFeelingText());
        QVERIFY2(!word.isEmpty() && !word.front().isDigit(), qPrintable(word));
        if (counted)
            QCOMPARE(events.count(QAccessible::ValueChanged), 1);
    }
    if (!counted)
        QSKIP("the value events are counted only where an accessibility bridge is active");
}

void TestGuiSmallScreen::weatherDrawerByKeyboard()
{
    // The weather button opens the drawer and the keyboard goes into it; Tab
    // goes round its controls without leaving it, and Escape closes it and
    // gives the keyboard back to the button.
    openWeatherDrawerByKeyboard();
    auto *live = home()->pageStack()->findChild<LivePage *>();
    QVERIFY(live);
    QWidget *weather = live->weatherButton();
    QTRY_VERIFY(live->isDrawerOpen());
    QTRY_VERIFY(live->drawer() && onScreen(live->drawer())); // slid in
    QTRY_VERIFY(live->drawer()->isAncestorOf(QApplication::focusWidget()));
    snapshot(m_startup->window(), QStringLiteral("weather-drawer"));
    // The figures stay in sight beside the open drawer, nothing to scroll.
    QTRY_VERIFY(live->drawerPanel()->pos().x() + live->drawerPanel()->width() == live->width());
    for (const char *name : {"SPO2Value", "SPO2Lowest", "SPO2Highest", "SPO2Average", "Heart RateValue"}) {
        auto *figure = live->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(figure && onScreen(figure), name);
    }
    QCOMPARE(live->body()->horizontalScrollBar()->value(), 0);
    QSet<QWidget *> stops;
    for (int i = 0; i < 12; ++i) {
        QWidget *before = QApplication::focusWidget();
        press(QStringLiteral("Tab"));
        QTRY_VERIFY(QApplication::focusWidget() != before);
        QVERIFY2(live->drawer()->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(describe(QApplication::focusWidget())));
        stops.insert(QApplication::focusWidget());
    }
    QVERIFY(stops.size() < 12); // round and round

    // With places found, Tab goes through them and round the drawer, never
    // out of it; Escape on a place goes back to the search field, and a
    // second Escape closes the drawer.
    WeatherDrawer *drawer = live->drawer();
    const auto inDrawer = [drawer](QWidget *widget) {
        return widget && (drawer->isAncestorOf(widget) || drawer->suggestionOverlay()->isAncestorOf(widget));
    };
    for (int i = 0; i < 12 && QApplication::focusWidget() != drawer->searchField(); ++i)
        tab();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(drawer->searchField()));
    type(QStringLiteral("Lo"));
    QTRY_VERIFY_WITH_TIMEOUT(drawer->suggestionOverlayVisible() && drawer->suggestionOverlay()->rowCount() > 0, 10000);
    snapshot(m_startup->window(), QStringLiteral("weather-places"));
    bool onPlace = false;
    for (int i = 0; i < 12; ++i) {
        QWidget *focus = tab();
        QVERIFY2(inDrawer(focus), qPrintable(describe(focus)));
        onPlace = onPlace || drawer->suggestionOverlay()->isAncestorOf(focus);
    }
    QVERIFY(onPlace);
    for (int i = 0; i < 12 && !drawer->suggestionOverlay()->isAncestorOf(QApplication::focusWidget()); ++i)
        tab();
    QVERIFY(drawer->suggestionOverlay()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(drawsKeyboardFocusMark(QApplication::focusWidget()));
    press(QStringLiteral("Escape"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(drawer->searchField()));
    QVERIFY(live->isDrawerOpen());
    press(QStringLiteral("Escape"));
    QTRY_VERIFY(!live->isDrawerOpen());
    QTRY_COMPARE(QApplication::focusWidget(), weather);

    // Open again: Return in the search takes the keyboard to the places
    // found, Return chooses one, and the keyboard stays in the drawer.
    press(QStringLiteral("space"));
    QTRY_VERIFY(live->isDrawerOpen());
    QTRY_VERIFY(live->drawer()->isAncestorOf(QApplication::focusWidget()));
    for (int i = 0; i < 12 && QApplication::focusWidget() != drawer->searchField(); ++i)
        tab();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(drawer->searchField()));
    const std::size_t searches = (*m_backend)->requestsTo("/maps/api/place/autocomplete/json").size();
    type(QStringLiteral("Lo"));
    // Both letters' places are in (new places take the keyboard back to the
    // field).
    QTRY_VERIFY_WITH_TIMEOUT((*m_backend)->requestsTo("/maps/api/place/autocomplete/json").size() >= searches + 2,
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(drawer->suggestionOverlayVisible() && drawer->suggestionOverlay()->rowCount() > 0, 10000);
    // The second letter's places are drawn before Return (they would take
    // the keyboard back to the field).
    QTRY_VERIFY(answersHandled());
    press(QStringLiteral("Return"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(drawer->suggestionOverlay()->row(0)));
    const QString place = drawer->suggestionOverlay()->rowText(0);
    const quint64 weatherShown = live->state().weather().weatherRevision();
    press(QStringLiteral("Return"));
    QTRY_VERIFY(!drawer->suggestionOverlayVisible());
    QTRY_COMPARE(drawer->searchField()->text(), place);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(drawer->searchField()));
    QVERIFY(live->isDrawerOpen());
    // The place's name and then its weather come in (each a new revision of
    // the weather shown): the keyboard stays.
    QTRY_VERIFY(live->state().weather().weatherRevision() >= weatherShown + 2 && answersHandled());
    QCoreApplication::processEvents(); // the page's redraw after them
    QVERIFY(inDrawer(QApplication::focusWidget()));
    press(QStringLiteral("Escape"));
    QTRY_VERIFY(!live->isDrawerOpen());
    QTRY_COMPARE(QApplication::focusWidget(), weather);
    // Tab from there at once, while the drawer slides out: through the
    // page to the menu, never into the closing drawer.
    const QString fault = tabTo(home()->sideMenu()->findChild<QWidget *>(QStringLiteral("entry_Live")));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestGuiSmallScreen)
#include "tst_gui_smallscreen.moc"
