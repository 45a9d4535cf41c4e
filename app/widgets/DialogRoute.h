#pragma once

// A modal dialog drawn inside the window: the window dimmed (black at 20 %)
// with a white card in its middle holding the content, its corners rounded
// (the content is clipped to them). Pages open their dialogs as an
// OverlayDialog, which gives the card a fixed size; this class is what every
// dialog shares.
//
// Each dialog says how it may be closed: by a tap on the dimmed area, by a
// tap on the card itself (outside the controls that take the press, such as
// text and buttons), by Escape, or only by code (dismiss()). Escape closes
// every dialog unless it says otherwise, so that a keyboard alone can leave
// any of them; a dialog whose closing must go through one of its buttons
// names what Escape does instead (setEscapeAction).
//
// open() returns at once. When the context belongs to the root navigator's
// window, the dialog becomes that navigator's topmost route, so pop() closes
// it; elsewhere it just lays itself over the context's window. A context
// that the navigator has removed shows nothing: the dialog finishes at once.
// `finished` tells when it has gone, however it was closed.

#include "widgets/WindowOverlay.h"

#include <QVariant>

#include <functional>

class DialogRoute : public WindowOverlay
{
    Q_OBJECT
public:
    // `barrierDismissible`: closed by a tap on the dimmed area too.
    explicit DialogRoute(QWidget *content = nullptr, bool barrierDismissible = false);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    QWidget *card() const { return m_card; }

    void setBarrierDismissible(bool dismissible) { m_closeOnTapOutside = dismissible; }
    bool isBarrierDismissible() const { return m_closeOnTapOutside; }
    void setCloseOnTapOutside(bool close) { m_closeOnTapOutside = close; }
    bool closesOnTapOutside() const { return m_closeOnTapOutside; }
    void setCloseOnPanelTap(bool close) { m_closeOnPanelTap = close; }
    bool closesOnPanelTap() const { return m_closeOnPanelTap; }
    void setCloseOnEscape(bool close) { m_closeOnEscape = close; }
    bool closesOnEscape() const { return m_closeOnEscape; }
    // What Escape does instead of closing the dialog (null: close it as
    // closesOnEscape() says).
    void setEscapeAction(std::function<void()> action) { m_escapeAction = std::move(action); }
    // What Return and Enter do when the control with the focus does not take
    // them (a dialog's main button; null: nothing).
    void setReturnAction(std::function<void()> action) { m_returnAction = std::move(action); }

    // The card's width: its content's preferred width (or this one when set),
    // at least 280 and at most the window's width less 80.
    void setPreferredWidth(int width);
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }
    // The card stands in the middle of the dimmed part of the window (right
    // of the undimmed strip, WindowOverlay::setUndimmedLeft).
    void setUndimmedLeft(int width);

    void open(QWidget *context);
    // Like open(), but the dialog dims and centres itself on `area` only (a
    // page beside the side menu, which stays as it is).
    void openOverArea(QWidget *area);
    // Closes the dialog: through the navigator when it is one of its routes.
    void dismiss(const QVariant &result = {});
    bool isFinished() const { return m_finished; }

    // Used by the navigator when it removes this route: hides the dialog,
    // reports `finished` and deletes it later.
    void finishRoute(const QVariant &result);

    QRect cardGeometry() const;

    // The look every dialog shares.
    static QColor standardBarrier() { return QColor(0, 0, 0, 51); }
    static constexpr qreal standardRadius = 10;

signals:
    void finished(const QVariant &result);
    // A tap on the card that no control took (whether or not it closes).
    void panelTapped();
    // A tap on the undimmed strip at the window's left (setUndimmedLeft); it
    // does not count as a tap outside.
    void stripTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutCard();
    void clipCard();

    QWidget *m_card;
    QWidget *m_content = nullptr;
    int m_preferredWidth = -1;
    qreal m_radius = standardRadius;
    bool m_closeOnTapOutside = false;
    bool m_closeOnPanelTap = false;
    bool m_closeOnEscape = true;
    std::function<void()> m_escapeAction;
    std::function<void()> m_returnAction;
    bool m_finished = false;
};
