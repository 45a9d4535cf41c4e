/*
 * Answers PhoneNumberLibrary's three questions through libphonenumber's one process-wide
 * PhoneNumberUtil: which regions exist with their calling codes, how the digits typed so far look,
 * and what a finished number reads as. No call keeps state between calls, and ulvo_phone_numbers
 * hands out one shared library object.
 */
#include "ondemand/phonenumbers/LibPhoneNumberLibrary.h"

#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>

#include <memory>
#include <set>
#include <string>

using i18n::phonenumbers::AsYouTypeFormatter;
using i18n::phonenumbers::PhoneNumberUtil;

QList<PhoneNumberLibrary::Region> LibPhoneNumberLibrary::regions() const
{
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    std::set<std::string> codes;
    util->GetSupportedRegions(&codes);
    QList<Region> list;
    list.reserve(qsizetype(codes.size()));
    for (const std::string &code : codes) {
        const int callingCode = util->GetCountryCodeForRegion(code);
        // A region for which the library gives no calling code (0) is left out of the list.
        if (callingCode > 0)
            list.append({QString::fromStdString(code), callingCode});
    }
    return list;
}

QString LibPhoneNumberLibrary::formatAsYouType(const QString &regionCode, const QString &digits) const
{
    // A fresh formatter per call is fed every digit from the start, so the result depends only on
    // the digits passed now, not on earlier calls.
    const std::unique_ptr<AsYouTypeFormatter> formatter(
        PhoneNumberUtil::GetInstance()->GetAsYouTypeFormatter(regionCode.toStdString()));
    std::string result;
    for (const QChar c : digits)
        formatter->InputDigit(char(c.unicode()), &result);
    return QString::fromStdString(result);
}

std::optional<PhoneNumberLibrary::Reading> LibPhoneNumberLibrary::read(const QString &text,
                                                                       const QString &regionCode) const
{
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber number;
    // Any parse error gives no reading; a number that parses but is not valid still gives one,
    // with IsValidNumber's false as its last field.
    if (util->Parse(text.toStdString(), regionCode.toStdString(), &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    std::string national;
    std::string e164;
    util->Format(number, PhoneNumberUtil::NATIONAL, &national);
    util->Format(number, PhoneNumberUtil::E164, &e164);
    return Reading{int(number.country_code()), QString::fromStdString(national), QString::fromStdString(e164),
                   util->IsValidNumber(number)};
}

const PhoneNumberLibrary *ulvo_phone_numbers()
{
    // A function-local static is built on the first call, and every later call returns the same
    // object.
    static const LibPhoneNumberLibrary library;
    return &library;
}
