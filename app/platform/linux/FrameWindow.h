#pragma once

// The window class of the window-frame service: a top-level window that asks,
// when it wakes, which frame it wants. With the custom frame it is frameless
// (the application draws its own title bar) and can be resized from its edges.
// Closing it hides it; the program keeps running.

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QWidget>

class FrameWindow : public QWidget
{
    Q_OBJECT
public:
    enum FrameOption {
        NoFrameOption = 0x0,
        CustomFrame = 0x1, // frameless: the application draws the title bar and border
    };
    Q_DECLARE_FLAGS(FrameOptions, FrameOption)

    explicit FrameWindow(QWidget *parent = nullptr);
    ~FrameWindow() override;

    // The frame the window wants; asked once, by awake().
    virtual FrameOptions frameConfig() const;

    // The wake-up of the window: applies frameConfig(). Subclasses that do
    // their own waking call this last.
    virtual void awake();
    bool isAwake() const { return m_awake; }
    FrameOptions appliedFrameOptions() const { return m_options; }

    void setMovable(bool movable) { m_movable = movable; }
    bool isMovable() const { return m_movable; }
    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }

    void toggleMaximized();
    void setMaximizable(bool maximizable) { m_maximizable = maximizable; }
    bool isMaximizable() const { return m_maximizable; }

    // Moving by dragging the title bar: the title bar reports its drag here.
    // The desktop moves the window where it can; elsewhere the window follows
    // the pointer itself.
    void beginUserMove(QPoint globalPos);
    void continueUserMove(QPoint globalPos);
    void endUserMove();

    // Width of the band along the edges that resizes the window.
    static constexpr int ResizeBand = 5;

signals:
    void awoken();
    // The user closed the window; it is hidden now.
    void closed();
    void activationChanged(bool active);
    void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void resized();
    void moved();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Edges edgesAt(QPoint windowPos) const;
    void updateEdgeCursor(Qt::Edges edges);

    bool m_awake = false;
    FrameOptions m_options = NoFrameOption;
    bool m_movable = true;
    bool m_resizable = true;
    bool m_maximizable = true;
    bool m_filterInstalled = false;

    // Fallback move and resize where the desktop does not do them.
    bool m_manualMove = false;
    QPoint m_moveOffset;
    Qt::Edges m_manualResizeEdges;
    QPoint m_resizeStart;
    QRect m_resizeStartGeometry;
    Qt::Edges m_cursorEdges;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FrameWindow::FrameOptions)
