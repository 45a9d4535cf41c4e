/*
 * Builds a country's starting number and renders a number as text.
 */
#include "widgets/PhoneNumber.h"

#include "widgets/CountryList.h"

PhoneNumber PhoneNumber::forCountry(const QString &isoCode)
{
    PhoneNumber number;
    number.isoCode = isoCode.toUpper();
    // An unknown code leaves dialCode empty.
    if (const auto country = CountryList::find(isoCode))
        number.dialCode = country->dialText();
    return number;
}

QString PhoneNumber::toString() const
{
    // The multi-argument arg fills all three in one pass.
    return QStringLiteral("PhoneNumber(phoneNumber: %1, dialCode: %2, isoCode: %3)")
        .arg(phoneNumber, dialCode, isoCode);
}
