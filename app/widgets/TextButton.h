#pragma once

// A text that acts as a button ("Logout", a menu's text entry): the text in
// its font and colour, the hand pointer over it, `clicked` on a click, and
// for the keyboard Tab reaches it, Enter, Return or Space press it, and it
// shows the focus mark (AppStyle) while the keyboard is on it.

#include <QAbstractButton>

class TextButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TextButton(const QString &text, QWidget *parent = nullptr);

    void setTextColor(const QColor &color);
    // How the text sits in the button; Qt::TextWordWrap in the flags breaks
    // it into lines at the button's width.
    void setTextFlags(int flags);

    // Where the text is drawn: the button less a margin for the focus mark.
    QRect textRect() const;
    static constexpr int margin = 4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect textBounds(int width) const;

    QColor m_color;
    int m_flags = Qt::AlignCenter;
};
