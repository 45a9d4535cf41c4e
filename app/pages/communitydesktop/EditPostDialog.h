#pragma once

// The edit dialog of one's own post: the title (one line, large and bold)
// and the text (three lines) in a white rounded box with a pencil at the top
// right that sends the change. A click anywhere but on the two fields and
// the pencil closes it without saving.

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

private:
    QPointer<ExplorCommunityPageState> m_state;
    QToolButton *m_pencil;
};
