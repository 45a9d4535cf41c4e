/*
 * Trims trailing white space from proposed text that starts with a blank, so blanks alone become
 * an empty field.
 */
#include "widgets/NoLeadingSpaceFormatter.h"

TextEditingValue NoLeadingSpaceFormatter::formatEditUpdate(const TextEditingValue &,
                                                           const TextEditingValue &newValue) const
{
    if (!newValue.text.startsWith(u' '))
        return newValue;
    QString text = newValue.text;
    qsizetype end = text.size();
    // With blanks only, end reaches 0 and the text ends up empty.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return TextEditingValue::caretAtEnd(text);
}
