#pragma once

// The countries a phone number can be entered for: every region that
// libphonenumber knows, with its English name and calling code, sorted by name.

#include "widgets/Country.h"

#include <QList>

#include <optional>

class CountryList
{
public:
    CountryList() = delete;

    // The whole list (built once).
    static const QList<Country> &all();
    // The country of an ISO code (any letter case), if listed.
    static std::optional<Country> find(const QString &isoCode);
    // The English name of a region: Qt's territory name with "And", "Of" and
    // "Da" in lower case ("Isle of Man"); the code itself when Qt has none.
    static QString englishName(const QString &isoCode);

    // Whether a country matches what was typed into the picker's search box:
    // the start of any word of the name, the ISO code, or the calling code
    // (with or without "+"). Case and accents do not matter; an empty query
    // matches every country.
    static bool matches(const Country &country, const QString &query);
    // The countries that match, in list order.
    static QList<Country> search(const QString &query);
};
