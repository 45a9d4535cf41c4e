#pragma once

// Which page the home screen's content area shows, as a pure function of the
// selected section (AppModel::selectedIndex), the selected secondary entry
// (AppModel::subMenuTitle) and the feature flags of the block; and the menu
// tables that the side menu draws from.
//
// Sections: 0 Readings, 1 Expert, 2 Community, 3 Getting Started.
// A flag counts as on only when the block carried true for it (an absent
// block, key or value is off).

#include "model/response_bloc/Data.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

enum class PageKind {
    Empty, // an empty view in place of a page whose flag is off
    Live,
    SedentaryTime,
    HeartRate,
    SPO2,
    Report,
    Chat,
    Notes,
    Ask,
    CommonIssues,
    ExploreCommunity,
    Profile,
    GettingStarted,
    SettingReading, // the settings page of the readings and community sections
    SettingExpert,  // the settings page of the expert section
};

using FlagField = std::optional<bool> response_bloc::Data::*;

// One entry of a section's secondary panel.
struct MenuEntry
{
    QString text;
    PageKind page;
    FlagField routeFlag;  // the page opens only while on; null: always
    FlagField colourFlag; // the entry is coloured only while on; null: always
};

// One entry of the main column.
struct MenuSection
{
    int index;
    QString label;
    QString picture;         // shown while the flag is on; empty: a text entry
    QString disabledPicture; // shown while it is off
    FlagField flag;          // a tap acts only while on
    bool patientsOnly;       // shown to user type "1" only
};

class LoginRepository;

class PageRouter
{
public:
    PageRouter() = delete;

    static constexpr int sectionCount = 4;

    // The page for a section and secondary title; nothing when the title is
    // not an entry of the section (the content area then keeps its page).
    // Besides the menu's entries the router knows the title "Settings" of
    // the Readings, Expert and Community sections, which no menu entry
    // selects.
    static std::optional<PageKind> route(int index, const QString &subMenuTitle, const response_bloc::Data &flags);

    // The page that a tap on a main-column entry opens, whatever the flags.
    static PageKind firstPage(int index);

    // The entries of a section's secondary panel, in order (none for an
    // unknown index).
    static const QList<MenuEntry> &entries(int index);
    // The main column's sections, top to bottom.
    static const QList<MenuSection> &sections();
    // The secondary panel's header of a section (empty for none).
    static QString header(int index);

    static bool isOn(const response_bloc::Data &flags, FlagField flag)
    {
        return flag == nullptr || response_bloc::Data::isOn(flags.*flag);
    }

    // The feature flags as the server has them; none when the request fails
    // or is refused (nothing is shown for that: the flags stay unknown).
    static QCoro::Task<std::optional<response_bloc::Data>> loadFlags(LoginRepository &repository);

    // Whether a user type sees every section ("1") or the readings alone.
    static bool seesAllSections(const std::optional<QString> &userType)
    {
        return userType && *userType == QLatin1String("1");
    }

    // A page's name, as its menu entry reads.
    static QString title(PageKind kind);
    // Whether a page shows what people wrote (posts, comments, chats,
    // notes, profiles), with the emoji in it.
    static bool showsPeoplesTexts(PageKind kind);
    // A new page of the kind; null for Empty. The colour emoji font is
    // registered before the first page that shows people's texts.
    static QWidget *createPage(PageKind kind);
};
