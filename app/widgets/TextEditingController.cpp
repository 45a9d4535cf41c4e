/*
 * Holds one TextEditingValue. setText and clear put the caret at the end of the text, and setValue
 * emits changed only when the new value differs.
 */
#include "widgets/TextEditingController.h"

TextEditingController::TextEditingController(QObject *parent)
    : TextEditingController(QString(), parent)
{
}

TextEditingController::TextEditingController(const QString &text, QObject *parent)
    : QObject(parent)
    , m_value(TextEditingValue::caretAtEnd(text))
{
}

void TextEditingController::setText(const QString &text)
{
    setValue(TextEditingValue::caretAtEnd(text));
}

void TextEditingController::setValue(const TextEditingValue &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed();
}
