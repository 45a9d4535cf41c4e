#pragma once

// Wrapped text shown on at most a given number of lines; text that does not
// fit ends the last line with an ellipsis. Plain text, never markup. A
// selectable label lets the user select and copy the lines it shows.

#include <QWidget>

class QLabel;

class MaxLinesLabel : public QWidget
{
    Q_OBJECT
public:
    explicit MaxLinesLabel(const QString &text = {}, int maxLines = 2, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    void setAlignment(Qt::Alignment alignment);
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable != nullptr; }

    // The lines as shown at a width (the last one elided when cut).
    QStringList linesForWidth(int width) const;
    // The width of the text on a single line.
    int naturalWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    int m_maxLines;
    void updateSelectable();

    Qt::Alignment m_alignment = Qt::AlignLeft;
    // The shown lines as selectable text, while the label is selectable.
    QLabel *m_selectable = nullptr;
};
