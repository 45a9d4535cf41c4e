#pragma once

#include <QString>

// A field's text with its selection, as the input formatters see an edit.
// Offsets count UTF-16 units; base == extent is a caret (collapsed selection).
struct TextEditingValue
{
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;

    static TextEditingValue collapsed(const QString &text, int caret)
    {
        return {text, caret, caret};
    }
    static TextEditingValue caretAtEnd(const QString &text)
    {
        return collapsed(text, int(text.size()));
    }
    bool isCollapsed() const { return selectionBase == selectionExtent; }

    friend bool operator==(const TextEditingValue &, const TextEditingValue &) = default;
};
