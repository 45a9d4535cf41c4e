/*
 * Resolves the phone-number implementation once, on the first call to instance(): the on-demand
 * library's entry function when it can be found, otherwise a built-in fallback that lists only GB
 * (+44), returns digits unformatted and reads no text as a number. loaded() tells the two apart by
 * comparing addresses.
 */
#include "widgets/PhoneNumberLibrary.h"

#include "global/OnDemandLibrary.h"

namespace {

class MissingPhoneNumberLibrary final : public PhoneNumberLibrary
{
public:
    QList<Region> regions() const override { return {{QStringLiteral("GB"), 44}}; }
    QString formatAsYouType(const QString &, const QString &digits) const override { return digits; }
    // Reading nothing means no number counts as valid here.
    std::optional<Reading> read(const QString &, const QString &) const override { return std::nullopt; }
};

const MissingPhoneNumberLibrary &missingPhoneNumberLibrary()
{
    static const MissingPhoneNumberLibrary missing;
    return missing;
}

} // namespace

const PhoneNumberLibrary &PhoneNumberLibrary::instance()
{
    // A static local, so the lookup runs once and later calls reuse the same pointer.
    static const PhoneNumberLibrary *const library = []() -> const PhoneNumberLibrary * {
        using Entry = const PhoneNumberLibrary *(*)();
        if (const auto entry = reinterpret_cast<Entry>(
                OnDemandLibrary::entry(QStringLiteral("UlvoPhoneNumbers"), "ulvo_phone_numbers")))
            return entry();
        return &missingPhoneNumberLibrary();
    }();
    return *library;
}

bool PhoneNumberLibrary::loaded()
{
    return &instance() != &missingPhoneNumberLibrary();
}
