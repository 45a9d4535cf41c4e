// What a screen reader is told. The program's widgets that paint their own
// text (a post's text, a table of readings, the emoji grid, the toast) are
// read as static text with that text as their name; and on every page,
// built with the fake back end's data as a user sees it, each widget that
// draws text says it (or names it) through Qt's accessibility.

#include "AccessibilityChecks.h"
#include "BackendFixture.h"
#include "PageShell.h"
#include "SeededSession.h"
#include "main/ToastOverlay.h"
#include "pages/ChatDoctorPage.h"
#include "pages/EditProfilePage.h"
#include "pages/PageRouter.h"
#include "pages/communitydesktop/profile/ProfileEditView.h"
#include "pages/communitydesktop/profile/ProfilePage.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "pages/login/LoginPage.h"
#include "pages/login/LoginPageState.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "pages/readingdesktop/live/LivePageSwitch.h"
#include "pages/readingdesktop/report/LowReadingTable.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/chat/ChatBubble.h"
#include "pages/chat/ChatMessageRow.h"
#include "pages/readingdesktop/live/FeelingCard.h"
#include "widgets/DotsButton.h"
#include "widgets/EmojiPicker.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/CommunityNotificationsState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/ExplorCommunityPage.h"
#include "pages/communitydesktop/CommunityCardTexts.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/FeedCard.h"
#include "pages/communitydesktop/NotificationBell.h"
#include "widgets/PopupMenu.h"
#include "pages/notes/NotePage.h"
#include "pages/readingdesktop/report/JournalCalendar.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/Badge.h"
#include "widgets/ChartWidget.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/TapArea.h"
#include "widgets/EmojiGrid.h"
#include "widgets/Loading.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/TickBox.h"

#include <QSlider>
#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

// A widget of the program that paints its own text, showing `text`.
QWidget *paintingWidget(const QString &kind, QWidget *window, QString &text)
{
    // Each kind builds one widget that paints its own text and sets `text` to what a screen reader
    // should hear. For the tables, the expected cell names are joined by '|' so the test can split
    // them back into a list.
    if (kind == QLatin1String("post text")) {
        text = QStringLiteral("Short dips on the stairs are common; check that it recovers.");
        return new MaxLinesLabel(text, 2, window);
    }
    if (kind == QLatin1String("low readings")) {
        auto *table = new LowReadingTable(QStringLiteral("bpm"), window);
        table->setRows({{QStringLiteral("08:02"), QStringLiteral("52"), QStringLiteral("Low")}});
        // The expected cell reads "52 bpm", the value joined to the unit given to the table, not
        // the bare "52" set in the row.
        text = QStringLiteral("08:02|52 bpm|Low");
        return table;
    }
    if (kind == QLatin1String("emoji grid")) {
        auto *grid = new EmojiGrid(window);
        grid->setEmojis({QStringLiteral("\U0001F600"), QStringLiteral("\u2764\uFE0F")});
        // One cell is expected per emoji, the two-character one included, not one cell per
        // character.
        text = QStringLiteral("\U0001F600|\u2764\uFE0F");
        return grid;
    }
    if (kind == QLatin1String("toast")) {
        auto *toast = new ToastOverlay(window);
        text = QStringLiteral("Copied");
        toast->showToast(text);
        return toast;
    }
    if (kind == QLatin1String("badge")) {
        auto *badge = new Badge(new QWidget, window);
        badge->setShowBadge(true);
        text = QStringLiteral("3");
        badge->setText(text);
        return badge;
    }
    // An unknown kind gives null, which fails the test's QVERIFY at once.
    return nullptr;
}

bool nothingLoading(QWidget *page)
{
    // A page counts as loaded when no Loading widget under it is visible; a page with none at all
    // counts as loaded.
    for (const Loading *loading : page->findChildren<Loading *>())
        if (loading->isVisible())
            return false;
    return true;
}

// Whether a widget of that object or class name shows under `page`.
bool shows(QWidget *page, const QString &name)
{
    // inherits takes a class name as a char string, so the name is converted once. A widget
    // matches by object name or by class, base classes included, and must be visible.
    const QByteArray className = name.toLatin1();
    for (const QWidget *widget : page->findChildren<QWidget *>())
        if ((widget->objectName() == name || widget->inherits(className)) && widget->isVisible())
            return true;
    return false;
}

// The role each kind of the program's controls has.
QHash<QByteArray, int> controlRoles()
{
    // Class names mapped to the role each control must report; the table goes to
    // controlsWithoutNameOrRole with the shell's window.
    return {{"IconButton", QAccessible::PushButton}, {"CustomDropdown", QAccessible::ComboBox},
            {"TickBox", QAccessible::CheckBox},      {"ChartWidget", QAccessible::Chart},
            {"QLineEdit", QAccessible::EditableText}, {"QTextEdit", QAccessible::EditableText},
            {"QPlainTextEdit", QAccessible::EditableText}};
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackendFixture> m_fixture;

private slots:
    // init and cleanup run around each data row too, so every row gets a back end of its own, and
    // nothing a row changed on the back end carries into the next.
    void init() { m_fixture = std::make_unique<BackendFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void selfPaintedTextIsReadAsText_data()
    {
        QTest::addColumn<QString>("kind");
        // NoRole in a row means the role is not compared, only the name.
        QTest::addColumn<int>("role"); // NoRole: only named
        QTest::newRow("post text") << "post text" << int(QAccessible::StaticText);
        QTest::newRow("low readings") << "low readings" << int(QAccessible::Table);
        QTest::newRow("emoji grid") << "emoji grid" << int(QAccessible::Table);
        QTest::newRow("toast") << "toast" << int(QAccessible::AlertMessage);
        QTest::newRow("badge") << "badge" << int(QAccessible::NoRole);
    }

    void selfPaintedTextIsReadAsText()
    {
        QFETCH(QString, kind);
        QFETCH(int, role);
        QWidget window;
        window.resize(600, 300);
        QString text;
        // The widget is made a child of the window, so it goes when the window goes at the end of
        // the row.
        QWidget *widget = paintingWidget(kind, &window, text);
        QVERIFY(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window-wide check comes first: every widget that draws text must name it, whatever
        // the kind.
        const QStringList unnamed = textsWithoutAccessibleName(&window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));

        QWidget *reader = widget;
        // For a badge the interface queried is that of the last widget among its descendants, not
        // of the badge itself.
        if (auto *badge = qobject_cast<Badge *>(widget)) // its bubble paints the count
            reader = badge->findChildren<QWidget *>().constLast();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(reader);
        QVERIFY(face);
        if (role != QAccessible::NoRole)
            QCOMPARE(int(face->role()), role);
        // The low-readings row, for one, must give the cells "08:02", "52 bpm" and "Low", in row
        // order, matching the split text.
        if (role == QAccessible::Table) {
            // A cell for each item, named by it (not one text of them all).
            QAccessibleTableInterface *table = face->tableInterface();
            QVERIFY(table);
            QStringList cells;
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    cells << table->cellAt(row, column)->text(QAccessible::Name);
            // Cells with no name are dropped before the comparison, so only named cells have to
            // match the split list.
            cells.removeAll(QString());
            QCOMPARE(cells, text.split(QLatin1Char('|')));
            // The table's children are its cells and nothing else: a 1 × 3 table must have exactly
            // three.
            QCOMPARE(face->childCount(), table->rowCount() * table->columnCount());
        } else {
            // Other kinds need only contain the text, so a name with more words around it still
            // passes.
            QVERIFY2(face->text(QAccessible::Name).contains(text), qPrintable(face->text(QAccessible::Name)));
        }

        // A new text is the new name.
        if (auto *label = qobject_cast<MaxLinesLabel *>(widget)) {
            // The interface was queried before the change; it must now report the new text, so a
            // name kept from when it was made fails here.
            label->setText(QStringLiteral("Rest first."));
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Rest first."));
        }
    }

    // Each row names a page state, the seeded user it signs in as (empty for none) and a part that
    // shows only once that state is reached.
    void everyPageNamesWhatItShows_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shown"); // a part that shows once the page's answers are in
        // Each pair is a page label and its awaited part; all these rows sign in as the seeded
        // "demo" user.
        const std::pair<const char *, const char *> pages[] = {
            {"Live", "simplifiedLayout"},     {"Live with its drawer", "WeatherDrawer"},
            {"Live detailed", "detailedLayout"}, {"Report's period list", "dropdownRow"},
            {"Common issue open", "saveMark"}, {"My saved posts", "savedEntry"},
            {"My activities", "activityEntry"}, {"A post open", "PostCard"},
            {"A post's emoji", "EmojiGrid"},  {"A new post", "topicChoice"},
            {"Sedentary Time", "ChartWidget"}, {"Heart Rate", "ChartWidget"},
            {"SPO2", "ChartWidget"},           {"Report", "ChartWidget"},
            {"Report journal", "JournalCalendar"}, {"Chat", "chatBubble"},
            {"Notes", "noteRowContent"},       {"Notes with a note open", "noteCard"},
            {"Ask", "askQuestion"},            {"Explore Community's bell", "NotificationEntry"},
            {"Common issues", "issueDescription"}, {"Explore Community", "FeedCard"},
            {"My Health Profile", "editProfileLink"}, {"Health profile edit", "gradeDropdown"},
            {"Getting Started", "faqAnswer"}};
        for (const auto &[page, shown] : pages)
            QTest::newRow(page) << page << "demo" << shown;
        // Rows with an empty user store no session, so these pages start signed out.
        QTest::newRow("Sign in") << "Sign in" << "" << "TextFormField";
        QTest::newRow("Sign up") << "Sign up" << "" << "conditionDropdown";
        QTest::newRow("Sign-up confirmation") << "Sign-up confirmation" << "" << "confirmDialogRoute";
        QTest::newRow("An alert") << "An alert" << "" << "alertOk";
        QTest::newRow("Sedentary Time's information")
            << "Sedentary Time's information" << "demo" << "sedentaryInfoDialog";
        QTest::newRow("Heart Rate's answer") << "Heart Rate's answer" << "demo" << "advisoryText";
        QTest::newRow("Two-step profile") << "Two-step profile" << "twostep" << "stageDropdown";
        QTest::newRow("Doctor console") << "Doctor console" << "doctor" << "doctorUserRow";
    }

    void everyPageNamesWhatItShows()
    {
        QFETCH(QString, page);
        QFETCH(QString, user);
        QFETCH(QString, shown);
        // Stores the seeded account's session before the page is built, so the page's first
        // requests go out as that user.
        if (!user.isEmpty())
            storeSession(seededUser(m_fixture->backend(), user.toStdString()));
        // Several labels share a PageKind and differ only in what the test does once the page has
        // loaded. Labels not in this map are built directly below.
        const QHash<QString, PageKind> kinds{
            {"Live", PageKind::Live},           {"Live with its drawer", PageKind::Live},
            {"Live detailed", PageKind::Live},  {"Report's period list", PageKind::Report},
            {"Common issue open", PageKind::CommonIssues}, {"My saved posts", PageKind::Profile},
            {"My activities", PageKind::Profile}, {"A post open", PageKind::ExploreCommunity},
            {"A post's emoji", PageKind::ExploreCommunity}, {"A new post", PageKind::ExploreCommunity},
            {"Sedentary Time", PageKind::SedentaryTime}, {"Heart Rate", PageKind::HeartRate},
            {"Sedentary Time's information", PageKind::SedentaryTime},
            {"Heart Rate's answer", PageKind::HeartRate},
            {"SPO2", PageKind::SPO2},           {"Report", PageKind::Report},
            {"Report journal", PageKind::Report}, {"Chat", PageKind::Chat},
            {"Notes", PageKind::Notes},         {"Notes with a note open", PageKind::Notes},
            {"Ask", PageKind::Ask},             {"Explore Community's bell", PageKind::ExploreCommunity},
            {"Common issues", PageKind::CommonIssues}, {"Explore Community", PageKind::ExploreCommunity},
            {"My Health Profile", PageKind::Profile}, {"Health profile edit", PageKind::Profile},
            {"Getting Started", PageKind::GettingStarted}};
        QWidget *widget = nullptr;
        if (kinds.contains(page))
            widget = PageRouter::createPage(kinds.value(page));
        else if (page == QLatin1String("Sign in") || page == QLatin1String("Sign up")
                 || page == QLatin1String("Sign-up confirmation")
                 || page == QLatin1String("An alert"))
            widget = new LoginPage;
        else if (page == QLatin1String("Two-step profile"))
            widget = new EditProfilePage;
        else if (page == QLatin1String("Doctor console"))
            widget = new ChatDoctorPage;
        // A label matched by none of these branches leaves the widget null and fails here.
        QVERIFY(widget);
        PageShell shell(widget);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
        // The page as a user sees it once its answers are in.
        QTRY_VERIFY(nothingLoading(widget));
        if (page == QLatin1String("Live with its drawer")) {
            auto *live = qobject_cast<LivePage *>(widget);
            live->openDrawer();
            // The drawer counts as open once its panel's right edge is the page's last pixel
            // column: on a page 800 wide that is right() == 799, as QRect::right() is left + width
            // - 1.
            QTRY_COMPARE(live->drawerPanel()->geometry().right(), live->width() - 1);
        } else if (page == QLatin1String("Live detailed")) {
            qobject_cast<LivePage *>(widget)->layoutSwitch()->click();
        } else if (page == QLatin1String("Report's period list")) {
            auto *report = qobject_cast<ReportPage *>(widget);
            // The selector may be built only after the page's answers arrive, so the test waits
            // for it before toggling.
            QTRY_VERIFY(report->findChild<CustomDropdown *>(QStringLiteral("periodSelector")));
            auto *periods = report->findChild<CustomDropdown *>(QStringLiteral("periodSelector"));
            periods->toggleDropdown();
            // overlay() becomes non-null once the list is open; role and name are checked while it
            // is.
            QTRY_VERIFY(periods->overlay());
            QCOMPARE(QAccessible::queryAccessibleInterface(periods)->role(), QAccessible::ComboBox);
            QCOMPARE(QAccessible::queryAccessibleInterface(periods)->text(QAccessible::Name), QStringLiteral("Period"));
        } else if (page == QLatin1String("Common issue open")) {
            TapArea *entry = nullptr;
            QTRY_VERIFY((entry = widget->findChild<TapArea *>(QStringLiteral("issueEntry"))));
            // The entry is opened from the keyboard, with Space, not with the mouse.
            QTest::keyClick(entry, Qt::Key_Space);
        } else if (page == QLatin1String("My saved posts") || page == QLatin1String("My activities")) {
            auto *profile = qobject_cast<ProfilePage *>(widget);
            // Loading is awaited again here before the profile's state switches views.
            QTRY_VERIFY(nothingLoading(widget));
            if (page == QLatin1String("My saved posts"))
                profile->state()->openSaved();
            else
                profile->state()->openActivities();
        } else if (page == QLatin1String("A post open") || page == QLatin1String("A post's emoji")) {
            FeedCard *card = nullptr;
            QTRY_VERIFY((card = widget->findChild<FeedCard *>()));
            QTest::keyClick(card, Qt::Key_Space);
            if (page == QLatin1String("A post's emoji")) {
                // Gives the first visible tool button whose tool tip is "Emoji", or null. It is
                // called again after the wait, not kept from inside QTRY_VERIFY.
                const auto emojiButton = [widget]() -> QToolButton * {
                    for (QToolButton *button : widget->findChildren<QToolButton *>())
                        if (button->toolTip() == QLatin1String("Emoji") && button->isVisible())
                            return button;
                    return nullptr;
                };
                QTRY_VERIFY(emojiButton());
                emojiButton()->click();
            }
        } else if (page == QLatin1String("A new post")) {
            QWidget *prompt = nullptr;
            QTRY_VERIFY((prompt = widget->findChild<QWidget *>(QStringLiteral("prompt"))));
            QTest::keyClick(prompt, Qt::Key_Space);
        } else if (page == QLatin1String("Sign up")) {
            // The sign-up form is reached through the page's state, not by pressing a control.
            qobject_cast<LoginPage *>(widget)->state()->showSignupForm();
        } else if (page == QLatin1String("Sign-up confirmation")) {
            qobject_cast<LoginPage *>(widget)->showAlertDialogForConfirm(QStringLiteral("ada@example.com"));
        } else if (page == QLatin1String("An alert")) {
            // The alert must read as an alert message named by its own text.
            showAlertDialog(widget, QStringLiteral("The server did not answer."), {});
            QTRY_VERIFY(shell.topDialog());
            QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(shell.topDialog());
            QCOMPARE(alert->role(), QAccessible::AlertMessage);
            QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("The server did not answer."));
        } else if (page == QLatin1String("Sedentary Time's information")) {
            QPushButton *button = nullptr;
            QTRY_VERIFY((button = widget->findChild<QPushButton *>(QStringLiteral("advisoryButton"))));
            button->click();
        } else if (page == QLatin1String("Heart Rate's answer")) {
            QPushButton *button = nullptr;
            QTRY_VERIFY((button = widget->findChild<QPushButton *>(QStringLiteral("advisoryButton"))));
            button->click();
            QWidget *proceed = nullptr;
            // The disclaimer's proceed control is searched for in the shell's window, not in the
            // page, and must be both there and visible before Space is pressed.
            QTRY_VERIFY((proceed = shell.window().findChild<QWidget *>(QStringLiteral("disclaimerProceed")))
                        && proceed->isVisible());
            QTest::keyClick(proceed, Qt::Key_Space);
            QTRY_VERIFY(shows(&shell.window(), QStringLiteral("advisoryText")));
            // The feedback dialog is also found in the window, and must be a dialog named by its
            // question.
            QWidget *dialog = shell.window().findChild<QWidget *>(QStringLiteral("advisoryFeedback"));
            QVERIFY(dialog);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(dialog);
            QCOMPARE(face->role(), QAccessible::Dialog);
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("What does my heart rate mean?"));
        } else if (page == QLatin1String("Notes with a note open")) {
            auto *notes = qobject_cast<NotePage *>(widget);
            // The notes rows load with the page's answers; the first is clicked once there is one.
            QTRY_VERIFY(!notes->rows().isEmpty());
            notes->rows().constFirst()->click();
        } else if (page == QLatin1String("Explore Community's bell")) {
            auto *explore = qobject_cast<ExplorCommunityPage *>(widget);
            QTRY_VERIFY(explore->feedBell());
            // The bell is opened only once the notifications list exists and is not empty, so its
            // menu has entries to read.
            QTRY_VERIFY(explore->state().notifications().notificationList() && !explore->state().notifications().notificationList()->empty());
            explore->feedBell()->openMenu();
        } else if (page == QLatin1String("Report journal")) {
            auto *report = qobject_cast<ReportPage *>(widget);
            // Switches to the second tab; the row then waits for JournalCalendar to show.
            report->tabBar()->setCurrentIndex(1);
        } else if (page == QLatin1String("Health profile edit")) {
            auto *profile = qobject_cast<ProfilePage *>(widget);
            QTRY_VERIFY(nothingLoading(widget));
            profile->state()->openEditView();
            // The edit view counts as shown only once it is the profile's current view.
            QTRY_COMPARE(profile->currentView(), static_cast<QWidget *>(profile->editView()));
        }
        // Whatever the row did, the test waits for its awaited part to show and for loading to
        // end, as the actions above may have sent requests of their own.
        QTRY_VERIFY(shows(&shell.window(), shown) && nothingLoading(widget));
        QCoreApplication::processEvents(); // parts shown after their answers
        const QStringList unnamed = textsWithoutAccessibleName(&shell.window());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
        // Every control of a kind listed in controlRoles must have a name and the role the table
        // gives its class.
        const QStringList controls = controlsWithoutNameOrRole(&shell.window(), controlRoles());
        QVERIFY2(controls.isEmpty(), qPrintable(controls.join(QStringLiteral("\n"))));

        // Charts say what they show and the figures read from them; cards
        // are named by what they show; the calendar is a month of days.
        for (ChartWidget *chart : widget->findChildren<ChartWidget *>()) {
            // Charts hidden within the window, such as under a hidden parent, are skipped.
            if (!chart->isVisibleTo(&shell.window()))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(chart);
            QCOMPARE(face->role(), QAccessible::Chart);
            QVERIFY2(face->text(QAccessible::Name).contains(QLatin1String("chart, ")), qPrintable(chart->objectName()));
            QVERIFY2(face->text(QAccessible::Description).contains(QLatin1String("Readings ")),
                     qPrintable(face->text(QAccessible::Description)));
            // A chart has no children: its figures are given in its description, not as elements.
            QCOMPARE(face->childCount(), 0);
        }
        for (CustomDropdown *dropdown : widget->findChildren<CustomDropdown *>()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(dropdown);
            // Only drop-downs with a selection need a value; an index below 0 is not checked.
            if (dropdown->selectedIndex() >= 0)
                QVERIFY2(!face->text(QAccessible::Value).isEmpty(), qPrintable(dropdown->objectName()));
        }
        for (TickBox *box : widget->findChildren<TickBox *>()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
            QCOMPARE(face->text(QAccessible::Name), box->text());
            QCOMPARE(face->state().checked, box->isTicked());
        }
        for (QWidget *row : widget->findChildren<QWidget *>(QStringLiteral("categoryRow"))) {
            const QAccessible::State state = QAccessible::queryAccessibleInterface(row)->state();
            // A category row must be checkable and expandable, and read as expanded exactly when
            // it is checked.
            QVERIFY(state.checkable && state.expandable && state.expanded == state.checked);
        }
        for (ChatBubble *bubble : widget->findChildren<ChatBubble *>()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(bubble);
            QCOMPARE(face->text(QAccessible::Name), bubble->text());
            // The description must end with the bubble's time, whatever comes before it.
            QVERIFY2(face->text(QAccessible::Description).endsWith(bubble->time()),
                     qPrintable(face->text(QAccessible::Description)));
        }
        for (FeedCard *card : widget->findChildren<FeedCard *>()) {
            const QString name = QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name);
            // Only the first 20 characters of the simplified content must appear, so a long post
            // passes when the card's name holds its start.
            const QString content = card->post().community_con_content.value_or(QString()).simplified();
            QVERIFY2(name.contains(content.left(20)), qPrintable(name));
        }
        // No name carries the isolates that a user's text is drawn in.
        for (QWidget *shownWidget : shell.window().findChildren<QWidget *>()) {
            if (!shownWidget->isVisible())
                continue;
            const QString name = QAccessible::queryAccessibleInterface(shownWidget)->text(QAccessible::Name);
            for (QChar character : name)
                QVERIFY2(character.unicode() < 0x2066 || character.unicode() > 0x2069, qPrintable(name));
        }
        // A tab bar's current tab is chosen, and focused only while the bar
        // has the keyboard.
        for (QTabBar *bar : shell.window().findChildren<QTabBar *>()) {
            if (!bar->isVisible())
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(bar);
            // One child per tab, in tab order, so index here is the tab's index.
            QCOMPARE(face->childCount(), bar->count());
            for (int index = 0; index < bar->count(); ++index) {
                const QAccessible::State state = face->child(index)->state();
                QCOMPARE(bool(state.selected), index == bar->currentIndex());
                // A tab may read as focused only while its bar has the keyboard focus.
                QVERIFY2(!state.focused || bar->hasFocus(), qPrintable(bar->tabText(index)));
            }
        }
        // The feeling slider's value is the feeling it shows.
        if (auto *card = widget->findChild<FeelingCard *>(); card && card->isVisible())
            QCOMPARE(QAccessible::queryAccessibleInterface(card->slider())->text(QAccessible::Value),
                     card->feelingLabel()->text());
        // A drop-down is named by what it asks for, not by its value.
        if (auto *topic = widget->findChild<QComboBox *>(QStringLiteral("topicChoice")); topic && topic->isVisible()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(topic);
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Choose Topic"));
            // The value, unlike the name, follows the current choice.
            QCOMPARE(face->text(QAccessible::Value), topic->currentText());
        }
        // Dialogs are named by what they are.
        const QHash<QString, QString> dialogNames{
            {QStringLiteral("Notes with a note open"), QStringLiteral("Note")},
            {QStringLiteral("Sedentary Time's information"), QStringLiteral("What does my sedentary time mean?")}};
        if (dialogNames.contains(page)) {
            QVERIFY(shell.topDialog());
            QCOMPARE(QAccessible::queryAccessibleInterface(shell.topDialog())->text(QAccessible::Name),
                     dialogNames.value(page));
        }
        // The bell says its count; a message's menu says whose message it is.
        if (auto *bell = widget->findChild<NotificationBell *>(); bell && bell->isVisible()) {
            auto *explore = qobject_cast<ExplorCommunityPage *>(widget);
            // Gives the notification count as text, or a null string when the page is not Explore
            // Community.
            const auto count = [explore] { return explore ? explore->state().notifications().notificationCount() : QString(); };
            const auto name = [bell] {
                return QAccessible::queryAccessibleInterface(bell->button())->text(QAccessible::Name);
            };
            QVERIFY2(name().startsWith(QLatin1String("Notifications")), qPrintable(name()));
            // The count may have come after the page was drawn: the bell
            // draws it on the page's next redraw.
            if (CommunityCardTexts::showsBadge(count()))
                QTRY_VERIFY2(name().endsWith(QStringLiteral(", ") + count()), qPrintable(name()));
        }
        for (ChatMessageRow *row : widget->findChildren<ChatMessageRow *>()) {
            auto *more = row->findChild<DotsButton *>();
            if (!more)
                continue;
            const QString name = QAccessible::queryAccessibleInterface(more)->text(QAccessible::Name);
            // "More, " is six characters, so the size check requires something after it; the rest
            // must be the row's bubble description.
            QVERIFY2(name.startsWith(QLatin1String("More, ")) && name.size() > 6, qPrintable(name));
            const QString about = row->findChild<ChatBubble *>()->accessibleDescription();
            QCOMPARE(name, QStringLiteral("More, ") + about);
        }
        // The sign-in page's panel is named after the screen it shows.
        if (page == QLatin1String("Sign in") || page == QLatin1String("Sign up")) {
            auto *scroll = widget->findChild<QScrollArea *>();
            QVERIFY(scroll);
            // The scroll area's name must be the row's own label, "Sign in" or "Sign up".
            QCOMPARE(QAccessible::queryAccessibleInterface(scroll)->text(QAccessible::Name), page);
        }
        // The doctor's patients are a list's items, chosen one at a time,
        // described in plain words if at all.
        if (auto *console = qobject_cast<ChatDoctorPage *>(widget)) {
            // The console must list at least one patient, or the loop below would prove nothing.
            QVERIFY(!console->userRows().isEmpty());
            for (QAbstractButton *row : console->userRows()) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row);
                QCOMPARE(face->role(), QAccessible::ListItem);
                QCOMPARE(bool(face->state().selected), row->isChecked());
                // A description must hold no '<', so no markup tags reach the screen reader.
                QVERIFY2(!face->text(QAccessible::Description).contains(QLatin1Char('<')),
                         qPrintable(face->text(QAccessible::Description)));
            }
        }
        // The emoji picker's categories are page tabs.
        if (auto *picker = widget->findChild<EmojiPicker *>(); picker && picker->isVisible()) {
            for (QToolButton *tab : picker->findChildren<QToolButton *>()) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tab);
                QCOMPARE(face->role(), QAccessible::PageTab);
                // A category tab reads as selected exactly when its button is checked.
                QCOMPARE(bool(face->state().selected), tab->isChecked());
            }
        }
        if (auto *calendar = widget->findChild<JournalCalendar *>(); calendar && calendar->isVisible()) {
            QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(calendar->findChild<QTableView *>());
            QCOMPARE(grid->role(), QAccessible::Table);
            const QLocale english(QLocale::English);
            // Seven days after the first day shown lies in the second week, which is in the month
            // shown even when the first week opens in the month before.
            const QString month = english.toString(calendar->firstDayShown().addDays(7), "MMMM yyyy");
            QCOMPARE(grid->text(QAccessible::Name), month);
            // The weeks shown, each day named with its date and its markers;
            // the day names head the columns and are not days to press.
            QAccessibleTableInterface *days = grid->tableInterface();
            QStringList shown;
            // Hidden cells are skipped; the visible ones are taken row by row, so a full grid
            // gives seven per week shown.
            for (int row = 0; row < days->rowCount(); ++row)
                for (int column = 0; column < days->columnCount(); ++column)
                    if (!days->cellAt(row, column)->state().invisible)
                        shown << days->cellAt(row, column)->text(QAccessible::Name);
            QCOMPARE(shown.size(), 7 * calendar->weeksShown());
            QCOMPARE(days->columnDescription(0), QStringLiteral("Sunday"));
            const QDate day = calendar->firstDayShown().addDays(9);
            // Index 9 is 7 + 2, the second week's third day, which is firstDayShown + 9 days,
            // since the cells are taken seven to a row.
            QCOMPARE(shown.at(9), calendar->dayName(day));
            // The name starts with the weekday, day, month and year in English; markers may
            // follow.
            QVERIFY2(shown.at(9).startsWith(english.toString(day, "dddd d MMMM yyyy")), qPrintable(shown.at(9)));
            QAccessibleInterface *header = days->cellAt(0, 0)->tableCellInterface()->columnHeaderCells().value(0);
            QVERIFY(header);
            QCOMPARE(header->role(), QAccessible::ColumnHeader);
            QCOMPARE(header->text(QAccessible::Name), QStringLiteral("Sunday"));
            // The header is only read: it offers no actions and cannot take the focus.
            QVERIFY(!header->actionInterface() && !header->state().focusable);
            // One table, not a table in a table.
            QVERIFY(QAccessible::queryAccessibleInterface(calendar)->role() != QAccessible::Table);

            // The day the arrows reach is the day a screen reader hears: the
            // view tells of its current cell by the child number that Qt's
            // own tables give that cell (read from a plain table view of the
            // same shape).
            auto *view = calendar->findChild<QTableView *>();
            const QDate before = calendar->selectedDate();
            // Moves left unless the selected day is already the minimum date, so the selection
            // always changes.
            QTest::keyClick(view, before > calendar->minimumDate() ? Qt::Key_Left : Qt::Key_Right);
            QVERIFY(calendar->selectedDate() != before);
            // An empty model of the same shape, in a plain table view, gives Qt's own child
            // numbering for each cell.
            QStandardItemModel shape(view->model()->rowCount(), view->model()->columnCount());
            QTableView plain;
            plain.setModel(&shape);
            QAccessibleInterface *qtTable = QAccessible::queryAccessibleInterface(&plain);
            const QModelIndex current = view->currentIndex();
            // The child number Qt's table gives the current cell is the number the calendar's grid
            // must answer with for that same cell.
            const int child = qtTable->indexOfChild(qtTable->tableInterface()->cellAt(current.row(), current.column()));
            QVERIFY(child >= 0);
            QAccessibleInterface *heard = grid->child(child);
            QVERIFY(heard);
            QCOMPARE(heard->role(), QAccessible::Cell);
            QCOMPARE(heard->text(QAccessible::Name), calendar->dayName(calendar->selectedDate()));
            // The grid must map the cell back to the same number both ways.
            QCOMPARE(grid->indexOfChild(heard), child);
            // The calendar redraws as the day moves and tells of its grid
            // anew: the cell a screen reader was told of is still there to
            // be read.
            const QAccessible::Id heardId = QAccessible::uniqueId(heard);
            // A reset event is fed to the grid's table interface directly, as a change of the
            // view's model would be.
            QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
            grid->tableInterface()->modelChange(&reset);
            QCOMPARE(QAccessible::accessibleInterface(heardId), heard);
            QCOMPARE(heard->text(QAccessible::Name), calendar->dayName(calendar->selectedDate()));
        }
    }

    // Giving widgets their roles makes no interface while nobody asked for
    // one: without a screen reader, nobody does.
    void givingRolesMakesNoInterface()
    {
        // No interface must be active at the start, or interfaces could be asked for and made
        // before the count below.
        QVERIFY(!QAccessible::isActive());
        QWidget window;
        auto *pane = new QScrollArea(&window);
        auto *dialog = new QWidget(&window);
        auto *slider = new QSlider(Qt::Horizontal, &window);
        auto *grid = new QWidget(&window);
        // interfacesMade is read before and after the calls, so only interfaces those calls make
        // would change it.
        const int before = AccessibleWidgets::interfacesMade();
        AccessibleWidgets::setRole(pane, QAccessible::Pane);
        AccessibleWidgets::setRole(dialog, QAccessible::Dialog);
        AccessibleWidgets::setValueText(slider, QStringLiteral("Good"));
        AccessibleWidgets::Grid cells;
        // The grid describes a single 10 × 10 cell named "A".
        cells.rows = [] { return 1; };
        cells.columns = [] { return 1; };
        cells.text = [](int, int) { return QStringLiteral("A"); };
        cells.rect = [](int, int) { return QRect(0, 0, 10, 10); };
        AccessibleWidgets::attachGrid(grid, cells);
        QCOMPARE(AccessibleWidgets::interfacesMade(), before);
        // (Qt asks for one itself as a widget shows.) Asked, each is read
        // as it was given.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each interface, once asked for, reports the role or value set before the window showed.
        QCOMPARE(QAccessible::queryAccessibleInterface(pane)->role(), QAccessible::Pane);
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->role(), QAccessible::Dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(slider)->text(QAccessible::Value), QStringLiteral("Good"));
        QVERIFY(QAccessible::queryAccessibleInterface(grid)->tableInterface());
    }

    // An interface made before the widget got its role reads that role.
    void rolesAreReadWhenAsked()
    {
        QWidget window;
        auto *tap = new TapArea({}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A tap area reads as a push button until it is given a role; the later role must show
        // through an interface queried again.
        QCOMPARE(QAccessible::queryAccessibleInterface(tap)->role(), QAccessible::PushButton);
        AccessibleWidgets::setRole(tap, QAccessible::Link);
        QCOMPARE(QAccessible::queryAccessibleInterface(tap)->role(), QAccessible::Link);
    }
};

// QTEST_MAIN builds the application and runs each private slot, feeding each _data slot's rows to
// the slot of the same name.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
