#pragma once

// A modal dialog drawn inside the window: a dimming layer over the whole
// window with a white card in its middle holding the content. Clicks outside
// the card and Escape close it only when it is barrier-dismissible; otherwise
// only code closes it (usually Navigator::popRoot() from a button's callback).
//
// open() returns at once. When the context belongs to the root navigator's
// window, the dialog becomes that navigator's topmost route, so pop() closes
// it; elsewhere it just lays itself over the context's window.

#include "widgets/WindowOverlay.h"

#include <QVariant>

class DialogRoute : public WindowOverlay
{
    Q_OBJECT
public:
    explicit DialogRoute(QWidget *content = nullptr, bool barrierDismissible = false);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    QWidget *card() const { return m_card; }

    void setBarrierDismissible(bool dismissible) { m_barrierDismissible = dismissible; }
    bool isBarrierDismissible() const { return m_barrierDismissible; }
    // The card's width: its content's preferred width (or this one when set),
    // at least 280 and at most the window's width less 80.
    void setPreferredWidth(int width);
    void setCornerRadius(qreal radius);
    // The card stands in the middle of the dimmed part of the window (right
    // of the undimmed strip, WindowOverlay::setUndimmedLeft).
    void setUndimmedLeft(int width);

    void open(QWidget *context);
    // Closes the dialog: through the navigator when it is one of its routes.
    void dismiss(const QVariant &result = {});
    bool isFinished() const { return m_finished; }

    // Used by the navigator when it removes this route: hides the dialog,
    // reports `finished` and deletes it later.
    void finishRoute(const QVariant &result);

    QRect cardGeometry() const;

signals:
    void finished(const QVariant &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCard();

    QWidget *m_card;
    QWidget *m_content = nullptr;
    int m_preferredWidth = -1;
    qreal m_radius = 12;
    bool m_barrierDismissible = false;
    bool m_finished = false;
};
