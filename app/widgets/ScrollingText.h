#pragma once

// Text from the server or another person that the user may select and copy:
// plain text of any length, never markup, in a box as high as its lines up
// to a number of lines, which scrolls within itself (with the pages' thin
// scroll bar) when the text is longer, and leaves the wheel to what
// surrounds it when it has nowhere to scroll. The text is a MaxLinesLabel
// showing every line: a long text is broken a piece at a time, the lines in
// view first, so showing it never holds the program up.

#include <QScrollArea>

class MaxLinesLabel;

class ScrollingText : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollingText(int maxLines, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setTextColour(const QColor &colour);
    int maxLines() const { return m_maxLines; }
    // The height of `lines` lines of text, with the box's frame.
    int heightOfLines(int lines) const;
    MaxLinesLabel *label() const { return m_label; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MaxLinesLabel *m_label;
    int m_maxLines;
};
