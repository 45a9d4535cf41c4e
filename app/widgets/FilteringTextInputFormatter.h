#pragma once

#include "widgets/TextInputFormatter.h"

#include <QRegularExpression>

// Keeps only the parts of an edit that a pattern allows (or removes the parts
// it denies), e.g. digits only for a number field.
class FilteringTextInputFormatter : public TextInputFormatter
{
public:
    static std::shared_ptr<const FilteringTextInputFormatter> allow(const QRegularExpression &pattern);
    static std::shared_ptr<const FilteringTextInputFormatter> deny(const QRegularExpression &pattern);
    static std::shared_ptr<const FilteringTextInputFormatter> digitsOnly();

    FilteringTextInputFormatter(QRegularExpression pattern, bool allowMatches);

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

private:
    QRegularExpression m_pattern;
    bool m_allow;
};
