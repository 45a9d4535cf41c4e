/*
 * Keeps the chosen country and the shown text in step through a formatter built for that country.
 * The constructor, setRegionCode and edit lay the text out through it, while setText takes a text
 * as given. Validity and the reported value are read from the current text through libphonenumber,
 * and a blank text is read as no number.
 */
#include "widgets/PhoneNumberModel.h"

#include "widgets/CountryList.h"
#include "widgets/PhoneNumberLibrary.h"

namespace {

std::optional<PhoneNumberLibrary::Reading> read(const QString &text, const QString &regionCode)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return PhoneNumberLibrary::instance().read(text, regionCode);
}

} // namespace

PhoneNumberModel::PhoneNumberModel(const PhoneNumber &initial, bool formatAsYouType)
    : m_formatter(QStringLiteral("GB"), formatAsYouType)
{
    // Relies on GB being listed, since that lookup is dereferenced without a check.
    m_country = CountryList::find(initial.isoCode).value_or(*CountryList::find(QStringLiteral("GB")));
    // The member initialiser only gave a GB formatter; it is rebuilt for the country actually
    // chosen.
    m_formatter = PhoneNumberInputFormatter(m_country.isoCode, formatAsYouType);
    if (!initial.phoneNumber.isEmpty()) {
        // An international number starting with the country's prefix is shown
        // in the country's own form.
        QString start = initial.phoneNumber;
        // For example, "+447400123456" with GB (dial code 44) reads as national "07400 123456"
        // before layout; a number with another calling code keeps its own text.
        if (const auto number = read(start, m_country.isoCode); number && number->callingCode == m_country.dialCode)
            start = number->national;
        m_text = m_formatter.reformat(start);
    }
}

bool PhoneNumberModel::setRegionCode(const QString &isoCode)
{
    const auto country = CountryList::find(isoCode);
    if (!country)
        return false;
    m_country = *country;
    // The new formatter keeps the current formatting setting, and the existing text is laid out
    // again for the new country.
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
    const auto number = read(text, regionCode);
    return number && number->valid;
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
    if (const auto number = read(text, country.isoCode))
        return number->e164;
    // Without a reading, the prefix from dialText() is followed by every digit typed, a national
    // leading zero included.
    return country.dialText() + digits;
}

PhoneNumber PhoneNumberModel::value() const
{
    return {internationalNumber(m_text, m_country), m_country.dialText(), m_country.isoCode};
}
