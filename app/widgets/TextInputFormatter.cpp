/*
 * Each formatter gets the same old value and the previous formatter's result. Null entries are
 * skipped, and an empty list returns newValue.
 */
#include "widgets/TextInputFormatter.h"

TextEditingValue applyFormatters(const TextInputFormatters &formatters, const TextEditingValue &oldValue,
                                 const TextEditingValue &newValue)
{
    TextEditingValue value = newValue;
    for (const auto &formatter : formatters) {
        if (formatter)
            value = formatter->formatEditUpdate(oldValue, value);
    }
    return value;
}
