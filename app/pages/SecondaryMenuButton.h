#pragma once

// One entry of the side menu's secondary panel: its text (17 pt, semi-bold)
// in its colour, on a lighter background while it is the selected entry.
// The text is never cut off: where the entry is too narrow for it, the type
// gets smaller until it fits. Tab reaches it, Enter, Return or Space open
// it, and it shows the focus mark while the keyboard is on it. Registers on
// the live page's SetIndex when created (no effect).

#include <QAbstractButton>
#include <QColor>

class SecondaryMenuButton : public QAbstractButton
{
    Q_OBJECT
public:
    SecondaryMenuButton(const QString &text, const QColor &textColor, bool selected, QWidget *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    bool isSelectedEntry() const { return m_selected; }

    QSize sizeHint() const override;

    // Where the text is drawn, and the font it is drawn in (the entry's
    // font, or a smaller size of it that fits the text in).
    QRect textArea() const;
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_textColor;
    bool m_selected;
};
