#pragma once

// A phone number as the phone field reports it: the number in international
// form, the chosen country's dialling prefix and its ISO code.

#include <QMetaType>
#include <QString>

struct PhoneNumber
{
    QString phoneNumber; // "+447400123456"; empty while nothing is typed
    QString dialCode;    // "+44"
    QString isoCode;     // "GB"

    // The value a field starts from: a country and no number.
    static PhoneNumber forCountry(const QString &isoCode);

    // "PhoneNumber(phoneNumber: +447400123456, dialCode: +44, isoCode: GB)"
    QString toString() const;

    friend bool operator==(const PhoneNumber &, const PhoneNumber &) = default;
};

Q_DECLARE_METATYPE(PhoneNumber)
