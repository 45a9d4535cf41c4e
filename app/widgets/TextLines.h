#pragma once

// The lines of a plain text of any length, word-wrapped at a width and found
// a piece at a time. Qt lays a paragraph out whole, in a time that grows
// faster than its length (a paragraph of 200,000 characters takes over a
// second); here the first lines of a text of a megabyte cost what a few
// hundred characters cost, and the rest can follow in small steps.
//
// The lines are those of the whole paragraph: each piece is laid out on its
// own, its last line (which the piece's end may have cut) is dropped and the
// next piece starts where that line started. Hard line breaks ("\n",
// "\r\n", "\r", U+2028, U+2029) end a line and a paragraph; each paragraph
// takes its direction from its first strong character. A line with nowhere
// to break for thousands of characters (characters without width) is cut at
// the piece's end.
//
//     TextLines lines(post, font, width);
//     lines.breakUntil(6);           // enough for five lines and the rest
//     while (!lines.isComplete())    // later, a piece per turn
//         lines.breakPiece();

#include <QFont>
#include <QString>

#include <vector>

class TextLines
{
public:
    // The most characters laid out at once.
    static constexpr int maxPiece = 4096;

    struct Line
    {
        int start = 0;  // in text()
        int length = 0; // without the hard break that ends it
        bool rightToLeft = false;
    };

    TextLines() = default;
    TextLines(const QString &text, const QFont &font, int width);

    // Hard line breaks become U+2028 in text(); a new text, font or width
    // starts the lines again.
    void setText(const QString &text);
    void setFont(const QFont &font);
    void setWidth(int width);
    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }
    int width() const { return m_width; }

    // Breaks lines until there are `count`, the text has ended or, with a
    // budget, about that many milliseconds have passed.
    void breakUntil(int count, int budgetMs = -1);
    // Breaks the next piece of the text.
    void breakPiece();
    // Every line is known (at a width of 0 or less there are none).
    bool isComplete() const { return m_width <= 0 || m_next >= m_text.size(); }
    int lineCount() const { return int(m_lines.size()); }
    const Line &line(int index) const { return m_lines[std::size_t(index)]; }
    QString lineText(int index) const;
    // Whether the text goes on, with more than blanks, after line `index`.
    bool continuesAfter(int index) const;
    // The lines known so far and, until every line is, an estimate of the
    // rest from the characters per line seen so far.
    int estimatedLineCount() const;

private:
    void restart();
    bool paragraphRightToLeft(int from) const;
    int charactersPerLine() const;

    QString m_text;
    QFont m_font;
    int m_width = 0;
    std::vector<Line> m_lines;
    int m_next = 0;
    bool m_rightToLeft = false;
};
