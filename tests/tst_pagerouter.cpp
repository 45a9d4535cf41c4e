// The page router's table and the side menu: which page a section and a
// secondary title open under which flags, what a main-column tap does, and
// which sections, pictures and entry colours each user type and flag set
// gets. The side menu reads the stored user type from in-memory stores and
// fetches its own feature block from the local fake back end.

#include "AwaitTask.h"
#include "MemoryCredentialStore.h"
#include "MemoryPreferences.h"
#include "TestSupport.h"
#include "WidgetChecks.h"

#include "global/AppFonts.h"
#include "global/AppModel.h"
#include "global/LocalStorageService.h"
#include "model/response_bloc/Data.h"
#include "pages/GettingStartedPage.h"
#include "pages/PageRouter.h"
#include "pages/PageStackDesktop.h"
#include "pages/PageStackDesktopState.h"
#include "pages/readingdesktop/settingpage/SettingReadingPage.h"
#include "pages/settingpage/SettingExpertPage.h"
#include "pages/chat/ChatPage.h"
#include "pages/communitydesktop/ask/MainCommunityPage.h"
#include "pages/notes/NotePage.h"
#include "pages/SecondaryMenuButton.h"
#include "pages/SelectedPageButton.h"
#include "pages/SideMenu.h"
#include "pages/SideMenuState.h"
#include "widgets/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QAccessible>
#include <QtTest>

using response_bloc::Data;

namespace {

// Tests the static routing table, which maps a section index and a secondary title to a page kind
// under a set of feature flags, and also the side menu and page stack that use those flags. Each
// test starts with fresh in-memory preferences and credential stores and a new local fake back
// end, and it overrides that back end's answer to the feature-block request. The stored page is
// cleared, so no test inherits another's. Menu tests store a user type, build the menu, wait for
// its flags and then inspect its buttons' pictures, colours, selection and focus. The pure lookups
// route, firstPage and selectedEntry are checked straight from data rows.
const std::string kBloc = "/api/BlockUnblock/blockunblocklist";

// These are the fourteen menu flags the feature block carries. The three settings flags are added
// only by flagsAllOnExcept.
const QStringList kFlagNames = {"reading", "live", "heartRate", "spo2", "report", "expert", "chat",
                                "notes", "community", "main", "communIssues", "exploreCommunity",
                                "profile", "gettingStarted"};

// Flags with every menu and settings flag on except those named.
Data flagsAllOnExcept(const QStringList &off = {})
{
    // The flags are built as JSON and parsed through Data::fromJson, so the routes see them the
    // way a server answer would deliver them.
    FakeJson json = FakeJson::object();
    // The three settings flags join the menu flags here, so every settings route can be switched
    // as well. For example, off = {"chat"} gives chat false and the other sixteen flags true.
    for (const QString &name : kFlagNames + QStringList{"readingSetting", "expertSetting", "communitySetting"})
        json[name.toStdString()] = !off.contains(name);
    return Data::fromJson(json);
}

// The feature-block answer with every flag on except those named (and the
// named flags left out altogether when `absent`).
FakeJson blocAnswer(const QStringList &off, bool absent = false, int code = 1)
{
    // Only the data object varies between answers. The meta block is the same each time except for
    // its code.
    FakeJson data = FakeJson::object();
    for (const QString &name : kFlagNames) {
        // With absent set, a named flag is left out instead of being set to false, which exercises
        // a missing key.
        if (off.contains(name) && absent)
            continue;
        data[name.toStdString()] = !off.contains(name);
    }
    // Callers change only code. Code 0 is one of the answers the menu treats as a failed block, as
    // failedBlock shows.
    FakeJson meta{{"message", "Success"}, {"status", "200"}, {"code", code}, {"total", 0}, {"searchby", 0},
                  {"search", ""}, {"per_page", 0}, {"current_page", 0}, {"filter", ""}};
    return FakeJson{{"data", data}, {"meta", meta}};
}

using Route = std::optional<PageKind>;

// The side menu beside the content area, as the home screen has them.
struct MenuBesidePages
{
    // model is declared first, so it exists before menu and router, which are built from it in
    // their initializers.
    AppModel model;
    QWidget window;
    // menu and router have no parent until the constructor puts them in the layout. The layout
    // reparents them to window, which then deletes them.
    SideMenu *menu = new SideMenu(model, true);
    PageStackDesktop *router = new PageStackDesktop(model);

    MenuBesidePages()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(menu);
        layout->addWidget(router, 1);
        // At 1200 by 700 there is room for the menu at its fixed width and for a content area
        // beside it.
        window.resize(1200, 700);
        window.show();
    }
};

} // namespace

// This registers std::optional<PageKind> with the meta-type system, so it can be used as a QTest
// data column.
Q_DECLARE_METATYPE(Route)

class PageRouterTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalBackend> m_backend;
    std::shared_ptr<MemoryPreferences> m_preferences;

    // When no type is given, nothing is stored, so the preferences fresh from init hold no user
    // type.
    void storeUserType(const std::optional<QString> &type)
    {
        if (type)
            awaitTask(LocalStorageService::setUserTypeId(*type));
    }
    // Every GET to the feature-block path on the fake back end gets this body and status until
    // init replaces the back end.
    void answerBloc(const FakeJson &body, int status = 200)
    {
        m_backend->backend().setOverride("GET", kBloc, FakeOverride{status, body.dump()});
    }
    // Passing false skips the flag wait. The fixed pause covers the user-type read, which
    // flagsLoaded does not report.
    static void waitForMenu(SideMenu &menu, bool flags)
    {
        QTRY_VERIFY(!flags || menu.state()->flagsLoaded());
        QTest::qWait(20); // the user type read
    }

private slots:
    void init()
    {
        // A new back end and new stores are set up for each test before any menu or router is
        // built, so their first reads go to these.
        m_backend = std::make_unique<LocalBackend>();
        m_preferences = std::make_shared<MemoryPreferences>();
        LocalStorageService::useStores(m_preferences, std::make_shared<MemoryCredentialStore>());
        // Clears the remembered page, so a page stored by one test is not opened in the next.
        PageStackDesktopState::setPage(std::nullopt);
    }

    void cleanup()
    {
        // Pending deleteLater calls run first, so pages disposed during the test are gone before
        // the back end is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_backend.reset();
    }

    void routeTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<Route>("expected");

        // An empty list means every flag is on.
        const QStringList none;
        // Every entry with its flag on, then off.
        const struct
        {
            int index;
            const char *title;
            PageKind page;
            const char *flag; // null: opens whatever the flags say
        } rows[] = {
            {0, "Live", PageKind::Live, "live"},
            {0, "Sedentary Time", PageKind::SedentaryTime, nullptr},
            {0, "Heart Rate", PageKind::HeartRate, "heartRate"},
            {0, "SPO2", PageKind::SPO2, "spo2"},
            {0, "Report", PageKind::Report, "report"},
            {1, "Chat", PageKind::Chat, "chat"},
            {1, "Notes", PageKind::Notes, "notes"},
            {2, "Ask", PageKind::Ask, "main"},
            {2, "Common issues", PageKind::CommonIssues, "communIssues"},
            {2, "Explore Community", PageKind::ExploreCommunity, nullptr},
            {2, "My Health Profile", PageKind::Profile, "profile"},
            {3, "Getting Started", PageKind::GettingStarted, "gettingStarted"},
        };
        // Each entry gives two rows: with all flags on it opens its page, and with its flag off it
        // shows Empty.
        for (const auto &row : rows) {
            QTest::addRow("%d %s on", row.index, row.title)
                << row.index << QString(row.title) << none << Route(row.page);
            // To turn the page off, the row's own flag is switched off. A flagless row instead
            // switches off all fourteen menu flags and must still open its page. For example,
            // Sedentary Time with everything off still routes to SedentaryTime, while Live with
            // live off routes to Empty.
            const QStringList off = row.flag ? QStringList{row.flag} : kFlagNames;
            QTest::addRow("%d %s off", row.index, row.title)
                << row.index << QString(row.title) << off << Route(row.flag ? PageKind::Empty : row.page);
        }
        // The settings pages: no menu entry selects "Settings", but the
        // router knows it in three sections, each behind its own flag.
        const QStringList settingFlags = {"readingSetting", "expertSetting", "communitySetting"};
        const struct
        {
            int index;
            PageKind page;
            const char *flag;
        } settings[] = {
            {0, PageKind::SettingReading, "readingSetting"},
            {1, PageKind::SettingExpert, "expertSetting"},
            {2, PageKind::SettingReading, "communitySetting"},
        };
        for (const auto &row : settings) {
            QTest::addRow("%d Settings, %s on", row.index, row.flag)
                << row.index << "Settings" << QStringList{} << Route(row.page);
            QTest::addRow("%d Settings, %s off", row.index, row.flag)
                << row.index << "Settings" << QStringList{row.flag} << Route(PageKind::Empty);
            // Only this row's flag stays on and the other two are off. This proves that each
            // section reads its own settings flag and no other.
            QStringList others = settingFlags;
            others.removeAll(row.flag);
            QTest::addRow("%d Settings, only %s on", row.index, row.flag)
                << row.index << "Settings" << others << Route(row.page);
        }
        // Getting Started has no settings page, so the route is nullopt, which keeps the current
        // page, rather than Empty, which shows nothing.
        QTest::newRow("Settings in Getting Started") << 3 << "Settings" << none << Route();
        // A section's own flag does not close its pages.
        QTest::newRow("readings flag off, Live") << 0 << "Live" << QStringList{"reading"} << Route(PageKind::Live);
        QTest::newRow("explore flag off still opens")
            << 2 << "Explore Community" << QStringList{"exploreCommunity"} << Route(PageKind::ExploreCommunity);
        // A title that is not an entry of the section keeps the page.
        QTest::newRow("Live in Expert") << 1 << "Live" << none << Route();
        QTest::newRow("Chat in Readings") << 0 << "Chat" << none << Route();
        QTest::newRow("Notes in Community") << 2 << "Notes" << none << Route();
        QTest::newRow("Live in Getting Started") << 3 << "Live" << none << Route();
        // Titles are matched case-sensitively, so a lower-case "live" is not an entry.
        QTest::newRow("case differs") << 0 << "live" << none << Route();
        // Index 7 lies outside the sections and gives no route instead of failing.
        QTest::newRow("unknown section") << 7 << "Live" << none << Route();
        QTest::newRow("negative section") << -1 << "Live" << none << Route();
        // An empty title matches no entry in any section.
        QTest::newRow("empty title") << 0 << "" << none << Route();
    }

    void routeTable()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QStringList, off);
        QFETCH(Route, expected);
        // Each row builds its own Data, so a flag switched off in one row never reaches another.
        QCOMPARE(PageRouter::route(index, title, flagsAllOnExcept(off)), expected);
    }

    // An absent flag (block not loaded, key missing, null) counts as off.
    void absentFlagsAreOff()
    {
        // A default Data holds no flags at all. Flagless pages still open, and flagged ones show
        // Empty.
        const Data none;
        QCOMPARE(PageRouter::route(0, "Live", none), Route(PageKind::Empty));
        QCOMPARE(PageRouter::route(0, "Sedentary Time", none), Route(PageKind::SedentaryTime));
        QCOMPARE(PageRouter::route(2, "Explore Community", none), Route(PageKind::ExploreCommunity));
        QCOMPARE(PageRouter::route(3, "Getting Started", none), Route(PageKind::Empty));
        // Settings also goes to Empty, since its settings flag is missing as well.
        QCOMPARE(PageRouter::route(0, "Settings", none), Route(PageKind::Empty));
        // A JSON null counts as off, just as false does.
        const Data nulls = Data::fromJson(FakeJson{{"live", nullptr}, {"chat", false}});
        QCOMPARE(PageRouter::route(0, "Live", nulls), Route(PageKind::Empty));
        QCOMPARE(PageRouter::route(1, "Chat", nulls), Route(PageKind::Empty));
    }

    void pagesWithPeoplesTexts_data()
    {
        QTest::addColumn<PageKind>("kind");
        QTest::addColumn<bool>("peoplesTexts");
        QTest::newRow("Live") << PageKind::Live << false;
        QTest::newRow("Sedentary Time") << PageKind::SedentaryTime << false;
        QTest::newRow("Heart Rate") << PageKind::HeartRate << false;
        QTest::newRow("SPO2") << PageKind::SPO2 << false;
        QTest::newRow("Report") << PageKind::Report << false;
        QTest::newRow("Getting Started") << PageKind::GettingStarted << false;
        QTest::newRow("Settings") << PageKind::SettingReading << false;
        QTest::newRow("Chat") << PageKind::Chat << true;
        QTest::newRow("Notes") << PageKind::Notes << true;
        QTest::newRow("Ask") << PageKind::Ask << true;
        QTest::newRow("Common issues") << PageKind::CommonIssues << true;
        QTest::newRow("Explore Community") << PageKind::ExploreCommunity << true;
        QTest::newRow("My Health Profile") << PageKind::Profile << true;
    }

    void pagesWithPeoplesTexts()
    {
        QFETCH(PageKind, kind);
        QFETCH(bool, peoplesTexts);
        // Chat is one of the pages marked true here, and pagesCreated relies on that for the emoji
        // font.
        QCOMPARE(PageRouter::showsPeoplesTexts(kind), peoplesTexts);
    }

    void firstPages()
    {
        QCOMPARE(PageRouter::firstPage(0), PageKind::Live);
        QCOMPARE(PageRouter::firstPage(1), PageKind::Chat);
        QCOMPARE(PageRouter::firstPage(2), PageKind::CommonIssues);
        QCOMPARE(PageRouter::firstPage(3), PageKind::GettingStarted);
    }

    // The colour emoji font comes with the first page that shows people's
    // texts, not before.
    void pagesCreated()
    {
        // Empty has no widget. createPage returns null, and the router shows that as an empty
        // content area with no current page.
        QVERIFY(!PageRouter::createPage(PageKind::Empty));
        std::unique_ptr<QWidget> started(PageRouter::createPage(PageKind::GettingStarted));
        QVERIFY(qobject_cast<GettingStartedPage *>(started.get()));
        // Getting Started shows no people's texts, so the emoji family is still absent after it is
        // built. This check must come before a Chat page is created, and no earlier slot in this
        // class creates any page.
        QVERIFY(!AppFonts::installedFamilies().contains(AppFonts::emojiFamily()));
        std::unique_ptr<QWidget> chat(PageRouter::createPage(PageKind::Chat));
        QVERIFY(qobject_cast<ChatPage *>(chat.get()));
        QVERIFY(AppFonts::installedFamilies().contains(AppFonts::emojiFamily()));
        std::unique_ptr<QWidget> notes(PageRouter::createPage(PageKind::Notes));
        QVERIFY(qobject_cast<NotePage *>(notes.get()));
    }

    // The settings pages: empty pages that send no request and store
    // nothing; the readings' one looks the same from the Community section.
    // No menu entry is titled "Settings".
    void settingsPages()
    {
        // Walks the entries of every section to show that Settings can be reached only through
        // route, never from the menu.
        for (int index = 0; index < PageRouter::sectionCount; ++index) {
            for (const MenuEntry &entry : PageRouter::entries(index))
                QVERIFY(entry.text != QLatin1String("Settings"));
        }
        QCOMPARE(PageRouter::title(PageKind::SettingReading), QStringLiteral("Settings"));
        QCOMPARE(PageRouter::title(PageKind::SettingExpert), QStringLiteral("Settings"));

        // Takes a snapshot of the stored values and clears the recorded requests, so any request
        // or write made by the settings pages shows up in the checks at the end.
        const QMap<QString, QVariant> storedBefore = m_preferences->values();
        m_backend->backend().clearRequests();
        QImage pictures[2];
        int shown = 0;
        for (const auto &[index, kind] : {std::pair{0, PageKind::SettingReading}, std::pair{1, PageKind::SettingExpert},
                                         std::pair{2, PageKind::SettingReading}}) {
            QCOMPARE(PageRouter::route(index, "Settings", flagsAllOnExcept()), Route(kind));
            std::unique_ptr<QWidget> page(PageRouter::createPage(kind));
            QVERIFY(kind == PageKind::SettingReading ? bool(qobject_cast<SettingReadingPage *>(page.get()))
                                                     : bool(qobject_cast<SettingExpertPage *>(page.get())));
            // The settings pages have no child widgets at all.
            QVERIFY(page->findChildren<QWidget *>().isEmpty());
            page->resize(600, 400);
            page->show();
            QTest::qWait(30);
            // Only the reading settings page is grabbed, once from section 0 and once from section
            // 2, so shown reaches 2 and both pictures are of the same page reached from two
            // sections.
            if (kind == PageKind::SettingReading)
                pictures[shown++] = page->grab().toImage();
        }
        // The two grabs must be identical pixel for pixel.
        QCOMPARE(pictures[0], pictures[1]);
        // The extra wait gives any delayed request time to show up before the zero-request check.
        QTest::qWait(50);
        QCOMPARE(m_backend->backend().requests().size(), size_t(0));
        QCOMPARE(m_preferences->values(), storedBefore);
    }

    // Every scroll bar of every page has the pages' one look.
    void scrollBarsHaveThePageLook_data() { pagesWithPeoplesTexts_data(); }

    void scrollBarsHaveThePageLook()
    {
        // The rows come from pagesWithPeoplesTexts_data. Only the kind column is read, so each of
        // the thirteen kinds listed there is covered.
        QFETCH(PageKind, kind);
        std::unique_ptr<QWidget> page(PageRouter::createPage(kind));
        QVERIFY(page);
        page->resize(1250, 800);
        page->show();
        // The window must be exposed before the scroll bars' final style can be inspected.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTest::qWait(50); // parts built after the first frame
        // barsWithoutThePageLook gives the names of the scroll bars that lack the look. They are
        // joined into the failure message.
        const QStringList unstyled = barsWithoutThePageLook(page.get());
        QVERIFY2(unstyled.isEmpty(), qPrintable(unstyled.join(QStringLiteral(", "))));
    }

    void sideMenu_data()
    {
        QTest::addColumn<std::optional<QString>>("userType");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QStringList>("pictures"); // of the icon entries, top to bottom
        QTest::addColumn<bool>("gettingStartedShown");

        // The _unselect pictures belong to a section whose flag is off, as the rows below show.
        const QString r = ":/assets/images/reading.png", ru = ":/assets/images/reading_unselect.png";
        const QString e = ":/assets/images/expert.png", eu = ":/assets/images/expert_unselect.png";
        const QString c = ":/assets/images/community.png", cu = ":/assets/images/community_unselect.png";
        QTest::newRow("type 1, all on") << std::optional<QString>("1") << QStringList() << QStringList{r, e, c}
                                        << true;
        QTest::newRow("type 1, reading off") << std::optional<QString>("1") << QStringList{"reading"}
                                             << QStringList{ru, e, c} << true;
        QTest::newRow("type 1, expert and community off")
            << std::optional<QString>("1") << QStringList{"expert", "community"} << QStringList{r, eu, cu} << true;
        // Every other type tried (3, 6, 10 and none stored) gets only the Readings button and no
        // Getting Started entry.
        QTest::newRow("type 3") << std::optional<QString>("3") << QStringList() << QStringList{r} << false;
        QTest::newRow("type 6") << std::optional<QString>("6") << QStringList() << QStringList{r} << false;
        QTest::newRow("type 10 (not 1)") << std::optional<QString>("10") << QStringList() << QStringList{r}
                                         << false;
        QTest::newRow("no stored type") << std::optional<QString>() << QStringList() << QStringList{r} << false;
    }

    void sideMenu()
    {
        QFETCH(std::optional<QString>, userType);
        QFETCH(QStringList, off);
        QFETCH(QStringList, pictures);
        QFETCH(bool, gettingStartedShown);
        // The user type and the feature-block answer are set before the menu exists, because the
        // menu reads both itself after it is built.
        storeUserType(userType);
        answerBloc(blocAnswer(off));
        AppModel model;
        SideMenu menu(model, true);
        waitForMenu(menu, true);
        // The menu's width is 330 whatever it holds.
        QCOMPARE(menu.width(), 330);

        QStringList shown;
        for (SelectedPageButton *button : menu.sectionButtons())
            shown << button->pictureShown();
        QCOMPARE(shown, pictures);
        // The Getting Started entry exists exactly when the user is of type 1.
        QCOMPARE(menu.gettingStartedEntry() != nullptr, gettingStartedShown);
        QCOMPARE(menu.sectionButtons().first()->toolTip(), QStringLiteral("Readings"));
        // With a fresh model, the first section, Readings, is the selected one.
        QVERIFY(menu.sectionButtons().first()->isSelectedEntry());

        // Readings' panel, for every user.
        QStringList entries;
        for (SecondaryMenuButton *button : menu.entryButtons())
            entries << button->text();
        // The Readings panel has the same five entries for every user type and flag set in these
        // rows.
        QCOMPARE(entries, (QStringList{"Live", "Sedentary Time", "Heart Rate", "SPO2", "Report"}));
        QCOMPARE(menu.panelHeader()->text(), QStringLiteral("Readings"));

        // The other panels are empty for every type but 1.
        model.setSelectedIndex(1);
        // Selecting Expert gives type 1 its entries and every other type an empty panel, so an
        // empty panel goes with a missing Getting Started.
        QCOMPARE(menu.entryButtons().isEmpty(), !gettingStartedShown);
    }

    // The panels of each section with their entry colours and the highlight.
    void panels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("greyEntries");

        QTest::newRow("readings, all on") << 0 << QStringList() << QStringList{"Live", "Sedentary Time", "Heart Rate", "SPO2", "Report"} << QStringList();
        // Sedentary Time has no flag, so it keeps its colour even with every flag off.
        QTest::newRow("readings, all off") << 0 << kFlagNames
                                           << QStringList{"Live", "Sedentary Time", "Heart Rate", "SPO2", "Report"}
                                           << QStringList{"Live", "Heart Rate", "SPO2", "Report"};
        QTest::newRow("expert, notes off") << 1 << QStringList{"notes"} << QStringList{"Chat", "Notes"}
                                           << QStringList{"Notes"};
        QTest::newRow("community, explore off")
            << 2 << QStringList{"exploreCommunity"}
            << QStringList{"Ask", "Common issues", "Explore Community", "My Health Profile"}
            << QStringList{"Explore Community"};
        QTest::newRow("getting started off") << 3 << QStringList{"gettingStarted"} << QStringList{"Getting Started"}
                                             << QStringList{"Getting Started"};
    }

    void panels()
    {
        QFETCH(int, index);
        QFETCH(QStringList, off);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, greyEntries);
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer(off));
        AppModel model;
        model.setSelectedIndex(index);
        // The last entry is made the sub-menu title, so the lit entry is known in advance, for
        // example Report for Readings.
        model.setSubMenuTitle(entries.last());
        // Passing false builds the menu without its main column, as in the drawer, so
        // sectionButtons is empty below.
        SideMenu menu(model, false);
        waitForMenu(menu, true);

        QStringList shown, grey, selected;
        for (SecondaryMenuButton *button : menu.entryButtons()) {
            shown << button->text();
            // Any colour other than 0xFF5E6E91 counts as grey.
            if (button->textColor() != QColor::fromRgba(0xFF5E6E91))
                grey << button->text();
            if (button->isSelectedEntry())
                selected << button->text();
            // A screen reader hears which entry is the page shown.
            QCOMPARE(bool(QAccessible::queryAccessibleInterface(button)->state().selected), button->isSelectedEntry());
        }
        QCOMPARE(shown, entries);
        // Only the entries whose flag is off in the row are grey.
        QCOMPARE(grey, greyEntries);
        // Exactly one entry is lit: the one named by the sub-menu title.
        QCOMPARE(selected, QStringList{entries.last()});
        QCOMPARE(menu.sectionButtons().size(), 0); // no main column in the drawer
        // Only the Community panel is checked for the badge label. Its absence elsewhere is not
        // tested.
        if (index == 2)
            QVERIFY(menu.findChild<QLabel *>("panelBadge"));
        // A missing header must match the router giving an empty header text.
        QCOMPARE(menu.panelHeader() ? menu.panelHeader()->text() : QString(), PageRouter::header(index));
    }

    // Section taps: act only while the section's flag is on; open the
    // section's first page whatever that page's flag; keep the sub-menu
    // title.
    void sectionTaps_data()
    {
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<PageKind>("expectedPage");

        QTest::newRow("expert, chat off") << QStringList{"chat"} << 1 << 1 << "Expert" << PageKind::Chat;
        QTest::newRow("community") << QStringList() << 2 << 2 << "Community" << PageKind::CommonIssues;
        QTest::newRow("getting started, its flag off")
            << QStringList{"gettingStarted"} << 3 << 3 << "Getting Started" << PageKind::GettingStarted;
        // Getting Started depends on the community flag, not on its own: with community off the
        // tap is dead and everything stays on Readings.
        QTest::newRow("getting started, community off")
            << QStringList{"community"} << 3 << 0 << "Readings" << PageKind::Live;
        QTest::newRow("expert off") << QStringList{"expert"} << 1 << 0 << "Readings" << PageKind::Live;
        QTest::newRow("readings off") << QStringList{"reading"} << 0 << 0 << "Readings" << PageKind::Live;
    }

    void sectionTaps()
    {
        QFETCH(QStringList, off);
        QFETCH(int, tapped);
        QFETCH(int, expectedIndex);
        QFETCH(QString, expectedTitle);
        QFETCH(PageKind, expectedPage);
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer(off));
        AppModel model;
        // The page starts as Live, which is also what a dead tap must leave.
        PageStackDesktopState::setPage(PageKind::Live);
        SideMenu menu(model, true);
        waitForMenu(menu, true);
        // The spy counts the model's change notices from this point, so a dead tap can be shown to
        // send none.
        QSignalSpy notified(&model, &AppModel::changed);

        // Getting Started is a separate entry, not a section button. It is clicked with the mouse
        // where it is drawn, which needs the menu shown and exposed.
        if (tapped == 3) {
            // Tapped where it is drawn.
            menu.show();
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            QWidget *entry = menu.gettingStartedEntry();
            QVERIFY(entry);
            QCOMPARE(entry->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(entry, Qt::LeftButton);
        } else {
            menu.sectionButtons().at(tapped)->click();
        }
        // A dead tap leaves the index on Readings, and a live one moves it to the tapped section.
        QCOMPARE(model.selectedIndex(), expectedIndex);
        QCOMPARE(model.appbarTitle(), expectedTitle);
        // The sub-menu title stays Live in every row, because a section tap never changes it.
        QCOMPARE(model.subMenuTitle(), QStringLiteral("Live"));
        // The stored page is the section's first page, even when that page's own flag is off, as
        // with Chat.
        QCOMPARE(PageStackDesktopState::page(), std::optional<PageKind>(expectedPage));
        // Only rows that fell back to Readings from another section are dead taps. Tapping
        // Readings itself is not checked for notices.
        if (expectedIndex == 0 && tapped != 0)
            QCOMPARE(notified.count(), 0); // a tap whose flag is off does nothing at all
        // The Readings picture follows its flag, not the selection.
        const bool readingOn = !off.contains("reading");
        // The Readings picture depends only on the reading flag, whichever section the tap
        // selected.
        QCOMPARE(menu.sectionButtons().first()->pictureShown(),
                 readingOn ? QStringLiteral(":/assets/images/reading.png")
                           : QStringLiteral(":/assets/images/reading_unselect.png"));
    }

    // Failed feature block: grey entries, "off" pictures, dead taps, but
    // "Sedentary Time" still coloured.
    void failedBlock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("server error") << 500 << 1;
        // A 200 status with code 0 fails just as a server error does.
        QTest::newRow("code 0") << 200 << 0;
    }

    void failedBlock()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer({}, false, code), status);
        AppModel model;
        SideMenu menu(model, true);
        // Waits until the single block request has been made, then gives its failed answer time to
        // be handled, since flagsLoaded never becomes true here.
        QTRY_COMPARE(m_backend->backend().requestsTo(kBloc).size(), size_t(1));
        QTest::qWait(50);
        // A failed block leaves flagsLoaded false, so every flag reads as off.
        QVERIFY(!menu.state()->flagsLoaded());
        for (SelectedPageButton *button : menu.sectionButtons())
            QVERIFY(!button->isFlagOn());
        // Sedentary Time is the only coloured entry, because it is the only one without a flag.
        for (SecondaryMenuButton *button : menu.entryButtons()) {
            const bool coloured = button->textColor() == QColor::fromRgba(0xFF5E6E91);
            QCOMPARE(coloured, button->text() == QLatin1String("Sedentary Time"));
        }
        // Tapping Expert does nothing while the block has failed, so the index stays 0.
        menu.sectionButtons().at(1)->click();
        QCOMPARE(model.selectedIndex(), 0);
    }

    // Secondary taps set the title whatever the flag; the router follows.
    void entryTapsDriveRouter()
    {
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer({"notes"}));
        MenuBesidePages shell;
        AppModel &model = shell.model;
        SideMenu *menu = shell.menu;
        PageStackDesktop *router = shell.router;
        // The menu and the router each load their own flags, and both must be done before taps are
        // judged.
        QTRY_VERIFY(menu->state()->flagsLoaded() && router->state()->flagsLoaded());
        QTRY_COMPARE(router->shownKind(), PageKind::Live);
        // The guarded pointer becomes null once the live page is deleted, which shows that the
        // router disposes of the page it leaves.
        QPointer<QWidget> live = router->currentPage();
        QVERIFY(live);

        // Expert: the section's first page whatever "chat" says; the entry
        // of the page shown is the one lit.
        QTest::qWait(20);
        menu->sectionButtons().at(1)->click();
        // Expert opens Chat even though the chat flag is on here and notes is off, as the first
        // page of the section.
        QTRY_COMPARE(router->shownKind(), PageKind::Chat);
        QTRY_VERIFY(!live); // the page left is disposed
        // The Expert tap keeps the title Live. Chat is still lit, because Live is not an entry of
        // this section.
        QCOMPARE(model.subMenuTitle(), QStringLiteral("Live"));
        const auto lit = [menu] {
            QStringList texts;
            for (SecondaryMenuButton *button : menu->entryButtons()) {
                if (button->isSelectedEntry())
                    texts << button->text();
            }
            return texts;
        };
        QCOMPARE(lit(), QStringList{"Chat"});

        // "Notes" with its flag off: highlighted, and the content area empties.
        SecondaryMenuButton *notes = menu->findChild<SecondaryMenuButton *>("entry_Notes");
        QVERIFY(notes);
        // The click sets the title although notes is off. The router then shows Empty, with no
        // page widget.
        notes->click();
        QCOMPARE(model.subMenuTitle(), QStringLiteral("Notes"));
        QTRY_COMPARE(router->shownKind(), PageKind::Empty);
        QVERIFY(!router->currentPage());
        // The entry is looked up again, because the menu redraws its entries after the title
        // changes.
        QVERIFY(menu->findChild<SecondaryMenuButton *>("entry_Notes")->isSelectedEntry());

        // "Chat": on.
        menu->findChild<SecondaryMenuButton *>("entry_Chat")->click();
        // Chat is on, so its real page replaces the empty content area.
        QTRY_COMPARE(router->shownKind(), PageKind::Chat);
        QVERIFY(qobject_cast<ChatPage *>(router->currentPage()));

        // Back to Readings with "Chat" as the title: the live page, and "Live" lit.
        menu->sectionButtons().at(0)->click();
        // Readings with Chat as the title opens Live, the section's first page, since Chat is not
        // a Readings entry.
        QTRY_COMPARE(router->shownKind(), PageKind::Live);
        QTRY_VERIFY(menu->findChild<SecondaryMenuButton *>("entry_Live"));
        QCOMPARE(lit(), QStringList{"Live"});

        // Getting Started opens the real page.
        QTest::mouseClick(menu->gettingStartedEntry(), Qt::LeftButton);
        // The mouse click on the drawn entry leads to a real GettingStartedPage, not to Empty.
        QTRY_VERIFY(qobject_cast<GettingStartedPage *>(router->currentPage()));
    }

    // A page whose first job is typing (Ask) puts the keyboard in its field
    // when it opens, whether a click or a key on its menu entry opened it.
    void typingPageTakesTheKeyboard_data()
    {
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("a click") << 0;
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void typingPageTakesTheKeyboard()
    {
        QFETCH(int, key);
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer({}));
        MenuBesidePages shell;
        SideMenu *menu = shell.menu;
        PageStackDesktop *router = shell.router;
        // The focus checks need the window to be active, not merely exposed.
        QVERIFY(QTest::qWaitForWindowActive(&shell.window));
        QTRY_VERIFY(menu->state()->flagsLoaded() && router->state()->flagsLoaded());
        QTRY_COMPARE(router->shownKind(), PageKind::Live);
        // The Community section, on another of its pages.
        menu->sectionButtons().at(2)->click();
        QTRY_COMPARE(router->shownKind(), PageKind::CommonIssues);
        // Waits for the Community panel to be built before fetching its Ask entry.
        QTRY_VERIFY(menu->findChild<SecondaryMenuButton *>(QStringLiteral("entry_Ask")));
        auto *entry = menu->findChild<SecondaryMenuButton *>(QStringLiteral("entry_Ask"));
        if (key) {
            // Focus is given to the entry first, so the key reaches it the way it would after
            // tabbing there.
            entry->setFocus(Qt::TabFocusReason);
            QTest::keyClick(entry, Qt::Key(key));
        } else {
            QTest::mouseClick(entry, Qt::LeftButton);
        }
        // All three ways of pressing the entry open Ask.
        QTRY_COMPARE(router->shownKind(), PageKind::Ask);
        auto *ask = qobject_cast<MainCommunityPage *>(router->currentPage());
        QVERIFY(ask);
        // QTRY is used because focus moves into the field only after the page is shown.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ask->questionField()));
        // It stays there: typing goes into the question.
        QTest::qWait(50);
        // A second check after a pause shows that nothing takes the focus back.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ask->questionField()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("breathless"));
        // The typed text lands in the question field, not in the menu entry that opened the page.
        QCOMPARE(ask->questionField()->text(), QStringLiteral("breathless"));
    }

    // The menu for the keyboard: every entry takes Tab, Enter, Return and
    // Space press it, and the keyboard stays on the pressed entry although
    // the menu is drawn anew.
    void menuByKeyboard_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::newRow("Return on a section") << "section1" << int(Qt::Key_Return) << 1 << "Live";
        QTest::newRow("Space on a section") << "section2" << int(Qt::Key_Space) << 2 << "Live";
        QTest::newRow("Enter on an entry") << "entry_Report" << int(Qt::Key_Enter) << 0 << "Report";
        QTest::newRow("Space on an entry") << "entry_SPO2" << int(Qt::Key_Space) << 0 << "SPO2";
        QTest::newRow("Return on Getting Started") << "gettingStartedEntry" << int(Qt::Key_Return) << 3 << "Live";
    }

    void menuByKeyboard()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        QFETCH(int, index);
        QFETCH(QString, title);
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer({}));
        AppModel model;
        SideMenu menu(model, true);
        menu.resize(330, 800);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        waitForMenu(menu, true);

        // Tab from the first entry reaches the one under test.
        QList<QAbstractButton *> buttons = menu.findChildren<QAbstractButton *>();
        // Every button must accept Tab focus, or the Tab walk below could skip it. The failure
        // message names the button.
        for (QAbstractButton *button : buttons)
            QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(button->objectName()));
        menu.sectionButtons().first()->setFocus(Qt::TabFocusReason);
        // At most 20 Tab presses: enough to reach any entry of the open panel, while failing
        // instead of looping forever if the target cannot be reached.
        for (int i = 0; i < 20 && QApplication::focusWidget()->objectName() != entry; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), entry);
        // The focused entry must show the focus mark before it is pressed.
        QVERIFY(AppStyle::showsFocusMark(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Return on section1 selects index 1 and keeps the title Live, while a key on an entry
        // sets the title to that entry's text.
        QCOMPARE(model.selectedIndex(), index);
        QCOMPARE(model.subMenuTitle(), title);
        // The pressed button may be replaced when the menu redraws. Focus must land on the new
        // button with the same object name.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), entry);
        // The widget with focus must still belong to the menu, which means it is the rebuilt entry
        // and not a deleted one.
        QVERIFY(menu.isAncestorOf(QApplication::focusWidget())); // the new entry, not the old one
        QVERIFY(AppStyle::showsFocusMark(QApplication::focusWidget()));
    }

    // The entry of the page shown is lit: the sub-menu title's, or for a
    // title of another section the entry of the section's first page.
    void selectedEntry_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lit");
        QTest::newRow("readings, its own title") << 0 << "Heart Rate" << "Heart Rate";
        QTest::newRow("back to readings") << 0 << "Chat" << "Live";
        QTest::newRow("expert") << 1 << "Live" << "Chat";
        QTest::newRow("community") << 2 << "Notes" << "Common issues";
        QTest::newRow("getting started") << 3 << "Live" << "Getting Started";
    }

    void selectedEntry()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, lit);
        // This is a pure lookup: the title if it names an entry of the section, otherwise the
        // section's first entry. For example, section 1 with Live gives Chat.
        QCOMPARE(SideMenu::selectedEntry(index, title), lit);
    }

    // Every entry's text is drawn whole at the menu's width, in its full
    // size; a narrower entry draws it smaller, never cut off.
    void entryTextsFit()
    {
        storeUserType(QStringLiteral("1"));
        answerBloc(blocAnswer({}));
        AppModel model;
        SideMenu menu(model, true);
        // menuWidth is the menu's real width, so the fit check matches the menu as it is shown.
        menu.resize(SideMenu::menuWidth, 700);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTRY_VERIFY(menu.state()->flagsLoaded());
        for (int index = 0; index < PageRouter::sectionCount; ++index) {
            model.setSelectedIndex(index);
            // Waits for each section's panel to be rebuilt after the index changes.
            QTRY_VERIFY(!menu.entryButtons().isEmpty());
            for (SecondaryMenuButton *button : menu.entryButtons()) {
                // Waits for the layout to give each entry its real width before any measuring.
                QTRY_VERIFY(button->width() > 100);
                const QFont font = button->fittedFont();
                // 17 px is the full size. At the menu's width, no entry may need a smaller font.
                QCOMPARE(font.pixelSize(), 17);
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(button->text()) <= button->textArea().width(),
                         qPrintable(button->text()));
            }
        }
        // A standalone button 150 px wide is too narrow for Explore Community at full size.
        SecondaryMenuButton narrow(QStringLiteral("Explore Community"), Qt::black, false);
        narrow.resize(150, 50);
        // The fitted font must shrink below 17 px and still fit the text within the text area.
        QVERIFY(narrow.fittedFont().pixelSize() < 17);
        QVERIFY(QFontMetricsF(narrow.fittedFont()).horizontalAdvance(narrow.text()) <= narrow.textArea().width());
    }

    // Before its flags arrive the router shows nothing for "Live".
    void routerEmptyUntilFlags()
    {
        answerBloc(blocAnswer({}), 200);
        // The second override replaces the first for the same path.
        m_backend->backend().setOverride("GET", kBloc, FakeOverride{200, blocAnswer({}).dump(), "application/json", 300});
        AppModel model;
        PageStackDesktopState::setPage(PageKind::Chat); // left by an earlier session
        PageStackDesktop router(model);
        // Right after construction, before the flags come back, the router shows Empty, even with
        // Chat stored.
        QCOMPARE(router.shownKind(), PageKind::Empty);
        // Once the flags arrive, the router opens Live, not the stored Chat.
        QTRY_COMPARE(router.shownKind(), PageKind::Live);
    }
};

// QTEST_MAIN creates a full application, which the widget tests need.
QTEST_MAIN(PageRouterTest)
#include "tst_pagerouter.moc"
