/*
 * Neutralises bidirectional controls by overwriting them in a copy with U+2060 instead of removing
 * them, so positions and lengths stay the same. The strict form replaces every control. The stray
 * form tracks isolate openers on a stack, so only unbalanced ones are replaced.
 */
#include "global/DirectionControls.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char16_t wordJoiner = 0x2060;

bool isEmbeddingOrOverride(char16_t character)
{
    return character >= 0x202A && character <= 0x202E;
}

bool opensIsolate(char16_t character)
{
    return character >= 0x2066 && character <= 0x2068;
}

// Where the bidirectional algorithm ends a paragraph (and every isolate
// still open in it).
bool endsParagraph(char16_t character)
{
    return character == u'\n' || character == u'\r' || (character >= 0x1C && character <= 0x1E) || character == 0x85
        || character == 0x2029;
}

} // namespace

bool isDirectionControl(char16_t character)
{
    // U+2066 to U+2069 covers the three isolate openers and the PDI.
    return isEmbeddingOrOverride(character) || (character >= 0x2066 && character <= 0x2069);
}

QString withDirectionControlsNeutralised(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isDirectionControl(c.unicode()); }))
        return text;
    QString neutral = text;
    for (QChar &c : neutral)
        if (isDirectionControl(c.unicode()))
            c = QChar(wordJoiner);
    return neutral;
}

QString withStrayDirectionControlsNeutralised(const QString &text)
{
    QString neutral = text; // shared until a control has to go
    // Holds the indexes of isolates still open, innermost last; each PDI pops the innermost one.
    std::vector<qsizetype> openIsolates;
    const auto closeParagraph = [&] {
        for (qsizetype at : openIsolates)
            neutral[at] = QChar(wordJoiner);
        openIsolates.clear();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (opensIsolate(c)) {
            openIsolates.push_back(at);
        } else if (c == 0x2069) {
            // A PDI with nothing open would close an isolate outside the text.
            if (openIsolates.empty())
                neutral[at] = QChar(wordJoiner);
            else
                openIsolates.pop_back();
        } else if (isEmbeddingOrOverride(c)) {
            neutral[at] = QChar(wordJoiner);
        } else if (endsParagraph(c)) {
            closeParagraph();
        }
    }
    // Isolates still open at the end of the text are neutralised as at a paragraph end.
    closeParagraph();
    return neutral;
}
