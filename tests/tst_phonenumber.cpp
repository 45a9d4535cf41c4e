// The phone-number field: the country list, validation and as-you-type layout
// on libphonenumber, and the field itself with its country picker and its
// place in a Form.

#include "widgets/Country.h"
#include "widgets/CountryButton.h"
#include "widgets/CountryList.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/Form.h"
#include "widgets/PhoneNumber.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PhoneNumberInputFormatter.h"
#include "widgets/PhoneNumberModel.h"
#include "widgets/TextEditingController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QAccessible>
#include <QtTest>

#include <optional>

namespace {

// Types a text key by key, as a user would.
TextEditingValue typeInto(const PhoneNumberInputFormatter &formatter, const QString &keys,
                          TextEditingValue value = {})
{
    // The caret is taken from the value the formatter last returned, so each key lands where the
    // previous edit left it. A negative extent, as on a fresh default value, counts as position 0.
    for (const QChar key : keys) {
        const int caret = value.selectionExtent < 0 ? 0 : value.selectionExtent;
        QString text = value.text;
        text.insert(caret, key);
        // The old value and the proposed one (the key inserted, caret collapsed just after it)
        // both go to formatEditUpdate. Its result is the starting point for the next key, so
        // layout changes pile up exactly as they would while typing.
        value = formatter.formatEditUpdate(value, TextEditingValue::collapsed(text, caret + 1));
    }
    return value;
}

// Validator for fieldInForm: an error message for empty text, nullopt for anything else. Any
// non-empty text passes, even text that is no valid number.
std::optional<QString> requirePhone(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Phone Number is required");
    return std::nullopt;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name without that suffix, which reads them with QFETCH.
class PhoneNumberTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void countryList();
    void countryList_lookups_data();
    void countryList_lookups();
    void search_data();
    void search();

    void validity_data();
    void validity();
    void internationalNumber_data();
    void internationalNumber();

    void typing_data();
    void typing();
    void deletingASeparatorDeletesTheDigit();
    void modelStartsFromInitialValue();

    void fieldStartsAtUnitedKingdom();
    void fieldTypingReportsEveryChange();
    void fieldFollowsController();
    void pickerChoosesCountry_data();
    void pickerChoosesCountry();
    void pickerSearchAndDismiss();
    void fieldInForm();
    void tabGoesThroughCountryAndNumber();

private:
    QWidget *m_window = nullptr;
};

void PhoneNumberTest::initTestCase()
{
    // The inputChanged spies later read their arguments back with value<PhoneNumber>(), which
    // needs PhoneNumber known to the meta-type system before any spy records one.
    qRegisterMetaType<PhoneNumber>();
}

void PhoneNumberTest::countryList()
{
    // The list is checked as a whole: more than 240 entries, each valid with a two-letter code and
    // a non-empty name, no code twice, and case-insensitive name order.
    const QList<Country> &all = CountryList::all();
    // Every region libphonenumber knows, once each.
    QVERIFY2(all.size() > 240, qPrintable(QString::number(all.size())));
    QSet<QString> codes;
    for (const Country &country : all) {
        QVERIFY(country.isValid());
        QCOMPARE(country.isoCode.size(), 2);
        QVERIFY(!country.name.isEmpty());
        codes.insert(country.isoCode);
    }
    // A duplicate code would collapse in the set, so equal sizes show that every code appears
    // once.
    QCOMPARE(codes.size(), all.size());
    // Sorted by name.
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY2(all[i - 1].name.compare(all[i].name, Qt::CaseInsensitive) <= 0, qPrintable(all[i].name));
}

void PhoneNumberTest::countryList_lookups_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dial");
    // Columns: the text given to find, the expected code, name and dial text. The lower-case row
    // shows that find accepts either case. Isle of Man and Antigua check names with "of" and
    // "and", and dial codes shared with other regions.
    QTest::newRow("united kingdom") << "GB" << "GB" << "United Kingdom" << "+44";
    QTest::newRow("united states") << "US" << "US" << "United States" << "+1";
    QTest::newRow("lower case code") << "gb" << "GB" << "United Kingdom" << "+44";
    QTest::newRow("small words in lower case") << "IM" << "IM" << "Isle of Man" << "+44";
    QTest::newRow("and") << "AG" << "AG" << "Antigua and Barbuda" << "+1";
    QTest::newRow("three-digit code") << "UZ" << "UZ" << "Uzbekistan" << "+998";
}

void PhoneNumberTest::countryList_lookups()
{
    QFETCH(QString, query);
    QFETCH(QString, iso);
    QFETCH(QString, name);
    QFETCH(QString, dial);
    // The result is tested for truth before it is dereferenced, so a failed lookup stops the row
    // instead of crashing.
    const auto country = CountryList::find(query);
    QVERIFY(country);
    QCOMPARE(country->isoCode, iso);
    QCOMPARE(country->name, name);
    QCOMPARE(country->dialText(), dial);
    // The flag is the pair of regional indicators of the code.
    const QList<uint> flag = country->flagEmoji().toUcs4();
    QCOMPARE(flag.size(), 2);
    // Regional indicator letters start at U+1F1E6 for 'A'. For "GB", 'G' is 6 past 'A', giving
    // U+1F1EC, and 'B' gives U+1F1E7.
    QCOMPARE(flag[0], 0x1F1E6u + uint(iso[0].unicode() - 'A'));
    QCOMPARE(flag[1], 0x1F1E6u + uint(iso[1].unicode() - 'A'));
}

void PhoneNumberTest::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("included");
    QTest::addColumn<QStringList>("excluded");
    // Search matches the start of any word of the name in any letter case, a dial code with or
    // without its plus, or the ISO code. A match inside a word does not count, and a lone "+"
    // matches nothing. An empty query returns every country.
    QTest::newRow("empty") << "" << QStringList{"GB", "US", "FR"} << QStringList{};
    QTest::newRow("name start") << "united" << QStringList{"GB", "US", "AE"} << QStringList{"FR"};
    QTest::newRow("any letter case") << "UNITED K" << QStringList{"GB"} << QStringList{"US"};
    QTest::newRow("start of a later word") << "kingdom" << QStringList{"GB"} << QStringList{"US"};
    QTest::newRow("inside a word does not match") << "ingdom" << QStringList{} << QStringList{"GB"};
    QTest::newRow("dial code with plus") << "+44" << QStringList{"GB", "GG", "IM", "JE"} << QStringList{"US"};
    QTest::newRow("dial code without plus") << "44" << QStringList{"GB"} << QStringList{"US"};
    QTest::newRow("dial code prefix") << "+1" << QStringList{"US", "CA"} << QStringList{"GB"};
    QTest::newRow("iso code") << "gb" << QStringList{"GB"} << QStringList{"US"};
    QTest::newRow("no match") << "zzz" << QStringList{} << QStringList{"GB", "US"};
    QTest::newRow("lone plus") << "+" << QStringList{} << QStringList{"GB", "US"};
}

void PhoneNumberTest::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, included);
    QFETCH(QStringList, excluded);
    QStringList found;
    for (const Country &country : CountryList::search(query))
        found.append(country.isoCode);
    // Only the listed codes are checked, not the whole result. The size is compared only for the
    // empty query, where it must equal the full list.
    for (const QString &code : included)
        QVERIFY2(found.contains(code), qPrintable(code));
    for (const QString &code : excluded)
        QVERIFY2(!found.contains(code), qPrintable(code));
    if (query.isEmpty())
        QCOMPARE(found.size(), CountryList::all().size());
}

void PhoneNumberTest::validity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("region");
    QTest::addColumn<bool>("valid");
    // Columns: the text as typed, the region it is read in, and whether it is a valid number. The
    // last row shows that a leading plus makes the number's own country count, whatever region is
    // passed.
    QTest::newRow("international GB") << "+447400123456" << "GB" << true;
    QTest::newRow("national GB as shown") << "07400 123456" << "GB" << true;
    QTest::newRow("GB drama range") << "+44 7700 900123" << "GB" << false;
    QTest::newRow("too short") << "0740" << "GB" << false;
    QTest::newRow("empty") << "" << "GB" << false;
    QTest::newRow("letters") << "phone" << "GB" << false;
    QTest::newRow("national US real range") << "(650) 253-0000" << "US" << true;
    QTest::newRow("US number read as GB") << "650 253 0000" << "GB" << false;
    QTest::newRow("plus overrides the country") << "+1 650 253 0000" << "GB" << true;
}

void PhoneNumberTest::validity()
{
    QFETCH(QString, text);
    QFETCH(QString, region);
    QFETCH(bool, valid);
    // The static overload takes the text and a region code. The model's instance isValidNumber is
    // checked in later tests.
    QCOMPARE(PhoneNumberModel::isValidNumber(text, region), valid);
}

void PhoneNumberTest::internationalNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("expected");
    // The result is "+" followed by the dial code and the national digits. A separator or the GB
    // leading 0 is dropped, so "07400 123456" gives "+447400123456". Text with no digits at all,
    // such as "" or "+", gives an empty string.
    QTest::newRow("national GB") << "07400 123456" << "GB" << "+447400123456";
    QTest::newRow("already international") << "+44 7400 123456" << "GB" << "+447400123456";
    QTest::newRow("US") << "(650) 253-0000" << "US" << "+16502530000";
    QTest::newRow("empty") << "" << "GB" << "";
    QTest::newRow("no digits") << "+" << "GB" << "";
}

void PhoneNumberTest::internationalNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, region);
    QFETCH(QString, expected);
    // find is dereferenced unchecked, so every row must use a region that find resolves.
    QCOMPARE(PhoneNumberModel::internationalNumber(text, *CountryList::find(region)), expected);
}

void PhoneNumberTest::typing_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<bool>("format");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // Columns: the region, whether the formatter lays the number out, the keys typed one at a
    // time, and the text that ends up shown.
    QTest::newRow("GB mobile") << "GB" << true << "07400123456" << "07400 123456";
    QTest::newRow("GB international") << "GB" << true << "+447400123456" << "+44 7400 123456";
    QTest::newRow("US") << "US" << true << "6502530000" << "(650) 253-0000";
    QTest::newRow("letters and blanks are dropped") << "GB" << true << "07a4 00x" << "07400";
    QTest::newRow("signs laid out by the formatter") << "GB" << true << "074-00.1" << "07400 1";
    QTest::newRow("plus only in front") << "GB" << true << "07+4" << "074";
    // Without layout, plus, dash and point are kept as typed and only letters are dropped. The
    // next row caps the text at 20 characters: of 25 digits typed, only the first 20 stay.
    QTest::newRow("unformatted keeps signs and points") << "GB" << false << "+44-74.00a" << "+44-74.00";
    QTest::newRow("at most 20") << "GB" << false << "0123456789012345678901234" << "01234567890123456789";
}

void PhoneNumberTest::typing()
{
    QFETCH(QString, region);
    QFETCH(bool, format);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    // The formatter is const because typeInto takes it by const reference and calls only
    // formatEditUpdate.
    const PhoneNumberInputFormatter formatter(region, format);
    const TextEditingValue value = typeInto(formatter, keys);
    QCOMPARE(value.text, shown);
    // Each key is added at the caret, which the formatter keeps at the end, so the caret must
    // follow the last shown character even after separators have been added.
    QCOMPARE(value.selectionExtent, int(shown.size())); // caret stays at the end
    QVERIFY(value.isCollapsed());
}

void PhoneNumberTest::deletingASeparatorDeletesTheDigit()
{
    const PhoneNumberInputFormatter formatter(QStringLiteral("GB"));
    const TextEditingValue typed = typeInto(formatter, QStringLiteral("07400123"));
    QCOMPARE(typed.text, QStringLiteral("07400 123"));

    // Backspace right after the blank: the "0" before it goes.
    QString proposed = typed.text;
    // Index 5 is the blank in "07400 123", so both deletions below propose the same text
    // "07400123". Only the old caret tells them apart: 6 means backspace, 5 means delete forward.
    proposed.remove(5, 1);
    // Old caret 6, new caret 5: backspace over the blank. The formatter drops the "0" at index 4
    // instead, leaving the digits 0740123, laid out as "07401 23".
    TextEditingValue after = formatter.formatEditUpdate(TextEditingValue::collapsed(typed.text, 6),
                                                        TextEditingValue::collapsed(proposed, 5));
    QCOMPARE(after.text, QStringLiteral("07401 23")); // laid out afresh
    QCOMPARE(after.selectionExtent, 4);               // still after "0740"

    // Delete right before the blank: the "1" after it goes.
    after = formatter.formatEditUpdate(TextEditingValue::collapsed(typed.text, 5),
                                       TextEditingValue::collapsed(proposed, 5));
    QCOMPARE(after.text, QStringLiteral("07400 23"));
    QCOMPARE(after.selectionExtent, 5);

    // A digit typed in the middle keeps the caret after it.
    QString inserted = typed.text;
    // Typing '9' at index 2 proposes "079400 123" with the caret at 3. The layout moves the blank,
    // and the check reads the text left of the caret, so the caret must stay after the same
    // digits, "079".
    inserted.insert(2, u'9');
    after = formatter.formatEditUpdate(TextEditingValue::collapsed(typed.text, 2),
                                       TextEditingValue::collapsed(inserted, 3));
    QCOMPARE(after.text, QStringLiteral("07940 0123"));
    QCOMPARE(after.text.left(after.selectionExtent), QStringLiteral("079"));
}

void PhoneNumberTest::modelStartsFromInitialValue()
{
    // A default model is in GB with empty text. Its value still carries "+44" and "GB", with an
    // empty number.
    PhoneNumberModel byDefault;
    QCOMPARE(byDefault.regionCode(), QStringLiteral("GB"));
    QCOMPARE(byDefault.text(), QString());
    QCOMPARE(byDefault.value(), (PhoneNumber{QString(), QStringLiteral("+44"), QStringLiteral("GB")}));

    PhoneNumber initial = PhoneNumber::forCountry(QStringLiteral("GB"));
    initial.phoneNumber = QStringLiteral("+447400123456");
    // An initial value in international form is shown in the region's national layout:
    // "+447400123456" shows as "07400 123456".
    PhoneNumberModel withNumber(initial);
    QCOMPARE(withNumber.text(), QStringLiteral("07400 123456")); // in the country's own form
    QVERIFY(withNumber.isValidNumber());

    // An unknown region code falls back to GB. setRegionCode returns false for an unknown code and
    // leaves the region as it was. It returns true for "fr" and stores it in upper case.
    PhoneNumberModel unknown(PhoneNumber::forCountry(QStringLiteral("ZZ")));
    QCOMPARE(unknown.regionCode(), QStringLiteral("GB"));
    QVERIFY(!unknown.setRegionCode(QStringLiteral("ZZ")));
    QVERIFY(unknown.setRegionCode(QStringLiteral("fr")));
    QCOMPARE(unknown.regionCode(), QStringLiteral("FR"));

    // toString prints the stored international number, not the text as shown.
    QCOMPARE(withNumber.value().toString(),
             QStringLiteral("PhoneNumber(phoneNumber: +447400123456, dialCode: +44, isoCode: GB)"));
}

void PhoneNumberTest::fieldStartsAtUnitedKingdom()
{
    TextEditingController controller;
    QWidget window;
    // The field is a child of window, so it is deleted with it. The controller is declared first,
    // so as a local it is destroyed after the window and outlives the field.
    auto *field = new PhoneNumberField(&controller, PhoneNumber::forCountry(QStringLiteral("GB")), &window);
    QCOMPARE(field->mobileCountryCode(), QStringLiteral("GB"));
    QCOMPARE(field->mobileNo(), QString());
    QCOMPARE(field->countryButton()->country().dialText(), QStringLiteral("+44"));
    // An empty field has the placeholder text and is not a valid number.
    QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("Phone Number"));
    QVERIFY(!field->isValidNumber());

    // A field built with no arguments also starts in GB.
    PhoneNumberField byDefault;
    QCOMPARE(byDefault.mobileCountryCode(), QStringLiteral("GB"));
}

void PhoneNumberTest::fieldTypingReportsEveryChange()
{
    TextEditingController controller;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new PhoneNumberField(&controller);
    layout->addWidget(field);
    // The window is shown and exposed before any keys are sent, so the key clicks reach a visible
    // line edit.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Both spies are attached before typing, so every key's signals are counted.
    QSignalSpy changes(field, &PhoneNumberField::inputChanged);
    QSignalSpy validity(field, &PhoneNumberField::inputValidated);
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("07400123456"));

    // The text as shown, in the field and its controller alike.
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("07400 123456"));
    QCOMPARE(field->mobileNo(), QStringLiteral("07400 123456"));
    QCOMPARE(controller.text(), QStringLiteral("07400 123456"));
    QCOMPARE(field->valueText(), field->mobileNo());
    QVERIFY(field->isValidNumber());

    // Eleven digits were typed and each key reports once on both signals. The first report, for
    // "0" alone, is not valid and the last one is. The reported phoneNumber is in international
    // form, while mobileNo keeps the shown layout.
    QCOMPARE(changes.size(), 11); // one per key
    const auto last = changes.last().first().value<PhoneNumber>();
    QCOMPARE(last, (PhoneNumber{QStringLiteral("+447400123456"), QStringLiteral("+44"), QStringLiteral("GB")}));
    QCOMPARE(validity.size(), 11);
    QCOMPARE(validity.last().first().toBool(), true);
    QCOMPARE(validity.first().first().toBool(), false);

    // A key that is not part of a number changes nothing and reports nothing.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    QCOMPARE(field->mobileNo(), QStringLiteral("07400 123456"));
    QCOMPARE(changes.size(), 11);

    // Backspace right after a separator removes the digit before it; the
    // rest is laid out afresh and the caret stays after "0740".
    field->lineEdit()->setCursorPosition(6);
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(field->mobileNo(), QStringLiteral("07401 23456"));
    QCOMPARE(field->lineEdit()->cursorPosition(), 4);

    // clear() empties the number and keeps the country.
    field->setCountry(QStringLiteral("FR"));
    field->clear();
    QCOMPARE(field->mobileNo(), QString());
    QCOMPARE(field->lineEdit()->text(), QString());
    QCOMPARE(field->mobileCountryCode(), QStringLiteral("FR"));
    // clear() also reports through inputChanged, with an empty phoneNumber.
    QCOMPARE(changes.last().first().value<PhoneNumber>().phoneNumber, QString());
}

void PhoneNumberTest::fieldFollowsController()
{
    // Text already in the controller is in the line edit as soon as the field is built.
    TextEditingController controller(QStringLiteral("07400 123456"));
    QWidget window;
    auto *field = new PhoneNumberField(&controller, PhoneNumber::forCountry(QStringLiteral("GB")), &window);
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("07400 123456"));

    QSignalSpy changes(field, &PhoneNumberField::inputChanged);
    // The controller's clear() reaches the field, which empties itself and reports exactly once.
    controller.clear(); // what the page does after a sign-up
    QCOMPARE(field->lineEdit()->text(), QString());
    QCOMPARE(field->mobileNo(), QString());
    QCOMPARE(changes.size(), 1);

    // Text set on the controller reaches both the line edit and mobileNo.
    controller.setText(QStringLiteral("0123"));
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("0123"));
    QCOMPARE(field->mobileNo(), QStringLiteral("0123"));

    // A field without a controller keeps its text itself.
    PhoneNumberField own;
    // Built with no controller, the field still answers controller() with one of its own, and text
    // set there shows up in mobileNo.
    QVERIFY(own.controller());
    own.controller()->setText(QStringLiteral("07400"));
    QCOMPARE(own.mobileNo(), QStringLiteral("07400"));
}

void PhoneNumberTest::pickerChoosesCountry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expectedIso");
    QTest::addColumn<QString>("expectedDial");
    QTest::addColumn<QString>("shownAfter");
    // Columns: the digits typed before opening the picker, the search text, how a row is taken,
    // the expected country and dial code, and the number as laid out for the new country, e.g.
    // French digits as "06 12 34 56 78".
    QTest::newRow("enter takes the first match")
        << "6502530000" << "united states" << "enter" << "US" << "+1" << "(650) 253-0000";
    QTest::newRow("click on a row") << "0612345678" << "france" << "click" << "FR" << "+33" << "06 12 34 56 78";
    QTest::newRow("arrow down then enter") << "07400123456" << "+44" << "down" << "IM" << "+44" << "07400 123456";
}

void PhoneNumberTest::pickerChoosesCountry()
{
    QFETCH(QString, typed);
    QFETCH(QString, search);
    QFETCH(QString, how);
    QFETCH(QString, expectedIso);
    QFETCH(QString, expectedDial);
    QFETCH(QString, shownAfter);

    QWidget window;
    window.resize(700, 700);
    auto *layout = new QVBoxLayout(&window);
    TextEditingController controller;
    auto *field = new PhoneNumberField(&controller);
    layout->addWidget(field);
    layout->addStretch();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The number is typed before the spy is attached, so the spy counts only the report caused by
    // choosing a country.
    QTest::keyClicks(field->lineEdit(), typed);

    QSignalSpy changes(field, &PhoneNumberField::inputChanged);
    QTest::mouseClick(field->countryButton(), Qt::LeftButton);
    // A QPointer becomes null once the dialog is deleted, which the end of the test waits for.
    QPointer<CountryPickerDialog> picker = field->picker();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    // The picker opens on the current country with the whole list shown.
    QCOMPARE(picker->list()->currentItem()->text(), QStringLiteral("United Kingdom"));
    QCOMPARE(picker->visibleIsoCodes().size(), CountryList::all().size());
    // A row is read with its dial code, as it shows it.
    QAccessibleTableInterface *rows = QAccessible::queryAccessibleInterface(picker->list())->tableInterface();
    QVERIFY(rows);
    QCOMPARE(rows->cellAt(picker->list()->currentRow(), 0)->text(QAccessible::Name),
             QStringLiteral("United Kingdom, +44"));

    QTest::keyClicks(picker->searchField(), search);
    QVERIFY(picker->visibleIsoCodes().contains(expectedIso));
    if (how == QLatin1String("enter")) {
        // Return in the search field takes the first visible match.
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
    } else if (how == QLatin1String("down")) {
        // GG, IM, JE, GB by name: Guernsey first, the next one is the Isle of Man.
        QCOMPARE(picker->visibleIsoCodes().first(), QStringLiteral("GG"));
        // Down moves from the first match, Guernsey, to the second, and Return takes that one.
        QTest::keyClick(picker->searchField(), Qt::Key_Down);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
    } else {
        // France is found by its shown text. The click goes to the list's viewport at the centre
        // of the row's visual rectangle, which is where a list takes its mouse input.
        QListWidget *list = picker->list();
        QListWidgetItem *target = nullptr;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() == QLatin1String("France"))
                target = list->item(row);
        }
        QVERIFY(target);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(target).center());
    }

    // After the choice, the field and its button show the new country, and the digits are laid out
    // again for it. Exactly one inputChanged reports the new code and dial code.
    QCOMPARE(field->mobileCountryCode(), expectedIso);
    QCOMPARE(field->countryButton()->country().isoCode, expectedIso);
    QCOMPARE(field->mobileNo(), shownAfter); // laid out for the new country
    QCOMPARE(changes.size(), 1);
    const auto reported = changes.first().first().value<PhoneNumber>();
    QCOMPARE(reported.isoCode, expectedIso);
    QCOMPARE(reported.dialCode, expectedDial);
    // QTRY_VERIFY keeps the event loop running until the QPointer clears, so the dialog may be
    // deleted only after the choice has returned.
    QTRY_VERIFY(!picker); // closed and gone
    QVERIFY(!field->picker());
}

void PhoneNumberTest::pickerSearchAndDismiss()
{
    QWidget window;
    window.resize(600, 500);
    auto *layout = new QVBoxLayout(&window);
    auto *field = new PhoneNumberField;
    layout->addWidget(field);
    window.show();
    // The window must be active for the focus checks at the end to see real keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The country button holds focus before the picker opens, so the end of the test can check
    // that focus returns there.
    field->countryButton()->setFocus(Qt::TabFocusReason);

    QSignalSpy changes(field, &PhoneNumberField::inputChanged);
    // openCountryPicker opens the same dialog as clicking the country button.
    field->openCountryPicker();
    QPointer<CountryPickerDialog> picker = field->picker();
    QVERIFY(picker);
    // The dialog fits the window.
    QVERIFY(window.rect().contains(picker->cardGeometry()));

    // "zzz" leaves no rows, so Return has nothing to take and the dialog stays open and
    // unfinished.
    QTest::keyClicks(picker->searchField(), QStringLiteral("zzz"));
    QVERIFY(picker->visibleIsoCodes().isEmpty());
    QTest::keyClick(picker->searchField(), Qt::Key_Return); // nothing to take
    QVERIFY(picker && !picker->isFinished());

    // Clearing the search field restores the full list.
    picker->searchField()->clear();
    QCOMPARE(picker->visibleIsoCodes().size(), CountryList::all().size());
    // Escape closes the dialog with no choice: the country stays GB and nothing is reported.
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    QTRY_VERIFY(!picker);
    QCOMPARE(field->mobileCountryCode(), QStringLiteral("GB"));
    QCOMPARE(changes.size(), 0);
    // Nothing chosen: the keyboard is back on the country button.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field->countryButton()));
    QTest::qWait(100);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field->countryButton()));
}

void PhoneNumberTest::fieldInForm()
{
    TextEditingController controller;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The field goes into a layout on the form. The check at 522 shows the form then lists it
    // among its fields.
    auto *form = new Form;
    layout->addWidget(form);
    auto *column = new QVBoxLayout(form);
    auto *field = new PhoneNumberField(&controller);
    // The form's checks run requirePhone, and on save it hands the PhoneNumber to the callback,
    // which keeps it in saved.
    field->setValidator(requirePhone);
    std::optional<PhoneNumber> saved;
    field->setOnSavedNumber([&saved](const PhoneNumber &number) { saved = number; });
    column->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(form->fields().contains(field));
    // The error label stays hidden until the form validates. Validating the empty field fails,
    // shows requirePhone's message, and places the label no higher than the top of the line edit.
    QVERIFY(!field->errorLabel()->isVisible()); // nothing shown while typing
    QVERIFY(!form->validate());
    QVERIFY(field->errorLabel()->isVisible());
    QCOMPARE(field->errorLabel()->text(), QStringLiteral("Phone Number is required"));
    QVERIFY(field->errorLabel()->geometry().top() >= field->lineEdit()->mapTo(field, QPoint(0, 0)).y());

    // Any text passes: the field adds no number check of its own.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("12"));
    QVERIFY(!field->isValidNumber());
    QVERIFY(form->validate());
    QVERIFY(!field->errorLabel()->isVisible());

    // save() hands the callback the number in international form: "12" with +44 becomes "+4412".
    form->save();
    QVERIFY(saved);
    QCOMPARE(saved->toString(), QStringLiteral("PhoneNumber(phoneNumber: +4412, dialCode: +44, isoCode: GB)"));
}

void PhoneNumberTest::tabGoesThroughCountryAndNumber()
{
    // Tab stops at the country button and then at the number, in the order
    // they show; Backtab comes back the same way. Focusing the field itself
    // puts the keyboard in the number.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("before"));
    auto *field = new PhoneNumberField;
    auto *after = new QPushButton(QStringLiteral("after"));
    layout->addWidget(before);
    layout->addWidget(field);
    layout->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Tab from the button before the field must stop at the country button, then the number, then
    // the next button. The Backtab list walks the same stops in reverse.
    const QList<QWidget *> forward{field->countryButton(), field->lineEdit(), after};
    before->setFocus(Qt::TabFocusReason);
    for (QWidget *stop : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop);
    }
    const QList<QWidget *> back{field->lineEdit(), field->countryButton(), before};
    for (QWidget *stop : back) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), stop);
    }
    // Focus given to the field as a whole lands in its line edit.
    field->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), field->lineEdit());
}

// QTEST_MAIN creates the application and runs every test slot. The .moc include is needed because
// a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PhoneNumberTest)
#include "tst_phonenumber.moc"
