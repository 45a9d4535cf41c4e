#pragma once

// One country (or territory) that a phone number can belong to, as the
// country picker lists it.

#include <QString>

struct Country
{
    QString isoCode;  // ISO 3166-1 alpha-2, upper case: "GB"
    QString name;     // English name: "United Kingdom"
    int dialCode = 0; // international calling code: 44

    // The dialling prefix as shown: "+44".
    QString dialText() const;
    // The flag as a pair of regional-indicator symbols (an emoji where the
    // fonts have one); empty for a code that is not two letters.
    QString flagEmoji() const { return flagEmoji(isoCode); }
    static QString flagEmoji(const QString &isoCode);

    bool isValid() const { return !isoCode.isEmpty() && dialCode > 0; }
    friend bool operator==(const Country &, const Country &) = default;
};
