#pragma once

// A picture that acts as a button: the hand pointer over it, `clicked` on a
// left click (press and release inside), and for the keyboard Tab reaches
// it, Enter, Return or Space press it, and it shows the focus mark while the
// keyboard is on it. Shows an image resource scaled to its size, or a pixmap
// given to it. A busy button (its request is on its way) is drawn faded under
// the busy pointer and ignores presses, the keyboard's too.

#include <QPixmap>
#include <QWidget>

class IconButton : public QWidget
{
    Q_OBJECT
public:
    // `resource` is an image path such as ":/assets/images/search.png".
    IconButton(const QString &resource, QSize size, QWidget *parent = nullptr);
    IconButton(const QPixmap &pixmap, QSize size, QWidget *parent = nullptr);

    void setResource(const QString &resource);
    void setPixmap(const QPixmap &pixmap);
    QString resource() const { return m_resource; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

    // Sends the click as a user's would (tests).
    void click()
    {
        if (!m_busy)
            emit clicked();
    }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_resource;
    QPixmap m_pixmap;
    QSize m_size;
    bool m_pressed = false;
    bool m_busy = false;
};
