#pragma once

// What the phone-number field asks of libphonenumber. The library, with
// protobuf and abseil, is loaded the first time a phone number is handled
// (OnDemandLibrary "UlvoPhoneNumbers", app/ondemand/phonenumbers).

#include <QList>
#include <QString>

#include <optional>

class PhoneNumberLibrary
{
public:
    struct Region
    {
        QString isoCode; // "GB"
        int callingCode = 0; // 44
    };

    // What a text reads as.
    struct Reading
    {
        int callingCode = 0; // of the number read, whatever the region asked for
        QString national; // as dialled inside its country: "07400 123456"
        QString e164; // "+447400123456"
        bool valid = false; // a number that can be in use
    };

    virtual ~PhoneNumberLibrary() = default;

    // Every region with a calling code, in no particular order.
    virtual QList<Region> regions() const = 0;
    // Digits (with a leading "+") laid out as the region's as-you-type
    // formatter does it when they are typed one by one.
    virtual QString formatAsYouType(const QString &regionCode, const QString &digits) const = 0;
    // The number that a text reads as for a region (a text starting with "+"
    // names its own country); none when it cannot be read as a number.
    virtual std::optional<Reading> read(const QString &text, const QString &regionCode) const = 0;

    // The library, loaded on the first call. Should it be missing, the field
    // still works with the United Kingdom only, unformatted, and no number
    // counts as valid (one warning gives the details; the field says so).
    static const PhoneNumberLibrary &instance();
    // Whether instance() is the library itself (loading it if need be).
    static bool loaded();
};
