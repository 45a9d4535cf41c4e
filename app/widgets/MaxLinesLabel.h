#pragma once

// Plain text of any length, word-wrapped on at most a given number of lines
// (or on all of them); text that does not fit ends the last line shown with
// an ellipsis. The text is never read as markup.
//
// It lays out only the lines it shows: a card that shows five lines of a
// post of a megabyte costs what five lines cost. With every line shown
// (allLines), a long text is broken a piece at a time: the lines in view
// first, the rest in short steps while the program waits for input, so that
// the height grows from an estimate to the true one without ever holding the
// program up.
//
// Optionally selectable with the mouse (drag, double click for a word), with
// Copy and Select All on the keyboard and in its context menu.
//
// Screen readers read it as static text, the whole text as its name.

#include "widgets/PaintedText.h"
#include "widgets/TextLines.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <unordered_map>

class QTextLayout;

class MaxLinesLabel : public QWidget, public PaintedText
{
    Q_OBJECT
public:
    // As maxLines: every line of the text.
    static constexpr int allLines = 0;

    explicit MaxLinesLabel(const QString &text = {}, int maxLines = 2, QWidget *parent = nullptr);
    ~MaxLinesLabel() override;

    QString text() const { return m_text; }
    QString paintedText() const override { return m_text; }
    void setText(const QString &text);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // The text's colour (the palette's WindowText).
    void setColour(const QColor &colour);

    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    bool hasSelectedText() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    // Selects `length` characters from `start` (clamped to the text).
    void setSelection(int start, int length);
    void selectAll();

    // The lines as shown at a width (the last one elided when cut).
    QStringList linesForWidth(int width) const;
    // Whether lines are left out at the present width.
    bool isCut() const;
    // Whether every line is known at the present width (a long text shown
    // whole is broken a piece at a time).
    bool isComplete() const { return m_lines.isComplete(); }
    // The width of the text on a single line (of its first few hundred
    // characters).
    int naturalWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The lines at the widget's width.
    TextLines &ownLines() const;
    // The lines at a width: the widget's own, or a measure at another.
    TextLines &linesAt(int width) const;
    // How many lines are shown of those known, and whether the last is cut.
    int shownCount(const TextLines &lines) const;
    bool cutAt(const TextLines &lines) const;
    QString displayText(const TextLines &lines, int index) const;
    QTextLayout &paintedLine(int index) const;
    int positionAt(const QPoint &point) const;
    void restartLines();
    void breakMore();
    void copySelection(bool toSelectionClipboard) const;

    QString m_text;
    int m_maxLines;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_selectable = false;
    int m_anchor = 0;
    int m_cursor = 0;
    bool m_selecting = false;

    mutable TextLines m_lines;   // at the widget's width
    mutable TextLines m_measure; // at a width asked for before a resize
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> m_painted;
    mutable int m_naturalWidth = -1;
    mutable int m_hintWidth = -1;
    QTimer m_breaker;
};
