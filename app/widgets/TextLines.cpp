#include "widgets/TextLines.h"

#include "global/DirectionControls.h"
#include "widgets/EmojiPresentation.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr QChar lineBreak(QChar::LineSeparator);
constexpr int minPiece = 128;
// How far a paragraph's direction and a line's continuation are looked for.
constexpr int lookAhead = 4096;

QString withLineBreaks(QString text)
{
    // Most texts have none: they are shared, not copied. The others are
    // converted in one pass from their first break ("\r\n" is one break).
    const auto isBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar(QChar::ParagraphSeparator);
    };
    const auto first = std::find_if(text.cbegin(), text.cend(), isBreak);
    if (first == text.cend())
        return text;
    QString converted(text.size(), Qt::Uninitialized);
    QChar *out = std::copy(text.cbegin(), first, converted.data());
    for (auto in = first; in != text.cend(); ++in) {
        if (!isBreak(*in)) {
            *out++ = *in;
            continue;
        }
        *out++ = lineBreak;
        if (*in == u'\r' && in + 1 != text.cend() && in[1] == u'\n')
            ++in;
    }
    converted.truncate(out - converted.constData());
    return converted;
}

// The text as it is laid out: its line breaks as line separators, and the
// direction controls that would reach past it neutralised (an override in a
// title reverses nothing after it, even where the title stands alone).
QString textAsLaidOut(const QString &text)
{
    return withLineBreaks(withStrayDirectionControlsNeutralised(text));
}

} // namespace

TextLines::TextLines(const QString &text, const QFont &font, int width)
    : m_text(textAsLaidOut(text))
    , m_font(font)
    , m_width(width)
{
}

void TextLines::setText(const QString &text)
{
    m_text = textAsLaidOut(text);
    restart();
}

void TextLines::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    restart();
}

void TextLines::setWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    restart();
}

void TextLines::restart()
{
    m_lines.clear();
    m_next = 0;
}

QString TextLines::lineText(int index) const
{
    const Line &shown = line(index);
    return m_text.mid(shown.start, shown.length);
}

bool TextLines::continuesAfter(int index) const
{
    const Line &shown = line(index);
    const qsizetype from = qsizetype(shown.start) + shown.length;
    const qsizetype to = std::min<qsizetype>(m_text.size(), from + lookAhead);
    for (qsizetype i = from; i < to; ++i)
        if (!m_text[i].isSpace())
            return true;
    // Beyond that many blanks the text surely goes on.
    return to < m_text.size();
}

int TextLines::charactersPerLine() const
{
    if (!m_lines.empty() && m_next > 0)
        return std::max(1, m_next / int(m_lines.size()));
    return std::max(1, m_width / std::max(1, QFontMetrics(m_font).averageCharWidth()));
}

int TextLines::estimatedLineCount() const
{
    if (isComplete())
        return lineCount();
    const int rest = int(m_text.size()) - m_next;
    const int perLine = charactersPerLine();
    return lineCount() + (rest + perLine - 1) / perLine;
}

bool TextLines::paragraphRightToLeft(int from) const
{
    const qsizetype to = std::min<qsizetype>(m_text.size(), qsizetype(from) + lookAhead);
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = m_text[i];
        if (c == lineBreak)
            break;
        switch (c.direction()) {
        case QChar::DirL:
            return false;
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        default:
            break;
        }
    }
    return false;
}

void TextLines::breakUntil(int count, int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    while (lineCount() < count && !isComplete()) {
        breakPiece();
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
    }
}

void TextLines::breakPiece()
{
    if (isComplete())
        return;
    const int n = int(m_text.size());
    const int from = m_next;
    if (from == 0 || m_text[from - 1] == lineBreak)
        m_rightToLeft = paragraphRightToLeft(from);

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Enough for a few more lines than have been seen per line so far.
    int size = std::clamp(charactersPerLine() * 8, minPiece, maxPiece);
    struct Found
    {
        int start;
        int length;
    };
    std::vector<Found> found;
    for (;;) {
        const int end = std::min(n, from + size);
        const qsizetype hard = QStringView(m_text).mid(from, end - from).indexOf(lineBreak);
        const bool paragraphEnds = hard >= 0 || end == n;
        const int pieceEnd = hard >= 0 ? from + int(hard) : end;

        found.clear();
        if (pieceEnd > from) {
            QTextLayout layout(m_text.mid(from, pieceEnd - from), m_font);
            layout.setTextOption(option);
            // As wide as drawn: emoji in colour are wider than the text's.
            layout.setFormats(EmojiPresentation::ranges(layout.text()));
            layout.setCacheEnabled(false);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(m_width);
                found.push_back({line.textStart(), line.textLength()});
            }
            layout.endLayout();
        }
        if (found.empty())
            found.push_back({0, pieceEnd - from});

        if (paragraphEnds) {
            for (const Found &line : found)
                m_lines.push_back({from + line.start, line.length, m_rightToLeft});
            m_next = hard >= 0 ? pieceEnd + 1 : n;
            return;
        }
        if (found.size() >= 2) {
            // The last line may have been cut by the piece's end: it starts
            // the next piece.
            for (std::size_t i = 0; i + 1 < found.size(); ++i)
                m_lines.push_back({from + found[i].start, found[i].length, m_rightToLeft});
            m_next = from + found.back().start;
            return;
        }
        if (size < maxPiece) {
            size = std::min(maxPiece, size * 2);
            continue;
        }
        // One line and no end in reach: it ends here, between two
        // characters as the reader sees them.
        const QString piece = m_text.mid(from, pieceEnd - from);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
        graphemes.setPosition(piece.size());
        int cut = int(piece.size());
        if (!graphemes.isAtBoundary()) {
            const qsizetype previous = graphemes.toPreviousBoundary();
            if (previous > 0)
                cut = int(previous);
        }
        m_lines.push_back({from, cut, m_rightToLeft});
        m_next = from + cut;
        return;
    }
}
