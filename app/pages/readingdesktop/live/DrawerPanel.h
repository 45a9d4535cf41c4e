#pragma once

// The weather drawer's panel on the live page: white, with a soft shadow
// along its left edge. While it slides out it shows a picture of its content
// instead of the content itself, whose controls are then hidden: a closing
// drawer takes neither Tab nor the keyboard.

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class DrawerPanel : public QWidget
{
public:
    using QWidget::QWidget;

    // The shadow's width, left of the content.
    static constexpr int ShadowWidth = 12;

    // Draws picture at `at` (a null picture: nothing) over the panel.
    void setPicture(const QPixmap &picture, const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QPoint m_pictureAt;
};
