#include "widgets/PhoneNumberModel.h"

#include "widgets/CountryList.h"

#include <phonenumbers/phonenumberutil.h>

using i18n::phonenumbers::PhoneNumberUtil;

namespace {

bool parse(const QString &text, const QString &regionCode, i18n::phonenumbers::PhoneNumber *number)
{
    if (text.trimmed().isEmpty())
        return false;
    return PhoneNumberUtil::GetInstance()->Parse(text.toStdString(), regionCode.toStdString(), number)
        == PhoneNumberUtil::NO_PARSING_ERROR;
}

} // namespace

PhoneNumberModel::PhoneNumberModel(const PhoneNumber &initial, bool formatAsYouType)
    : m_formatter(QStringLiteral("GB"), formatAsYouType)
{
    m_country = CountryList::find(initial.isoCode).value_or(*CountryList::find(QStringLiteral("GB")));
    m_formatter = PhoneNumberInputFormatter(m_country.isoCode, formatAsYouType);
    if (!initial.phoneNumber.isEmpty()) {
        // An international number starting with the country's prefix is shown
        // in the country's own form.
        QString start = initial.phoneNumber;
        i18n::phonenumbers::PhoneNumber parsed;
        if (parse(start, m_country.isoCode, &parsed) && int(parsed.country_code()) == m_country.dialCode) {
            std::string national;
            PhoneNumberUtil::GetInstance()->Format(parsed, PhoneNumberUtil::NATIONAL, &national);
            start = QString::fromStdString(national);
        }
        m_text = m_formatter.reformat(start);
    }
}

bool PhoneNumberModel::setRegionCode(const QString &isoCode)
{
    const auto country = CountryList::find(isoCode);
    if (!country)
        return false;
    m_country = *country;
    m_formatter = PhoneNumberInputFormatter(m_country.isoCode, m_formatter.formatsAsYouType());
    m_text = m_formatter.reformat(m_text);
    return true;
}

TextEditingValue PhoneNumberModel::edit(const TextEditingValue &oldValue, const TextEditingValue &newValue)
{
    const TextEditingValue result = m_formatter.formatEditUpdate(oldValue, newValue);
    m_text = result.text;
    return result;
}

bool PhoneNumberModel::isValidNumber(const QString &text, const QString &regionCode)
{
    i18n::phonenumbers::PhoneNumber number;
    return parse(text, regionCode, &number) && PhoneNumberUtil::GetInstance()->IsValidNumber(number);
}

QString PhoneNumberModel::internationalNumber(const QString &text, const Country &country)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    if (digits.isEmpty())
        return {};
    i18n::phonenumbers::PhoneNumber number;
    if (parse(text, country.isoCode, &number)) {
        std::string formatted;
        PhoneNumberUtil::GetInstance()->Format(number, PhoneNumberUtil::E164, &formatted);
        return QString::fromStdString(formatted);
    }
    return country.dialText() + digits;
}

PhoneNumber PhoneNumberModel::value() const
{
    return {internationalNumber(m_text, m_country), m_country.dialText(), m_country.isoCode};
}
