#pragma once

// A scrolling grid of emoji in square cells, a fixed number of columns
// across, drawn with the colour emoji font. A click on a cell reports its
// emoji; with no emoji the grid shows its empty text in the middle. Screen
// readers read it as a table of emoji that can be pressed.
//
// The keyboard has a current cell (the first when the emoji change): the
// arrows, Home, End, Page Up and Page Down move it (the grid scrolls to
// show it), Return, Enter and Space report its emoji, and the focus mark
// goes round it.

#include "global/AppFonts.h"

#include <QAbstractScrollArea>
#include <QStringList>

class EmojiGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit EmojiGrid(QWidget *parent = nullptr);

    // The family the emoji are drawn with (the built-in colour emoji, which
    // the grid registers when it is made).
    static QString emojiFamily() { return AppFonts::emojiFamily(); }

    void setEmojis(const QStringList &emojis);
    const QStringList &emojis() const { return m_emojis; }
    void setColumns(int columns);
    int columns() const { return m_columns; }
    // The largest size the emoji are drawn at (smaller when the cells are).
    void setEmojiSize(int size);
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }

    int cellSize() const;
    // The emoji under a point of the viewport (empty when none).
    QString emojiAt(const QPoint &viewportPos) const;
    // Where a cell is, in the viewport's coordinates.
    QRect cellRect(int index) const;
    // The keyboard's cell (-1 without emoji).
    int currentIndex() const { return m_emojis.isEmpty() ? -1 : m_current; }
    void setCurrentIndex(int index);

signals:
    void emojiClicked(const QString &emoji);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void describeEmpty();
    int indexAt(const QPoint &viewportPos) const;
    void updateScrollBar();

    QStringList m_emojis;
    int m_columns = 18;
    int m_emojiSize = 32;
    QString m_emptyText;
    int m_hover = -1;
    int m_current = 0;
};
