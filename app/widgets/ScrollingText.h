#pragma once

// Text from the server or another person that the user may select and copy
// (copy and select-all are offered; cut and paste are not): plain text,
// never markup, as high as its lines up to a number of lines (less when its
// layout has less room), scrolling with the pages' thin scroll bar beyond.

#include <QTextEdit>

class ScrollingText : public QTextEdit
{
    Q_OBJECT
public:
    explicit ScrollingText(int maxLines, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setTextColour(const QColor &colour);
    QString text() const { return toPlainText(); }
    int maxLines() const { return m_maxLines; }
    // The height of `lines` lines of text, with the area's margins.
    int heightOfLines(int lines) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();

    int m_maxLines;
    int m_fitted = 0;
};
