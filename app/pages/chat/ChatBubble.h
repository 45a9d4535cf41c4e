#pragma once

// One message's bubble: the text, wrapped, and under it at the right the
// time. Its width follows the text, between a least and a most width; long
// words break where they must.

#include <QWidget>

class ChatBubble : public QWidget
{
    Q_OBJECT
public:
    // A dark bubble (white text) or a light one (dark text).
    ChatBubble(const QString &text, const QString &time, bool dark, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QString time() const { return m_time; }
    bool isDark() const { return m_dark; }

    static constexpr int minimumWidth = 100;
    // The most width; the bubble takes its size from its text within it.
    void setMaximumBubbleWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text's height and widest line when wrapped at a width.
    QSize textExtent(int width) const;
    void fit();

    QString m_text;
    QString m_time;
    bool m_dark;
    int m_maxWidth = 320;
};
