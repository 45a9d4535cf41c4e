#pragma once

// The main window's own title bar: icon, title, and the minimise,
// maximise/restore and close buttons. Dragging it moves the window; a double
// click maximises or restores it. Icon and title are painted, not child
// widgets: nothing here wakes the accessibility bridge before the window is
// shown. The first title is a picture the build drew (TitleText), so the
// first frame needs no font.

#include <QImage>
#include <QWidget>

class FrameWindow;
class TitleBarButton;

class TitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBar(FrameWindow *window);

    static constexpr int Height = 34;

    TitleBarButton *minimizeButton() const { return m_minimize; }
    TitleBarButton *maximizeButton() const { return m_maximize; }
    TitleBarButton *closeButton() const { return m_close; }
    QString title() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncWithWindow();

    FrameWindow *m_window;
    QString m_text;
    TitleBarButton *m_minimize;
    TitleBarButton *m_maximize;
    TitleBarButton *m_close;
    bool m_dragging = false;
    // The title's picture (TitleText), for the text, ratio, activity and
    // width it was made for.
    QImage m_picture;
    QString m_pictureText;
    qreal m_pictureRatio = 0;
    bool m_pictureActive = false;
    int m_pictureWidth = -1;
};
