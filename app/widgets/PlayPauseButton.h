#pragma once

// A round button in the primary colour with a white play triangle, or two
// pause bars while `playing` is set, and a soft shadow under it.

#include <QAbstractButton>

class PlayPauseButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlayPauseButton(QWidget *parent = nullptr);

    bool isPlaying() const { return m_playing; }
    // True shows the pause icon, false the play icon.
    void setPlaying(bool playing);

    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF circleRect() const;

    bool m_playing = false;
    bool m_hovered = false;
};
