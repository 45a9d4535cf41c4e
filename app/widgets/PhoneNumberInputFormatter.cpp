#include "widgets/PhoneNumberInputFormatter.h"

#include "widgets/PhoneNumberLibrary.h"

namespace {

// Index in `text` just after the n-th character for which `keep` holds.
template <typename Predicate>
int positionAfter(const QString &text, int n, Predicate keep)
{
    if (n <= 0)
        return 0;
    int seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (keep(text.at(i), seen) && ++seen == n)
            return int(i + 1);
    }
    return int(text.size());
}

} // namespace

PhoneNumberInputFormatter::PhoneNumberInputFormatter(QString regionCode, bool formatAsYouType)
    : m_region(regionCode.toUpper())
    , m_format(formatAsYouType)
{
}

bool PhoneNumberInputFormatter::isSignificant(QChar c, qsizetype indexInSignificant) const
{
    if (c >= u'0' && c <= u'9')
        return true;
    if (c == u'+')
        return !m_format || indexInSignificant == 0;
    return !m_format && (c == u'-' || c == u'.');
}

QString PhoneNumberInputFormatter::significant(const QString &text) const
{
    QString kept;
    for (const QChar c : text) {
        if (kept.size() < maxSignificant() && isSignificant(c, kept.size()))
            kept += c;
    }
    return kept;
}

QString PhoneNumberInputFormatter::layout(const QString &significantText) const
{
    if (!m_format || significantText.isEmpty())
        return significantText;
    const QString formatted = PhoneNumberLibrary::instance().formatAsYouType(m_region, significantText);
    // The formatter only adds separators; should it ever drop a digit, show
    // the digits as typed rather than lose one.
    return significant(formatted) == significantText ? formatted : significantText;
}

QString PhoneNumberInputFormatter::reformat(const QString &text) const
{
    return layout(significant(text));
}

TextEditingValue PhoneNumberInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                             const TextEditingValue &newValue) const
{
    // Count, in the proposed text, the significant characters before the caret.
    const QString &proposed = newValue.text;
    const int caret = qBound(0, newValue.selectionExtent < 0 ? int(proposed.size()) : newValue.selectionExtent,
                             int(proposed.size()));
    QString kept;
    int keptBeforeCaret = 0;
    for (qsizetype i = 0; i < proposed.size(); ++i) {
        if (kept.size() < maxSignificant() && isSignificant(proposed.at(i), kept.size())) {
            kept += proposed.at(i);
            if (i < caret)
                ++keptBeforeCaret;
        }
    }

    // A deletion that removed separators only: take the neighbouring digit
    // instead (Backspace the one before, Delete the one after).
    if (m_format && oldValue.isCollapsed() && newValue.isCollapsed() && proposed.size() < oldValue.text.size()
        && kept == significant(oldValue.text) && !kept.isEmpty()) {
        if (newValue.selectionExtent < oldValue.selectionExtent) {
            if (keptBeforeCaret > 0) {
                kept.remove(keptBeforeCaret - 1, 1);
                --keptBeforeCaret;
            }
        } else if (keptBeforeCaret < kept.size()) {
            kept.remove(keptBeforeCaret, 1);
        }
        // A "+" left in the middle is no longer allowed.
        kept = significant(kept);
        keptBeforeCaret = qMin(keptBeforeCaret, int(kept.size()));
    }

    const QString text = layout(kept);
    const int position = positionAfter(text, keptBeforeCaret,
                                       [this](QChar c, int seen) { return isSignificant(c, seen); });
    return TextEditingValue::collapsed(text, position);
}
