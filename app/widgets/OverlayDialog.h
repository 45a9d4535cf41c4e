#pragma once

// The dialog of the program: the window dimmed (black at 20 %) and a white
// panel with rounded corners (radius 10) in its middle, of a fixed size
// (shrunk to fit a smaller window), or of a fixed width and as high as its
// content at that width (a panel height of 0). However many are open, the
// window is dimmed once (WindowOverlay). How it closes, Escape included, is
// DialogRoute's.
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
    // `content` fills the panel; the dialog owns it. A panel height of 0 (or
    // less) lets the content's height at the panel's width decide.
    explicit OverlayDialog(QWidget *content, QSize panelSize, QWidget *parent = nullptr);

    void setPanelSize(QSize size);
    QSize panelSize() const { return m_panelSize; }

    // The dimming colour of the window.
    static QColor defaultBarrier() { return standardBarrier(); }
    static constexpr qreal defaultRadius = standardRadius;

private:
    QSize m_panelSize;
};
