#pragma once

// A dialog over the whole window: the window dimmed (black at 20 % by
// default) and a white panel with rounded corners in its middle, of a fixed
// size (shrunk to fit a smaller window). Each dialog says how it may be
// closed: by a tap on the dimmed area, by a tap on the panel itself (outside
// the controls that take the press, such as text and buttons), by Escape, or
// only by code (dismiss()).
//
// It is a DialogRoute: open(context) makes it the root navigator's topmost
// route when the context is in the main window, so Navigator::pop() closes it
// too; `finished` tells when it has gone, however it was closed.

#include "widgets/DialogRoute.h"

#include <QSize>

class OverlayDialog : public DialogRoute
{
    Q_OBJECT
public:
    // `content` fills the panel; the dialog owns it.
    explicit OverlayDialog(QWidget *content, QSize panelSize, QWidget *parent = nullptr);

    void setPanelSize(QSize size);
    QSize panelSize() const { return m_panelSize; }

    void setCloseOnTapOutside(bool close) { m_closeOnTapOutside = close; }
    bool closesOnTapOutside() const { return m_closeOnTapOutside; }
    void setCloseOnPanelTap(bool close) { m_closeOnPanelTap = close; }
    bool closesOnPanelTap() const { return m_closeOnPanelTap; }
    void setCloseOnEscape(bool close) { m_closeOnEscape = close; }
    bool closesOnEscape() const { return m_closeOnEscape; }

    // The dimming colour of the window.
    static QColor defaultBarrier() { return QColor(0, 0, 0, 51); }
    static constexpr qreal defaultRadius = 10;

signals:
    // A tap on the panel that no control took (whether or not it closes).
    void panelTapped();
    // A tap on the undimmed strip at the window's left (setUndimmedLeft); it
    // does not count as a tap outside.
    void stripTapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QSize m_panelSize;
    bool m_closeOnTapOutside = false;
    bool m_closeOnPanelTap = false;
    bool m_closeOnEscape = false;
};
