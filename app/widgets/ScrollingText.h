#pragma once

// Plain, selectable text of any length in a box at most a few lines tall,
// which scrolls within itself when the text is longer (and leaves the wheel
// to what surrounds it when it has nowhere to scroll). The text is a
// MaxLinesLabel showing every line: a long text is broken a piece at a
// time, the lines in view first, so showing it never holds the program up.

#include <QScrollArea>

class MaxLinesLabel;

class ScrollingText : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollingText(int visibleLines, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    int visibleLines() const { return m_visibleLines; }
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
    int m_visibleLines;
};
