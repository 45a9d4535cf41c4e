#pragma once

// A widget that runs an action on a left click released inside it, with the
// hand pointer (rows of menus and trees, text links). A null action makes it
// inert: it still takes the click, so that nothing behind it does.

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

private:
    std::function<void()> m_onTap;
};
