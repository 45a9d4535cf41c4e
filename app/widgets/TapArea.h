#pragma once

// A widget that runs an action on a left click released inside it, with the
// hand pointer (rows of menus and trees, text links). With an action it is
// also a stop of Tab: Enter, Return and Space run the action, and it draws
// the program's focus mark while the keyboard is on it. A null action makes
// it inert: it still takes the click, so that nothing behind it does, and
// the keyboard passes it by.

#include <QWidget>

#include <functional>

class TapArea : public QWidget
{
    Q_OBJECT
public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
};
