/*
 * Declares PhoneNumberLibrary backed by libphonenumber, and the C entry point the shared library
 * exports to hand out its single instance.
 */
#pragma once

// PhoneNumberLibrary on libphonenumber.

#include "widgets/PhoneNumberLibrary.h"

class LibPhoneNumberLibrary final : public PhoneNumberLibrary
{
public:
    QList<Region> regions() const override;
    QString formatAsYouType(const QString &regionCode, const QString &digits) const override;
    std::optional<Reading> read(const QString &text, const QString &regionCode) const override;
};

// The entry point of libUlvoPhoneNumbers.so.
extern "C" Q_DECL_EXPORT const PhoneNumberLibrary *ulvo_phone_numbers();
