/*
 * Caps the text of an edit at m_maxLength grapheme clusters. They are counted and cut with
 * QTextBoundaryFinder, so a character made of several code units is never split.
 */
#include "widgets/LengthLimitingTextInputFormatter.h"

#include <QTextBoundaryFinder>

#include <algorithm>

LengthLimitingTextInputFormatter::LengthLimitingTextInputFormatter(int maxLength)
    : m_maxLength(maxLength)
{
}

int LengthLimitingTextInputFormatter::characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each boundary after the start closes one grapheme, so the number of boundaries found is the
    // character count. Empty text returns 0 before a finder is made.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString LengthLimitingTextInputFormatter::truncated(const QString &text, int count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // When the text has fewer characters than count, it is returned whole.
        if (next == -1)
            return text;
        position = next;
        ++seen;
    }
    return text.left(position);
}

TextEditingValue LengthLimitingTextInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                                    const TextEditingValue &newValue) const
{
    // A negative limit means no limit.
    if (m_maxLength < 0 || characterCount(newValue.text) <= m_maxLength)
        return newValue;
    // A full field with a collapsed selection (a caret) keeps its old value, so typing into it is
    // refused rather than cutting the end.
    if (characterCount(oldValue.text) == m_maxLength && oldValue.isCollapsed())
        return oldValue;
    const QString text = truncated(newValue.text, m_maxLength);
    const int size = int(text.size());
    // Selection ends past the cut are pulled back to the new end, in code units. Example: a caret
    // at 12 in a text cut to 10 units moves to 10.
    return {text, std::min(newValue.selectionBase, size), std::min(newValue.selectionExtent, size)};
}
