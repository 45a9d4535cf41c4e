#pragma once

// One message's bubble: the text, wrapped, and under it at the right the
// time. Its width follows the text, between a least and a most width; long
// words break where they must. The text is laid out once per width it is
// measured or drawn at, not on every size query and paint.

#include <QWidget>

#include <memory>

class QTextLayout;

class ChatBubble : public QWidget
{
    Q_OBJECT
public:
    // A dark bubble (white text) or a light one (dark text), at most
    // `maximumWidth` wide.
    ChatBubble(const QString &text, const QString &time, bool dark, int maximumWidth = defaultMaximumWidth,
               QWidget *parent = nullptr);
    ~ChatBubble() override;

    QString text() const { return m_text; }
    QString time() const { return m_time; }
    bool isDark() const { return m_dark; }

    static constexpr int minimumWidth = 100;
    static constexpr int defaultMaximumWidth = 320;
    // The most width; the bubble takes its size from its text within it.
    void setMaximumBubbleWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text's height and widest line when wrapped at a width.
    QSize textExtent(int width) const;
    // The text laid out at a width, kept for the next paint at that width.
    const QTextLayout &layoutAt(int width) const;
    void fit();

    QString m_text;
    QString m_time;
    bool m_dark;
    int m_maxWidth;
    // The last measurement, and the last layout drawn (by width).
    mutable int m_extentWidth = -1;
    mutable QSize m_extent;
    mutable int m_layoutWidth = -1;
    mutable QSizeF m_layoutExtent;
    mutable std::unique_ptr<QTextLayout> m_layout;
};
