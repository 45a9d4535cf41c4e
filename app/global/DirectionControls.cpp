#include "global/DirectionControls.h"

#include <algorithm>

bool isDirectionControl(char16_t character)
{
    return (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

QString withoutDirectionControls(const QString &text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isDirectionControl(c.unicode()); });
    if (first == text.cend())
        return text;
    QString clean;
    clean.reserve(text.size());
    clean.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it)
        if (!isDirectionControl(it->unicode()))
            clean.append(*it);
    return clean;
}

QString withDirectionControlsNeutralised(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isDirectionControl(c.unicode()); }))
        return text;
    QString neutral = text;
    for (QChar &c : neutral)
        if (isDirectionControl(c.unicode()))
            c = QChar(0x2060);
    return neutral;
}
