// A person on a laptop's 1280 x 720 screen (an X server of its own, see
// tests/CMakeLists.txt) who uses the keyboard alone. The program starts as it
// does for anyone (the host's start-up, App loaded from the build, the fake
// back end in-process, in-memory stores): its window fits the screen with its
// title bar; the user signs in and walks the side menu with real key presses
// (XTEST through xdotool, as a keyboard would send them); every control of
// the pages can be scrolled onto the screen, and the pages that can lay out
// narrower than the designed window fit the screen without scrolling.

#include "AwaitTask.h"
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
#include "widgets/Navigator.h"
#include "main/MyApp.h"
#include "pages/ChatDoctorPage.h"
#include "pages/HomePage.h"
#include "pages/HomePageState.h"
#include "pages/PageStackDesktop.h"
#include "pages/SecondaryMenuButton.h"
#include "pages/SelectedPageButton.h"
#include "pages/SideMenu.h"
#include "pages/login/LoginPage.h"
#include "platform/SerialPorts.h"
#include "platform/api/PluginRegistry.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/IconButton.h"
#include "widgets/ElevatedButton.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ScrollAreaFocus.h"
#include "widgets/TextButton.h"
#include "widgets/TextFormField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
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

} // namespace

class TestGuiSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowFitsTheScreen();
    void keyboardOnlySignIn();
    void homeFitsTheWindow();
    void sideMenuByKeyboard();
    void everyControlCanBeScrolledOnScreen_data();
    void everyControlCanBeScrolledOnScreen();
    void everyStopOfTabShowsTheKeyboard_data();
    void everyStopOfTabShowsTheKeyboard();
    void composerOpensFromTheKeyboard();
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
    // The keyboard starts at the menu's first entry.
    QList<SelectedPageButton *> sections = page->sideMenu()->sectionButtons();
    QVERIFY(!sections.isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(sections.first()));

    // Tab visits the sections, "Getting Started" and the entries in order,
    // each showing the focus mark, then the page, and "Logout" last.
    QStringList visited;
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < 200 && focus != page->logoutButton(); ++i) {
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
    QCOMPARE(visited.mid(0, menu.size()), menu);

    // Round again to the menu: Enter opens "Report", Space "Heart Rate", and
    // the keyboard stays on the entry it pressed.
    // (The menu may have drawn itself anew meanwhile: its buttons of now.)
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
    // Tab goes from the menu through the page to "Logout": every control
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
    for (int i = 0; i < 20 && !page->pageStack()->isAncestorOf(focus) && focus != page->logoutButton(); ++i)
        focus = tab();
    QStringList stops;
    QStringList unmarked;
    for (int i = 0; i < 120 && page->pageStack()->isAncestorOf(focus); ++i) {
        stops << describe(focus);
        if (!AppStyle::showsFocusMark(focus) || !drawsKeyboardFocusMark(focus))
            unmarked << describe(focus);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(focus);
            area && ScrollAreaFocus::appliesTo(area) && ScrollAreaFocus::hasFocusableContent(area))
            unmarked << describe(focus) + QStringLiteral(" (a scrolling view with controls)");
        focus = tab();
    }
    qInfo().noquote() << entry << "stops:" << stops.join(QStringLiteral(", "));
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    QVERIFY2(focus == page->logoutButton() || stops.size() >= 120, qPrintable(describe(focus)));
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
}

QTEST_MAIN(TestGuiSmallScreen)
#include "tst_gui_smallscreen.moc"
