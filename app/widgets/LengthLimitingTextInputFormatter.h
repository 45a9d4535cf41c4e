#pragma once

#include "widgets/TextInputFormatter.h"

// Limits a field to maxLength characters (user-perceived characters, so an
// emoji counts once). An edit of a full field with a caret is refused; a
// longer paste is cut to the limit.
class LengthLimitingTextInputFormatter : public TextInputFormatter
{
public:
    explicit LengthLimitingTextInputFormatter(int maxLength);

    int maxLength() const { return m_maxLength; }
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

    static int characterCount(const QString &text);
    // The first `count` characters of the text.
    static QString truncated(const QString &text, int count);

private:
    int m_maxLength;
};
