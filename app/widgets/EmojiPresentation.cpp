#include "widgets/EmojiPresentation.h"

#include "global/AppFonts.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

constexpr char16_t emojiSelector = 0xFE0F;
constexpr char16_t zeroWidthJoiner = 0x200D;

// Colours the emoji of each block of a field's document.
class EmojiHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        if (!EmojiPresentation::asksForEmoji(text))
            return;
        for (const QTextLayout::FormatRange &range : EmojiPresentation::ranges(text))
            setFormat(range.start, range.length, range.format);
    }
};

// Gives a one-line field the formats of its text's emoji whenever they move.
class EmojiLineFormats : public QObject
{
public:
    explicit EmojiLineFormats(QLineEdit *field)
        : QObject(field)
        , m_field(field)
    {
        connect(field, &QLineEdit::textChanged, this, &EmojiLineFormats::update);
        update();
    }

private:
    void update()
    {
        if (m_field->echoMode() != QLineEdit::Normal)
            return;
        QList<QTextLayout::FormatRange> ranges = EmojiPresentation::ranges(m_field->text());
        std::vector<std::pair<int, int>> places;
        for (const QTextLayout::FormatRange &range : ranges)
            places.emplace_back(range.start, range.length);
        if (places == m_places)
            return;
        m_places = std::move(places);
        // An input method's formats: their places count from the cursor, and
        // with no text of their own they only format the field's text.
        QList<QInputMethodEvent::Attribute> attributes;
        const int cursor = m_field->cursorPosition();
        for (const QTextLayout::FormatRange &range : ranges)
            attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, range.start - cursor,
                                                           range.length, range.format));
        QInputMethodEvent event(QString(), attributes);
        QCoreApplication::sendEvent(m_field, &event);
    }

    QLineEdit *m_field;
    std::vector<std::pair<int, int>> m_places;
};

} // namespace

bool EmojiPresentation::asksForEmoji(QStringView text)
{
    return text.contains(QChar(emojiSelector));
}

QTextCharFormat EmojiPresentation::format()
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{AppFonts::emojiFamily()});
    return format;
}

QList<QTextLayout::FormatRange> EmojiPresentation::ranges(QStringView text)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!asksForEmoji(text))
        return ranges;
    // The characters as the reader sees them, and which ask for emoji.
    struct Cluster
    {
        int start;
        int end;
        bool emoji;
    };
    std::vector<Cluster> clusters;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(), int(text.size()));
    int start = 0;
    for (int end = int(graphemes.toNextBoundary()); end > 0; end = int(graphemes.toNextBoundary())) {
        const bool emoji = text.mid(start, end - start).contains(QChar(emojiSelector));
        clusters.push_back({start, end, emoji});
        start = end;
    }
    // A sequence tied by zero width joiners ("❤️‍🔥") is drawn as one
    // picture only when all of it comes from one font.
    const auto joinsNext = [&](std::size_t i) { return text[clusters[i].end - 1] == QChar(zeroWidthJoiner); };
    for (std::size_t i = 0; i + 1 < clusters.size(); ++i)
        if (clusters[i].emoji && joinsNext(i))
            clusters[i + 1].emoji = true;
    for (std::size_t i = clusters.size(); i-- > 1;)
        if (clusters[i].emoji && joinsNext(i - 1))
            clusters[i - 1].emoji = true;

    const QTextCharFormat emojiFormat = format();
    for (const Cluster &cluster : clusters) {
        if (!cluster.emoji)
            continue;
        if (!ranges.isEmpty() && ranges.back().start + ranges.back().length == cluster.start)
            ranges.back().length = cluster.end - ranges.back().start;
        else
            ranges.append({cluster.start, cluster.end - cluster.start, emojiFormat});
    }
    return ranges;
}

QSizeF EmojiPresentation::layOut(QTextLayout &layout, qreal width, const QList<QTextLayout::FormatRange> &more)
{
    layout.setFormats(ranges(layout.text()) + more);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, height};
}

void EmojiPresentation::showInColour(QPlainTextEdit *field)
{
    // Now, not on the next turn of the event loop as a new highlighter would.
    (new EmojiHighlighter(field->document()))->rehighlight();
}

void EmojiPresentation::showInColour(QLineEdit *field)
{
    new EmojiLineFormats(field);
}
