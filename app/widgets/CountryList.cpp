/*
 * Builds the sorted list of countries once, from the phone-number library's regions, and answers
 * lookups and picker searches over it. Names and queries are compared after folding (accents
 * dropped, lower case), so both the sort order and the search ignore case and diacritics. search
 * walks all() and keeps its order.
 */
#include "widgets/CountryList.h"

#include "widgets/PhoneNumberLibrary.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Lower case without accents: "Curaçao" and "curacao" compare equal.
QString folded(const QString &text)
{
    // Decomposition splits a letter such as "ç" into "c" plus a combining mark. Dropping the
    // non-spacing marks then leaves the bare letter.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c.toLower();
    }
    return result;
}

QList<Country> buildList()
{
    const QList<PhoneNumberLibrary::Region> regions = PhoneNumberLibrary::instance().regions();
    QList<Country> list;
    list.reserve(regions.size());
    for (const PhoneNumberLibrary::Region &region : regions)
        list.append({region.isoCode, CountryList::englishName(region.isoCode), region.callingCode});
    // Names are sorted by their folded form, so accented names sort beside plain ones. Equal
    // folded names fall back to the ISO code, which keeps the order fixed.
    std::sort(list.begin(), list.end(), [](const Country &a, const Country &b) {
        const int byName = QString::compare(folded(a.name), folded(b.name));
        return byName != 0 ? byName < 0 : a.isoCode < b.isoCode;
    });
    return list;
}

} // namespace

const QList<Country> &CountryList::all()
{
    // This is a function-local static: it is built on the first call (initialisation is
    // thread-safe by the language rules) and shared afterwards.
    static const QList<Country> list = buildList();
    return list;
}

std::optional<Country> CountryList::find(const QString &isoCode)
{
    // The code is trimmed and upper-cased, so " gb" finds the same entry as "GB".
    const QString code = isoCode.trimmed().toUpper();
    for (const Country &country : all()) {
        if (country.isoCode == code)
            return country;
    }
    return std::nullopt;
}

QString CountryList::englishName(const QString &isoCode)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(isoCode);
    if (territory == QLocale::AnyTerritory)
        return isoCode;
    QString name = QLocale::territoryToString(territory);
    static const QRegularExpression smallWords(QStringLiteral("\\b(And|Of|Da)\\b"));
    // Only the first letter of each matched word is lowered, so the string keeps its length and
    // match positions stay valid. Starting at 1 spares a leading word. For example, "Bosnia And
    // Herzegovina" becomes "Bosnia and Herzegovina".
    qsizetype from = 1; // never the first word
    QRegularExpressionMatch match;
    while ((match = smallWords.match(name, from)).hasMatch()) {
        name[match.capturedStart()] = name[match.capturedStart()].toLower();
        from = match.capturedEnd();
    }
    return name;
}

bool CountryList::matches(const Country &country, const QString &query)
{
    const QString wanted = folded(query.trimmed());
    if (wanted.isEmpty())
        return true;
    // A query that starts with "+" or a digit is taken as a calling-code prefix: "+4" and "4" both
    // match 44 and 49, while "+" alone matches nothing.
    if (wanted.startsWith(u'+') || wanted.front().isDigit()) {
        const QString digits = wanted.startsWith(u'+') ? wanted.mid(1) : wanted;
        return !digits.isEmpty() && QString::number(country.dialCode).startsWith(digits);
    }
    // A two-letter query equal to the folded ISO code matches even when no word of the name starts
    // with it, as "de" does.
    if (wanted.size() == 2 && folded(country.isoCode) == wanted)
        return true;
    const QString name = folded(country.name);
    qsizetype at = name.indexOf(wanted);
    // Only occurrences at a word start count. In "united kingdom", "king" matches at 7 after the
    // space, while "ingdom" at 8 follows a letter, so the search moves on.
    while (at >= 0) {
        if (at == 0 || !name.at(at - 1).isLetterOrNumber())
            return true;
        at = name.indexOf(wanted, at + 1);
    }
    return false;
}

QList<Country> CountryList::search(const QString &query)
{
    QList<Country> found;
    for (const Country &country : all()) {
        if (matches(country, query))
            found.append(country);
    }
    return found;
}
