/*
 * Filters an edit's new text through a regular expression, keeping only the matching pieces
 * (allow) or removing them (deny); the factories return shared const instances, and the selection
 * ends are shifted to follow the removed text.
 */
#include "widgets/FilteringTextInputFormatter.h"

std::shared_ptr<const FilteringTextInputFormatter> FilteringTextInputFormatter::allow(const QRegularExpression &pattern)
{
    return std::make_shared<const FilteringTextInputFormatter>(pattern, true);
}

std::shared_ptr<const FilteringTextInputFormatter> FilteringTextInputFormatter::deny(const QRegularExpression &pattern)
{
    return std::make_shared<const FilteringTextInputFormatter>(pattern, false);
}

std::shared_ptr<const FilteringTextInputFormatter> FilteringTextInputFormatter::digitsOnly()
{
    return allow(QRegularExpression(QStringLiteral("[0-9]")));
}

FilteringTextInputFormatter::FilteringTextInputFormatter(QRegularExpression pattern, bool allowMatches)
    : m_pattern(std::move(pattern))
    , m_allow(allowMatches)
{
}

TextEditingValue FilteringTextInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                               const TextEditingValue &newValue) const
{
    // Rebuild the text from the kept pieces and move each selection end by
    // the number of units removed before it.
    QString text;
    int base = newValue.selectionBase;
    int extent = newValue.selectionExtent;
    // Each dropped span [from, to) pulls a selection end back by the part of it that lies before
    // that end; comparisons use the unshifted positions, which works because the spans come in
    // order and never overlap.
    auto drop = [&](qsizetype from, qsizetype to) {
        const int removed = int(to - from);
        if (removed <= 0)
            return;
        if (newValue.selectionBase > from)
            base -= int(std::min<qsizetype>(to, newValue.selectionBase) - from);
        if (newValue.selectionExtent > from)
            extent -= int(std::min<qsizetype>(to, newValue.selectionExtent) - from);
    };
    qsizetype position = 0;
    auto it = m_pattern.globalMatch(newValue.text);
    while (it.hasNext()) {
        const auto match = it.next();
        // Empty matches are skipped without moving position, so in allow mode their gap is dropped
        // together with the next one.
        if (match.capturedLength() == 0)
            continue;
        if (m_allow) {
            drop(position, match.capturedStart());
            text += match.captured();
        } else {
            text += newValue.text.mid(position, match.capturedStart() - position);
            drop(match.capturedStart(), match.capturedEnd());
        }
        position = match.capturedEnd();
    }
    // Example, digits only: "a1b2" with the cursor at 4 drops "a" and "b", giving "12" with the
    // cursor at 2.
    if (m_allow)
        drop(position, newValue.text.size());
    else
        text += newValue.text.mid(position);
    return {text, base, extent};
}
