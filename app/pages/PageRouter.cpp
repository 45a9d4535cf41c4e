/*
 * Maps the side menu's selection to a page and builds that page. The nested tables of makeEntries
 * and settingsRoute are indexed by section number, and route() searches them in that order,
 * returning the first entry whose text matches. title() scans the same tables the other way, from
 * a page back to its text. createPage() makes the widget for a kind and hands it back without a
 * parent, and loadFlags() fetches the flags that route() and isOn() test.
 */
#include "pages/PageRouter.h"

#include "global/AppFonts.h"
#include "networking/Attempt.h"
#include "pages/GettingStartedPage.h"
#include "pages/communitydesktop/ExplorCommunityPage.h"
#include "pages/communitydesktop/ask/MainCommunityPage.h"
#include "pages/communitydesktop/commonissues/CommonIssuePage.h"
#include "pages/communitydesktop/profile/ProfilePage.h"
#include "pages/chat/ChatPage.h"
#include "pages/notes/NotePage.h"
#include "pages/readingdesktop/heartrate/HeartRatePage.h"
#include "pages/readingdesktop/live/LivePage.h"
#include "repository/LoginRepository.h"
#include "pages/readingdesktop/report/ReportPage.h"
#include "pages/readingdesktop/sedentary/SedentaryPage.h"
#include "pages/readingdesktop/settingpage/SettingReadingPage.h"
#include "pages/readingdesktop/spo2/SPO2Page.h"
#include "pages/settingpage/SettingExpertPage.h"

using response_bloc::Data;

namespace {

// The outer list's position is the section index used by entries(), route() and title(), so
// reordering sections here changes every lookup. An entry with a null routeFlag always opens; for
// example, "Sedentary Time" routes to SedentaryTime whatever the flags are.
QList<QList<MenuEntry>> makeEntries()
{
    return {
        {
            {QStringLiteral("Live"), PageKind::Live, &Data::live, &Data::live},
            {QStringLiteral("Sedentary Time"), PageKind::SedentaryTime, nullptr, nullptr},
            {QStringLiteral("Heart Rate"), PageKind::HeartRate, &Data::heartRate, &Data::heartRate},
            {QStringLiteral("SPO2"), PageKind::SPO2, &Data::spo2, &Data::spo2},
            {QStringLiteral("Report"), PageKind::Report, &Data::report, &Data::report},
        },
        {
            {QStringLiteral("Chat"), PageKind::Chat, &Data::chat, &Data::chat},
            {QStringLiteral("Notes"), PageKind::Notes, &Data::notes, &Data::notes},
        },
        {
            {QStringLiteral("Ask"), PageKind::Ask, &Data::main, &Data::main},
            {QStringLiteral("Common issues"), PageKind::CommonIssues, &Data::communIssues, &Data::communIssues},
            // The feed opens whatever its flag says; the flag only greys the entry.
            {QStringLiteral("Explore Community"), PageKind::ExploreCommunity, nullptr, &Data::exploreCommunity},
            {QStringLiteral("My Health Profile"), PageKind::Profile, &Data::profile, &Data::profile},
        },
        {
            {QStringLiteral("Getting Started"), PageKind::GettingStarted, &Data::gettingStarted, &Data::gettingStarted},
        },
    };
}

// The settings pages: routes of the Readings, Expert and Community sections
// that no menu entry leads to (the side menu draws entries() alone).
const QString kSettings = QStringLiteral("Settings");

// Each of the three lists holds a single "Settings" entry for sections 0, 1 and 2. Section 2 also
// routes to SettingReading, gated by communitySetting rather than readingSetting.
const QList<MenuEntry> &settingsRoute(int index)
{
    static const QList<QList<MenuEntry>> all = {
        {{kSettings, PageKind::SettingReading, &Data::readingSetting, &Data::readingSetting}},
        {{kSettings, PageKind::SettingExpert, &Data::expertSetting, &Data::expertSetting}},
        {{kSettings, PageKind::SettingReading, &Data::communitySetting, &Data::communitySetting}},
    };
    static const QList<MenuEntry> none;
    // Any other index, including 3 and negatives, gets the empty list, so route() finds no
    // settings entry there.
    return index >= 0 && index < all.size() ? all[index] : none;
}

} // namespace

std::optional<PageKind> PageRouter::route(int index, const QString &subMenuTitle, const Data &flags)
{
    // The menu entries are searched before the settings entries, so an entry of the section whose
    // text were "Settings" would win. For a title found in neither list the loops finish and
    // route() returns nothing.
    for (const QList<MenuEntry> *rows : {&entries(index), &settingsRoute(index)}) {
        for (const MenuEntry &entry : *rows) {
            // A match with its flag off yields Empty rather than nothing, so the content area
            // clears instead of keeping the previous page. For example, index 1, "Chat" with chat
            // absent gives Empty, and with chat true gives Chat.
            if (entry.text == subMenuTitle)
                return isOn(flags, entry.routeFlag) ? entry.page : PageKind::Empty;
        }
    }
    return std::nullopt;
}

// This is a fixed switch, not read from entries(): section 2 opens CommonIssues although "Ask" is
// listed first there.
PageKind PageRouter::firstPage(int index)
{
    switch (index) {
    case 0:
        return PageKind::Live;
    case 1:
        return PageKind::Chat;
    case 2:
        return PageKind::CommonIssues;
    case 3:
        return PageKind::GettingStarted;
    default:
        return PageKind::Empty;
    }
}

const QList<MenuEntry> &PageRouter::entries(int index)
{
    static const QList<QList<MenuEntry>> all = makeEntries();
    static const QList<MenuEntry> none;
    return index >= 0 && index < all.size() ? all[index] : none;
}

const QList<MenuSection> &PageRouter::sections()
{
    static const QList<MenuSection> all = {
        {0, QStringLiteral("Readings"), QStringLiteral(":/assets/images/reading.png"),
         QStringLiteral(":/assets/images/reading_unselect.png"), &Data::reading, false},
        {1, QStringLiteral("Expert"), QStringLiteral(":/assets/images/expert.png"),
         QStringLiteral(":/assets/images/expert_unselect.png"), &Data::expert, true},
        {2, QStringLiteral("Community"), QStringLiteral(":/assets/images/community.png"),
         QStringLiteral(":/assets/images/community_unselect.png"), &Data::community, true},
        // A text entry, never highlighted; it follows the community flag.
        {3, QStringLiteral("Getting Started"), QString(), QString(), &Data::community, true},
    };
    return all;
}

QString PageRouter::header(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Readings");
    case 1:
        return QStringLiteral("Expert");
    case 2:
        return QStringLiteral("Community");
    default:
        return QString();
    }
}

QString PageRouter::title(PageKind kind)
{
    if (kind == PageKind::Empty)
        return QString();
    // These two kinds have no menu entry, so the loop below would not find them and they are
    // answered first.
    if (kind == PageKind::SettingReading || kind == PageKind::SettingExpert)
        return kSettings;
    // The first entry holding the kind supplies the text. A kind found in no table, which the
    // shown tables make possible only for the two settings kinds, gives an empty string.
    for (int index = 0; index < sectionCount; ++index) {
        for (const MenuEntry &entry : entries(index)) {
            if (entry.page == kind)
                return entry.text;
        }
    }
    return QString();
}

bool PageRouter::showsPeoplesTexts(PageKind kind)
{
    switch (kind) {
    case PageKind::Chat:
    case PageKind::Notes:
    case PageKind::Ask:
    case PageKind::CommonIssues:
    case PageKind::ExploreCommunity:
    case PageKind::Profile:
        return true;
    default:
        return false;
    }
}

QWidget *PageRouter::createPage(PageKind kind)
{
    // The font is installed before the page is constructed, so the page's first layout already has
    // it.
    if (showsPeoplesTexts(kind))
        AppFonts::installEmoji();
    // The widget is returned with no parent, so the caller owns it and must parent or delete it.
    switch (kind) {
    case PageKind::Empty:
        return nullptr;
    case PageKind::GettingStarted:
        return new GettingStartedPage;
    case PageKind::Live:
        return new LivePage;
    case PageKind::HeartRate:
        return new HeartRatePage;
    case PageKind::SPO2:
        return new SPO2Page;
    case PageKind::SedentaryTime:
        return new SedentaryPage;
    case PageKind::SettingReading:
        return new SettingReadingPage;
    case PageKind::SettingExpert:
        return new SettingExpertPage;
    case PageKind::ExploreCommunity:
        return new ExplorCommunityPage;
    case PageKind::Report:
        return new ReportPage;
    case PageKind::Ask:
        return new MainCommunityPage;
    case PageKind::CommonIssues:
        return new CommonIssuePage;
    case PageKind::Profile:
        return new ProfilePage;
    case PageKind::Chat:
        return new ChatPage;
    case PageKind::Notes:
        return new NotePage;
    }
    // Reached only for a value outside the enumerators the switch lists.
    return nullptr;
}

QCoro::Task<std::optional<response_bloc::Data>> PageRouter::loadFlags(LoginRepository &repository)
{
    // The prefix is the text Attempt puts before the failure's own message.
    const auto answer = co_await Attempt<ResponseBloc>::answered("The feature flags did not load:", repository.getbloc());
    if (!answer)
        co_return std::nullopt;
    // An answer without a data member becomes a default-constructed Data, so route() treats its
    // flags as absent, which counts as off.
    co_return answer->data.value_or(response_bloc::Data());
}
