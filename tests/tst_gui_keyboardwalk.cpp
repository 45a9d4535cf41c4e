// The keyboard model of the whole program, walked as a screen reader's user
// walks it. The program starts as it does for anyone (the host's start-up,
// App loaded from the build, the fake back end in-process, in-memory stores)
// on a 1280 x 720 screen, with the accessibility bus running (CTest runs it
// under scripts/with-atspi.sh), and signs in as the patient and then as the
// doctor. On every page of the side menu and in the views opened from them
// (a post, the composer, the weather drawer, a note, the report's tabs) Tab
// visits every stop, and on each the arrows Up, Down, Left and Right are
// pressed, as key events that Qt delivers to the control with the keyboard.
// What Qt tells assistive tools is recorded as it is sent
// (QAccessible::installUpdateHandler) by a listener that caches names as a
// screen reader does. On every stop:
// - the arrows never move the keyboard out of the page (to the side menu,
//   Logout, the title bar);
// - the last focus event is the control that has the keyboard (no container
//   after it);
// - what is heard is a name in words: not empty, without the isolates a
//   user's text is drawn in, and no two stops are just "More";
// - the name heard is the control's name of now (a name that changed sent
//   its change event).

#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"

#include "AppViewController.h"
#include "HostMainWindow.h"
#include "HostStartup.h"
#include "TitleBar.h"

#include "global/LocalStorageService.h"
#include "main/MyApp.h"
#include "pages/HomePage.h"
#include "pages/HomePageState.h"
#include "pages/PageStackDesktop.h"
#include "pages/SideMenu.h"
#include "pages/communitydesktop/ExplorCommunityPage.h"
#include "pages/communitydesktop/FeedCard.h"
#include "pages/communitydesktop/PostComposer.h"
#include "pages/communitydesktop/TopicChip.h"
#include "pages/communitydesktop/profile/ProfileActivitiesView.h"
#include "pages/communitydesktop/profile/ProfileMainView.h"
#include "pages/communitydesktop/profile/ProfilePage.h"
#include "pages/login/LoginPage.h"
#include "pages/notes/NotePage.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "pages/readingdesktop/live/LivePageWeatherButton.h"
#include "pages/readingdesktop/report/JournalCalendar.h"
#include "pages/readingdesktop/report/JournalView.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "platform/SerialPorts.h"
#include "platform/api/PluginRegistry.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/CircularProgressIndicator.h"
#include "widgets/CountryButton.h"
#include "widgets/CountryList.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/ElevatedButton.h"
#include "widgets/Error.h"
#include "widgets/Navigator.h"
#include "widgets/PrimaryButton.h"
#include "widgets/RefreshList.h"
#include "widgets/StreamStateView.h"
#include "widgets/TextButton.h"
#include "widgets/TextFormField.h"
#include "widgets/WindowOverlay.h"
#include "widgets/giphy/GiphyGrid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

const QSize ScreenSize(1280, 720);

class NoPorts : public SerialPorts
{
public:
    QList<SerialPortInfo> list() override { return {}; }
    std::unique_ptr<SerialPort> open(const QString &) override { return nullptr; }
};

// What a screen reader heard: focus events with the name it had cached for
// the object (its name when first met, changed only by a NameChanged
// event), and the objects shown with their role at that moment.
struct Heard
{
    QPointer<QObject> object;
    int child = -1;
    QString cachedName;
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
};

struct Listener
{
    QList<Heard> focus;
    QList<Heard> shown;
    QHash<QAccessible::Id, QString> names;
    QHash<QAccessible::Id, QString> descriptions;
    // The objects whose description was told to have changed.
    QList<QPointer<QObject>> describedAnew;

    void clear()
    {
        focus.clear();
        shown.clear();
        describedAnew.clear();
    }
};

Listener &listener()
{
    static Listener instance;
    return instance;
}

void listen(QAccessibleEvent *event)
{
    Listener &heard = listener();
    switch (event->type()) {
    case QAccessible::Focus: {
        QAccessibleInterface *face = event->accessibleInterface();
        if (!face || !face->isValid())
            return;
        const QAccessible::Id id = QAccessible::uniqueId(face);
        const QString name = face->text(QAccessible::Name);
        if (!heard.names.contains(id))
            heard.names.insert(id, name);
        heard.focus.append({event->object(), event->child(), heard.names.value(id), name, face->role()});
        break;
    }
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged: {
        QAccessibleInterface *face = event->accessibleInterface();
        if (!face || !face->isValid())
            return;
        const QAccessible::Id id = QAccessible::uniqueId(face);
        if (event->type() == QAccessible::NameChanged)
            heard.names.insert(id, face->text(QAccessible::Name));
        else
            heard.descriptions.insert(id, face->text(QAccessible::Description));
        if (event->type() == QAccessible::DescriptionChanged)
            heard.describedAnew.append(event->object());
        break;
    }
    case QAccessible::ObjectShow: {
        QAccessibleInterface *face = event->accessibleInterface();
        if (face && face->isValid())
            heard.shown.append({event->object(), -1, {}, face->text(QAccessible::Name), face->role()});
        break;
    }
    case QAccessible::ObjectDestroyed:
        break;
    default:
        break;
    }
}

QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("(nothing)");
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QLatin1Char(' ') + object->objectName();
    if (object->isWidgetType()) {
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QObject *>(object)))
            text += QStringLiteral(" \"%1\"").arg(face->text(QAccessible::Name));
    }
    return text;
}

QString describe(const Heard &heard)
{
    return QStringLiteral("%1 \"%2\"").arg(QAccessible::queryAccessibleInterface(heard.object.data())
                                                ? QString::number(int(heard.role), 16)
                                                : QStringLiteral("?"),
                                            heard.cachedName)
        + QStringLiteral(" (") + describe(heard.object.data()) + QLatin1Char(')');
}

// Lets what a key started run to its end: queued calls and the events they
// post (no wall-clock wait).
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Waits until the answers a view asked for are in: no busy indicator shown
// in it (one that stays, for a page loaded on demand, is left turning).
void waitForAnswers(QWidget *view)
{
    const auto busy = [view] {
        const QList<CircularProgressIndicator *> spinners = view->findChildren<CircularProgressIndicator *>();
        return std::any_of(spinners.cbegin(), spinners.cend(),
                           [](const CircularProgressIndicator *spinner) { return spinner->isVisible(); });
    };
    static_cast<void>(QTest::qWaitFor([&busy] { return !busy(); }, 5000));
    settle();
}

QString keyName(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    default:
        return QKeySequence(key).toString();
    }
}

} // namespace

class TestGuiKeyboardWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void patientPages_data();
    void patientPages();
    void journalMonthsByArrows();
    void openedViews_data();
    void openedViews();
    void alertIsShownWithItsRole();
    void countryButtonTellsItsNewDescription();
    void countryPickerRowsHeardByName();
    void activityRowsByArrows();
    void doctorConsole();
    void afterAnOutage_data();
    void afterAnOutage();

private:
    MyApp *app() const { return qobject_cast<MyApp *>(m_startup->window()->viewController()->rootView()); }
    HomePage *home() const { return qobject_cast<HomePage *>(app()->navigator()->topPage()); }
    void signIn(const QString &user);
    void openPage(const QString &entry, PageKind kind);
    // Whether `widget` is outside what the page shows: the side menu,
    // Logout, the title bar, or nothing.
    bool outsideContent(const QWidget *widget) const;
    // One key to the control that has the keyboard, as Qt delivers it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The rules on the stop that has the keyboard now, after `what`.
    void checkStop(const QString &what, QStringList &faults, QStringList &more);
    // Tab through the content from its first stop; the rules on each stop.
    QStringList walk(const QString &label);

    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<HostStartup> m_startup;
};

void TestGuiKeyboardWalk::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ULVO_BINARY_DIR"), "run through CTest");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(QGuiApplication::primaryScreen()->size() == ScreenSize, "needs a 1280 x 720 screen (CTest gives it one)");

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
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The bridge reaches the accessibility bus once the event loop runs.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus (run through CTest)", 20000);
    QAccessible::installUpdateHandler(listen);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(app()->navigator()->topPage()), 20000);
}

void TestGuiKeyboardWalk::cleanupTestCase()
{
    QAccessible::installUpdateHandler(nullptr);
    HomePageState::setEnvironment({});
}

void TestGuiKeyboardWalk::signIn(const QString &user)
{
    if (HomePage *page = home()) {
        page->logoutButton()->click();
    } else if (!qobject_cast<LoginPage *>(app()->navigator()->topPage())) {
        QWidget *top = app()->navigator()->topPage();
        if (auto *logout = top->findChild<QAbstractButton *>(QStringLiteral("logoutButton")))
            logout->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(app()->navigator()->topPage()), 20000);
    auto *login = qobject_cast<LoginPage *>(app()->navigator()->topPage());
    QTRY_VERIFY(login->loginUserField());
    login->loginUserField()->lineEdit()->setText(user);
    login->loginPasswordField()->lineEdit()->setText(QStringLiteral("UlvoDemoPass2026"));
    login->loginButton()->button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(app()->navigator()->topPage() != login, 20000);
}

void TestGuiKeyboardWalk::openPage(const QString &entry, PageKind kind)
{
    HomePage *page = home();
    QVERIFY(page);
    // Right after a sign-in the menu may still be waiting for what it shows:
    // its sections are looked through again until the entry is there.
    QAbstractButton *button = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            for (int section = 0; section < 4 && !button; ++section) {
                button = page->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("entry_") + entry);
                if (!button && entry == QStringLiteral("Getting Started"))
                    button = page->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("gettingStartedEntry"));
                if (button)
                    break;
                if (auto *next = page->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("section%1").arg(section)))
                    next->click();
                settle();
            }
            return button != nullptr;
        },
        10000));
    if (!button)
        QFAIL(qPrintable(QStringLiteral("no menu entry ") + entry));
    button->click();
    QTRY_COMPARE(page->pageStack()->shownKind(), kind);
    waitForAnswers(page->pageStack());
}

bool TestGuiKeyboardWalk::outsideContent(const QWidget *widget) const
{
    if (!widget)
        return true;
    if (m_startup->window()->titleBar()->isAncestorOf(widget) || widget == m_startup->window()->titleBar())
        return true;
    if (widget->objectName() == QStringLiteral("logoutButton"))
        return true;
    HomePage *page = home();
    return page && (page->sideMenu()->isAncestorOf(widget) || widget == page->sideMenu());
}

void TestGuiKeyboardWalk::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
    settle();
}

void TestGuiKeyboardWalk::checkStop(const QString &what, QStringList &faults, QStringList &more)
{
    QWidget *focus = QApplication::focusWidget();
    const QList<Heard> &heard = listener().focus;
    if (!focus) {
        faults << what + QStringLiteral(": the keyboard on nothing");
        return;
    }
    if (heard.isEmpty())
        return; // nothing was said (the keyboard did not move)
    const Heard &last = heard.constLast();
    if (last.object != focus) {
        faults << what + QStringLiteral(": heard last ") + describe(last) + QStringLiteral(" while ")
                + describe(focus) + QStringLiteral(" has the keyboard");
        return;
    }
    if (last.cachedName != last.name)
        faults << what + QStringLiteral(": heard \"%1\" on %2").arg(last.cachedName, describe(focus));
    if (last.name.trimmed().isEmpty())
        faults << what + QStringLiteral(": no name on ") + describe(focus);
    if (last.name.contains(QChar(0x2068)) || last.name.contains(QChar(0x2069)))
        faults << what + QStringLiteral(": isolates in the name of ") + describe(focus);
    if (last.name == QStringLiteral("More"))
        more << describe(focus);
}

QStringList TestGuiKeyboardWalk::walk(const QString &label)
{
    QStringList faults;
    QStringList more;
    QSet<QWidget *> visited;
    QStringList stops;
    // Round the window's whole Tab ring (controls built later join its end,
    // after the side menu), until a stop comes again; the rules on each stop
    // of the content.
    QWidget *focus = QApplication::focusWidget();
    for (int stop = 0; stop < 400 && focus && !visited.contains(focus); ++stop) {
        if (!outsideContent(focus)) {
            visited.insert(focus);
            const QString name = describe(focus);
            stops << name;
            checkStop(label + QStringLiteral(", Tab to ") + name, faults, more);
            for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
                QPointer<QWidget> before = QApplication::focusWidget();
                listener().clear();
                key(arrow);
                QWidget *after = QApplication::focusWidget();
                const QString what = label + QLatin1String(", ") + keyName(arrow) + QStringLiteral(" on ") + name;
                if (outsideContent(after))
                    faults << what + QStringLiteral(": the keyboard went to ") + describe(after);
                else
                    checkStop(what, faults, more);
                // An arrow that opened a list or a layer: Escape closes it;
                // an arrow that moved in a list: back to the stop for the
                // next.
                if (before && after != before && !outsideContent(after) && !WindowOverlay::shownOver(before).isEmpty())
                    key(Qt::Key_Escape);
                if (before && QApplication::focusWidget() != before) {
                    before->setFocus(Qt::TabFocusReason);
                    settle();
                }
            }
        }
        listener().clear();
        key(Qt::Key_Tab);
        if (!QApplication::focusWidget())
            faults << label + QStringLiteral(": Tab from ") + describe(focus) + QStringLiteral(" to nothing");
        focus = QApplication::focusWidget();
    }
    if (more.size() > 1)
        faults << label + QStringLiteral(": several stops named only \"More\": ") + more.join(QStringLiteral(", "));
    qInfo().noquote() << label << "stops:" << stops.join(QStringLiteral(", "));
    return faults;
}

void TestGuiKeyboardWalk::patientPages_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PageKind>("kind");
    QTest::newRow("Live") << "Live" << PageKind::Live;
    QTest::newRow("Sedentary Time") << "Sedentary Time" << PageKind::SedentaryTime;
    QTest::newRow("Heart Rate") << "Heart Rate" << PageKind::HeartRate;
    QTest::newRow("SPO2") << "SPO2" << PageKind::SPO2;
    QTest::newRow("Report") << "Report" << PageKind::Report;
    QTest::newRow("Getting Started") << "Getting Started" << PageKind::GettingStarted;
    QTest::newRow("Chat") << "Chat" << PageKind::Chat;
    QTest::newRow("Notes") << "Notes" << PageKind::Notes;
    QTest::newRow("Ask") << "Ask" << PageKind::Ask;
    QTest::newRow("Common issues") << "Common issues" << PageKind::CommonIssues;
    QTest::newRow("Explore Community") << "Explore Community" << PageKind::ExploreCommunity;
    QTest::newRow("My Health Profile") << "My Health Profile" << PageKind::Profile;
}

void TestGuiKeyboardWalk::patientPages()
{
    QFETCH(QString, entry);
    QFETCH(PageKind, kind);
    if (!home())
        signIn(QStringLiteral("demo"));
    QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
    openPage(entry, kind);
    // From the page's menu entry, Tab into the page.
    auto *button = home()->sideMenu()->findChild<QWidget *>(QStringLiteral("entry_") + entry);
    if (!button)
        button = home()->sideMenu()->findChild<QWidget *>(QStringLiteral("gettingStartedEntry"));
    QVERIFY(button);
    button->setFocus(Qt::TabFocusReason);
    settle();
    const QStringList faults = walk(entry);
    // Qt's table view tells of its current cell whenever it moves, the
    // keyboard in it or not: the journal's calendar, laid out as the tab
    // turns to it, is heard while the keyboard stays on the tab.
    if (entry == QStringLiteral("Report"))
        QEXPECT_FAIL("Report", "the calendar is heard as the Journal tab opens", Continue);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestGuiKeyboardWalk::journalMonthsByArrows()
{
    // The journal's days by Up, into the months before: each press is heard
    // once, as the day the keyboard is on, by its name of now (the calendar
    // reuses its cells across months).
    if (!home())
        signIn(QStringLiteral("demo"));
    QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
    openPage(QStringLiteral("Report"), PageKind::Report);
    auto *report = home()->pageStack()->findChild<ReportPage *>();
    QVERIFY(report);
    report->tabBar()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    QTRY_VERIFY(report->journal() && report->journal()->isVisible());
    waitForAnswers(report);
    JournalCalendar *calendar = report->journal()->calendar();
    auto *days = calendar->findChild<QTableView *>();
    QVERIFY(days);
    days->setFocus(Qt::TabFocusReason);
    settle();
    QStringList misheard;
    QStringList repeated;
    const QDate start = calendar->selectedDate();
    for (int press = 0; press < 10 && calendar->selectedDate() > start.addMonths(-2); ++press) {
        listener().clear();
        key(Qt::Key_Up);
        const QString day = calendar->dayName(calendar->selectedDate());
        const QList<Heard> &heard = listener().focus;
        QStringList told;
        for (const Heard &one : heard)
            told << describe(one);
        const QString what = QStringLiteral("Up to %1: heard %2").arg(day, told.join(QStringLiteral(", ")));
        if (heard.isEmpty())
            misheard << what;
        for (const Heard &one : heard) {
            if (one.object != days || one.cachedName != day) {
                misheard << what;
                break;
            }
        }
        if (heard.size() > 1)
            repeated << what;
    }
    QVERIFY2(misheard.isEmpty(), qPrintable(misheard.join(QLatin1Char('\n'))));
    // Qt's calendar moves its current cell twice on the way into another
    // month (once with the month, once with the day), and its table tells of
    // each.
    QEXPECT_FAIL("", "a new month's day is heard twice", Continue);
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QLatin1Char('\n'))));
}

void TestGuiKeyboardWalk::openedViews_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QString>("view");
    QTest::newRow("post") << "Explore Community" << PageKind::ExploreCommunity << "post";
    QTest::newRow("topic") << "Explore Community" << PageKind::ExploreCommunity << "topic";
    QTest::newRow("composer") << "Explore Community" << PageKind::ExploreCommunity << "composer";
    QTest::newRow("weather drawer") << "Live" << PageKind::Live << "drawer";
    QTest::newRow("note") << "Notes" << PageKind::Notes << "note";
}

void TestGuiKeyboardWalk::openedViews()
{
    // Each opened with Return on what opens it; then the walk from where the
    // keyboard went.
    QFETCH(QString, entry);
    QFETCH(PageKind, kind);
    QFETCH(QString, view);
    if (!home())
        signIn(QStringLiteral("demo"));
    QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
    openPage(entry, kind);
    QWidget *stack = home()->pageStack();
    QWidget *opener = nullptr;
    std::function<bool()> opened;
    if (view == QStringLiteral("post") || view == QStringLiteral("topic") || view == QStringLiteral("composer")) {
        auto *feed = stack->findChild<ExplorCommunityPage *>();
        QVERIFY(feed);
        QTRY_VERIFY_WITH_TIMEOUT(feed->feedCard(0), 10000);
        if (view == QStringLiteral("post")) {
            opener = feed->feedCard(0);
            opened = [feed] { return feed->postView() && feed->postView()->isVisible(); };
        } else if (view == QStringLiteral("topic")) {
            opener = feed->findChild<TopicChip *>();
            opened = [feed] { return feed->topicView() && feed->topicView()->isVisible(); };
        } else {
            opener = feed->findChild<QWidget *>(QStringLiteral("prompt"));
            opened = [feed] {
                auto *composer = feed->findChild<PostComposer *>();
                return composer && composer->isOpen();
            };
        }
    } else if (view == QStringLiteral("drawer")) {
        auto *live = stack->findChild<LivePage *>();
        QVERIFY(live);
        opener = live->weatherButton();
        opened = [live] { return live->isDrawerOpen() && live->drawer(); };
    } else if (view == QStringLiteral("note")) {
        auto *notes = stack->findChild<NotePage *>();
        QVERIFY(notes);
        QTRY_VERIFY(!notes->rows().isEmpty());
        opener = notes->rows().first();
        opened = [notes] { return notes->noteCard() != nullptr; };
    }
    QVERIFY(opener);
    opener->setFocus(Qt::TabFocusReason);
    settle();
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(opened(), 10000);
    waitForAnswers(stack);
    const QStringList faults = walk(entry + QLatin1String(", ") + view);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestGuiKeyboardWalk::alertIsShownWithItsRole()
{
    // A failure that comes into view is an alert as it becomes shown (what a
    // screen reader acts on); a new failure in the same place shows again.
    QWidget window;
    auto *error = new Error(QString(), [] {}, &window);
    error->hide();
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString &failure : {QStringLiteral("No connection"), QStringLiteral("Server error")}) {
        listener().clear();
        error->showFailure(failure);
        settle();
        QLabel *label = error->findChild<QLabel *>(QStringLiteral("errorMessage"));
        QVERIFY(label);
        const auto shown = std::find_if(listener().shown.cbegin(), listener().shown.cend(),
                                        [label](const Heard &heard) { return heard.object == label; });
        QVERIFY2(shown != listener().shown.cend(), qPrintable(failure));
        QCOMPARE(shown->role, QAccessible::AlertMessage);
        QCOMPARE(shown->name, failure);
    }
}

void TestGuiKeyboardWalk::countryButtonTellsItsNewDescription()
{
    // The country button is described by the country chosen ("United
    // Kingdom (+44)"); France chosen, a reader that keeps the description
    // is told of the new one.
    QWidget window;
    auto *button = new CountryButton(&window);
    button->setCountry(*CountryList::find(QStringLiteral("GB")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("United Kingdom (+44)"));
    listener().clear();
    button->setCountry(*CountryList::find(QStringLiteral("FR")));
    settle();
    QVERIFY(listener().describedAnew.contains(button));
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("France (+33)"));
}

void TestGuiKeyboardWalk::countryPickerRowsHeardByName()
{
    // Typing a filter moves the picker's highlight to the first match, and
    // Down to the next: each is heard as the row it is on, by its name of
    // now (rows the filter leaves out must not shift what is heard).
    QWidget window;
    window.resize(700, 700);
    auto *opener = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    opener->setFocus();
    QPointer<CountryPickerDialog> picker = CountryPickerDialog::openFor(opener, QStringLiteral("GB"));
    QVERIFY(picker);
    settle();
    const auto rowName = [](const Country &country) { return country.name + QStringLiteral(", ") + country.dialText(); };
    const QList<Country> ni = CountryList::search(QStringLiteral("ni"));
    QVERIFY(ni.size() > 2);
    struct Step
    {
        std::function<void()> act;
        QString what;
        QString row;
    };
    const QList<Step> steps{
        {[&picker] { QTest::keyClicks(picker->searchField(), QStringLiteral("ger")); }, QStringLiteral("typing ger"),
         QStringLiteral("Germany, +49")},
        {[&picker] { picker->searchField()->clear(); }, QStringLiteral("clearing the search"),
         QStringLiteral("United Kingdom, +44")},
        {[&picker] { QTest::keyClicks(picker->searchField(), QStringLiteral("ni")); }, QStringLiteral("typing ni"),
         rowName(ni.at(0))},
        {[&picker] { QTest::keyClick(picker->searchField(), Qt::Key_Down); }, QStringLiteral("Down"),
         rowName(ni.at(1))},
        {[&picker] { QTest::keyClick(picker->searchField(), Qt::Key_Down); }, QStringLiteral("Down again"),
         rowName(ni.at(2))},
    };
    QStringList misheard;
    for (const Step &step : steps) {
        listener().clear();
        step.act();
        settle();
        const QList<Heard> &heard = listener().focus;
        QVERIFY2(!heard.isEmpty(), qPrintable(step.what + QStringLiteral(": nothing heard")));
        const Heard &last = heard.constLast();
        if (last.object != static_cast<QObject *>(picker->list()) || last.cachedName != step.row || last.name != step.row)
            misheard << step.what + QStringLiteral(": heard ") + describe(last) + QStringLiteral(" on ") + step.row;
    }
    QVERIFY2(misheard.isEmpty(), qPrintable(misheard.join(QLatin1Char('\n'))));
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    QTRY_VERIFY(!picker);
}

void TestGuiKeyboardWalk::activityRowsByArrows()
{
    // The Activities list is a list as Qt's are: Tab from the tabs enters it
    // on its first row, Down and Up go from row to row, each heard by its
    // text, and at either end the keyboard stays. From a fresh sign-in: no
    // layer of the walks before left open.
    signIn(QStringLiteral("demo"));
    QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
    openPage(QStringLiteral("My Health Profile"), PageKind::Profile);
    auto *profile = home()->pageStack()->findChild<ProfilePage *>();
    QVERIFY(profile);
    QTRY_VERIFY(profile->mainView()->activitiesLink()->isVisible());
    QTest::mouseClick(profile->mainView()->activitiesLink(), Qt::LeftButton);
    ProfileActivitiesView *view = profile->activitiesView();
    QTRY_VERIFY(view->isVisible());
    QTRY_COMPARE(view->content()->shown(), StreamStateView::Shown::Content);
    waitForAnswers(view);
    QList<QWidget *> rows = view->content()->current()->findChildren<QWidget *>(QStringLiteral("activityEntry"));
    QVERIFY(rows.size() > 2);
    const auto rowText = [](QWidget *row) {
        return row->findChild<QLabel *>(QStringLiteral("entryText"))->text();
    };
    view->tabs()->setFocus(Qt::TabFocusReason);
    settle();
    QStringList misheard;
    const auto expectHeard = [&misheard](const QString &what, QWidget *row, const QString &text) {
        QWidget *focus = QApplication::focusWidget();
        const QList<Heard> &heard = listener().focus;
        if (focus != row) {
            misheard << what + QStringLiteral(": the keyboard on ") + describe(focus);
            return;
        }
        if (heard.isEmpty() || heard.constLast().object != row || !heard.constLast().cachedName.contains(text))
            misheard << what + QStringLiteral(": heard ")
                    + (heard.isEmpty() ? QStringLiteral("nothing") : describe(heard.constLast()));
    };
    listener().clear();
    key(Qt::Key_Tab);
    expectHeard(QStringLiteral("Tab from the tabs"), rows.at(0), rowText(rows.at(0)));
    for (int row = 1; row < rows.size(); ++row) {
        listener().clear();
        key(Qt::Key_Down);
        expectHeard(QStringLiteral("Down to row %1").arg(row), rows.at(row), rowText(rows.at(row)));
    }
    key(Qt::Key_Down);
    expectHeard(QStringLiteral("Down on the last row"), rows.constLast(), rowText(rows.constLast()));
    listener().clear();
    key(Qt::Key_Up);
    expectHeard(QStringLiteral("Up"), rows.at(rows.size() - 2), rowText(rows.at(rows.size() - 2)));
    // One stop: Tab leaves the list, Backtab comes back to the row left.
    key(Qt::Key_Tab);
    if (QApplication::focusWidget() && view->list()->isAncestorOf(QApplication::focusWidget()))
        misheard << QStringLiteral("Tab stays in the list on ") + describe(QApplication::focusWidget());
    QVERIFY2(misheard.isEmpty(), qPrintable(misheard.join(QLatin1Char('\n'))));
}

void TestGuiKeyboardWalk::doctorConsole()
{
    signIn(QStringLiteral("doctor"));
    QWidget *console = app()->navigator()->topPage();
    QVERIFY(console);
    waitForAnswers(console);
    const QStringList faults = walk(QStringLiteral("doctor console"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestGuiKeyboardWalk::afterAnOutage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PageKind>("kind");
    QTest::newRow("Notes") << "Notes" << PageKind::Notes;
    QTest::newRow("Chat") << "Chat" << PageKind::Chat;
    QTest::newRow("Common issues") << "Common issues" << PageKind::CommonIssues;
    QTest::newRow("Explore Community") << "Explore Community" << PageKind::ExploreCommunity;
    QTest::newRow("Report") << "Report" << PageKind::Report;
    QTest::newRow("Live") << "Live" << PageKind::Live;
    QTest::newRow("Heart Rate") << "Heart Rate" << PageKind::HeartRate;
    QTest::newRow("My Health Profile") << "My Health Profile" << PageKind::Profile;
}

void TestGuiKeyboardWalk::afterAnOutage()
{
    // The server is gone (last: nothing answers from here on). A page opened
    // from the side menu by the keyboard shows its failure and Retry is
    // pressed: the keyboard rests on a named control (no filler, not the side
    // menu), and the page's stops stand together in the Tab ring.
    QFETCH(QString, entry);
    QFETCH(PageKind, kind);
    if (!home()) {
        signIn(QStringLiteral("demo"));
        QTRY_VERIFY_WITH_TIMEOUT(home(), 20000);
        m_backend->backend().stop();
    }
    QVERIFY(home());
    auto *button = home()->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("entry_") + entry);
    for (int section = 0; !button && section < 4; ++section) {
        if (auto *next = home()->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("section%1").arg(section)))
            next->click();
        settle();
        button = home()->sideMenu()->findChild<QAbstractButton *>(QStringLiteral("entry_") + entry);
    }
    QVERIFY(button);
    button->setFocus(Qt::TabFocusReason);
    settle();
    // The side menu may build its entries anew as a page opens: the entry by
    // its name.
    const QString pressed = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    listener().clear();
    key(Qt::Key_Return);
    QTRY_COMPARE(home()->pageStack()->shownKind(), kind);
    const auto failed = [this] {
        const QList<Error *> errors = home()->pageStack()->findChildren<Error *>();
        return std::any_of(errors.cbegin(), errors.cend(), [](const Error *error) { return error->isVisible(); });
    };
    waitForAnswers(home()->pageStack());
    // Retry, by the keyboard, while the server is still away (where the page
    // shows a failure view): the failure comes back.
    Error *error = nullptr;
    for (Error *one : home()->pageStack()->findChildren<Error *>()) {
        if (one->isVisible())
            error = one;
    }
    if (error) {
        QWidget *retry = error->findChild<QWidget *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        retry->setFocus(Qt::TabFocusReason);
        settle();
        listener().clear();
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(failed(), 20000);
        waitForAnswers(home()->pageStack());
    }
    QStringList faults;
    QStringList more;
    QWidget *focus = QApplication::focusWidget();
    // Without a failure view (the page kept what it had) the keyboard may
    // stay on the menu entry that was pressed.
    if (!focus || (outsideContent(focus) && (error || focus->objectName() != pressed)))
        faults << QStringLiteral("the keyboard went to ") + describe(focus);
    else if (!outsideContent(focus))
        checkStop(QStringLiteral("after the failure"), faults, more);
    if (focus) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focus);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("the keyboard on the unnamed ") + describe(focus);
    }
    // Around the Tab ring from there: the page's stops come in one run, in
    // the order they are drawn (the failure view after the page's header,
    // not behind the side menu and Logout).
    QStringList ring;
    int runs = 0;
    bool inside = !outsideContent(focus);
    runs += inside ? 1 : 0;
    for (int stop = 0; stop < 100; ++stop) {
        ring << (inside ? QStringLiteral("[%1]") : QStringLiteral("%1")).arg(describe(QApplication::focusWidget()));
        key(Qt::Key_Tab);
        if (QApplication::focusWidget() == focus || !QApplication::focusWidget())
            break;
        const bool now = !outsideContent(QApplication::focusWidget());
        if (now && !inside)
            ++runs;
        inside = now;
    }
    // The ring is a ring: a run that ends where it started is one.
    if (inside && !outsideContent(focus))
        --runs;
    if (runs > 1 && !outsideContent(focus))
        faults << QStringLiteral("the page's stops are apart in the Tab ring: ") + ring.join(QStringLiteral(", "));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestGuiKeyboardWalk)
#include "tst_gui_keyboardwalk.moc"
