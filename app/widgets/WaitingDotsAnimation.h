#pragma once

// The waiting animation of the assistant's texts: five dots in a row rising
// and falling one after the other, a wave running from left to right, in a
// 70 x 70 square in the primary colour 0xFF444C85. It runs only while shown.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class WaitingDotsAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingDotsAnimation(QWidget *parent = nullptr);

    static constexpr int side = 70;
    static constexpr int dotCount = 5;
    // One wave, in milliseconds.
    static constexpr int periodMs = 1200;

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return {side, side}; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // The point of the wave shown, 0 to 1; set by hand it stops the clock (for
    // pictures), resume() starts it again.
    qreal progress() const;
    void setProgress(qreal progress);
    void resume();
    bool isRunning() const { return m_timer.isActive(); }

    // How far dot `index` stands above its rest line at `progress`, as a share
    // of the highest lift (0 to 1).
    static qreal lift(int index, qreal progress);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qreal m_fixedProgress = -1;
};

// The animation as the pages place it, made with no arguments.
WaitingDotsAnimation *waitingDotsAnimation();
