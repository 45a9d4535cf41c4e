/*
 * Declares a spinner that keeps a colour and stroke width, paints from a clock started at
 * construction, and repaints from a basic timer that runs only between show and hide events.
 */
#pragma once

// An indeterminate circular spinner: an arc that grows, shrinks and turns.
// It animates only while shown.

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class CircularProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgressIndicator(QWidget *parent = nullptr);
    CircularProgressIndicator(const QColor &color, qreal strokeWidth, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    // Reports the timer, so it is true only between showEvent and the next hideEvent.
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QColor m_color;
    qreal m_strokeWidth = 4;
    QBasicTimer m_timer;
    QElapsedTimer m_clock;
};
