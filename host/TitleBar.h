#pragma once

// The main window's own title bar: icon, title, and the minimise,
// maximise/restore and close buttons. Dragging it moves the window; a double
// click maximises or restores it. Icon and title are painted, not child
// widgets: nothing here wakes the accessibility bridge before the window is
// shown. The title is drawn in the application font's family, semi-bold,
// elided where the bar is too narrow for it.

#include <QFont>
#include <QRect>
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
    // The font the title is drawn in, and the box it is drawn in (left-aligned,
    // centred vertically).
    QFont titleFont() const;
    QRect textBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncWithWindow();

    static constexpr int IconLeft = 12;
    static constexpr int IconSize = 18;

    FrameWindow *m_window;
    QString m_text;
    TitleBarButton *m_minimize;
    TitleBarButton *m_maximize;
    TitleBarButton *m_close;
    bool m_dragging = false;
};
