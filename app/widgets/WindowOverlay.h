#pragma once

// A layer laid over the whole of a window, above everything else in it: it
// follows the window's size, takes every click that none of its own children
// takes (reported as barrierPressed) and paints an optional dimming colour.
// The base of the dialogs and of the drop-down's list.
//
// However many layers are open over a window, only the topmost one that dims
// paints its dimming: the window behind a stack of dialogs is dimmed once.
//
// Every layer records the control that had the keyboard when it was shown
// as its opener (FocusReturn): it gets the keyboard back when the layer goes
// with the keyboard in it. A modal layer also keeps the keyboard: it takes
// the focus when shown, Tab cycles among its own controls, and focus that
// lands behind it (a page that focuses one of its fields, a click that got
// through) comes back to it. Layers opened above it keep theirs. A layer
// shown before it has a control (an answer still loading) holds the keyboard
// itself until its first control is shown (FocusReturn::focusFirstControl).

#include <QColor>
#include <QPointer>
#include <QWidget>

class WindowOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit WindowOverlay(QWidget *parent = nullptr);
    ~WindowOverlay() override;

    // Puts the layer over `window` (a top-level widget) and shows it on top;
    // over the covered area instead when one is set (setCoveredArea) in
    // that window.
    void showOver(QWidget *window);
    // Puts the layer over one area of a window (a page beside the side menu)
    // instead, following that widget's size.
    void showOverArea(QWidget *area);
    QWidget *coveredWindow() const { return m_window; }
    // The area that showOver() covers from now on instead of the whole
    // window (null: the whole window).
    void setCoveredArea(QWidget *area) { m_area = area; }

    void setBarrierColor(const QColor &color);
    QColor barrierColor() const { return m_barrier; }
    // Whether this layer paints its dimming now: it dims and no layer above
    // it over the same window does.
    bool paintsBarrier() const;
    // A strip at the window's left that the dimming leaves clear (the side
    // menu beside a page); clicks there still reach the layer.
    void setUndimmedLeft(int width);
    int undimmedLeft() const { return m_undimmedLeft; }
    // Modal: the layer keeps the keyboard (above). Made not modal while
    // shown (on its way out), it lets the keyboard go at once, and neither
    // it nor its controls take Tab any more.
    void setModal(bool modal);
    bool isModal() const { return m_modal; }

    // The layers shown over the window of `widget`, bottom first.
    static QList<WindowOverlay *> shownOver(const QWidget *widget);
    // Whether a modal layer (a dialog) has the keyboard of `widget`'s window.
    static bool modalShownOver(const QWidget *widget);

signals:
    void barrierPressed();
    void escapePressed();
    // The covered window changed size (the layer has already followed it).
    void windowResized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);
    // Gives the keyboard to the first control, else to the layer itself
    // until a control of it is shown.
    void takeKeyboard();
    bool reclaimsFocusFrom(QWidget *focus) const;
    void stackChanged();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_area;
    QColor m_barrier = Qt::transparent;
    int m_undimmedLeft = 0;
    bool m_modal = false;
};
