#pragma once

// Shapes what is typed into a phone-number field for one country.
//
// Formatting as you type (the default): only digits and a leading "+" are
// kept, and libphonenumber's as-you-type formatter lays out the separators for
// the country ("07400123456" shows as "07400 123456"). Anything else that is
// typed (a "-", a ".", a blank) is taken as a separator and left to the
// formatter. Deleting a separator deletes the digit beside it, so Backspace
// never seems stuck.
//
// Without formatting the field keeps digits, "+", "-" and "." as typed.
//
// Either way at most maxSignificant() digits and signs are kept; the caret
// stays after the same digit it followed.

#include "widgets/TextInputFormatter.h"

#include <QString>

class PhoneNumberInputFormatter : public TextInputFormatter
{
public:
    explicit PhoneNumberInputFormatter(QString regionCode = QStringLiteral("GB"), bool formatAsYouType = true);

    QString regionCode() const { return m_region; }
    bool formatsAsYouType() const { return m_format; }
    static constexpr int maxSignificant() { return 20; }

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

    // The text laid out afresh (e.g. for another country), caret at the end.
    QString reformat(const QString &text) const;
    // The characters that carry the number: digits and the signs kept.
    QString significant(const QString &text) const;

private:
    bool isSignificant(QChar c, qsizetype indexInSignificant) const;
    QString layout(const QString &significantText) const;

    QString m_region;
    bool m_format;
};
