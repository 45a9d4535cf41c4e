#pragma once

// What the phone-number field knows, without any widget: the chosen country,
// the text as shown, and what libphonenumber makes of them.

#include "widgets/Country.h"
#include "widgets/PhoneNumber.h"
#include "widgets/PhoneNumberInputFormatter.h"

#include <QString>

class PhoneNumberModel
{
public:
    // Starts at the initial value's country ("GB" when it names none that is
    // listed) with its number, laid out for that country.
    explicit PhoneNumberModel(const PhoneNumber &initial = PhoneNumber::forCountry(QStringLiteral("GB")),
                              bool formatAsYouType = true);

    QString regionCode() const { return m_country.isoCode; }
    const Country &country() const { return m_country; }
    // Chooses another country; the text is laid out for it. Returns false
    // (and changes nothing) for a code that is not listed.
    bool setRegionCode(const QString &isoCode);

    QString text() const { return m_text; }
    // Takes a text set from outside (a controller), as it is.
    void setText(const QString &text) { m_text = text; }
    // Runs a user's edit through the formatter and keeps the result.
    TextEditingValue edit(const TextEditingValue &oldValue, const TextEditingValue &newValue);

    bool formatsAsYouType() const { return m_formatter.formatsAsYouType(); }
    const PhoneNumberInputFormatter &formatter() const { return m_formatter; }

    // Whether the text is a valid number (for the chosen country, or for the
    // country its "+" prefix names).
    bool isValidNumber() const { return isValidNumber(m_text, regionCode()); }
    static bool isValidNumber(const QString &text, const QString &regionCode);
    // The number in E.164 form ("+447400123456") when libphonenumber can
    // read it, otherwise the dialling prefix followed by the digits typed;
    // empty for a text without digits.
    static QString internationalNumber(const QString &text, const Country &country);

    // The value reported on every change.
    PhoneNumber value() const;

private:
    Country m_country;
    QString m_text;
    PhoneNumberInputFormatter m_formatter;
};
