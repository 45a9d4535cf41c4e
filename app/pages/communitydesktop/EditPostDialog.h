#pragma once

// The edit dialog of one's own post: the title (one line, large and bold)
// and the text (three lines) in a white rounded box with a pencil at the top
// right that sends the change. A click anywhere but on the two fields and
// the pencil closes it without saving. It opens with the focus in the
// title; the pencil looks busy while the change is on its way.

#include "widgets/OverlayDialog.h"

#include <QPointer>

class ExplorCommunityPageState;
class QToolButton;

class EditPostDialog : public OverlayDialog
{
    Q_OBJECT
public:
    static constexpr QSize panelSize{620, 260};

    explicit EditPostDialog(ExplorCommunityPageState *state, QWidget *parent = nullptr);

    QToolButton *pencil() const { return m_pencil; }

    // Draws the pencil busy or idle.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ExplorCommunityPageState> m_state;
    QToolButton *m_pencil;
};
