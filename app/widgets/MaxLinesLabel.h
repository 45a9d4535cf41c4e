#pragma once

// Wrapped text shown on at most a given number of lines; text that does not
// fit ends the last line with an ellipsis.

#include <QWidget>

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

private:
    QString m_text;
    int m_maxLines;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
