/*
 * Builds the edit dialog's content as a plain box, hands it to OverlayDialog, and then finds the
 * pencil again by its object name. The title and text fields are bound to the edit state's
 * controllers, so what is typed lives in that state. The pencil asks the state to send the change,
 * and however the dialog finishes, the state is told that it closed. refresh draws the pencil busy
 * while the page state is sending an edit.
 */
#include "pages/communitydesktop/EditPostDialog.h"

#include "pages/communitydesktop/CommunityEditState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/BusyPresses.h"
#include "widgets/GrowingTextField.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget *editContent(ExplorCommunityPageState *state)
{
    auto *pencil = new QToolButton;
    // The object name is how the constructor finds the pencil again once the box belongs to the
    // dialog.
    pencil->setObjectName(QStringLiteral("pencil"));
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 14, 14, 20);
    layout->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    pencil->setText(QStringLiteral("\u270E"));
    pencil->setToolTip(QStringLiteral("Edit"));
    pencil->setAccessibleName(QStringLiteral("Edit"));
    pencil->setFont(WidgetStyle::inter(22));
    pencil->setAutoRaise(true);
    pencil->setCursor(Qt::PointingHandCursor);
    pencil->setStyleSheet(QStringLiteral("QToolButton { color: #444C85; border: none; }"
                                         "QToolButton:disabled { color: #A0A4B8; }"));
    top->addWidget(pencil);
    layout->addLayout(top);
    auto *title = new BoundLineEdit(&state->edit().editTitleController, QString());
    title->setObjectName(QStringLiteral("editTitle"));
    title->setFont(WidgetStyle::inter(20, QFont::Bold));
    title->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #E4E6EE; padding: 4px 0; }"));
    layout->addWidget(title);
    auto *text = new GrowingTextField(&state->edit().editContentController, QString(), 3);
    text->setObjectName(QStringLiteral("editContent"));
    text->setFont(WidgetStyle::inter(15));
    layout->addWidget(text);
    layout->addStretch(1);
    return box;
}

} // namespace

EditPostDialog::EditPostDialog(ExplorCommunityPageState *state, QWidget *parent)
    : OverlayDialog(editContent(state), panelSize, parent)
    , m_state(state)
    , m_pencil(findChild<QToolButton *>(QStringLiteral("pencil")))
{
    setObjectName(QStringLiteral("editPostDialog"));
    // A barrier colour with alpha 1 out of 255, so the page behind stays almost fully visible.
    setBarrierColor(QColor::fromRgba(0x01000000));
    setCloseOnTapOutside(true);
    setCloseOnPanelTap(true);
    setCloseOnEscape(true);
    connect(m_pencil, &QToolButton::clicked, this, [this] {
        // m_state is a QPointer, so once the page state is gone the pencil does nothing.
        if (m_state)
            m_state->edit().onEditClick();
    });
    // However it closes, the state knows the dialog is gone.
    connect(this, &DialogRoute::finished, this, [this] {
        // When the state closed the dialog itself, editDialogOpen is already false and
        // closeEditDialog is not called a second time.
        if (m_state && m_state->edit().editDialogOpen())
            m_state->edit().closeEditDialog();
    });
    // The pencil starts out busy if an edit is already being sent.
    refresh();
}

void EditPostDialog::refresh()
{
    if (m_state)
        BusyPresses::setBusy(m_pencil, m_state->isSending(ExplorCommunityPageState::Send::Edit));
}

void EditPostDialog::showEvent(QShowEvent *event)
{
    OverlayDialog::showEvent(event);
    // The title takes the focus each time the dialog is shown.
    if (auto *title = findChild<QLineEdit *>(QStringLiteral("editTitle")))
        title->setFocus(Qt::OtherFocusReason);
}
