#pragma once

#include "widgets/TextEditingValue.h"

#include <QList>

#include <memory>

// Rewrites a user's edit of a text field before the field takes it. A field
// applies its formatters in order, each to the value the previous one gave.
class TextInputFormatter
{
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                              const TextEditingValue &newValue) const = 0;
};

using TextInputFormatters = QList<std::shared_ptr<const TextInputFormatter>>;

// Runs the formatters in order over one edit.
TextEditingValue applyFormatters(const TextInputFormatters &formatters, const TextEditingValue &oldValue,
                                 const TextEditingValue &newValue);
