#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QMargins>
#include <QPalette>
#include <QString>

#include <optional>

// A paragraph of the program's own plain text that wraps its words, for the
// selectable ones (disclaimers). A selectable QLabel measures its text
// through a text document and works its hints out by laying the whole
// paragraph out again at several widths (one of them so narrow that every
// word is a line of its own), whenever its hints are dropped, which
// polishing and placing a page do several times while it opens. Here the minimum is the
// longest word and a line a paragraph (as QLabel's), measured word by word,
// the preferred size about the lines of eighty average characters it takes, and
// each height for a width is QLabel's, kept while what it depends on stays
// the same: the paragraph is laid out for the widths it is given alone.
class ParagraphLabel : public QLabel
{
public:
    explicit ParagraphLabel(const QString &text, QWidget *parent = nullptr)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(text);
    }
    ParagraphLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr)
        : ParagraphLabel(text, parent)
    {
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
    }

    QSize sizeHint() const override
    {
        keepInputs();
        if (!m_preferred) {
            const QFontMetrics metrics = fontMetrics();
            const int width = metrics.averageCharWidth() * 80;
            int lines = 0;
            for (const QString &paragraph : text().split(QLatin1Char('\n')))
                lines += qMax(1, (metrics.horizontalAdvance(paragraph) + width - 1) / width);
            m_preferred = QSize(width, lines * metrics.lineSpacing()) + extra();
        }
        return *m_preferred;
    }
    QSize minimumSizeHint() const override
    {
        keepInputs();
        if (!m_minimum) {
            const QFontMetrics metrics = fontMetrics();
            int longest = 0;
            for (const QString &word : text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longest = qMax(longest, metrics.horizontalAdvance(word));
            // The longest word, each paragraph on one line.
            const int lines = int(text().count(QLatin1Char('\n'))) + 1;
            m_minimum = QSize(longest, lines * metrics.lineSpacing()) + extra();
        }
        return *m_minimum;
    }
    int heightForWidth(int width) const override
    {
        keepInputs();
        const auto known = m_heights.constFind(width);
        if (known != m_heights.constEnd())
            return *known;
        const int height = QLabel::heightForWidth(width);
        m_heights.insert(width, height);
        return height;
    }

private:
    // Margins, frame and the margin around the text.
    QSize extra() const
    {
        const QMargins margins = contentsMargins();
        return {margins.left() + margins.right() + 2 * margin(), margins.top() + margins.bottom() + 2 * margin()};
    }

    // What the hints depend on.
    struct Inputs
    {
        QString text;
        QString font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int minimumWidth = 0;
        QString styleSheet;
        bool operator==(const Inputs &) const = default;
    };

    void keepInputs() const
    {
        ensurePolished();
        Inputs inputs{text(), font().key(), contentsMargins(), margin(), indent(), minimumWidth(), styleSheet()};
        if (inputs == m_inputs)
            return;
        m_inputs = std::move(inputs);
        m_heights.clear();
        m_minimum.reset();
        m_preferred.reset();
    }

    mutable Inputs m_inputs;
    mutable std::optional<QSize> m_minimum;
    mutable std::optional<QSize> m_preferred;
    mutable QHash<int, int> m_heights;
};
